#pragma once

#include <string>
#include <string_view>

#include "shell/record.h"
#include "shell/viking_balance.h"

namespace isles::crew {

using shell::kVikingItems;
using shell::VikingItem;
constexpr int priceRune = 3000;

/// A stat's title, or the gold rune's description.
std::string_view gotTitle(int type, VikingItem item);

struct StatOffer {
  std::string now;
  std::string next;
  int gold = 0;
};

/// The next level of a stat, at this week's price.
StatOffer statOffer(const shell::Record& record, int type, VikingItem stat);
/// Doesn't test the price: it takes what there is.
void buyStat(shell::Record& record, int type, VikingItem stat);
void buyGoldRune(shell::Record& record, int type);

}  // namespace isles::crew
