#pragma once

#include <deque>
#include <functional>

#include "battle/effects.h"
#include "battle/plan.h"
#include "battle/progress_bar.h"
#include "battle/skill_bar.h"
#include "battle/team.h"

namespace isles::battle {

/// The boss who comes with an escort, and stays out of reach until it has fallen.
constexpr int kCommander = 4;

/// What all parts of the battle share: the field, the two sides and the take.
class DataGame : public shell::Scene {
 public:
  DataGame(App& app, units::PoseLibrary& poseLibrary);

  /// Each makes a unit for the next free slot of its side.
  Viking& add_viking(int type);
  /// `delta` is how far the world has scrolled since its group began to arrive.
  Enemy& add_enemy(const units::EnemyOrder& order, double delta = 0);
  /// One that stands ready on its slot at once.
  Enemy& placeEnemy(const units::EnemyOrder& order);

  /// The sides have met, and can pick each other as targets.
  void engage() {
    crew.engage();
    foes.engage();
  }

  void showCrewHp() { progressBar.showCrewHp(crew.overallHp()); }
  void showEnemyHp() { progressBar.showEnemyHp(foes.overallHp()); }
  /// The veil behind a panel.
  engine::Image& addDark();

  engine::SoundManager& sounds() const { return _app.sounds(); }
  bool isRaid() const { return _app.handover.pirateBattle; }
  /// A random number 0..99 exceeds `threshold`.
  bool rollAbove(int threshold) const { return _rnd(100) > threshold; }

  units::PoseLibrary& poses;
  const Plan plan;
  std::deque<WayPoint> wayAhead{plan.way.begin(), plan.way.end()};

  // The layers, from the bottom.
  Container& zone_bg = add();
  Container& zone_field = add();
  Container& zone_enemy = add();
  Container& zone_hero = add();
  Container& zone_up_all = add();
  Container& zone_panel = add();
  Container& zone_pause = add();

  Team<Viking> crew;
  Team<Foe> foes;
  Take take;

  Effects effects{*this, poses, zone_field, zone_up_all};
  SkillBar& skills = zone_panel.add<SkillBar>(_app);
  ProgressBar& progressBar = zone_panel.add<ProgressBar>(_app, plan);

  bool world_run_mode = false;     ///< The world scrolls.
  bool world_battle_mode = false;  ///< From a fight's first blow until the crew runs on.
  bool pauseMode = false;

 private:
  int density_from_beach_;  ///< The crew's spacing on deck.
};

/// Moves a piece of the scenery with the world. On a wide stage its place may be in view already
/// when it is made, so it starts transparent and fades in.
inline void scrollIn(engine::Node& scenery) {
  scenery.x -= speed_world;
  scenery.alpha = std::min(1.0, scenery.alpha + 0.125);
}

/// A frame handler that stands still while the battle is paused.
class Phase : public engine::FrameHandler {
 public:
  Phase(DataGame& game, std::function<void()> call);

  /// Attaches it, and counts its frames afresh.
  void start() {
    frame_ = 0;
    attach();
  }
  /// 1 during its first call.
  int frame() const { return frame_; }
  /// True on frame `last`, which is then its last.
  bool endsAt(int last) {
    if (frame_ == last) detach();
    return frame_ == last;
  }

 private:
  int frame_ = 0;
};

}  // namespace isles::battle
