#include "host/browser/http_folder.h"

#include <emscripten.h>

namespace isles::host {
namespace {

/// A request that the browser is answering.
struct InFlight {
  std::string path;
  std::shared_ptr<engine::PendingFile> file;
  std::string bytes;
};

std::map<int, InFlight>& inFlight() {
  static std::map<int, InFlight> requests;
  return requests;
}

std::string whyNot(const std::string& path, int status) {
  if (status == 404) return path + " is missing: the server has no such file";
  if (status == 0) return "cannot fetch " + path + ": the server does not answer";
  return "cannot fetch " + path + ": the server answers " + std::to_string(status);
}

}  // namespace

// clang-format off
// NOLINTBEGIN: the browser's side, in its own language, whose arrows the preprocessor would split.
EM_JS(void, isles_start_fetch, (int id, const char* path), {
  fetch(new URL(UTF8ToString(path), document.baseURI))
    .then(function(response) {
      if (!response.ok) return _isles_fetch_failed(id, response.status);
      return response.arrayBuffer().then(function(buffer) {
        const at = _isles_fetch_buffer(id, buffer.byteLength);
        HEAPU8.set(new Uint8Array(buffer), at);
        _isles_fetch_done(id);
      });
    })
    .catch(function() { _isles_fetch_failed(id, 0); });
});
// NOLINTEND
// clang-format on

extern "C" {

EMSCRIPTEN_KEEPALIVE char* isles_fetch_buffer(int id, int size) {
  std::string& bytes = inFlight().at(id).bytes;
  bytes.resize(static_cast<std::size_t>(size));
  return bytes.data();
}

EMSCRIPTEN_KEEPALIVE void isles_fetch_done(int id) {
  InFlight request = std::move(inFlight().extract(id).mapped());
  request.file->arrive(std::move(request.bytes));
}

EMSCRIPTEN_KEEPALIVE void isles_fetch_failed(int id, int status) {
  const auto found = inFlight().find(id);
  if (found == inFlight().end()) return;  // The body broke off after it had been taken.
  InFlight request = std::move(inFlight().extract(found).mapped());
  request.file->fail(whyNot(request.path, status));
}

}  // extern "C"

void fetchOverHttp(const std::string& path, std::shared_ptr<engine::PendingFile> file) {
  static int lastId = 0;
  const int id = ++lastId;
  inFlight().emplace(id, InFlight{path, std::move(file), {}});
  isles_start_fetch(id, path.c_str());
}

std::shared_ptr<engine::PendingFile> HttpFolder::fetch(const std::string& path) const {
  std::weak_ptr<engine::PendingFile>& request = requests_[path];
  if (auto shared = request.lock()) return shared;
  auto file = std::make_shared<engine::PendingFile>();
  request = file;
  fetchOverHttp(path, file);
  return file;
}

}  // namespace isles::host
