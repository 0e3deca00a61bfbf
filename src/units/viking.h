#pragma once

#include "shell/record.h"
#include "units/unit_base.h"

namespace isles::units {

/// Multiplies health and attack.
constexpr double kGoldenGear = 1.2;

/// The types, as the record numbers them.
enum VikingType { kSwordsman = 1, kSpearThrower, kCaskBearer, kAxeFighter, kArcher, kStormCaller };

/// What a viking of one type is worth, by its upgrades, its gear and the week's cards.
struct VikingStats {
  int attack = 0;
  int hp = 0;
  int abyOneShot = 0;  ///< Damage of one skill hit.
  double weak = 1;     ///< Damage factor against enemies weak to its type.
  int chance = 0;      ///< Percent chance of its passive.
};

VikingStats vikingStats(const shell::Record& record, int type);

/// "viking<type>_<part>", or the golden one once the gear is bought.
std::string vikingPicture(const shell::Record& record, int type, std::string_view part);

/// Where a viking starts on the beached boat, and where it belongs in the formation.
struct Berth {
  double x = 0;
  int pos = 1;
  engine::Point slot;
};

/// A viking's way from the deck to the beach.
struct Landing {
  enum class Stage { walking, leaping, touchingDown };

  Stage stage = Stage::walking;
  int start_point_for_jump = 0;  ///< The x at which it leaps off.
  int point_for_x = 0;           ///< The x up to which the leap carries it.
  int point_for_y = 0;           ///< The height at which it lands.
  double speed_from_x = 0;
  double acp = 0;     ///< Downward speed.
  bool fall = false;  ///< Its `fall` has started.
};

/// What a viking does when it isn't fighting.
enum class Gait {
  still,
  landing,
  changingPlace,  ///< Walking to its place in the formation.
  waiting,        ///< On the beach, for the others.
  settingOff,
  running,
  shouting,
  cheering,
};

/// A running viking slowly gains and loses ground, so that the crew doesn't move as one.
enum class Drift { behind, gaining, ahead, losing };

/// One of the crew. It starts running along the deck, at a random step.
class Viking : public UnitBase {
 public:
  Viking(shell::App& app, PoseLibrary& poses, int vikingType, const Berth& berth = {});

  void setGait(Gait next, Ani pose);
  /// Gains whole hit points, up to its full health.
  void heal(double shareOfFull);
  /// Arms its skill, to start after `delay` frames.
  void special_f(int delay);

  /// Throws the type's spear, cask, axe or arrow as the `missile`, and hides it in the hand.
  void throwWeapon();
  /// Whatever it has thrown is back in its hands.
  void rearm();
  /// A dying spear thrower's spear sticks in the ground.
  void change_spear();
  void remove_all() override;

  const VikingStats stats;
  Landing landing;
  int boatPos = 0;  ///< Its slot on the departure screen's deck.

  // Between fights.
  Gait gait = Gait::landing;
  Drift speed_direct = Drift::behind;
  int speed_timer = 0;  ///< Frames left in this phase of its drift.

  // Its skill and its passive.
  int special_time = 0;    ///< Frames until the skill starts.
  int throwsLeft = 0;      ///< Spears or axes.
  bool trickShot = false;  ///< The missile was aimed at an empty place.
  double arrow_fly_speed = 1;
  bool passiveDid = false;  ///< The passive fired on its last hit.

 private:
  void planLanding(const Berth& berth);
  void throwPart(std::string_view name, const std::string& picture, engine::Point offset);
  std::string picture(std::string_view part) const;
};

}  // namespace isles::units
