#include "host/browser/http_folder.h"

#include <cstdlib>
#include <exception>
#include <sstream>
#include <string>

#include <emscripten.h>

namespace isles::host {
namespace {

using Fetches = PendingCalls<FetchCall>;

/// What the page hands over for a piece, numbered as the line's rules list the answers
/// (line::kAnswers), which the page numbers them by too; the other kinds are FetchLine::Whole's.
constexpr int kPieceAnswer = line::answerNumber("piece");
static_assert(line::kAnswers.size() == 5);

/// The lengths of the site's files that are longer than the least piece, as the build wrote them
/// into the package, a line each, its length and its path: none if it holds none, and then only the
/// files' answers tell.
FetchLine::Lengths lengthsIn(const DiskApplicationFolder& package) {
  FetchLine::Lengths lengths;
  try {
    std::istringstream lines(package.read("lengths"));
    for (std::string length, path; std::getline(lines, length, ' ') && std::getline(lines, path);) {
      lengths[path] = std::stoull(length);
    }
  } catch (const std::exception&) {
    return {};
  }
  return lengths;
}

}  // namespace

extern "C" {

/// Fetches `path`, the bytes from `from` on, `size` of them or to the end if it is negative, for
/// the call `id` of `calls`, which hears back below: in fetches.js. It is sent after `delay`
/// seconds, and given up as unanswered once it has gone `patience` seconds, and `perByte` for each
/// byte still to come, without a byte: `coming` of them until its answer tells, negative if that
/// is not known. A `fresh` one goes past the browser's copies.
void isles_start_fetch(void* calls, int id, const char* path, double from, double size,
                       double coming, bool waited, double delay, double patience, double perByte,
                       bool fresh);
/// Breaks off the call `id` of `calls`, which hears nothing more.
void isles_drop_fetch(void* calls, int id);
/// Calls isles_wake_line(folder) after `seconds`.
void isles_wake_line_in(void* folder, double seconds);
/// Calls isles_wake_line(folder), and sends at once what waits to be sent again, whenever the
/// browser finds the network again.
void isles_listen_to_network(void* folder);
/// What the page says of the line's trouble, over the game; nothing if empty.
void isles_say_of_line(const char* words);
/// Whether what the page fetches now goes through the site's worker, which checks it against the
/// build.
bool isles_checked_on_its_way();
/// Asks the server for the site's list of its build's files, for isles_build_listed(folder); a
/// request that goes `patience` seconds without a byte is given up, as the line's are, and tried
/// again.
void isles_ask_for_build(void* folder, double patience);
/// The title is up, with all that it waited for.
void isles_title_up();

/// Null if the request waits no longer.
EMSCRIPTEN_KEEPALIVE char* isles_fetch_buffer(Fetches* calls, int id, int size) {
  FetchCall* request = calls->find(id);
  if (!request) return nullptr;
  request->bytes.resize(static_cast<std::size_t>(size));
  return request->bytes.data();
}

/// `answer` is kPieceAnswer or a FetchLine::Whole; `length` is the whole file's for a piece, and
/// means nothing otherwise.
EMSCRIPTEN_KEEPALIVE void isles_fetch_done(Fetches* calls, int id, int answer, double length) {
  auto request = calls->take(id);
  if (!request) return;
  FetchLine& line = *request->line;
  if (answer == kPieceAnswer) {
    line.answered(request->request,
                  FetchLine::PieceOfIt{.bytes = std::move(request->bytes),
                                       .length = static_cast<std::size_t>(length)});
    return;
  }
  line.answered(request->request, FetchLine::AllOfIt{.bytes = std::move(request->bytes),
                                                     .how = static_cast<FetchLine::Whole>(answer)});
}

/// All but a round trip of the answer to the call `id` of `calls` has come, by the rate at which
/// its bytes come and the time that its answer took to begin.
EMSCRIPTEN_KEEPALIVE void isles_fetch_nearly(Fetches* calls, int id) {
  if (FetchCall* request = calls->find(id)) request->line->nearlyIn(request->request);
}

/// All but FetchLine::kFinishing of the answer to the call `id` of `calls` has come, by the rate at
/// which its bytes come.
EMSCRIPTEN_KEEPALIVE void isles_fetch_mostly(Fetches* calls, int id) {
  if (FetchCall* request = calls->find(id)) request->line->mostlyIn(request->request);
}

/// Also when the body broke off after it had been taken, which finds nothing. A status of 0 is no
/// answer at all.
EMSCRIPTEN_KEEPALIVE void isles_fetch_failed(Fetches* calls, int id, int status) {
  if (auto request = calls->take(id)) {
    request->line->answered(request->request, FetchLine::NoneOfIt{.status = status});
  }
}

EMSCRIPTEN_KEEPALIVE void isles_wake_line(isles::host::HttpFolder* folder) {
  folder->wakeLine();
}

/// The site's list of its build's files, a line each, its hash and its path; null if there is none,
/// or, where `forNow`, if the server's trouble held it back. The list is the program's to free.
EMSCRIPTEN_KEEPALIVE void isles_build_listed(isles::host::HttpFolder* folder, char* list,
                                             int forNow) {
  std::optional<std::string> text;
  if (list) text = list;
  std::free(list);  // NOLINT(cppcoreguidelines-no-malloc)
  folder->listed(text, forNow != 0);
}

}  // extern "C"

HttpFolder::HttpFolder(std::filesystem::path package)
    : package_(std::move(package)),
      line_({.send = [this](int request, const FetchLine::Request& asked) { send(request, asked); },
             .drop =
                 [this](int request) {
                   const auto call = callOf_.extract(request);
                   if (call.empty()) return;
                   calls_.fetches.forget(call.mapped());
                   isles_drop_fetch(&calls_.fetches, call.mapped());
                 },
             .wakeIn = [this](double seconds) { isles_wake_line_in(this, seconds); },
             .say = [](const std::string& words) { isles_say_of_line(words.c_str()); },
             .now = [] { return emscripten_get_now() / 1000; },
             .checkedOnItsWay = [] { return isles_checked_on_its_way(); },
             .askForBuild = [this] { isles_ask_for_build(this, FetchLine::kPatience); }}),
      requests_([this](const std::string& path, std::shared_ptr<engine::PendingFile> file,
                       engine::Need need) { line_.fetch(path, std::move(file), need); },
                [this](const std::string& path) { line_.raise(path); }) {
  isles_listen_to_network(this);
  line_.expectLengths(lengthsIn(package_));
}

void HttpFolder::send(int request, const FetchLine::Request& asked) {
  Fetches& fetches = calls_.fetches;
  // What was answered is no longer dropped.
  if (callOf_.size() > 64)
    std::erase_if(callOf_, [&](const auto& one) { return fetches.find(one.second) == nullptr; });
  const int id = fetches.add(FetchCall{asked.path, &line_, request, {}});
  callOf_[request] = id;
  isles_start_fetch(&fetches, id, asked.path.c_str(), static_cast<double>(asked.from),
                    asked.size ? static_cast<double>(*asked.size) : -1.0,
                    asked.coming ? static_cast<double>(*asked.coming) : -1.0, asked.waited,
                    asked.delay, asked.patience, asked.secondsPerByte, asked.fresh);
}

void HttpFolder::listed(const std::optional<std::string>& list, bool forNow) {
  if (!list) return line_.listed(std::nullopt, forNow);
  FetchLine::Build build;
  std::istringstream lines(*list);
  for (std::string hash, path; std::getline(lines, hash, ' ') && std::getline(lines, path);) {
    build[path] = hash;
  }
  line_.listed(std::move(build));
}

bool HttpFolder::waitingForNetwork() const {
  return line_.troubled();
}

void HttpFolder::firstSceneUp() {
  isles_title_up();
}

PageCalls& pageCalls(engine::ApplicationFolder& files) {
  return dynamic_cast<HttpFolder&>(files).calls();
}

}  // namespace isles::host
