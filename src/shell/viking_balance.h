#pragma once

// What each type of viking starts with, and what a purchase on the viking upgrade screen does to
// it. Each stat, with its key and its step, is written here once: the screen buys by these, the
// record stores the stats by them, and the load check works out from them how far play can go.

#include <string_view>

#include "shell/record.h"

namespace isles::shell {

/// What can be bought for a type of viking: six stats for gold, and once, for runes, golden gear.
enum class VikingItem { attack = 1, health, reload, skillPower, favouredEnemy, passive, goldRune };
constexpr int kVikingItems = 7;

/// One of the six stats: where a type keeps it, the key that stores it, with the type's number for
/// its "#", and how far one purchase moves it, alike for every type.
template <class Value>
struct Stat {
  VikingItem item;
  Value HeroRecord::*member;
  std::string_view key;
  Value step;
};

/// Calls `each(stat)` for each stat, in the order of `VikingItem`.
constexpr void forEachStat(auto&& each) {
  each(Stat<int>{VikingItem::attack, &HeroRecord::attack, "hero_attack_#", 1});
  each(Stat<int>{VikingItem::health, &HeroRecord::hp, "hero_hp_#", 2});
  each(Stat<int>{VikingItem::reload, &HeroRecord::aby_time, "aby#_time", -10});
  each(Stat<double>{VikingItem::skillPower, &HeroRecord::abyPower, "hero_abyPower_#", 0.02});
  each(Stat<double>{VikingItem::favouredEnemy, &HeroRecord::weak, "hero_weak_#", 0.01});
  each(Stat<int>{VikingItem::passive, &HeroRecord::passive, "hero_passive_#", 1});
}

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

constexpr HeroRecord newHero(const NewHero& type) {
  return {.aby_time = type.aby_time,
          .attack = type.attack,
          .hp = type.hp,
          .abyPower = type.abyPower,
          .icon_price = type.icon_price};
}

/// Each purchase of a stat raises its price by this factor.
constexpr double kVikingPriceGrowth = 1.14;

/// One purchase of a stat: the stat moves by its step, its price grows, and its icon and the type
/// each go up a level. Golden gear is no stat.
constexpr void purchase(HeroRecord& hero, VikingItem item) {
  if (item == VikingItem::goldRune) return;
  forEachStat([&](const auto& stat) {
    if (stat.item == item) hero.*stat.member += stat.step;
  });
  const int icon = static_cast<int>(item);
  hero.icon_price[icon] *= kVikingPriceGrowth;
  ++hero.icon_level[icon];
  ++hero.level;
}

}  // namespace isles::shell
