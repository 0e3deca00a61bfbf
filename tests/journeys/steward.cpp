/*
 * Plays the ruler of the realm: small functions read the record and decide what is worth doing,
 * and the public ones carry it out by taps. The record is read again after each tap, since a
 * purchase or a raised level changes both the stores and the next prices. Boat and vikings compete
 * for the same gold, and the vikings hold back while a boat upgrade is worth saving for. Screens
 * are opened only when there is something to do on them.
 */
#include "journeys/steward.h"

#include <algorithm>

#include "crew/calls.h"
#include "crew/price.h"
#include "crew/upg_boat.h"
#include "crew/upg_viking.h"
#include "realm/calls.h"
#include "support/home.h"

namespace isles::test {
namespace {

using crew::BoatItem;
using crew::VikingItem;
using shell::Record;
using shell::Resource;

/// Longer than any tax interval, and than the pirates stay away.
constexpr double kLongWaitMs = 15 * 60 * 1000;

/// What each island of a region is told to yield.
constexpr OneBased<Resource, shell::kIslesPerRegion> kYields{
    {Resource::food, Resource::stuff, Resource::gold, Resource::gold, Resource::stuff,
     Resource::food, Resource::gold, Resource::stuff, Resource::gold, Resource::gold}};
/// With this much of food or stuff in store, an island had better yield gold.
constexpr int kPlenty = 12'000;

/// A level on the boat is worth this many on one type of viking.
constexpr int kBoatWorth = 5;

// An island whose usual yield is food goes over to gold once 12,000 food is in store, and back
// when the store falls below that.
Resource bestYield(const Record& record, int location) {
  const Resource usual = kYields[shell::slotOf(location)];
  return record.amount(usual) < kPlenty ? usual : Resource::gold;
}

bool needsOtherYield(const Record& record, int location) {
  const shell::IsleRecord& isle = record.isle(location);
  return isle.captured && !isle.riot && isle.sort != bestYield(record, location);
}

// The price must leave the reserve whole: with 500 food, a price of 120 and 400 to keep, 380 would
// remain, so the level is not raised.
bool worthRaising(const Record& record, int location, int foodToKeep) {
  return record.isle(location).captured && realm::toUpdate(record, location) &&
         record.amount(Resource::food) - realm::levelPrice(record, location).food >= foodToKeep;
}

// Asks the same two questions as `manageIslands`, so that the management screen is opened only if
// some panel needs a tap.
bool needsManaging(const Record& record, int region, int foodToKeep) {
  for (int slot = 1; slot <= shell::kIslesPerRegion; ++slot) {
    const int location = shell::locationOf(region, slot);
    if (needsOtherYield(record, location) || worthRaising(record, location, foodToKeep)) {
      return true;
    }
  }
  return false;
}

// Asks `wanted` before every tap, so nothing is tapped if all is well already. The limit turns a
// button that has no effect into an error instead of an endless loop; no island needs more taps
// than there are levels.
void tapWhile(Player& player, const engine::Rect& zone, const std::function<bool()>& wanted) {
  for (int taps = 0; wanted(); ++taps) {
    if (taps == shell::kTopIsleLevel) throw std::logic_error("a button does nothing");
    player.tap(zone.centre());
  }
}

void manageIslands(Player& player, int foodToKeep) {
  const Record& record = player.record();
  player.tap(realm::calls::kManagement);
  for (const realm::UpgIsleIcon* panel : house(player).management()->panels()) {
    // The yield is settled before food is spent on levels. If the raise brings the store below
    // plenty, this island's yield is looked at again only on the next visit.
    tapWhile(player, panel->toggle.zone(),
             [&] { return needsOtherYield(record, panel->location); });
    tapWhile(player, panel->upgrade.zone(),
             [&] { return worthRaising(record, panel->location, foodToKeep); });
  }
  player.tap(crew::calls::kBack);
}

struct Stat {
  int type;
  VikingItem item;
  int gold;
};

// Compares the next level of every stat of every type by gold alone; the first one wins a tie. The
// gold rune is left out, as it is paid in runes.
Stat cheapestStat(const Record& record) {
  std::vector<Stat> stats;
  for (int type = 1; type <= shell::kVikingTypes; ++type) {
    for (int number = 1; VikingItem{number} != VikingItem::goldRune; ++number) {
      const VikingItem item{number};
      stats.push_back({type, item, crew::statOffer(record, type, item).gold});
    }
  }
  return *std::ranges::min_element(stats, {}, &Stat::gold);
}

/// The cheapest of the boat's upgrades, if there is stuff enough for it and no viking's is better.
std::optional<BoatItem> boatBargain(const Record& record) {
  std::vector items{BoatItem::crewSize, BoatItem::archery, BoatItem::catapult, BoatItem::greekFire};
  std::erase_if(items, [&](BoatItem item) { return crew::atMaximum(record, item); });
  const BoatItem item = *std::ranges::min_element(
      items, {}, [&](BoatItem one) { return crew::boatOffer(record, one).gold; });
  // Only the item cheapest in gold is considered, and no other is tried if its stuff is lacking.
  // Gold is compared but not checked against the store, so a result can mean an upgrade to save
  // for. If the cheapest stat costs 100, the boat's upgrade may cost up to 500.
  const crew::BoatOffer offer = crew::boatOffer(record, item);
  if (!crew::canPay(record, Resource::stuff, offer.stuff)) return std::nullopt;
  if (offer.gold > kBoatWorth * cheapestStat(record).gold) return std::nullopt;
  return item;
}

std::optional<BoatItem> nextForBoat(const Record& record) {
  const std::optional<BoatItem> item = boatBargain(record);
  return item && crew::checkPrice(record, crew::boatOffer(record, *item)) ? item : std::nullopt;
}

// Gold runes come first, since they take no gold from anything else. Otherwise the cheapest stat
// is bought, unless the boat has a bargain: with 300 gold, a stat at 100 and a boat upgrade at
// 450, nothing is bought and the 300 is kept.
std::optional<Stat> nextForVikings(const Record& record) {
  for (int type = 1; type <= shell::kVikingTypes; ++type) {
    if (!record.hero[type].gold && crew::canPay(record, Resource::runes, crew::priceRune)) {
      return Stat{type, VikingItem::goldRune, 0};
    }
  }
  const Stat stat = cheapestStat(record);
  const bool savingUp = boatBargain(record).has_value();
  if (savingUp || !crew::canPay(record, Resource::gold, stat.gold)) return std::nullopt;
  return stat;
}

// The screen belongs to the player, so the reference is for use only until the screen is left.
template <class Screen>
Screen& openUpgrades(Player& player, shell::CallName button) {
  player.tap(button);
  player.runUntil([&] { return !player.visible<Screen>().empty(); });
  return *player.visible<Screen>().front();
}

void buy(Player& player, const crew::UpgScreen& screen, const engine::Node& icon) {
  // A copy, since the record changes under the taps. Any change in any resource counts as a
  // purchase.
  const auto before = player.record().res;
  player.tap(icon);
  player.tap(screen.buySpot().centre());
  if (player.record().res == before) throw std::logic_error("a purchase was refused");
}

}  // namespace

void collectTaxes(Player& player) {
  // Counted before the clock moves, as the number of bags to wait for. With none, no bag is
  // tapped.
  const auto taxed = std::ranges::count(player.record().region, true, &shell::RegionRecord::taxCan);
  player.host.clock.advance(kLongWaitMs);
  player.runUntil([&] {
    return std::ranges::count(player.record().region, true, &shell::RegionRecord::tax) == taxed;
  });
  for (int bag = 0; bag < taxed; ++bag) {
    // The bags are taken one by one, each awaited before its tap. The last wait lets the collected
    // taxes land before the caller goes on.
    player.runUntil([&] { return player.image("taxBag"); });
    player.tapImage("taxBag");
  }
  player.runUntil([&] { return !house(player).taxesInTheAir(); });
}

void tendIslands(Player& player, int foodToKeep) {
  const Record& record = player.record();
  for (int region = 1; region <= shell::kRegions; ++region) {
    // Counted once beforehand, because the flags may clear as the chests are picked up.
    const auto chests = std::ranges::count(record.region[region].prize, true);
    if (chests == 0 && !needsManaging(record, region, foodToKeep)) continue;
    openRegion(player, region);
    player.run(engine::kFramesPerSecond);  // The day bar gets out of the way.
    for (int chest = 0; chest < chests; ++chest) {
      player.tapImage("prize0001");
      // It lay close to a port.
      if (player.button(realm::calls::kBackR)) player.tap(realm::calls::kBackR);
    }
    // Asked again, because the region may have been opened for its chests alone.
    if (needsManaging(record, region, foodToKeep)) manageIslands(player, foodToKeep);
    player.tap(crew::calls::kBack);
  }
}

void upgradeBoat(Player& player) {
  if (!nextForBoat(player.record())) return;
  const auto& screen = openUpgrades<crew::UpgBoat>(player, realm::calls::kUpgB);
  while (const auto item = nextForBoat(player.record())) buy(player, screen, screen.icon(*item));
  player.tap(crew::calls::kBack);
}

void buyCharges(Player& player) {
  for (const BoatItem item : {BoatItem::flamingArrows, BoatItem::healingPotion}) {
    const Record& record = player.record();
    if (crew::levelOf(record, item) > 0) continue;
    // Goes on to the other item, which may have a different price.
    if (!crew::canPay(record, Resource::runes, crew::gotRunePrice(item))) continue;
    const auto& screen = openUpgrades<crew::UpgBoat>(player, realm::calls::kUpgB);
    buy(player, screen, screen.icon(item));
    player.tap(crew::calls::kBack);
  }
}

void upgradeVikings(Player& player) {
  if (!nextForVikings(player.record())) return;
  const auto& screen = openUpgrades<crew::UpgViking>(player, realm::calls::kUpgV);
  while (const auto stat = nextForVikings(player.record())) {
    // The icon is looked up by item alone, so the card that names the type has to be tapped first.
    player.tap(screen.card(stat->type));
    buy(player, screen, screen.icon(stat->item));
  }
  player.tap(crew::calls::kBack);
}

}  // namespace isles::test
