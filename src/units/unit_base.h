#pragma once

#include "units/flight.h"
#include "units/move_base.h"

namespace isles::units {

enum class AttackType { none, leap, spear, arrow, magic, cannon, gun, brute };

/// How far an attack or a skill has come. Each kind passes through those that it needs.
enum class AttackStage {
  waiting,
  opening,  ///< Winding up, or leaping at the target.
  flight,   ///< The missile is under way, or the brute charges.
  retreat,  ///< On the way home.
  closing,  ///< The last pose plays out.
};

/// A figure that fights. It knows the changes of state that are the same for all; the battle
/// drives it through them.
class UnitBase : public Puppet {
 public:
  virtual void set_ani(Ani ani) { play(ani); }

  /// In the middle of an attack or a skill.
  bool busy() const { return attack_mode || special_attack_mode; }
  /// Starts a normal attack on the unit at `target`, which has that index on the other side.
  void attack_f(engine::Point target, int index);
  /// Starts a hit reaction, unless the unit is busy.
  void set_damage();
  /// Ends a hit reaction that has played out. Call it every frame.
  void damage_f();
  virtual void dead_f();
  /// Ends an attack or a skill, and starts reloading.
  void endAttack();

  /// Sends the unit itself towards a point.
  void set_fly(engine::Point to, double speed);
  /// Sends the missile towards the attack point, and returns its heading.
  double aimMissile(double speed);
  /// One step of the flight of `skin` or the missile.
  void fly(engine::Node& flyer);

  /// Knocks the unit away from the other side, and shows the stars. False if it is dead, busy or
  /// stunned already, or resists.
  bool set_stun();
  /// One frame of the stun. True once it has played out.
  bool stun_f();
  void removeStun();

  const int type;  ///< Viking type, enemy pose set or boss number.
  const bool isEnemy;
  int pos = 0;         ///< Its place in its side's formation; 1 is the front.
  engine::Point home;  ///< Where it returns to after a leap.

  int hp = 0;
  int hp2 = 0;  ///< At full health.
  int attack = 0;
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
  int reload = 0;      ///< Counts up to the next attack,
  int reloadTime = 0;  ///< from here.
  AttackStage attack_status = AttackStage::waiting;
  int enemy_index = 0;
  engine::Point attackPoint;
  int time_fly = 0;   ///< Frames since the leap or throw began.
  Velocity velocity;  ///< Of the unit or its missile, whichever is flying.

  /// What it has thrown or shot, while that flies. It lies beside `skin`, in the same coordinates.
  engine::Image* missile = nullptr;
  void remove_missile() { engine::discard(missile); }
  /// Removes everything that it has in flight, for its death.
  virtual void remove_all();
  /// Does nothing for a part that the figure lacks.
  void showPart(std::string_view name, bool shown);

 protected:
  UnitBase(shell::App& app, PoseLibrary& poses, const std::string& figureName, int unitType,
           bool enemy, Ani first, const PictureOf& pictureOf);

  /// Replaces the missile by a new one, at an offset from the unit.
  void launch(const std::string& picture, engine::Point offset);

 private:
  PoseLibrary& poses_;
  double speedStun_ = 0;
  double acpStun_ = 0;  ///< Slows the knock-back each frame.
  StunStars* stunStar_ = nullptr;
};

}  // namespace isles::units
