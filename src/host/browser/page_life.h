#pragma once

#include "host/main_loop.h"

namespace isles::host {

/// Follows the page for the loop from now on: a hidden tab, or a page that is left, is the
/// background, and a page that is seen again comes back; each is told at once, since the browser
/// runs no frames in a hidden tab and may end it unasked. The window's focus, which a click beside
/// the page takes, is not the background here. A screen that the browser takes away saves the
/// game, which comes back as a new page.
void followPage(MainLoop& loop);

}  // namespace isles::host
