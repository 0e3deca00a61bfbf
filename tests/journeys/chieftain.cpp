#include "journeys/chieftain.h"

#include "battle/calls.h"
#include "crew/calls.h"
#include "journeys/steward.h"
#include "journeys/tactics.h"
#include "realm/calls.h"
#include "shell/overlays.h"
#include "support/departure.h"
#include "support/home.h"
#include "units/info_location.h"

namespace isles::test {
namespace {

using shell::Resource;
using shell::SceneId;

/// Far more than he needs: beyond them, the game has become unwinnable.
constexpr int kMostBattles = 300;
constexpr int kMostTaxes = 1000;

constexpr int kBattlesPerRestart = 9;
constexpr int kPatienceFromDefeat = 5;
/// He takes on the pirates of each level once he holds this many islands more.
constexpr int kIslandsPerRaid = 9;

}  // namespace

void Chieftain::conquer(int islands) {
  while (record().capturedIslands < islands) {
    if (log_.battles == kMostBattles) throw std::logic_error("the conquest has stalled");
    comeHome();
    restartNowAndThen();
    const Voyage voyage = chooseVoyage();
    prepare(voyage);
    sail(voyage);
    fight(voyage.errand);
  }
}

/// Reads and puts away all that greets him, down to the bare world map.
void Chieftain::comeHome() {
  sitOutAdvert();
  player_.run();  // The region of the voyage may take a frame to reopen.
  while (player_.button(realm::calls::kYesRiot)) player_.tap(realm::calls::kYesRiot);
  player_.runUntil([&] { return !house(player_).busy(); });
  if (house(player_).week().dayInfo()) {
    player_.tap(player_.app().centre());
    sitOutAdvert();
  }
  if (house(player_).region()) player_.tap(crew::calls::kBack);
}

/// By turns he closes the game, which must keep everything, and has it killed, which must keep what
/// he has won.
void Chieftain::restartNowAndThen() {
  if (log_.battles % kBattlesPerRestart != kBattlesPerRestart - 1) return;
  const shell::Record before = record();
  if (++log_.restarts % 2 == 1) {
    player_.restart();
    if (record() != before) throw std::logic_error("closing the game has changed it");
  } else {
    player_.crashAndRestart();
    if (record().capturedIslands != before.capturedIslands) {
      throw std::logic_error("a crash has cost an island");
    }
  }
  goHome(player_);
  comeHome();
}

void Chieftain::prepare(const Voyage& voyage) {
  const int fare = voyage.errand == Errand::capture ? units::got_price(nextIsland(), record()) : 0;
  for (int tax = 0; tax < patience_ || record().amount(Resource::food) < fare; ++tax) {
    if (tax == kMostTaxes) throw std::logic_error("there is no food to be had");
    collectTaxes(player_);
  }
  tendIslands(player_, fare);
  upgradeBoat(player_);
  upgradeVikings(player_);
  if (log_.defeats > 0) buyCharges(player_);
}

Chieftain::Voyage Chieftain::chooseVoyage() const {
  const shell::Record& realm = record();
  if (realm.pirateRegion != 0 && realm.pirateLevel <= shell::undeadPirates &&
      realm.capturedIslands >= realm.pirateLevel * kIslandsPerRaid) {
    return {Errand::raid, realm.pirateRegion};
  }
  const auto to = [](Errand errand, int location) {
    return Voyage{errand, shell::regionOf(location), shell::slotOf(location)};
  };
  for (int location = 1; location <= shell::kIsles; ++location) {
    if (realm.isle(location).riot) return to(Errand::riot, location);
  }
  return to(Errand::capture, nextIsland());
}

/// The one with the weakest defenders, of those on the map.
int Chieftain::nextIsland() const {
  std::vector<int> free;
  for (int location = 1; location <= shell::kIsles; ++location) {
    const bool onMap = record().region[shell::regionOf(location)].open;
    if (onMap && !record().isle(location).captured) free.push_back(location);
  }
  return *std::ranges::min_element(
      free, {}, [](int location) { return units::infoLocation(location).enemy_level; });
}

void Chieftain::sail(const Voyage& voyage) {
  openRegion(player_, voyage.region);
  if (voyage.errand == Errand::raid) {
    const bool undead = record().pirateLevel == shell::undeadPirates;
    player_.tapImage(undead ? "pirateBoat2" : "pirateBoat1");
  } else {
    tapPort(player_, voyage.slot);
  }
  player_.tap(realm::calls::kBattle);
  player_.waitFor(SceneId::boat);
  if (boatOf(player_).addNewMode()) player_.tap(player_.app().centre());
  if (player_.button(crew::calls::kFilm) && record().freeRuns == 0) {
    player_.tap(crew::calls::kFilm);
    sitOutAdvert();
  }
  setSail(player_);
  player_.waitFor(SceneId::game);
}

void Chieftain::fight(Errand errand) {
  ++log_.battles;
  if (!fightToTheEnd(player_, Tactics())) {
    ++log_.defeats;
    patience_ += kPatienceFromDefeat;
  } else if (errand == Errand::riot) {
    ++log_.riotsQuelled;
  }
  takeSpoils();
}

/// He watches every video that pays.
void Chieftain::takeSpoils() {
  if (player_.button(battle::calls::kGold)) {
    player_.tap(battle::calls::kGold);
    sitOutAdvert();
    player_.runUntil([&] { return !player_.button(battle::calls::kGold); });
  }
  player_.tap(battle::calls::kHouse);
  if (player_.image("chestBig_0001")) {
    player_.tapImage("chestBig_0001");
    sitOutAdvert();
  }
  leaveBattle(player_);
}

void Chieftain::sitOutAdvert() {
  player_.runUntil([&] { return player_.visible<shell::WaitScreen>().empty(); });
}

}  // namespace isles::test
