/*
 * Cycles through a rest, a strike that lays the ice and hits the crew, and a melting that takes
 * the ice away, moving on by a frame count, the end of the pose and the removal of the ice in
 * turn.
 */
#include "battle/bosses/boss_cycle.h"

namespace isles::battle {
namespace {

enum class IceGiantStatus { resting, striking, melting };

constexpr int kRestFrames = 70;
constexpr int kFirstIceStep = 34;
constexpr int kLastIceStep = 41;
constexpr int kFrostStep = 38;
constexpr StunningBlow kFrost{.hits = 10, .safeUpTo = 50};

/// Sends a row of ice blocks through the crew.
class IceGiant : public StagedCycle<IceGiantStatus> {
 public:
  using StagedCycle::StagedCycle;
  using enum IceGiantStatus;

  void advance() override {
    switch (status_) {
      case resting:
        if (waited(kRestFrames)) enter(striking, Ani::shot);
        break;
      case striking: freeze(); break;
      // The count is 0 on entering. If the melting takes 32 frames, the rest ends on its 39th
      // frame instead of its 71st.
      case melting:
        // The frames of the melting count towards the next rest.
        if (++timeAttack_ % 2 == 0 && boss_.removeOneIce()) status_ = resting;
    }
  }

 private:
  void freeze() {
    // Eight steps of two frames each make 16 calls.
    if (betweenSteps(kFirstIceStep, kLastIceStep)) boss_.addIce();
    if (atStep(kFirstIceStep)) game_.sounds().play("frozenKick");
    // Two frames of 10 hits make 20 a strike, and a roll of 51 to 99 stuns.
    if (atStep(kFrostStep)) strike(kFrost);
    if (boss_.isCompleted) enter(melting, Ani::idle);
  }
};

}  // namespace

std::unique_ptr<BossCycle> makeIceGiant(const BossCycle::Arena& arena) {
  return std::make_unique<IceGiant>(arena);
}

}  // namespace isles::battle
