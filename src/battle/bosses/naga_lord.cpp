#include "battle/bosses/boss_cycle.h"

namespace isles::battle {
namespace {

/// Calls down lightning, then hurls a shoal of fish.
class NagaLord : public BossCycle {
 public:
  using BossCycle::BossCycle;

  void advance() override {
    switch (status_) {
      case Status::resting:
        if (!waited(70)) break;
        playOnce(Ani::run);
        status_ = Status::storming;
        break;
      case Status::storming: storm(); break;
      case Status::pausing:
        if (!waited(7)) break;
        playOnce(Ani::shot);
        status_ = Status::windingUp;
        break;
      case Status::windingUp:
        if (!atStep({30})) break;
        game_.sounds().playFx("shotKtulhu");
        throwFish();
        status_ = Status::throwing;
        break;
      case Status::throwing: rainFish();
    }
  }

 private:
  enum class Status { resting, storming, pausing, windingUp, throwing };

  void storm() {
    if (atStep({23})) game_.sounds().play("aby6", 1, 900);
    if (atStep({23, 26, 30})) {
      strike(3, boss_.attack,
             [this](Viking& viking) { game_.effects.add_lightning(viking.skin.position()); });
    }
    if (!boss_.isCompleted) return;
    boss_.set_ani(Ani::idle);
    status_ = Status::pausing;
  }

  void throwFish() {
    const shell::Constants& stage = game_._app.constants();
    const std::string picture = "fish_" + std::to_string(1 + game_._rnd(3));
    const int aim = stage.CenterX - 50 - game_._rnd(0.3 * stage.CenterX);
    const double from = stage.GameW + 30 + 15 * (missiles_.size() + 1);
    missiles_.launch<Lob>(game_._app, picture, Lob::Arc{from, aim, -16, 5, -0.3});
  }

  void rainFish() {
    if (boss_.step >= 33 && boss_.step <= 37) throwFish();
    missiles_.fly([this](Point at) {
      strike(1, 2 * boss_.attack, [](Viking& viking) {
        if (!viking.dead) viking.set_stun();
      });
      game_.effects.addStoneToField({at.x - 30, at.y});
    });
    if (!missiles_.empty()) return;
    boss_.set_ani(Ani::idle);
    status_ = Status::resting;
  }

  Status status_ = Status::resting;
};

}  // namespace

std::unique_ptr<BossCycle> makeNagaLord(const BossCycle::Arena& arena) {
  return std::make_unique<NagaLord>(arena);
}

}  // namespace isles::battle
