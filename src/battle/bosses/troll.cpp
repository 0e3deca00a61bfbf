#include "battle/bosses/boss_cycle.h"

namespace isles::battle {
namespace {

enum class TrollStatus { resting, advancing, kicking, retreating };

/// The frames of its rest, and of each of its walks.
constexpr int kPace = 60;
constexpr std::array kKickSteps{18, 29};
constexpr StunningBlow kKick{.hits = 10, .safeUpTo = 50};

/// Steps up to the crew, strikes twice, and steps back.
class Troll : public StagedCycle<TrollStatus> {
 public:
  using StagedCycle::StagedCycle;
  using enum TrollStatus;

  void advance() override {
    switch (status_) {
      case resting:
        if (waited(kPace)) enter(advancing, Ani::run);
        break;
      case advancing:
        --boss_.skin.x;
        if (waited(kPace)) enter(kicking, Ani::shot);
        break;
      case kicking:
        if (atStep(kKickSteps)) {
          game_.sounds().playFx("bigKick");
          strike(kKick);
        }
        if (boss_.isCompleted) enter(retreating, Ani::run);
        break;
      case retreating:
        ++boss_.skin.x;
        if (waited(kPace)) rest();
    }
  }
};

}  // namespace

std::unique_ptr<BossCycle> makeTroll(const BossCycle::Arena& arena) {
  return std::make_unique<Troll>(arena);
}

}  // namespace isles::battle
