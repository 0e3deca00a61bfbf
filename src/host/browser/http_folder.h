#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "host/browser/page_calls.h"
#include "host/fetch_line.h"
#include "host/folders.h"
#include "host/shared_requests.h"

namespace isles::host {

/// The application folder of the web edition. What the game reads whole before it can start (the
/// poses, the sea charts, the fonts' descriptors) is in the program's own package; what a scene
/// queues comes over HTTP, relative to the page, so that a site in a sub-folder works.
///
/// A file that is asked for again while it is on its way, or still held, is not fetched again: all
/// who ask share the one request. The files share the line as FetchLine says: those wanted now go
/// first, and those fetched ahead of need come in pieces behind them.
class HttpFolder final : public engine::ApplicationFolder {
 public:
  /// `package` is where the program's package puts its files.
  explicit HttpFolder(std::filesystem::path package);
  HttpFolder(const HttpFolder&) = delete;
  HttpFolder& operator=(const HttpFolder&) = delete;

  std::string read(const std::string& path) const override { return package_.read(path); }
  std::shared_ptr<engine::PendingFile> fetch(const std::string& path, engine::Need need) override {
    return requests_.fetch(path, need);
  }
  void rankAhead(const std::vector<std::string>& prefixes) override { line_.rank(prefixes); }
  bool overNetwork() const override { return true; }
  bool waitingForNetwork() const override;
  /// Tells the page that the title is up, which it and the site's worker hold some work back for.
  void firstSceneUp() override;

  /// What waits for the page's answers, for whoever asks the page for the files' sake.
  PageCalls& calls() { return calls_; }
  /// What is paused on the line goes on.
  void wakeLine() { line_.wake(); }
  /// The site's list of its build's files, a line each, its path and its hash; none if there is
  /// none to be had.
  void listed(const std::optional<std::string>& list, bool forNow);

 private:
  void send(int request, const FetchLine::Request& asked);

  DiskApplicationFolder package_;
  PageCalls calls_;
  FetchLine line_;
  /// The page's call for each of the line's requests that may still be on its way.
  std::map<int, int> callOf_;
  SharedRequests requests_;
};

}  // namespace isles::host
