#pragma once

// What Linux knows about this process.

#include <ctime>
#include <fstream>
#include <string>

#include <malloc.h>
#include <unistd.h>

namespace isles::bench {

inline double secondsOn(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

/// Of all threads together.
inline double processorSeconds() {
  return secondsOn(CLOCK_PROCESS_CPUTIME_ID);
}

/// Includes the loading of the program and its libraries. Up to 10 ms too long.
inline double secondsSinceLaunch() {
  constexpr int kStartTimeField = 22;
  std::ifstream stat("/proc/self/stat");
  std::string field;
  for (int number = 1; number <= kStartTimeField; ++number) stat >> field;
  return secondsOn(CLOCK_BOOTTIME) - std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

inline double megabytesOf(const std::string& heading) {
  std::ifstream status("/proc/self/status");
  for (std::string word; status >> word && word != heading;) {
  }
  double kibibytes = 0;
  status >> kibibytes;
  return kibibytes * 1024 / 1e6;
}

inline double residentMegabytes() {
  return megabytesOf("VmRSS:");
}

inline double heapMegabytes() {
  const auto heap = mallinfo2();
  return static_cast<double>(heap.uordblks + heap.hblkhd) / 1e6;
}

inline double peakMegabytes() {
  return megabytesOf("VmHWM:");
}

}  // namespace isles::bench
