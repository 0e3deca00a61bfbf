/*
 * Runs two kinds of attack, chosen by whether the boss is among the foes yet. Until then a rest
 * leads to a signal and a volley of arrows; once the escort is dead he enlists, and his rests end
 * in a slash. The choice is made only at rest, so a volley under way is finished before he joins.
 */
#include "battle/bosses/boss_cycle.h"

namespace isles::battle {
namespace {

enum class CommanderStatus { resting, signalling, volley, melee };

constexpr int kRestBehindEscort = 120;
constexpr int kRestInMelee = 30;
constexpr int kSignalStep = 21;
constexpr int kArrows = 20;
constexpr std::array kArrowsHeard{1, 5, 11, 15};
constexpr int kArrowDamage = 10;
constexpr int kSlashStep = 16;
constexpr StunningBlow kSlash{.hits = 5, .safeUpTo = 60};

/// Orders volleys of arrows from behind his escort, and fights in person once it has fallen.
class Commander : public StagedCycle<CommanderStatus> {
 public:
  using StagedCycle::StagedCycle;
  using enum CommanderStatus;

  void advance() override {
    switch (status_) {
      case resting: chooseAttack(); break;
      case signalling:
        if (!atStep(kSignalStep)) break;
        numberOfArrowBoss_ = 0;
        // Set directly rather than by enter(), so that the signal's pose plays on.
        status_ = volley;
        break;
      case volley: rainArrows(); break;
      case melee:
        if (atStep(kSlashStep)) {
          game_.sounds().playFx("attackSword");
          // The step shows for two frames, so one slash makes 10 hits.
          strike(kSlash);
        }
        if (boss_.isCompleted) rest();
    }
  }

 private:
  bool joined() const { return game_.foes.has(boss_); }

  void chooseAttack() {
    if (!joined() && game_.foes.allDead()) {
      game_.foes.enlist(boss_);
      game_.showEnemyHp();
    }
    // The count carries over. If 50 frames had passed when the escort fell, the shorter rest is
    // already over and he attacks at once.
    if (joined()) {
      if (waited(kRestInMelee)) enterOnce(melee, Ani::shot);
    } else if (waited(kRestBehindEscort)) {
      enterOnce(signalling, Ani::run);
    }
  }

  void rainArrows() {
    if (numberOfArrowBoss_ < kArrows) {
      ++numberOfArrowBoss_;
      if (std::ranges::count(kArrowsHeard, numberOfArrowBoss_) > 0)
        game_.sounds().playFx("abyBoat1");
      missiles_.launch<AbyArrow>(game_._app, "volleyArrow", AbyArrow::From::enemy);
    }
    missiles_.fly([this](Point) { strike(1, kArrowDamage); });
    if (numberOfArrowBoss_ == kArrows && missiles_.empty()) rest();
  }

  int numberOfArrowBoss_ = 0;
};

}  // namespace

std::unique_ptr<BossCycle> makeCommander(const BossCycle::Arena& arena) {
  return std::make_unique<Commander>(arena);
}

}  // namespace isles::battle
