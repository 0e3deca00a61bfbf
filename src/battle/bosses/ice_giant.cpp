#include "battle/bosses/boss_cycle.h"

namespace isles::battle {
namespace {

/// Sends a row of ice blocks through the crew.
class IceGiant : public BossCycle {
 public:
  using BossCycle::BossCycle;

  void advance() override {
    switch (status_) {
      case Status::resting:
        if (!waited(70)) break;
        boss_.set_ani(Ani::shot);
        status_ = Status::striking;
        break;
      case Status::striking: freeze(); break;
      case Status::melting:
        // The frames of the melting count towards the next rest.
        if (++timeAttack_ % 2 == 0 && boss_.removeOneIce()) status_ = Status::resting;
    }
  }

 private:
  enum class Status { resting, striking, melting };

  void freeze() {
    if (boss_.step >= 34 && boss_.step <= 41) boss_.addIce();
    if (atStep({34})) game_.sounds().play("frozenKick");
    if (atStep({38})) strikeAndStun(10, 50);
    if (!boss_.isCompleted) return;
    boss_.set_ani(Ani::idle);
    status_ = Status::melting;
  }

  Status status_ = Status::resting;
};

}  // namespace

std::unique_ptr<BossCycle> makeIceGiant(const BossCycle::Arena& arena) {
  return std::make_unique<IceGiant>(arena);
}

}  // namespace isles::battle
