/*
 * Swings at the crew, broods, and then either calls up skeletons or goes straight back to rest.
 * The swing and the call follow the steps of their poses, while the rest and the brooding are
 * counted in frames. What it did in the last cycle is remembered in a flag, which makes the calls
 * alternate.
 */
#include "battle/bosses/boss_cycle.h"

namespace isles::battle {
namespace {

enum class ReaperStatus { resting, reaping, brooding, calling };

/// Both before its swing and after it.
constexpr int kRestFrames = 90;
constexpr int kSwishStep = 40;
constexpr std::array kScytheSteps{47, 50};
constexpr int kScytheHits = 5;
constexpr double kScytheSoundOffsetMs = 500;
constexpr int kCallStep = 28;
constexpr int kLastSolidStep = 12;

/// The fallen count too, so the calls come to an end.
constexpr int kFullField = 28;
constexpr int kBatch = 7;
constexpr int kSkeletonKind = 15;
constexpr int kSkeletonLevel = 35;
constexpr double kSkeletonGoldGrowth = 1.1;

/// Swings its scythe, and after every second swing calls up skeletons.
class Reaper : public StagedCycle<ReaperStatus> {
 public:
  using StagedCycle::StagedCycle;
  using enum ReaperStatus;

  void advance() override {
    switch (status_) {
      case resting:
        if (waited(kRestFrames)) enterOnce(reaping, Ani::run);
        break;
      case reaping: reap(); break;
      case brooding:
        if (waited(kRestFrames)) considerCalling();
        break;
      case calling:
        if (atStep(kCallStep)) raiseSkeletons();
        if (boss_.isCompleted) rest();
    }
  }

  // Fades by 0.05 a frame from step 13 on, so 20 frames take it from solid to invisible.
  void die() override {
    if (boss_.step > kLastSolidStep) boss_.skin.alpha = std::max(0.0, boss_.skin.alpha - 0.05);
  }

 private:
  void reap() {
    if (atStep(kSwishStep)) game_.sounds().playFx("dodgeDead");
    if (atStep(kScytheSteps.front())) game_.sounds().play("deadShot", 1, kScytheSoundOffsetMs);
    // Two steps of two frames, with 5 hits each, make 20 hits a swing.
    if (atStep(kScytheSteps)) strike(kScytheHits, boss_.attack);
    if (boss_.isCompleted) enter(brooding, Ani::idle);
  }

  void considerCalling() {
    game_.sounds().play("GhostSnd");
    // Reads the last answer before replacing it: a call is followed by a cycle without one. A full
    // field also leaves false here, so the next cycle asks again.
    addSkeleton_ = !addSkeleton_ && game_.foes.size() < kFullField;
    if (!addSkeleton_) return rest();
    enterOnce(calling, Ani::shot);
    boss_.addPreMagic2();
  }

  void raiseSkeletons() {
    boss_.remove_Premagic();
    const units::EnemyOrder skeleton =
        makeEnemyData(kSkeletonKind, kSkeletonLevel, kSkeletonGoldGrowth);
    // Both frames of the call step come here, so one call raises up to 14. From 15 foes the first
    // batch leads to 22 and the second to 29, one above kFullField, because a count of exactly 28
    // still lets one in. considerCalling() then refuses further calls.
    for (int raised = 0; raised < kBatch && game_.foes.size() <= kFullField; ++raised) {
      game_.placeEnemy(skeleton).do_animation();
    }
    game_.showEnemyHp();
    game_.foes.sortByDepth();
    game_.foes.takeStand(1);
  }

  bool addSkeleton_ = false;  ///< It called in its last cycle.
};

}  // namespace

std::unique_ptr<BossCycle> makeReaper(const BossCycle::Arena& arena) {
  return std::make_unique<Reaper>(arena);
}

}  // namespace isles::battle
