#include "host/system.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <SDL.h>
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

namespace isles::host {
namespace {

/// A signal handler can reach nothing but a global.
std::atomic<bool> signalled = false;

double milliseconds(std::chrono::nanoseconds time) {
  return static_cast<double>(std::chrono::floor<std::chrono::milliseconds>(time).count());
}

std::string oneLine(const std::string& message) {
  std::string line = message;
  std::ranges::replace_if(
      line, [](unsigned char letter) { return std::iscntrl(letter) != 0; }, ' ');
  return line;
}

/// Unless there is no display, when SDL falls back on a driver that shows nothing. What could be
/// saved has been by now, so a quit signal while the box waits ends the game at once, as OK would.
void showInBox(const std::string& line) {
  for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
    std::signal(number, [](int) { ::_exit(EXIT_FAILURE); });
  }
  if (signalled) return;  // The player asked for the end already.
  const QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  if (driver != "offscreen" && driver != "dummy") {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Ninety Isles cannot go on", line.c_str(),
                             nullptr);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace

double SystemClock::wallTime() const {
  return milliseconds(std::chrono::system_clock::now().time_since_epoch());
}

double SystemClock::uptime() const {
  return milliseconds(std::chrono::steady_clock::now() - start_);
}

void report(const std::string& message) {
  std::fprintf(stderr, "ninety-isles: %s\n", oneLine(message).c_str());
}

void reportFatal(const std::string& message) {
  report(message);
  showInBox(oneLine(message));
}

QuietStderr::QuietStderr() : saved_(::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0)) {
  if (saved_ < 0) return;
  if (const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC); sink >= 0) {
    ::dup2(sink, STDERR_FILENO);
    ::close(sink);
  }
}

QuietStderr::~QuietStderr() {
  if (saved_ < 0) return;
  ::dup2(saved_, STDERR_FILENO);
  ::close(saved_);
}

void returnLargeBlocks() {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

void catchQuitSignals() {
  for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
    std::signal(number, [](int) { signalled = true; });
  }
}

bool quitSignalled() {
  return signalled;
}

}  // namespace isles::host
