#include "battle/bosses/boss_cycle.h"
#include "battle/moves.h"

namespace isles::battle {
namespace {

/// Fires from each of its faces in turn, and loses one at 70 % and at 30 % of its health.
class Totem : public BossCycle {
 public:
  using BossCycle::BossCycle;

  void advance() override {
    crumble();
    switch (status_) {
      case Status::resting:
        if (waited(10)) charge(0);
        break;
      case Status::charging:
        if (!waited(50)) break;
        boss_.remove_Premagic();
        status_ = Status::firing;
        break;
      case Status::firing: fire(); break;
      case Status::shotInFlight:
        if (flyMissile(boss_, 80)) land();
    }
  }

  /// It stays as broken as it is.
  void triumph() override {}

 private:
  enum class Status { resting, charging, firing, shotInFlight };

  void crumble() {
    const bool intact = boss_.totemHead == 1;
    if (facesLeft() == 1 || boss_.hp >= boss_.hp2 * (intact ? 0.7 : 0.3)) return;
    ++boss_.totemHead;
    playOnce(intact ? Ani::run : Ani::shot);
  }

  int facesLeft() const { return 4 - boss_.totemHead; }

  void charge(int face) {
    totemAttack_ = face;
    boss_.addPreMagic(face);
    status_ = Status::charging;
  }

  void fire() {
    boss_.add_magic(totemAttack_);
    game_.sounds().playFx("totemShot");
    boss_.attackPoint = game_.crew.grid[1 + game_._rnd(5)];
    shootMissile(boss_, SPEED_FLY);
    status_ = Status::shotInFlight;
  }

  void land() {
    const bool explodes = game_.rollAbove(70);
    if (explodes) game_.effects.addBoom(boss_.attackPoint);
    strike(5, boss_.attack, [explodes](Viking& viking) {
      if (explodes && !viking.dead) viking.set_stun();
    });
    boss_.remove_missile();
    status_ = Status::resting;
    if (totemAttack_ + 1 < facesLeft()) charge(totemAttack_ + 1);
  }

  Status status_ = Status::resting;
  int totemAttack_ = 0;  ///< The face whose turn it is.
};

}  // namespace

std::unique_ptr<BossCycle> makeTotem(const BossCycle::Arena& arena) {
  return std::make_unique<Totem>(arena);
}

}  // namespace isles::battle
