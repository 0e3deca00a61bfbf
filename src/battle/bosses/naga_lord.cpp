/*
 * Alternates a storm of lightning with a throw of fish, with a long rest before the one and a
 * short pause before the other. The lightning strikes at fixed steps of its pose, but a fish
 * strikes when it lands. The throw therefore ends with the last landing and not with the pose.
 */
#include "battle/bosses/boss_cycle.h"

namespace isles::battle {
namespace {

enum class NagaLordStatus { resting, storming, pausing, windingUp, throwing };

constexpr int kRestFrames = 70;
constexpr int kPauseFrames = 7;
constexpr std::array kLightningSteps{23, 26, 30};
constexpr int kLightningHits = 3;
constexpr double kThunderOffsetMs = 900;
// One fish goes ahead, and then one follows on every frame of the shoal's steps.
constexpr int kFirstFishStep = 30;
constexpr int kFirstShoalStep = 33;
constexpr int kLastShoalStep = 37;

/// Calls down lightning, then hurls a shoal of fish.
class NagaLord : public StagedCycle<NagaLordStatus> {
 public:
  using StagedCycle::StagedCycle;
  using enum NagaLordStatus;

  void advance() override {
    switch (status_) {
      case resting:
        if (waited(kRestFrames)) enterOnce(storming, Ani::run);
        break;
      case storming: storm(); break;
      case pausing:
        if (waited(kPauseFrames)) enterOnce(windingUp, Ani::shot);
        break;
      case windingUp:
        if (!atStep(kFirstFishStep)) break;
        game_.sounds().playFx("shotKtulhu");
        throwFish();
        // Leaving on the first of the step's two frames keeps it to one fish. The pose plays on
        // into the shoal's steps.
        status_ = throwing;
        break;
      case throwing: rainFish();
    }
  }

 private:
  void storm() {
    if (atStep(kLightningSteps.front())) game_.sounds().play("aby6", 1, kThunderOffsetMs);
    if (atStep(kLightningSteps)) {
      // Three steps of two frames, with 3 hits each, make 18 hits a storm. The bolt is drawn even
      // on a viking it has just killed.
      strike(kLightningHits, boss_.attack,
             [this](Viking& viking) { game_.effects.add_lightning(viking.skin.position()); });
    }
    if (boss_.isCompleted) enter(pausing, Ani::idle);
  }

  void throwFish() {
    const shell::Constants& stage = game_._app.constants();
    const std::string picture = "fish_" + std::to_string(1 + game_._rnd(3));
    const int aim = stage.CenterX - 50 - game_._rnd(0.3 * stage.CenterX);
    // The more fish are in the air, the further out the next one starts: 45 beyond the edge for
    // the first, 60 for the second while the first still flies.
    const double from = stage.GameW + 30 + 15 * (missiles_.size() + 1);
    missiles_.launch<Lob>(
        game_._app, picture,
        Lob::Arc{.fromX = from, .toX = aim, .speedX = -16, .rise = 5, .spin = -0.3});
  }

  void rainFish() {
    // Two fish for each of the steps 33 to 37, so ten after the first.
    if (betweenSteps(kFirstShoalStep, kLastShoalStep)) throwFish();
    missiles_.fly([this](Point at) {
      strike(1, 2 * boss_.attack, &Viking::set_stun);
      game_.effects.addStoneToField({at.x - 30, at.y});
    });
    // The first fish must still be flying when step 33 comes, or the throw would end here before
    // the shoal.
    if (missiles_.empty()) rest();
  }
};

}  // namespace

std::unique_ptr<BossCycle> makeNagaLord(const BossCycle::Arena& arena) {
  return std::make_unique<NagaLord>(arena);
}

}  // namespace isles::battle
