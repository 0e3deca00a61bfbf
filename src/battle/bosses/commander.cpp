#include "battle/bosses/boss_cycle.h"

namespace isles::battle {
namespace {

/// Orders volleys of arrows from behind his escort, and fights in person once it has fallen.
class Commander : public BossCycle {
 public:
  using BossCycle::BossCycle;

  void advance() override {
    switch (status_) {
      case Status::resting: rest(); break;
      case Status::signalling:
        if (!atStep({21})) break;
        numberOfArrowBoss_ = 0;
        status_ = Status::volley;
        break;
      case Status::volley: rainArrows(); break;
      case Status::melee:
        if (atStep({16})) {
          game_.sounds().playFx("attackSword");
          strikeAndStun(5, 60);
        }
        if (boss_.isCompleted) endAttack();
    }
  }

 private:
  enum class Status { resting, signalling, volley, melee };
  static constexpr int kArrows = 20;
  static constexpr int kArrowDamage = 10;

  void rest() {
    if (!game_.foes.has(boss_) && game_.foes.allDead()) {
      game_.foes.enlist(boss_);
      game_.showEnemyHp();
    }
    const bool joined = game_.foes.has(boss_);
    if (!waited(joined ? 30 : 120)) return;
    playOnce(joined ? Ani::shot : Ani::run);
    status_ = joined ? Status::melee : Status::signalling;
  }

  void rainArrows() {
    if (numberOfArrowBoss_ < kArrows) {
      constexpr std::array kHeard{1, 5, 11, 15};
      if (std::ranges::count(kHeard, ++numberOfArrowBoss_) > 0) game_.sounds().playFx("abyBoat1");
      missiles_.launch<AbyArrow>(game_._app, "volleyArrow", AbyArrow::From::enemy);
    }
    missiles_.fly([this](Point) { strike(1, kArrowDamage); });
    if (numberOfArrowBoss_ == kArrows && missiles_.empty()) endAttack();
  }

  void endAttack() {
    boss_.set_ani(Ani::idle);
    status_ = Status::resting;
  }

  Status status_ = Status::resting;
  int numberOfArrowBoss_ = 0;
};

}  // namespace

std::unique_ptr<BossCycle> makeCommander(const BossCycle::Arena& arena) {
  return std::make_unique<Commander>(arena);
}

}  // namespace isles::battle
