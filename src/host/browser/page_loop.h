#pragma once

#include <functional>
#include <string>

#include "host/main_loop.h"

namespace isles::host {

/// Hands the loop to the page, which passes it at each of its animation frames from then on, and
/// returns at once: the loop must live as long as the page. A pass that throws ends the game, and
/// the page shows why. `afterEachPass`, if given, runs after each pass: for the application to tell
/// the page what it shows.
void handToPage(MainLoop& loop, std::function<void()> afterEachPass = {});

/// Puts the message on the page in place of the game.
void showFailure(const std::string& message);

}  // namespace isles::host
