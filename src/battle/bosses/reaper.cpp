#include "battle/bosses/boss_cycle.h"

namespace isles::battle {
namespace {

/// Swings its scythe, and after every second swing calls up skeletons.
class Reaper : public BossCycle {
 public:
  using BossCycle::BossCycle;

  void advance() override {
    switch (status_) {
      case Status::resting:
        if (!waited(90)) break;
        playOnce(Ani::run);
        status_ = Status::reaping;
        break;
      case Status::reaping: reap(); break;
      case Status::brooding:
        if (waited(90)) considerCalling();
        break;
      case Status::calling:
        if (atStep({28})) raiseSkeletons();
        if (boss_.isCompleted) idle(Status::resting);
    }
  }

  void die() override {
    if (boss_.step > 12) boss_.skin.alpha -= 0.05;
  }

 private:
  enum class Status { resting, reaping, brooding, calling };
  /// The fallen count too, so the calls come to an end.
  static constexpr int kFullField = 28;
  static constexpr int kBatch = 7;
  static constexpr int kSkeletonKind = 15;
  static constexpr int kSkeletonLevel = 35;

  void idle(Status status) {
    boss_.set_ani(Ani::idle);
    status_ = status;
  }

  void reap() {
    if (atStep({40})) game_.sounds().playFx("dodgeDead");
    if (atStep({47})) game_.sounds().play("deadShot", 1, 500);
    if (atStep({47, 50})) strike(5, boss_.attack);
    if (boss_.isCompleted) idle(Status::brooding);
  }

  void considerCalling() {
    game_.sounds().play("GhostSnd");
    addSkeleton_ = !addSkeleton_ && game_.foes.size() < kFullField;
    if (!addSkeleton_) return idle(Status::resting);
    playOnce(Ani::shot);
    boss_.addPreMagic2();
    status_ = Status::calling;
  }

  void raiseSkeletons() {
    boss_.remove_Premagic();
    const units::EnemyOrder skeleton = makeEnemyData(kSkeletonKind, kSkeletonLevel, 1.1);
    for (int raised = 0; raised < kBatch && game_.foes.size() <= kFullField; ++raised) {
      game_.placeEnemy(skeleton).do_animation();
    }
    game_.showEnemyHp();
    game_.foes.sortByDepth();
    game_.foes.takeStand(1);
  }

  Status status_ = Status::resting;
  bool addSkeleton_ = false;  ///< It called in its last cycle.
};

}  // namespace

std::unique_ptr<BossCycle> makeReaper(const BossCycle::Arena& arena) {
  return std::make_unique<Reaper>(arena);
}

}  // namespace isles::battle
