// Plays through every part of the game, and saves what a player would see.

#include <iostream>

#include "host/options.h"
#include "tours.h"

namespace isles::screenshots {
namespace {

constexpr std::string_view kUsage =
    "Usage: screenshots FOLDER [--size WxH] [WORD...]\n"
    "       screenshots --list\n"
    "\n"
    "Draws the game's screens to FOLDER/<tour>-<picture>.png, by default at 1280x720.\n"
    "With words, it takes only the tours whose names contain one of them.\n";

struct Request {
  std::filesystem::path folder;
  engine::Size screen = test::k16by9;
  std::vector<std::string> words;

  bool wants(const Tour& tour) const {
    // Any part of the name will do: "upgrade" takes both upgrade tours, and "region0" takes those
    // numbered 1 to 9.
    const auto inName = [&](const auto& word) { return tour.name.find(word) != std::string::npos; };
    return words.empty() || std::ranges::any_of(words, inName);
  }
};

Request parse(std::vector<std::string> arguments) {
  Request request;
  // Without the flag, `find` gives the end and the distance is 0. With the flag last and no size
  // after it, the distance is 1, so it stays in the list and is refused below as an unknown
  // option.
  if (const auto flag = std::ranges::find(arguments, "--size"); arguments.end() - flag >= 2) {
    request.screen = host::parseSize(flag[1]);
    // The size must be read before this, because erasing invalidates `flag`.
    arguments.erase(flag, flag + 2);
  }
  const auto isOption = [](const std::string& word) { return word.starts_with('-'); };
  // Whatever still starts with a dash is refused, including a second `--size`, or `--list` beside
  // other arguments.
  if (arguments.empty() || std::ranges::any_of(arguments, isOption)) {
    throw host::UsageError("cannot read the arguments\n" + std::string(kUsage));
  }
  request.folder = arguments.front();
  request.words = {arguments.begin() + 1, arguments.end()};
  return request;
}

std::vector<Tour> allTours() {
  std::vector<Tour> all;
  // This order is both the order of `--list` and the order in which tours are played.
  for (const auto& tours : {shellTours(), homeTours(), crewTours(), battleTours()}) {
    all.insert(all.end(), tours.begin(), tours.end());
  }
  return all;
}

void run(const std::vector<std::string>& arguments) {
  std::vector<Tour> tours = allTours();
  // Matches only when `--list` is the sole argument.
  if (arguments == std::vector<std::string>{"--list"}) {
    for (const Tour& tour : tours) std::cout << tour.name << '\n';
    return;
  }
  const Request request = parse(arguments);
  std::erase_if(tours, [&](const Tour& tour) { return !request.wants(tour); });
  if (tours.empty()) throw host::UsageError("no tour has such a name; see --list");
  for (const Tour& tour : tours) {
    // Flushed before the tour begins, so that if the tour fails, the last name printed tells which
    // one it was.
    std::cout << tour.name << '\n' << std::flush;
    // A camera for each tour, so no game carries over into the next, and the tour's name becomes
    // part of the file stem.
    Camera camera(request.folder / tour.name, request.screen);
    tour.walk(camera);
  }
}

}  // namespace
}  // namespace isles::screenshots

int main(int argc, char** argv) {
  // An exception derived from `std::exception` ends the whole run: its message goes to the error
  // stream, the exit code is 1, and the remaining tours are not played.
  try {
    isles::screenshots::run({argv + 1, argv + argc});
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "screenshots: " << error.what() << '\n';
    return 1;
  }
}
