/*
 * Prices, previews and carries out the upgrades of a viking type, and gives the texts that
 * describe them. A preview makes the purchase on a copy of the hero, by the same helper that later
 * changes the record, so the promised value and the bought one follow the same rules. Price and
 * payment likewise share one function. Whether the player can pay is left to the caller.
 */
#include "crew/viking_upgrades.h"

#include <cmath>
#include <iomanip>
#include <sstream>

#include "engine/device.h"
#include "shell/record_reach.h"
#include "units/viking.h"

namespace isles::crew {
namespace {

using shell::HeroRecord;

struct TypeTitles {
  std::string_view favouredEnemy;
  std::string_view passive;
};

constexpr OneBased<TypeTitles, shell::kVikingTypes> kTypeTitles{{{
    {"Increase damage to aborigines", "Chance to increase how fast your hero skills recharge"},
    {"Increase damage to nagas", "Chance to reflect 50% of damage"},
    {"Increase damage to undead", "Chance to heal 5% of overall HP"},
    {"Increase damage to humans", "Chance to increase damage of one hit by 50%"},
    {"Increase damage to kobolds", "Chance to increase how fast your boat skills recharge"},
    {"Increase damage to frozeman", "Chance to stun enemy"},
}}};

/// A purchase that stops where the price of each stat would have put it out of reach: the game
/// itself never gets there, but a damaged record can hold a high stat that its low level lets grow.
void buyWithinReach(HeroRecord& hero, VikingItem item) {
  // The purchase comes first and the limit is applied to its result, so a stat that grew too far
  // is brought back before anyone reads it.
  shell::purchase(hero, item);
  shell::holdWithinReach(hero);
}

std::string seconds(int frames) {
  std::ostringstream text;
  // The 1.0 keeps the division from dropping the fraction: at 30 frames per second, 45 frames read
  // "1.50 s".
  text << std::fixed << std::setprecision(2) << 1.0 * frames / engine::kFramesPerSecond << " s";
  return text.str();
}

std::string percent(double share) {
  // Rounded first, because a share such as 1.15 - 1 falls just short of 0.15 in floating point and
  // should still read 15%.
  return std::to_string(whole(std::round(share * 100))) + '%';
}

std::string valueText(const HeroRecord& hero, VikingItem item) {
  switch (item) {
    case VikingItem::attack: return std::to_string(hero.attack);
    case VikingItem::health: return std::to_string(hero.hp);
    case VikingItem::reload: return seconds(hero.aby_time);
    case VikingItem::skillPower: return percent(hero.abyPower);
    // Held as a factor on damage, so 1.15 is shown as the 15% above 1.
    case VikingItem::favouredEnemy: return percent(hero.weak - 1);
    case VikingItem::passive: return std::to_string(hero.passive) + '%';
    case VikingItem::goldRune: break;
  }
  return {};
}

int charge(const shell::Record& record, int type, VikingItem stat) {
  // The stored price times this week's factor, made whole once here, so that the offer and the
  // payment can't differ by a rounding.
  return whole(record.hero[type].icon_price[static_cast<int>(stat)] *
               record.bonus(shell::WeekCard::vikingPrices));
}

}  // namespace

std::string_view gotTitle(int type, VikingItem item) {
  switch (item) {
    case VikingItem::attack: return "Attack";
    case VikingItem::health: return "Health";
    case VikingItem::reload: return type == 5 ? "Skill Reloading Time " : "Skill Reloading Time";
    case VikingItem::skillPower: return "Skill Power";
    case VikingItem::favouredEnemy: return kTypeTitles[type].favouredEnemy;
    case VikingItem::passive: return kTypeTitles[type].passive;
    case VikingItem::goldRune: return "New weapon and armor. Increase hp and attack +20%";
  }
  return {};
}

StatOffer statOffer(const shell::Record& record, int type, VikingItem stat) {
  const HeroRecord& hero = record.hero[type];
  HeroRecord next = hero;
  buyWithinReach(next, stat);
  // Golden gear counts in the value shown, but not in the step that is promised on top of it.
  HeroRecord now = hero;
  // Say the attack is 100, the next level 105 and the gear's factor 1.2. The value now is 120, and
  // the 20 that the gear adds is put on the next one too, giving 125: a step of 5, not the 6 that
  // scaling 105 would show.
  if (hero.gold) {
    now.attack = whole(hero.attack * units::kGoldenGear);
    now.hp = whole(hero.hp * units::kGoldenGear);
    next.attack += now.attack - hero.attack;
    next.hp += now.hp - hero.hp;
  }
  return {valueText(now, stat), valueText(next, stat), charge(record, type, stat)};
}

void buyStat(shell::Record& record, int type, VikingItem stat) {
  // Paid before the upgrade, as the charge is read from the hero's stored price, which has to be
  // the one that was offered.
  record.spend(shell::Resource::gold, charge(record, type, stat));
  buyWithinReach(record.hero[type], stat);
}

void buyGoldRune(shell::Record& record, int type) {
  // Sets a flag and leaves the stored attack and health alone; the gear's factor is applied when
  // the values are worked out. The same flag marks the rune as sold.
  record.hero[type].gold = true;
  record.spend(shell::Resource::runes, priceRune);
}

}  // namespace isles::crew
