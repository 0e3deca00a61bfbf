#pragma once

#include <cstddef>
#include <optional>

#include "host/line_rules.h"

namespace isles::host {

/// The rate of one line that several requests share, as their answers show it: the bytes of all
/// of them over the time that the line had any of them on it, however many shared it, with recent
/// answers counting for more. Each thread that sends over the line keeps one, and asks it for
/// what it must know of the line's rate.
class LineRate {
 public:
  /// Answers smaller than this tell more of the line's latency than of its rate.
  static constexpr std::size_t kSample = line::kRateSample;
  /// Seconds of the line's busy time over which what its answers showed counts for less and less.
  static constexpr double kMemory = line::kRateMemory;

  /// An answer of `bytes` came at `now`, on a line that has had a request on it since `busyFrom`
  /// at the latest: it is counted busy since then or since the answer before, whichever came later.
  void answered(double busyFrom, double now, std::size_t bytes);
  /// What a byte takes the line, once its answers have brought enough to tell.
  std::optional<double> secondsPerByte() const;

 private:
  double bytes_ = 0;
  double seconds_ = 0;
  std::optional<double> lastAnswer_;
};

}  // namespace isles::host
