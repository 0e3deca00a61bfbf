#pragma once

#include <limits>

#include "shell/record.h"

namespace isles::crew {

/// A price that has saturated stands for more than anyone can own, so even a full store won't do.
inline bool canPay(const shell::Record& record, shell::Resource kind, int price) {
  return price < std::numeric_limits<int>::max() && record.amount(kind) >= price;
}

}  // namespace isles::crew
