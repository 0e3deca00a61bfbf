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

/// Fetches `path` for the call `id` of `calls`, which hears back below: in bridges.js.
void isles_start_fetch(void* calls, int id, const char* path);

/// Null if the request waits no longer.
EMSCRIPTEN_KEEPALIVE char* isles_fetch_buffer(Fetches* calls, int id, int size) {
  FetchCall* request = calls->find(id);
  if (!request) return nullptr;
  request->bytes.resize(static_cast<std::size_t>(size));
  return request->bytes.data();
}

EMSCRIPTEN_KEEPALIVE void isles_fetch_done(Fetches* calls, int id) {
  if (auto request = calls->take(id)) request->file->arrive(std::move(request->bytes));
}

/// Also when the body broke off after it had been taken, which finds nothing.
EMSCRIPTEN_KEEPALIVE void isles_fetch_failed(Fetches* calls, int id, int status) {
  if (auto request = calls->take(id)) request->file->fail(whyNot(request->path, status));
}

}  // extern "C"

HttpFolder::HttpFolder(std::filesystem::path package)
    : package_(std::move(package)),
      requests_([this](const std::string& path, std::shared_ptr<engine::PendingFile> file) {
        Fetches& fetches = calls_.fetches;
        const int id = fetches.add(FetchCall{path, std::move(file), {}});
        isles_start_fetch(&fetches, id, path.c_str());
      }) {}

PageCalls& pageCalls(const engine::ApplicationFolder& files) {
  return dynamic_cast<const HttpFolder&>(files).calls();
}

}  // namespace isles::host
