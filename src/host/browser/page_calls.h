#pragma once

// The calls that the program makes of the page and whose answers it waits for: each goes out with
// its number and the registry that it waits in, and the page's answer comes back with both.

#include <memory>
#include <string>
#include <vector>

#include "engine/device.h"
#include "host/pending_calls.h"

namespace isles::host {

class FetchLine;

/// A request for a file, or a piece of one, that the page is making.
struct FetchCall {
  std::string path;
  FetchLine* line;
  int request;  ///< The line's number for it.
  std::string bytes;
};

/// A picture that the page is decoding; it leaves its registry as it goes.
class BrowserDecoding;

/// All that waits for the page. The device's files hold it, and it must outlive every call.
struct PageCalls {
  PendingCalls<FetchCall> fetches;
  PendingCalls<BrowserDecoding*> pictures;
};

/// The registry of the device whose files these are: in the browser, every file of the
/// application's comes through them.
PageCalls& pageCalls(engine::ApplicationFolder& files);

}  // namespace isles::host
