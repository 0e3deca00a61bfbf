#include "battle/bosses/boss_cycle.h"

namespace isles::battle {
namespace {

/// Steps up to the crew, strikes twice, and steps back.
class Troll : public BossCycle {
 public:
  using BossCycle::BossCycle;

  void advance() override {
    switch (status_) {
      case Status::resting:
        if (waited(kPace)) enter(Status::advancing, Ani::run);
        break;
      case Status::advancing:
        --boss_.skin.x;
        if (waited(kPace)) enter(Status::kicking, Ani::shot);
        break;
      case Status::kicking:
        if (atStep({18, 29})) {
          game_.sounds().playFx("bigKick");
          strikeAndStun(10, 50);
        }
        if (boss_.isCompleted) enter(Status::retreating, Ani::run);
        break;
      case Status::retreating:
        ++boss_.skin.x;
        if (waited(kPace)) enter(Status::resting, Ani::idle);
    }
  }

 private:
  enum class Status { resting, advancing, kicking, retreating };
  static constexpr int kPace = 60;

  void enter(Status status, Ani pose) {
    status_ = status;
    boss_.set_ani(pose);
  }

  Status status_ = Status::resting;
};

}  // namespace

std::unique_ptr<BossCycle> makeTroll(const BossCycle::Arena& arena) {
  return std::make_unique<Troll>(arena);
}

}  // namespace isles::battle
