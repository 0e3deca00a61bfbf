/*
 * Shortens amounts above 1000 in integer arithmetic, to one decimal below 10000 and to whole
 * thousands from there on.
 */
#include "crew/counter_text.h"

namespace isles::crew {
namespace {

int roundedQuotient(int amount, int unit) {
  return amount / unit + (amount % unit >= unit / 2 ? 1 : 0);
}

}  // namespace

std::string convertText(int amount) {
  if (amount <= 1000) return std::to_string(amount);
  if (amount >= 10000) return std::to_string(roundedQuotient(amount, 1000)) + "K";
  // 1250 is 12 tenths with 50 left over, so 13, shown as "1.3K".
  const int tenths = roundedQuotient(amount, 100);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "K";
}

}  // namespace isles::crew
