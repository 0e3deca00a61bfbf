#include "host/browser/http_folder.h"

#include <emscripten.h>

namespace isles::host {
namespace {

using Fetches = PendingCalls<FetchCall>;

std::string whyNot(const std::string& path, int status) {
  if (status == 404) return path + " is missing: the server has no such file";
  if (status == 0) return "cannot fetch " + path + ": the server does not answer";
  return "cannot fetch " + path + ": the server answers " + std::to_string(status);
}

}  // namespace

extern "C" {

/// Fetches `path`, the bytes from `from` on, `size` of them or to the end if it is negative, for
/// the call `id` of `calls`, which hears back below: in bridges.js. Without a network, a request
/// that is `waited` for waits for it; any other fails at once, with no status.
void isles_start_fetch(void* calls, int id, const char* path, double from, double size,
                       bool waited);

/// Whether the page says that it waits for the network (bridges.js).
bool isles_waiting_for_network();

/// Null if the request waits no longer.
EMSCRIPTEN_KEEPALIVE char* isles_fetch_buffer(Fetches* calls, int id, int size) {
  FetchCall* request = calls->find(id);
  if (!request) return nullptr;
  request->bytes.resize(static_cast<std::size_t>(size));
  return request->bytes.data();
}

/// `length` is the whole file's, if the answer is a piece of it; otherwise negative.
EMSCRIPTEN_KEEPALIVE void isles_fetch_done(Fetches* calls, int id, double length) {
  auto request = calls->take(id);
  if (!request) return;
  std::optional<std::size_t> whole;
  if (length >= 0) whole = static_cast<std::size_t>(length);
  request->line->arrived(request->request, std::move(request->bytes), whole);
}

/// Also when the body broke off after it had been taken, which finds nothing. A status of 0 is no
/// answer at all.
EMSCRIPTEN_KEEPALIVE void isles_fetch_failed(Fetches* calls, int id, int status) {
  if (auto request = calls->take(id)) {
    const std::string why = whyNot(request->path, status);
    if (status == 0) {
      request->line->unanswered(request->request, why);
    } else {
      request->line->failed(request->request, why);
    }
  }
}

}  // extern "C"

HttpFolder::HttpFolder(std::filesystem::path package)
    : package_(std::move(package)),
      line_([this](int request, const FetchLine::Request& asked) {
        Fetches& fetches = calls_.fetches;
        const int id = fetches.add(FetchCall{asked.path, &line_, request, {}});
        isles_start_fetch(&fetches, id, asked.path.c_str(), static_cast<double>(asked.from),
                          asked.size ? static_cast<double>(*asked.size) : -1.0, asked.waited);
      }),
      requests_([this](const std::string& path, std::shared_ptr<engine::PendingFile> file) {
        line_.fetch(path, std::move(file), ahead_);
      }) {}

bool HttpFolder::waitingForNetwork() const {
  return isles_waiting_for_network();
}

PageCalls& pageCalls(const engine::ApplicationFolder& files) {
  return dynamic_cast<const HttpFolder&>(files).calls();
}

}  // namespace isles::host
