/*
 * Plays the tutorial from what is on the screen. pointing() finds the hint that is up, and
 * followHints() taps its fingertip, looks again some frames later and goes on until the record
 * says that the tutorial is over. controlsInView() separately lists what would take a tap, and
 * where. No state is kept between calls: each look searches the visible nodes afresh.
 */
#include "support/hints.h"

#include "battle/calls.h"
#include "battle/skill_button.h"
#include "crew/card_viking.h"
#include "crew/upg_icon.h"
#include "realm/management.h"
#include "realm/port.h"
#include "shell/calls.h"
#include "shell/tuto_step.h"
#include "shell/tutorial.h"
#include "support/departure.h"
#include "support/sailing.h"

namespace isles::test {
namespace {

using shell::SceneId;

constexpr int kFramesToRead = 30;
// With 30 frames to each look, followHints() gives up after 30,000 frames.
constexpr int kMostLooks = 1000;

/// What is tapped without being a button, by the beginning of its picture's name.
constexpr auto kTappablePictures = std::to_array<std::string_view>(
    {"world_map", "pirateBoat", "taxBag", "prize", "cardsIcon", "chestBig_"});

// Takes the node's whole bounds as its tap area, where buttons and ports have a zone of their own.
template <class T>
void addBounds(Player& player, const std::string& name, std::vector<Control>& controls) {
  for (const T* node : player.visible<T>()) controls.push_back({name, node->stageBounds()});
}

std::optional<Pointing> pointingOnDeck(Player& player) {
  const crew::BoatTutorial* tutorial = boatOf(player).tutorial();
  if (!tutorial || !tutorial->fingertip()) return std::nullopt;
  // The tutorial lies over everything else.
  return Pointing{player.texts().back(), *tutorial->fingertip()};
}

// Location 1 is the first battle, and any other counts as the second. Runs at every look without a
// hint, so vikings who have gained health since are weakened again. Taking the minimum leaves
// anyone at 0 there, where a plain 1 would revive them.
void weakenCrewIfDoomed(Player& player, const TutorialRun& run) {
  const bool first = player.app().handover.location == 1;
  if (!(first ? run.loseFirst : run.loseSecond)) return;
  for (units::Viking* viking : currentBattle(player).crew) {
    viking->hp = std::min(viking->hp, 1);
  }
}

}  // namespace

std::optional<Pointing> pointing(Player& player) {
  // The deck's hint belongs to the boat's own tutorial, so it is not looked for among the
  // shell::Tutorial nodes.
  if (player.app().sceneId() == SceneId::boat) return pointingOnDeck(player);
  const std::vector<shell::Tutorial*> hints = player.visible<shell::Tutorial>();
  if (hints.empty()) return std::nullopt;
  if (hints.size() > 1) throw std::logic_error("two hints are up at once");
  return Pointing{hints.front()->myTX.text(), hints.front()->fingertip()};
}

std::vector<Control> controlsInView(Player& player) {
  std::vector<Control> controls;
  for (const shell::Any_button* button : player.visible<shell::Any_button>()) {
    controls.push_back({"button " + std::string(button->call_name.text()), button->zone()});
  }
  // Island management lies over the chart, and its ports take no taps.
  if (player.visible<realm::Management>().empty()) {
    for (const realm::Port* port : player.visible<realm::Port>()) {
      controls.push_back({"port", port->zone});
    }
  }
  addBounds<battle::SkillButton>(player, "skill", controls);
  addBounds<crew::CardViking>(player, "card", controls);
  addBounds<crew::LevelIcon>(player, "level", controls);
  // On deck, a viking is tapped to send it ashore.
  if (player.app().sceneId() == SceneId::boat) addBounds<units::Viking>(player, "viking", controls);
  for (const engine::Image* image : player.visible<engine::Image>()) {
    const std::string& name = image->picture().name;
    const auto names = [&](std::string_view start) { return name.starts_with(start); };
    if (std::ranges::any_of(kTappablePictures, names))
      controls.push_back({name, image->stageBounds()});
  }
  return controls;
}

void followHints(Player& player, const TutorialRun& run) {
  player.tap(shell::calls::kPlay);
  player.waitFor(SceneId::comics);
  player.tap(player.app().centre());

  for (int look = 0; look < kMostLooks; ++look) {
    // Frames must pass before each look, since a tap runs none itself and the screen would still
    // show the old hint.
    player.run(kFramesToRead);
    if (const std::optional<Pointing> hint = pointing(player)) {
      run.onHint(*hint);
      player.tap(hint->fingertip);
    } else if (player.app().sceneId() == SceneId::game) {
      weakenCrewIfDoomed(player, run);
      // Looked for first, because tap() throws if the button cannot be seen.
      if (player.button(battle::calls::kHouse)) player.tap(battle::calls::kHouse);
    } else if (player.record().tuto3 == shell::tuto::kOver) {
      // Reached only with no hint up and no battle on, so a last hint is still followed after the
      // step has reached its end.
      return;
    }
  }
  throw std::logic_error("the tutorial is stuck at step " + std::to_string(player.record().tuto3));
}

}  // namespace isles::test
