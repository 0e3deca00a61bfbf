// Landscapes, enemies, skills, bosses, awards and the battle's panels.

#include <set>

#include "battle/awards.h"
#include "battle/calls.h"
#include "shell/calls.h"
#include "support/sailing.h"
#include "tours.h"
#include "units/info_location.h"

namespace isles::screenshots {
namespace {

using battle::Game;
using test::Errand;
using test::Player;

constexpr int kNations = 6;
constexpr int kTough = 3000;
constexpr int kDeadly = 9999;
// The limit for waits that may last a whole voyage; shorter waits leave it out.
constexpr int kLongestVoyage = 60'000;
/// Far enough into the game for all kinds of award, and its capture opens a region.
constexpr int kRichIsland = 39;

/// Nobody of this crew falls, and the boat has all its weapons.
Player& withCrew(Camera& camera, int size, int attack) {
  // Crew and weapons are written into the record, so a caller sets sail only after this and makes
  // any further change to the record in between.
  Player& player = camera.launch(test::afterTutorial());
  test::putCrewOnDeck(player.record(), size, attack, kTough);
  test::armBoat(player.record(), 3);
  return player;
}

void awaitFight(Player& player) {
  player.runUntil([&] { return test::currentBattle(player).world_battle_mode; }, kLongestVoyage);
}

// Waits in two stages. The stronghold must be in sight while the world still moves; only then does
// the next standstill mean arrival and not some earlier stop. For nation 4 the picture is
// "bg4_end".
void awaitGoal(Player& player) {
  const Game& game = test::currentBattle(player);
  const std::string stronghold = "bg" + std::to_string(game.plan.nation) + "_end";
  player.runUntil([&] { return player.image(stronghold) && game.world_run_mode; }, kLongestVoyage);
  player.runUntil([&] { return !game.world_run_mode; });
}

// The house button serves as the sign that the result is on screen.
void awaitResult(Player& player) {
  player.runUntil([&] { return player.button(battle::calls::kHouse); }, kLongestVoyage);
}

/// The nation's last island without a boss, which has its strongest defenders.
int heartlandOf(int nation) {
  // Searches down from the last island, passing over other nations and islands with a boss. The
  // nation must have one island without a boss, or the search would run below the first.
  int location = shell::kIsles;
  while (units::infoLocation(location).nation != nation || shell::locBosses(location)) --location;
  return location;
}

void landscape(Camera& camera, int nation) {
  Player& player = withCrew(camera, 18, 150);
  test::setSail(player, heartlandOf(nation));
  camera.shootAfter(40, "beach");
  awaitFight(player);
  camera.film("fight", 3, 45);
  awaitGoal(player);
  camera.shootAfter(10, "stronghold");
}

void raids(Camera& camera) {
  // Each level gets its own launch, and the level is put in the record before the raid sets sail.
  for (const int level : {3, shell::undeadPirates}) {
    Player& player = withCrew(camera, 18, 10);
    player.record().pirateLevel = level;
    test::setSail(player, 1, Errand::raid);
    awaitFight(player);
    camera.film(level == shell::undeadPirates ? "undead" : "pirates", 6, 19);
  }
}

void gunfire(Camera& camera) {
  constexpr int kMen = 4;
  Player& player = withCrew(camera, 6, 8);
  // Waits for the first picture of the shot itself, so that filming starts at the flash and not at
  // some moment of the fight.
  const auto film = [&](const std::string& name, const char* flash) {
    player.runUntil([&] { return player.image(flash); }, kLongestVoyage);
    camera.film(name, 4, 3);
  };
  test::setSail(player, heartlandOf(kMen));
  film("cannon", "cannon_shot0001");
  // The second scene goes on with the same player, so the crew is put on deck afresh before the
  // raid.
  test::putCrewOnDeck(player.record(), 6, 8, kTough);
  player.record().pirateLevel = shell::undeadPirates;
  test::setSail(player, 1, Errand::raid);
  film("pistol", "shotAni0001");
}

void boss(Camera& camera, int number) {
  // The first island whose boss has this number; the number must belong to some island.
  int lair = 1;
  while (shell::locBosses(lair) != number) ++lair;
  Player& player = withCrew(camera, 12, 24);
  const Game& game = test::setSail(player, lair);
  awaitFight(player);
  camera.film("fight", 11, 37);
  // The list is a temporary, but the reference is to the boss itself, which is watched below until
  // it is dead. Taken after the fight has begun, when a boss must be visible.
  const auto& chief = *player.visible<units::Boss>().front();
  // Raised only once the fight is filmed: until then the crew's attack is 12 men at 24, and
  // afterwards the fall comes quickly.
  for (units::Viking* viking : game.crew) viking->attack = kDeadly;
  player.runUntil([&] { return chief.dead; });
  camera.shootAfter(20, "fall");
  awaitGoal(player);
  camera.shootAfter(10, "stronghold");
}

/// The vikings' skills by type, and then the boat's.
void skill(Camera& camera, int number) {
  Player& player = withCrew(camera, 18, 8);
  const Game& game = test::setSail(player, kRichIsland);
  awaitFight(player);
  // Numbers up to kVikingTypes pick a viking's skill by type. The next number is the boat's first
  // skill, at index 0, hence the extra 1 taken off.
  if (number <= shell::kVikingTypes) {
    player.tap(*game.skills.abyOf(number));
  } else {
    player.tap(*game.skills.arrAbyBoat().at(number - shell::kVikingTypes - 1));
  }
  camera.film("use", 6, 14);
}

void awards(Camera& camera) {
  // Indexed by the award's kind, so the order must follow that enumeration.
  constexpr std::array kNames{"gold", "stuff", "food", "island-chest", "cage", "runes"};
  Player& player = withCrew(camera, 12, 500);
  // Copied after the crew and weapons are aboard. Putting it back before each voyage undoes what
  // the last one changed, so that every voyage starts alike.
  const shell::Record ashore = player.record();
  std::set<battle::AwardKind> seen;
  // Sails again until each named kind has turned up once. A voyage may add several kinds or none.
  while (seen.size() < kNames.size()) {
    player.record() = ashore;
    const Game& game = test::setSail(player, kRichIsland);
    while (!player.button(battle::calls::kHouse)) {
      player.run(5);
      const auto found = player.visible<battle::Awards>();
      // Looks at the first visible award only. The insertion both records the kind and tells
      // whether it is new, so an award still on screen at the next look is passed over.
      if (found.empty() || !seen.insert(found.front()->type).second) continue;
      const std::string name = kNames.at(static_cast<std::size_t>(found.front()->type));
      // The picture is taken once the boat has stopped at the find.
      player.runUntil([&] { return !game.world_run_mode; });
      camera.shoot(name + "-found");
      camera.shootAfter(50, name + "-opened");
    }
  }
}

void pauseAndDefeat(Camera& camera) {
  Player& player = camera.launch(test::afterTutorial());
  // Built without withCrew, with 60 in place of kTough and no weapons for the boat, so that this
  // crew can lose.
  test::putCrewOnDeck(player.record(), 6, 30, 60);
  test::setSail(player, kRichIsland);
  awaitFight(player);
  player.tap(battle::calls::kPause);
  camera.shoot("pause");
  player.tap(battle::calls::kFlag);
  camera.shoot("give-up");
  // Leaves the panels again, so that the defeat comes from the battle running on to its result.
  for (const shell::CallName button : {shell::calls::kNoPause, battle::calls::kBack2}) {
    player.tap(button);
  }
  awaitResult(player);
  camera.shootAfter(120, "defeat");
}

/// Sails until a voyage finds the island chest, and goes through the panels that follow it.
void victory(Camera& camera) {
  Player& player = withCrew(camera, 12, 500);
  const shell::Record ashore = player.record();
  // The flag stays set once the chest has been seen, even if its picture is gone by the end. The
  // voyage is still sailed to its result, which the panels below start from.
  for (bool chest = false; !chest;) {
    player.record() = ashore;
    test::setSail(player, kRichIsland);
    for (; !player.button(battle::calls::kHouse); player.run(20))
      chest = chest || player.image("chestLoc");
  }
  camera.shootAfter(120, "result");
  player.tap(battle::calls::kHouse);
  // Each panel is waited for by a button of its own before it is photographed or tapped, since the
  // next tap needs that panel to be there.
  player.runUntil([&] { return player.button(battle::calls::kFromAdd); });
  camera.shootAfter(60, "new-map");
  player.tap(battle::calls::kFromAdd);
  camera.shootAfter(10, "chest");
  player.tap(*player.image("chestBig_0001"));
  player.runUntil([&] { return player.button(battle::calls::kHouse3); });
  camera.shootAfter(60, "chest-opened");
}

}  // namespace

std::vector<Tour> battleTours() {
  constexpr int kBoatSkills = 8;
  std::vector<Tour> tours{{"raid", raids},
                          {"gunfire", gunfire},
                          {"award", awards},
                          {"panel", pauseAndDefeat},
                          {"victory", victory}};
  addSeries(tours, "landscape", kNations, landscape);
  addSeries(tours, "boss", units::kBosses, boss);
  // One series for both kinds of skill: the vikings' types come first and the boat's eight follow,
  // in the order that skill expects.
  addSeries(tours, "skill", shell::kVikingTypes + kBoatSkills, skill);
  return tours;
}

}  // namespace isles::screenshots
