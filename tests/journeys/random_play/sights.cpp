/*
 * Recognises the places on screen by their pictures, and battles by the state of the scene, and
 * counts how often each comes into view. A look is compared with the one before, so a place that
 * stays in view counts once, and one that comes and goes between two looks is missed. All known
 * sights start at zero, so the printed list also shows what was not reached.
 */
#include "journeys/random_play/sights.h"

#include <iomanip>

#include "units/boss.h"

namespace isles::test {
namespace {

/// Each place is known by a picture that only it shows.
const std::map<std::string_view, std::string> kLandmarks{
    {"picture_1", "opening comic"},
    {"bgFinal", "closing comic"},
    {"tabCredits", "credits"},
    {"rope_mc", "island management"},
    {"riot_tab", "news of a riot"},
    {"cardDescription_1", "week cards"},
    {"taxBag", "tax bag"},
    {"upg_vik_sheet", "viking upgrades"},
    {"upg_boat_sheet", "boat upgrades"},
    {"bg7", "raid"},
    {"bg8", "raid of the undead"},
    {"cageOpened_mc", "captives freed"},
    {"chestRunes_0002", "rune chest opened"},
    {"chestBig_0002", "premium chest opened"},
    {"word_pause_mc", "pause"},
    {"tab_win_mc", "victory"},
    {"tab_defeat_mc", "defeat"},
    {"lightNewMap_mc", "new map"},
};
constexpr const char* kRiot = "riot fought";

// The constructor and the looks both take their keys from here, so a boss met in play lands on a
// row that already exists.
std::string bossSight(int type, bool beaten) {
  return "boss " + std::to_string(type) + (beaten ? " beaten" : " met");
}

std::set<std::string> sightsOf(Player& player) {
  std::set<std::string> seen;
  for (const engine::Image* image : player.visible<engine::Image>()) {
    const auto landmark = kLandmarks.find(image->picture().name);
    if (landmark != kLandmarks.end()) seen.insert(landmark->second);
  }
  if (player.app().sceneId() != shell::SceneId::game) return seen;
  if (player.app().handover.riotBattle) seen.insert(kRiot);
  // A boss that dies changes its sight, so one fight can count as met and then as beaten.
  for (const auto* boss : player.visible<units::Boss>())
    seen.insert(bossSight(boss->type, boss->dead));
  return seen;
}

}  // namespace

Sights::Sights() : visits_{{kRiot, 0}} {
  for (const auto& [picture, sight] : kLandmarks) visits_[sight] = 0;
  for (int type = 1; type <= units::kBosses; ++type) {
    visits_[bossSight(type, false)] = visits_[bossSight(type, true)] = 0;
  }
}

void Sights::lookAround(Player& player) {
  std::set<std::string> seen = sightsOf(player);
  for (const std::string& sight : seen) {
    if (!inView_.contains(sight)) ++visits_[sight];
  }
  // Replaced, not merged: a raid seen in two looks, gone in the third and back in the fourth
  // counts twice.
  inView_ = std::move(seen);
}

void Sights::print(std::ostream& out) const {
  for (const auto& [sight, visits] : visits_)
    out << std::setw(8) << visits << "  " << sight << '\n';
}

}  // namespace isles::test
