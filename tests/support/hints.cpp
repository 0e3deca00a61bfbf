#include "support/hints.h"

#include "shell/tuto_step.h"
#include "shell/tutorial.h"
#include "support/departure.h"
#include "support/sailing.h"

namespace isles::test {
namespace {

using shell::SceneId;

constexpr int kFramesToRead = 30;
constexpr int kMostLooks = 1000;

std::optional<Pointing> pointingOnDeck(Player& player) {
  const crew::BoatTutorial* tutorial = boatOf(player).tutorial();
  if (!tutorial || !tutorial->fingertip()) return std::nullopt;
  // The tutorial lies over everything else.
  return Pointing{player.texts().back(), *tutorial->fingertip()};
}

void weakenCrewIfDoomed(Player& player, const TutorialRun& run) {
  const bool first = player.app().handover.location == 1;
  if (!(first ? run.loseFirst : run.loseSecond)) return;
  for (units::Viking* viking : currentBattle(player).crew) {
    viking->hp = std::min(viking->hp, 1);
  }
}

}  // namespace

std::optional<Pointing> pointing(Player& player) {
  if (player.app().sceneId() == SceneId::boat) return pointingOnDeck(player);
  const std::vector<shell::Tutorial*> hints = player.visible<shell::Tutorial>();
  if (hints.empty()) return std::nullopt;
  if (hints.size() > 1) throw std::logic_error("two hints are up at once");
  return Pointing{hints.front()->myTX.text(), hints.front()->fingertip()};
}

void followHints(Player& player, const TutorialRun& run) {
  player.tap("play");
  player.waitFor(SceneId::comics);
  player.tap(player.app().centre());

  for (int look = 0; look < kMostLooks; ++look) {
    player.run(kFramesToRead);
    if (const std::optional<Pointing> hint = pointing(player)) {
      run.onHint(*hint);
      player.tap(hint->fingertip);
    } else if (player.app().sceneId() == SceneId::game) {
      weakenCrewIfDoomed(player, run);
      if (player.button("house")) player.tap("house");
    } else if (player.record().tuto3 == shell::tuto::kOver) {
      return;
    }
  }
  throw std::logic_error("the tutorial is stuck at step " + std::to_string(player.record().tuto3));
}

}  // namespace isles::test
