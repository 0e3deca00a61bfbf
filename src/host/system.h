#pragma once

// The small services of the operating system.

#include <chrono>
#include <string>

#include "engine/device.h"

namespace isles::host {

class SystemClock final : public engine::Clock {
 public:
  double wallTime() const override;
  double uptime() const override;

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

/// Writes one line on stderr under the program's name. Safe on any thread.
void report(const std::string& message);
/// Reports why the game cannot go on, and, since a player who started it from the desktop sees no
/// stderr, shows it in a box too when there is a display. Returns once the box is closed.
void reportFatal(const std::string& message);

class StderrLog final : public engine::Log {
 public:
  void warn(const std::string& message) override { report("warning: " + message); }
};

/// Discards all that is written to stderr while it lives. The sound and display libraries print
/// pages when they find no device, which would bury the one line that says so.
class QuietStderr {
 public:
  QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;
  ~QuietStderr();

 private:
  int saved_;
};

/// Opens a link as the device does: on the desktop in the system's browser, in the browser in a
/// new tab. On the desktop a link that cannot be opened is a warning on stderr.
class SystemBrowser final : public engine::Browser {
 public:
  void open(const std::string& address) override;
};

/// From now on a large block of memory goes back to the system when it is freed. Left to itself,
/// the allocator would keep the room of every picture that was decoded, for each thread anew.
void returnLargeBlocks();

/// From now on SIGINT, SIGTERM and SIGHUP only ask the program to end.
void catchQuitSignals();
bool quitSignalled();

}  // namespace isles::host
