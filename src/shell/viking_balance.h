#pragma once

// What each type of viking starts with, and what a purchase on the viking upgrade screen does to
// it. The screen buys by these, and the load check works out from them how far play can go.

#include "shell/record.h"

namespace isles::shell {

/// What can be bought for a type of viking: six stats for gold, and once, for runes, golden gear.
enum class VikingItem { attack = 1, health, reload, skillPower, favouredEnemy, passive, goldRune };
constexpr int kVikingItems = 7;

/// A new game's vikings of one type. The rest of their record starts as `HeroRecord` does.
struct NewHero {
  int aby_time;
  int attack;
  int hp;
  double abyPower;
  OneBased<double, 6> icon_price;  ///< Of each stat, in the order of `VikingItem`.
};

constexpr OneBased<NewHero, kVikingTypes> kNewHeroes{{{
    {1800, 10, 50, 1.5, {{10, 12, 10, 20, 15, 15}}},
    {1500, 8, 42, 1.2, {{8, 11, 12, 18, 15, 15}}},
    {1900, 7, 53, 1.6, {{7, 13, 9, 12, 15, 15}}},
    {2000, 12, 42, 1.8, {{12, 10, 8, 22, 15, 15}}},
    {1400, 10, 52, 1.4, {{10, 13, 13, 19, 15, 15}}},
    {1900, 14, 45, 1.6, {{14, 12, 9, 22, 15, 15}}},
}}};

/// Each purchase of a stat raises its price by this factor.
constexpr double kVikingPriceGrowth = 1.14;

/// One purchase of a stat: the stat moves by the step that every type shares, its price grows,
/// and its icon and the type each go up a level. Golden gear is no stat.
constexpr void purchase(HeroRecord& hero, VikingItem stat) {
  switch (stat) {
    case VikingItem::attack: hero.attack += 1; break;
    case VikingItem::health: hero.hp += 2; break;
    case VikingItem::reload: hero.aby_time -= 10; break;
    case VikingItem::skillPower: hero.abyPower += 0.02; break;
    case VikingItem::favouredEnemy: hero.weak += 0.01; break;
    case VikingItem::passive: hero.passive += 1; break;
    case VikingItem::goldRune: return;
  }
  const int icon = static_cast<int>(stat);
  hero.icon_price[icon] *= kVikingPriceGrowth;
  ++hero.icon_level[icon];
  ++hero.level;
}

}  // namespace isles::shell
