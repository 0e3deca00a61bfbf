#pragma once

#include "units/move_base.h"

namespace isles::units {

enum class AttackType { none, leap, spear, arrow, magic, cannon, gun, brute };

/// A figure that fights. It knows the changes of state that are the same for all; the battle
/// drives it through them.
class UnitBase : public Puppet {
 public:
  virtual void set_ani(Ani ani) { play(ani); }

  /// Starts a normal attack on the unit at `target`, which has that index on the other side.
  void attack_f(engine::Point target, int index);
  /// Starts a hit reaction, unless the unit is busy.
  void set_damage();
  /// Ends a hit reaction that has played out. Call it every frame.
  void damage_f();
  virtual void dead_f();
  /// Aims the unit, or what it throws. The heading is in degrees, clockwise from straight up.
  void set_fly(double heading, int index, double speed);
  /// Picks a point away from the other side to be knocked back to, and shows the stars. False if
  /// the unit is busy or resists.
  bool set_stun();
  void removeStun();

  const int type;  ///< Viking type, enemy pose set or boss number.
  const bool isEnemy;
  int pos = 0;         ///< Its place in its side's formation; 1 is the front.
  engine::Point home;  ///< Where it returns to after a leap.

  double hp = 0;
  double hp2 = 0;  ///< At full health.
  double attack = 0;
  bool resist = false;  ///< It cannot be stunned.
  bool dead = false;
  bool exist = true;  ///< It takes part in the fight; cleared once its death has played out.

  // What it is doing.
  bool reload_mode = false;
  bool attack_mode = false;
  bool special_attack_mode = false;
  bool damage_mode = false;
  bool stun_mode = false;

  // The attack.
  AttackType attack_type = AttackType::none;
  int reload = 0;         ///< Counts up to the next attack,
  int reloadTime = 0;     ///< from here.
  int attack_status = 0;  ///< Stage of the attack or skill; 0 is none.
  int enemy_index = 0;
  engine::Point attackPoint;
  int time_fly = 0;          ///< Frames since the leap or throw began.
  double attack_factor = 0;  ///< The heading of the last set_fly.
  double speed_x = 0;
  double speed_y = 0;  ///< Upward.

  // The stun.
  engine::Point stunPoint;
  double speedStun = 0;
  double acpStun = 0;  ///< Slows the knock-back each frame.
  bool stunSliding = false;
  StunStars* _stunStar = nullptr;

  /// What it has thrown or shot, while that flies. It lies beside `skin`, in the same coordinates.
  engine::Image* missile = nullptr;
  void remove_missile() { engine::discard(missile); }
  /// Removes everything that it has in flight, for its death.
  virtual void remove_all();

 protected:
  UnitBase(shell::App& app, PoseLibrary& poses, const std::string& figureName, int unitType,
           bool enemy, Ani first, const std::function<std::string(const std::string&)>& pictureOf);

  /// Replaces the missile by a new one, at an offset from the unit.
  void launch(const std::string& picture, engine::Point offset);
  /// Does nothing for a part that the figure lacks.
  void showPart(std::string_view name, bool shown);

 private:
  PoseLibrary& poses_;
};

}  // namespace isles::units
