#pragma once

#include "units/unit_base.h"

namespace isles::units {

constexpr int kEnemySkins = 52;
/// The skin of the fourth boss's escort, which no enemy kind wears.
constexpr int kEscortSkin = 52;
/// A heavy enemy's blow lands on this many vikings, and its attack is shared among them.
constexpr int kHeavyTargets = 5;

/// How far to the right of its place a foe is made.
constexpr int kOffStage = 600;

/// The pose set, 1..10, in which a skin moves.
int got_type(int skin);

/// Anyone on the other side: an enemy or a boss.
class Foe : public UnitBase {
 public:
  enum class Start { inPlace, asleep, standingBack };

  int weak = 0;  ///< The viking type whose hits on it are critical, or 0.
  int gold = 0;  ///< Paid for its death.
  Start status = Start::inPlace;
  bool debuffAttack = false;  ///< Marked by a spear thrower's passive.

 protected:
  using UnitBase::UnitBase;
};

/// An enemy as the battle orders it, with its stats already grown by level.
struct EnemyOrder {
  int skin = 1;
  int hp = 1;
  int attack = 0;
  int gold = 0;
  int weak = 0;
};

/// A defender, a pirate, an escort or a summoned skeleton.
class Enemy : public Foe {
 public:
  /// It is made kOffStage + `delta` to the right of `spot`, its place `gridPos` in the formation,
  /// and comes in with the scrolling world.
  Enemy(shell::App& app, PoseLibrary& poses, const EnemyOrder& order, engine::Point spot,
        int gridPos, double delta = 0);

  /// Lets go of its arrow or magic ball, as the `missile`.
  void shoot();
  void dead_f() override;

  /// The picture of an archer's arrow.
  std::string type_arrow() const;
  std::string_view soundsAttack() const;

  const int true_type;  ///< Its skin.

  /// A dead troll is carried back to its place while it falls.
  enum class Return { none, due, flying };
  Return returnToPos = Return::none;

 private:
  void chooseStart();
};

}  // namespace isles::units
