// In the browser a link opens in a new tab, which knows nothing of the game's.

#include <emscripten.h>

#include "host/system.h"

namespace isles::host {
namespace {

// NOLINTBEGIN: the page's side, in its own language.
EM_JS(void, openInNewTab, (const char* address),
      { window.open(UTF8ToString(address), "_blank", "noopener"); });
// NOLINTEND

}  // namespace

void SystemBrowser::open(const std::string& address) {
  if (!address.empty()) openInNewTab(address.c_str());
}

}  // namespace isles::host
