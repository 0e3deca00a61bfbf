/*
 * Estimates what a byte costs by dividing a fading sum of busy seconds by a fading sum of bytes.
 */
#include "host/line_rate.h"

#include <algorithm>
#include <cmath>

namespace isles::host {

void LineRate::answered(double busyFrom, double now, std::size_t bytes) {
  // Not while the line stood idle between two answers.
  if (lastAnswer_) busyFrom = std::max(busyFrom, *lastAnswer_);
  lastAnswer_ = now;
  const double busy = std::max(now - busyFrom, 0.0);
  // Both sums fade by the same factor, so old answers lose weight without shifting the ratio. Idle
  // time fades nothing.
  const double kept = std::exp(-busy / kMemory);
  bytes_ = bytes_ * kept + static_cast<double>(bytes);
  seconds_ = seconds_ * kept + busy;
}

std::optional<double> LineRate::secondsPerByte() const {
  if (bytes_ < static_cast<double>(kSample) || seconds_ <= 0) return std::nullopt;
  return seconds_ / bytes_;
}

}  // namespace isles::host
