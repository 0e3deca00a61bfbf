// In the browser a link opens in a new tab, which knows nothing of the game's.

#include "host/system.h"

// In new_tab.js.
extern "C" void isles_open_in_new_tab(const char* address);

namespace isles::host {

void SystemBrowser::open(const std::string& address) {
  if (!address.empty()) isles_open_in_new_tab(address.c_str());
}

}  // namespace isles::host
