// How the browser's files share the line, which the desktop runs too.

#include "host/fetch_line.h"

#include <stdexcept>

#include <gmock/gmock.h>

namespace isles::host {
namespace {

using testing::ElementsAre;

/// A server that answers when the test says, from files of the given lengths.
struct Line {
  struct Asked {
    int number;
    FetchLine::Request request;
  };

  std::map<std::string, std::size_t> lengths;
  std::vector<Asked> asked;
  FetchLine line{[this](int number, const FetchLine::Request& request) {
    asked.push_back({number, request});
  }};

  std::shared_ptr<engine::PendingFile> fetch(const std::string& path, bool ahead = true) {
    auto file = std::make_shared<engine::PendingFile>();
    line.fetch(path, file, ahead);
    return file;
  }

  /// Answers the oldest request still unanswered that is for `path`.
  void answer(const std::string& path) {
    const Asked one = take(path);
    const std::size_t length = lengths.at(path);
    const std::size_t size = std::min(one.request.size.value_or(length), length - one.request.from);
    line.arrived(one.number, std::string(size, 'x'), length);
  }

  /// Gives no answer to the oldest request for `path`, as without a network.
  void giveNoAnswer(const std::string& path) {
    line.unanswered(take(path).number, "cannot fetch " + path + ": the server does not answer");
  }

  /// Whether the last request was one that a scene waits for.
  bool lastWaited() const { return asked.back().request.waited; }

  /// What has been asked for, each as path@from+size ("+" alone: to the end).
  std::vector<std::string> requests() {
    std::vector<std::string> shown;
    for (const Asked& one : asked) {
      const auto& [path, from, size, waited] = one.request;
      shown.push_back(path + "@" + std::to_string(from) + "+" +
                      (size ? std::to_string(*size) : std::string()));
    }
    return shown;
  }

 private:
  Asked take(const std::string& path) {
    sync();
    const auto found =
        std::ranges::find_if(open_, [&](const Asked& one) { return one.request.path == path; });
    if (found == open_.end()) throw std::logic_error("nothing asked for " + path);
    const Asked one = *found;
    open_.erase(found);
    return one;
  }

  void sync() {
    for (; seen_ < asked.size(); ++seen_) open_.push_back(asked[seen_]);
  }

  std::vector<Asked> open_;
  std::size_t seen_ = 0;
};

constexpr std::size_t kPiece = FetchLine::kPieceSize;

TEST(FetchLine, WhatComesAheadComesInPiecesTwoAtATimeAndYieldsToWhatIsWantedNow) {
  Line server;
  server.lengths = {{"music.mp3", 3 * kPiece},
                    {"sfx.mp3", 100},
                    {"other.mp3", 50},
                    {"comic.webp", 2 * kPiece + 1},
                    {"comic.xml", 10}};
  auto music = server.fetch("music.mp3");
  auto sfx = server.fetch("sfx.mp3");
  auto other = server.fetch("other.mp3");
  EXPECT_THAT(server.requests(), ElementsAre("music.mp3@0+65536", "sfx.mp3@0+65536"));
  server.answer("sfx.mp3");
  EXPECT_TRUE(sfx->ready());
  server.answer("music.mp3");
  EXPECT_THAT(server.requests(), ElementsAre("music.mp3@0+65536", "sfx.mp3@0+65536",
                                             "other.mp3@0+65536", "music.mp3@65536+65536"));

  // A scene's files go at once, whole; nothing else starts until they are in, and what was on its
  // way goes on afterwards from where it stood.
  auto picture = server.fetch("comic.webp", false);
  auto descriptor = server.fetch("comic.xml", false);
  server.answer("other.mp3");
  server.answer("music.mp3");
  const auto favoured = server.requests();
  EXPECT_THAT(std::vector(favoured.begin() + 4, favoured.end()),
              ElementsAre("comic.webp@0+", "comic.xml@0+"));
  server.answer("comic.xml");
  server.answer("comic.webp");
  EXPECT_TRUE(picture->ready());
  EXPECT_EQ(picture->contents().size(), 2 * kPiece + 1);
  EXPECT_EQ(server.requests().back(), "music.mp3@131072+65536");
  server.answer("music.mp3");
  EXPECT_TRUE(music->ready());
  EXPECT_EQ(music->contents().size(), 3 * kPiece);
  EXPECT_EQ(server.requests().size(), 7);
}

TEST(FetchLine, AFileOnItsWayInPiecesThatBecomesFavouredComesWholeFromWhereItStood) {
  Line server;
  server.lengths = {{"region.webp", 5 * kPiece}};
  auto region = server.fetch("region.webp");
  server.line.favour({"region."});
  server.answer("region.webp");
  EXPECT_THAT(server.requests(), ElementsAre("region.webp@0+65536", "region.webp@65536+"));
  server.answer("region.webp");
  EXPECT_EQ(region->contents().size(), 5 * kPiece);
}

TEST(FetchLine, AServerThatSendsWholeFilesAndOneThatFailsEndTheirFiles) {
  Line server;
  auto whole = server.fetch("whole.mp3");
  auto gone = server.fetch("gone.mp3");
  server.fetch("later.mp3");  // Only two pieces are on the line at once.
  EXPECT_THAT(server.requests(), ElementsAre("whole.mp3@0+65536", "gone.mp3@0+65536"));
  server.line.arrived(server.asked[0].number, std::string(kPiece + 7, 'x'), std::nullopt);
  EXPECT_EQ(whole->contents().size(), kPiece + 7);
  server.line.failed(server.asked[1].number, "gone.mp3 is missing");
  EXPECT_THROW(gone->ready(), engine::AssetError);
  server.line.arrived(server.asked[1].number, "late", 4);  // Nobody waits for it.
  EXPECT_THAT(server.requests(),
              ElementsAre("whole.mp3@0+65536", "gone.mp3@0+65536", "later.mp3@0+65536"));
}

TEST(FetchLine, WithoutANetworkWhatIsAheadRestsAndWhatIsWantedWaits) {
  Line server;
  server.lengths = {{"region.webp", 2 * kPiece}, {"music.mp3", 10}, {"later.mp3", 10}};
  auto region = server.fetch("region.webp");
  auto music = server.fetch("music.mp3");
  server.fetch("later.mp3");
  EXPECT_FALSE(server.lastWaited());
  server.answer("region.webp");
  server.giveNoAnswer("region.webp");
  server.giveNoAnswer("music.mp3");
  server.giveNoAnswer("later.mp3");
  EXPECT_NO_THROW(region->ready());  // Nothing was given up: each rests where it stood.
  EXPECT_NO_THROW(music->ready());
  EXPECT_EQ(server.requests().size(), 4);

  // A scene that wants one asks for the rest of it whole, and waits for it.
  server.line.favour({"region."});
  EXPECT_EQ(server.requests().back(), "region.webp@65536+");
  EXPECT_TRUE(server.lastWaited());
  server.answer("region.webp");
  EXPECT_EQ(region->contents().size(), 2 * kPiece);

  // Its answer shows that the network is back, and what rested goes on.
  const auto resumed = server.requests();
  EXPECT_THAT(std::vector(resumed.begin() + 5, resumed.end()),
              ElementsAre("music.mp3@0+65536", "later.mp3@0+65536"));
  server.answer("music.mp3");
  EXPECT_TRUE(music->ready());
}

TEST(FetchLine, ARequestThatASceneWaitsForAndHasNoAnswerEndsItsFile) {
  // As on a device that cannot wait for the network.
  Line server;
  auto comic = server.fetch("comic.webp", false);
  EXPECT_TRUE(server.lastWaited());
  server.giveNoAnswer("comic.webp");
  EXPECT_THROW(comic->ready(), engine::AssetError);
}

}  // namespace
}  // namespace isles::host
