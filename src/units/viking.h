#pragma once

#include "shell/record.h"
#include "units/unit_base.h"

namespace isles::units {

/// Multiplies health and attack.
constexpr double kGoldenGear = 1.2;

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
  enum class Stage { walking, leaping, touchingDown, done };

  Stage stage = Stage::walking;
  int start_point_for_jump = 0;  ///< The x at which it leaps off.
  int point_for_x = 0;           ///< The x up to which the leap carries it.
  int point_for_y = 0;           ///< The height at which it lands.
  double speed_from_x = 0;
  double acp = 0;     ///< Downward speed.
  bool fall = false;  ///< Its `fall` has started.
};

/// One of the crew. It starts running along the deck, at a random step.
class Viking : public UnitBase {
 public:
  Viking(shell::App& app, PoseLibrary& poses, int vikingType, const Berth& berth = {});

  /// Drops the movement flags, between two phases of the voyage.
  void clear_mode();
  /// Arms its skill, to start after `delay` frames.
  void special_f(int delay);

  /// Each throws the type's weapon as the `missile`, and hides it in the hand.
  void add_spear();
  void add_cask();
  void add_axe();
  void add_arrow();
  /// A dying spear thrower's spear sticks in the ground.
  void change_spear();
  void remove_all() override;

  const VikingStats stats;
  Landing landing;
  int boatPos = 0;  ///< Its slot on the departure screen's deck.

  // Between fights.
  bool change_mode = false;  ///< Walking to its place in the formation.
  bool wait_mode = false;
  bool to_run_mode = false;
  bool run_mode = false;
  bool prebattle_mode = false;
  bool win_mode = false;
  int speed_timer = 0;   ///< Frames left in this phase of its drift within the running crew,
  int speed_direct = 1;  ///< and the phase.

  // Its skill and its passive.
  bool preAby_mode = false;  ///< Its type's skill is chosen, so it starts no normal attack.
  int special_time = 0;      ///< Frames until the skill starts.
  int throwsLeft = 0;        ///< Spears or axes.
  bool trickShot = false;    ///< The missile was aimed at an empty place.
  double arrow_fly_speed = 1;
  bool passiveDid = false;  ///< The passive fired on its last hit.

 private:
  void planLanding(const Berth& berth);
  void throwPart(std::string_view name, const std::string& picture, engine::Point offset);
  std::string picture(std::string_view part) const;
};

}  // namespace isles::units
