#include "battle/bosses/boss_cycle.h"
#include "battle/moves.h"

namespace isles::battle {
namespace {

enum class TotemStatus { resting, charging, firing, shotInFlight };

constexpr int kFaces = 3;
/// The share of its health below which it loses a face, at its first stage and at its second.
constexpr OneBased<double, kFaces - 1> kCrumblesBelow{{0.7, 0.3}};
constexpr int kRestFrames = 10;
constexpr int kChargeFrames = 50;
constexpr int kShotFlightLimit = 80;
/// A shot flies at one of this many front slots.
constexpr int kAimedSlots = 5;
constexpr int kShotHits = 5;
/// The highest roll of 0..99 at which a shot doesn't explode.
constexpr int kDudUpTo = 70;

/// Fires from each of its faces in turn, and loses them as it weakens.
class Totem : public StagedCycle<TotemStatus> {
 public:
  using StagedCycle::StagedCycle;
  using enum TotemStatus;

  void advance() override {
    crumble();
    switch (status_) {
      case resting:
        if (waited(kRestFrames)) charge(0);
        break;
      case charging:
        if (!waited(kChargeFrames)) break;
        boss_.remove_Premagic();
        status_ = firing;
        break;
      case firing: fire(); break;
      case shotInFlight:
        if (flyMissile(boss_, kShotFlightLimit)) land();
    }
  }

  /// It stays as broken as it is.
  void triumph() override {}

 private:
  void crumble() {
    if (facesLeft() == 1 || boss_.hp >= boss_.hp2 * kCrumblesBelow[boss_.totemHead]) return;
    playOnce(facesLeft() == kFaces ? Ani::run : Ani::shot);
    ++boss_.totemHead;
  }

  int facesLeft() const { return kFaces + 1 - boss_.totemHead; }

  void charge(int face) {
    totemAttack_ = face;
    boss_.addPreMagic(face);
    status_ = charging;
  }

  void fire() {
    boss_.add_magic(totemAttack_);
    game_.sounds().playFx("totemShot");
    boss_.attackPoint = game_.crew.grid[1 + game_._rnd(kAimedSlots)];
    shootMissile(boss_, SPEED_FLY);
    status_ = shotInFlight;
  }

  void land() {
    const bool explodes = game_.rollAbove(kDudUpTo);
    if (explodes) game_.effects.addBoom(boss_.attackPoint);
    strike(kShotHits, boss_.attack, [explodes](Viking& viking) {
      if (explodes) viking.set_stun();
    });
    boss_.remove_missile();
    status_ = resting;
    if (totemAttack_ + 1 < facesLeft()) charge(totemAttack_ + 1);
  }

  int totemAttack_ = 0;  ///< The face whose turn it is.
};

}  // namespace

std::unique_ptr<BossCycle> makeTotem(const BossCycle::Arena& arena) {
  return std::make_unique<Totem>(arena);
}

}  // namespace isles::battle
