// How the browser's files share the line, which the desktop runs too.

#include "host/fetch_line.h"

#include <functional>
#include <limits>
#include <set>
#include <stdexcept>

#include <gmock/gmock.h>

#include "host/sha256.h"

namespace isles::host {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// A server that answers when the test says, from files of the given lengths.
struct Line {
  struct Asked {
    int number;
    FetchLine::Request request;
  };

  std::map<std::string, std::size_t> lengths;
  std::vector<Asked> asked;
  std::vector<int> dropped;
  std::vector<double> wakes;  ///< The seconds of each wake that the line asked for.
  std::vector<std::string> said;
  /// Files whose bytes are these, and not file(length): another build's, as a deploy leaves them.
  std::map<std::string, std::string> changed;
  bool worker = true;  ///< Whether a worker checks what comes on its way.
  int listsAsked = 0;  ///< Times that the line asked for the build's list.
  double clock = 0;
  /// Each request sent for bytes that another request still on its way asks for too.
  std::vector<std::string> twice;
  FetchLine line{{.send =
                      [this](int number, const FetchLine::Request& request) {
                        if (onItsWay(request)) twice.push_back(shown(request));
                        asked.push_back({number, request});
                      },
                  .drop = [this](int number) { dropped.push_back(number); },
                  .wakeIn = [this](double seconds) { wakes.push_back(seconds); },
                  .say = [this](const std::string& words) { said.push_back(words); },
                  .now = [this] { return clock; },
                  .checkedOnItsWay = [this] { return worker; },
                  .askForBuild = [this] { ++listsAsked; }}};

  std::shared_ptr<engine::PendingFile> fetch(const std::string& path, bool ahead = true) {
    auto file = std::make_shared<engine::PendingFile>();
    fetched[path] = file;
    line.fetch(path, file, ahead ? FetchLine::Need::ahead : FetchLine::Need::waited);
    return file;
  }
  /// Every file fetched, by its path.
  std::map<std::string, std::shared_ptr<engine::PendingFile>> fetched;

  /// Answers request `number` with a piece of a file of `length`.
  void piece(int number, std::string bytes, std::size_t length) {
    line.answered(number, FetchLine::PieceOfIt{.bytes = std::move(bytes), .length = length});
  }
  /// Answers request `number` with the whole file, which came as `how` says.
  void whole(int number, std::string bytes, FetchLine::Whole how = FetchLine::Whole::asSent) {
    line.answered(number, FetchLine::AllOfIt{.bytes = std::move(bytes), .how = how});
  }

  /// Answers the oldest request still unanswered that is for `path`, or the newest.
  void answer(const std::string& path, bool newest = false) {
    const Asked one = take(path, newest);
    const std::string bytes = bytesOf(path);
    const std::size_t length = bytes.size();
    const std::size_t size = std::min(one.request.size.value_or(length), length - one.request.from);
    piece(one.number, bytes.substr(one.request.from, size), length);
  }

  /// Answers request `number` with its bytes, as a server that answers ranges does.
  void answerNumber(int number) {
    sync();
    const auto found = std::ranges::find(open_, number, &Asked::number);
    if (found == open_.end()) throw std::logic_error("nothing asked as " + std::to_string(number));
    const Asked one = *found;
    open_.erase(found);
    answered_.insert(one.number);
    const std::size_t length = lengths.at(one.request.path);
    const std::size_t size = std::min(one.request.size.value_or(length), length - one.request.from);
    std::string bytes(size, 0);
    for (std::size_t at = 0; at < size; ++at) {
      bytes[at] = static_cast<char>((one.request.from + at) % 251);
    }
    piece(number, std::move(bytes), length);
  }

  /// Answers the newest request for `path` with the whole file, as a server answers one that asks
  /// for no range.
  void answerWhole(const std::string& path) { whole(take(path, true).number, bytesOf(path)); }

  std::string bytesOf(const std::string& path) const {
    const auto other = changed.find(path);
    return other != changed.end() ? other->second : file(lengths.at(path));
  }

  /// The list of a build of these files, as the site gives it.
  FetchLine::Build build() const {
    FetchLine::Build listed;
    for (const auto& [path, length] : lengths) listed[path] = sha256(bytesOf(path)).substr(0, 16);
    return listed;
  }

  /// The bytes of a file of `length`, each told from its neighbours.
  static std::string file(std::size_t length) {
    std::string bytes(length, 0);
    for (std::size_t at = 0; at < length; ++at) bytes[at] = static_cast<char>(at % 251);
    return bytes;
  }

  /// Gives no answer to the oldest request for `path`, as without a network; or the `status`.
  void giveNoAnswer(const std::string& path, int status = 0) {
    line.answered(take(path).number, FetchLine::NoneOfIt{.status = status});
  }

  /// Whether the oldest request still unanswered for `path` is on its way, asked for and not
  /// dropped.
  bool open(const std::string& path) {
    sync();
    return std::ranges::any_of(open_, [&](const Asked& one) {
      return one.request.path == path && std::ranges::find(dropped, one.number) == dropped.end();
    });
  }

  /// Whether a request that is neither answered nor dropped asks for any of the bytes of `request`.
  bool onItsWay(const FetchLine::Request& request) const {
    const auto end = [](const FetchLine::Request& one) {
      return one.size ? one.from + *one.size : std::numeric_limits<std::size_t>::max();
    };
    return std::ranges::any_of(asked, [&](const Asked& one) {
      return one.request.path == request.path && !answered_.contains(one.number) &&
             std::ranges::find(dropped, one.number) == dropped.end() &&
             one.request.from < end(request) && request.from < end(one.request);
    });
  }

  /// How a host answers a piece.
  enum class Answers {
    pieces,   ///< With just the piece.
    whole,    ///< With the whole file, as a host without ranges does.
    inPlace,  ///< With the whole file, as the site's worker gives it for a piece that will not do.
  };
  /// Answers every request on its way, oldest first, until none is left.
  void answerAll(Answers answers) {
    for (sync(); !open_.empty(); sync()) {
      const std::string path = open_.front().request.path;
      if (std::ranges::find(dropped, open_.front().number) != dropped.end()) {
        open_.erase(open_.begin());
      } else if (answers == Answers::pieces) {
        answer(path);
      } else if (answers == Answers::whole) {
        whole(take(path).number, bytesOf(path));
      } else {
        whole(take(path).number, bytesOf(path), FetchLine::Whole::inPlaceOfAPiece);
      }
    }
  }

  /// Whether the last request was one that a scene waits for.
  bool lastWaited() const { return asked.back().request.waited; }

  /// What has been asked for, each as path@from+size ("+" alone: to the end).
  std::vector<std::string> requests() {
    std::vector<std::string> shown;
    for (const Asked& one : asked) shown.push_back(Line::shown(one.request));
    return shown;
  }

  static std::string shown(const FetchLine::Request& request) {
    return request.path + "@" + std::to_string(request.from) + "+" +
           (request.size ? std::to_string(*request.size) : std::string());
  }

 private:
  Asked take(const std::string& path, bool newest = false) {
    sync();
    const auto forPath = [&](const Asked& one) { return one.request.path == path; };
    auto found = std::ranges::find_if(open_, forPath);
    if (newest) {
      const auto last = std::ranges::find_if(open_.rbegin(), open_.rend(), forPath);
      if (last != open_.rend()) found = std::prev(last.base());
    }
    if (found == open_.end()) throw std::logic_error("nothing asked for " + path);
    const Asked one = *found;
    open_.erase(found);
    answered_.insert(one.number);
    return one;
  }

  void sync() {
    for (; seen_ < asked.size(); ++seen_) open_.push_back(asked[seen_]);
  }

  std::vector<Asked> open_;
  std::set<int> answered_;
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
  EXPECT_EQ(picture->contents(), Line::file(2 * kPiece + 1));
  EXPECT_EQ(server.requests().back(), "music.mp3@131072+65536");
  server.answer("music.mp3");
  EXPECT_TRUE(music->ready());
  EXPECT_EQ(music->contents(), Line::file(3 * kPiece));
  EXPECT_EQ(server.requests().size(), 7);
}

TEST(FetchLine, AFileOnItsWayInPiecesThatIsRaisedComesWholeFromWhereItStood) {
  Line server;
  server.lengths = {{"region.webp", 5 * kPiece}};
  // Until the host has answered a piece as a piece, it may send the whole file for each.
  server.line.expectLengths(server.lengths);
  auto region = server.fetch("region.webp");
  server.line.raise("region.webp");
  EXPECT_EQ(server.requests().size(), 1);
  server.answer("region.webp");
  EXPECT_THAT(server.requests(), ElementsAre("region.webp@0+65536", "region.webp@65536+"));
  EXPECT_TRUE(server.lastWaited());
  server.answer("region.webp");
  EXPECT_EQ(region->contents(), Line::file(5 * kPiece));
}

TEST(FetchLine, AFileRaisedWhileItsFirstPieceIsOnItsWayHasItsRestAskedForAtOnceByTheBuildsLength) {
  Line server;
  server.lengths = {{"sfx.mp3", 100}, {"ports.webp", 4 * kPiece + 3}, {"ports.xml", 10}};
  // The build lists what is longer than a piece: a file that it does not list is no longer.
  server.line.expectLengths({{"ports.webp", 4 * kPiece + 3}});
  server.fetch("sfx.mp3");
  auto picture = server.fetch("ports.webp");
  server.answer("sfx.mp3");  // The host answers pieces.
  auto descriptor = server.fetch("ports.xml");
  EXPECT_THAT(server.requests(),
              ElementsAre("sfx.mp3@0+65536", "ports.webp@0+65536", "ports.xml@0+65536"));

  // The line does not stand for the picture's first piece to tell its length.
  server.line.raise("ports.webp");
  server.line.raise("ports.xml");
  EXPECT_EQ(server.requests().back(), "ports.webp@65536+");
  EXPECT_TRUE(server.lastWaited());
  // It may bring no byte until the site's worker has all of it: it is given the time for them.
  EXPECT_EQ(server.asked.back().request.coming, 3 * kPiece + 3);
  server.answer("ports.webp", true);  // The rest may come first.
  server.answer("ports.webp");
  server.answer("ports.xml");
  EXPECT_EQ(picture->contents(), Line::file(4 * kPiece + 3));
  EXPECT_EQ(descriptor->contents(), Line::file(10));
  EXPECT_EQ(server.requests().size(), 4);
  EXPECT_THAT(server.twice, ElementsAre());
}

TEST(FetchLine, TheFirstFileAheadTakesEveryPieceOnceItsLengthIsKnownInWhateverOrderTheyCome) {
  Line server;
  server.lengths = {{"comic.webp", 3 * kPiece + 5}, {"music.mp3", 4 * kPiece}};
  auto comic = server.fetch("comic.webp");
  auto music = server.fetch("music.mp3");
  server.answer("comic.webp");
  server.answer("music.mp3");
  EXPECT_THAT(server.requests(), ElementsAre("comic.webp@0+65536", "music.mp3@0+65536",
                                             "comic.webp@65536+65536", "comic.webp@131072+65536"));
  server.answer("comic.webp", true);  // The later piece first.
  EXPECT_EQ(server.requests().back(), "comic.webp@196608+65536");
  server.answer("comic.webp");
  EXPECT_EQ(server.requests().back(), "music.mp3@65536+65536");
  server.answer("comic.webp");
  EXPECT_EQ(comic->contents(), Line::file(3 * kPiece + 5));
  EXPECT_FALSE(music->ready());
  EXPECT_EQ(server.requests().back(), "music.mp3@131072+65536");
}

TEST(FetchLine, WhatIsAheadTakesTheLineByItsRankAndElseInTheOrderItWasAskedFor) {
  Line server;
  server.lengths = {{"track.mp3", 4 * kPiece}, {"home.webp", 2 * kPiece}, {"home.xml", 10}};
  auto track = server.fetch("track.mp3");
  server.answer("track.mp3");
  server.fetch("home.xml");
  server.fetch("home.webp");
  server.line.rank({"home.", "track."});
  server.answer("track.mp3");
  server.answer("track.mp3");
  server.answer("home.xml");
  EXPECT_THAT(server.requests(),
              ElementsAre("track.mp3@0+65536", "track.mp3@65536+65536", "track.mp3@131072+65536",
                          "home.xml@0+65536", "home.webp@0+65536", "track.mp3@196608+65536"));
  server.answer("track.mp3");
  EXPECT_TRUE(track->ready());
}

TEST(FetchLine, AFileWantedNowIsAskedForRoundThePiecesOnTheirWay) {
  Line server;
  server.lengths = {{"home.webp", 5 * kPiece}};
  auto home = server.fetch("home.webp");
  server.answer("home.webp");
  EXPECT_THAT(server.requests(),
              ElementsAre("home.webp@0+65536", "home.webp@65536+65536", "home.webp@131072+65536"));
  server.answer("home.webp", true);
  server.line.raise("home.webp");
  const auto asked = server.requests();
  EXPECT_THAT(std::vector(asked.begin() + 3, asked.end()),
              ElementsAre("home.webp@196608+65536", "home.webp@262144+"));
  server.answer("home.webp", true);
  server.answer("home.webp");
  server.answer("home.webp");
  EXPECT_EQ(home->contents(), Line::file(5 * kPiece));
  EXPECT_EQ(server.requests().size(), 5);
}

TEST(FetchLine, AServerThatSendsWholeFilesAndOneThatFailsEndTheirFiles) {
  Line server;
  auto whole = server.fetch("whole.mp3");
  auto gone = server.fetch("gone.mp3");
  server.fetch("later.mp3");  // Only two pieces are on the line at once.
  EXPECT_THAT(server.requests(), ElementsAre("whole.mp3@0+65536", "gone.mp3@0+65536"));
  server.whole(server.asked[0].number, std::string(kPiece + 7, 'x'));
  EXPECT_EQ(whole->contents().size(), kPiece + 7);
  server.line.answered(server.asked[1].number, FetchLine::NoneOfIt{.status = 404});
  EXPECT_THROW(gone->ready(), engine::AssetError);
  server.piece(server.asked[1].number, "late", 4);  // Nobody waits for it.
  // A server that answers a piece whole has no ranges: the next file ahead is asked for whole.
  EXPECT_THAT(server.requests(),
              ElementsAre("whole.mp3@0+65536", "gone.mp3@0+65536", "later.mp3@0+"));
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
  EXPECT_NO_THROW(region->ready());  // Nothing was given up: each is paused where it stood.
  EXPECT_NO_THROW(music->ready());
  EXPECT_EQ(server.requests().size(), 4);

  // A scene that wants one asks for the rest of it whole, and waits for it.
  server.line.raise("region.webp");
  EXPECT_EQ(server.requests().back(), "region.webp@65536+");
  EXPECT_TRUE(server.lastWaited());
  server.answer("region.webp");
  EXPECT_EQ(region->contents().size(), 2 * kPiece);

  // Its answer shows that the network is back, and what was paused goes on.
  const auto resumed = server.requests();
  EXPECT_THAT(std::vector(resumed.begin() + 5, resumed.end()),
              ElementsAre("music.mp3@0+65536", "later.mp3@0+65536"));
  server.answer("music.mp3");
  EXPECT_TRUE(music->ready());
}

TEST(FetchLine, PassingTroubleOfAFileWaitedForIsWaitedOutAndSaidAndOnlyAMissingFileEndsIt) {
  struct Case {
    int status;
    const char* said;  ///< Null if the file is given up.
  };
  const Case cases[] = {
      {0, "Waiting for the network: the game goes on once it is back."},
      {408, "The server could not send comic.webp: it answers 408. Trying again…"},
      {429, "The server could not send comic.webp: it answers 429. Trying again…"},
      {500, "The server could not send comic.webp: it answers 500. Trying again…"},
      {503, "The server could not send comic.webp: it answers 503. Trying again…"},
      {404, nullptr},
      {403, nullptr},
  };
  for (const Case& one : cases) {
    SCOPED_TRACE(one.status);
    Line server;
    server.lengths = {{"comic.webp", 100}};
    auto comic = server.fetch("comic.webp", false);
    server.giveNoAnswer("comic.webp", one.status);
    if (!one.said) {
      EXPECT_THROW(comic->ready(), engine::AssetError);
      EXPECT_EQ(server.requests().size(), 1);
      continue;
    }
    // Asked again, later each time, and said until it comes.
    EXPECT_THAT(server.requests(), ElementsAre("comic.webp@0+", "comic.webp@0+"));
    EXPECT_EQ(server.asked.back().request.delay, 1);
    server.giveNoAnswer("comic.webp", one.status);
    EXPECT_EQ(server.asked.back().request.delay, 2);
    EXPECT_TRUE(server.lastWaited());
    EXPECT_THAT(server.said, ElementsAre(one.said));
    server.answer("comic.webp");
    EXPECT_EQ(comic->contents(), Line::file(100));
    EXPECT_THAT(server.said, ElementsAre(one.said, ""));
  }
}

/// A whole that the page found to be of no build's, as a deploy under way or a host that answers
/// with its page gives it: asked for again past the browser's copies, for as long as a deploy
/// takes, and said as the server's update, never as the network; then given up, saying why.
TEST(FetchLine, AWholeOfNoBuildIsAskedForAgainAsLongAsADeployTakesAndSaidSoThenGivenUp) {
  for (const bool comes : {true, false}) {
    SCOPED_TRACE(comes);
    Line server;
    server.lengths = {{"comic.webp", 100}};
    auto comic = server.fetch("comic.webp", false);
    std::vector<double> delays;
    for (int tries = 0; tries < (comes ? 2 : 6); ++tries) {
      server.giveNoAnswer("comic.webp", FetchLine::kOfNoBuild);
      delays.push_back(server.asked.back().request.delay);
      EXPECT_TRUE(server.asked.back().request.fresh);
      EXPECT_FALSE(server.asked.back().request.size);
    }
    const char* updated = "The game is being updated on its server: it goes on once that is over.";
    if (comes) {
      EXPECT_THAT(delays, ElementsAre(0, 1));
      server.answer("comic.webp", true);
      server.line.listed(server.build());
      EXPECT_EQ(comic->contents(), Line::file(100));
      EXPECT_THAT(server.said, ElementsAre(updated, ""));
      continue;
    }
    EXPECT_THAT(delays, ElementsAre(0, 1, 2, 4, 8, 15));
    EXPECT_THAT(server.said, ElementsAre(updated));
    server.giveNoAnswer("comic.webp", FetchLine::kOfNoBuild);
    EXPECT_EQ(server.requests().size(), 7);
    try {
      comic->ready();
      ADD_FAILURE() << "comic.webp was not given up";
    } catch (const engine::AssetError& error) {
      EXPECT_THAT(
          error.what(),
          HasSubstr("comic.webp is not the game's: the server sends another file in its place"));
    }
  }
}

TEST(FetchLine, WhatIsAheadRestsOnTroubleAndIsTriedAgainByItselfLaterEachTime) {
  Line server;
  server.lengths = {{"music.mp3", 100}, {"sfx.mp3", 100}};
  auto music = server.fetch("music.mp3");
  auto sfx = server.fetch("sfx.mp3");
  server.giveNoAnswer("music.mp3");
  server.giveNoAnswer("sfx.mp3", 502);
  EXPECT_THAT(server.wakes, ElementsAre(2));  // One wake for all that is paused.
  EXPECT_THAT(server.said,
              ElementsAre("The server could not send sfx.mp3: it answers 502. Trying again…"));
  EXPECT_EQ(server.requests().size(), 2);

  server.line.wake();
  EXPECT_THAT(server.requests(), ElementsAre("music.mp3@0+65536", "sfx.mp3@0+65536",
                                             "music.mp3@0+65536", "sfx.mp3@0+65536"));
  server.giveNoAnswer("music.mp3");
  server.giveNoAnswer("sfx.mp3");
  server.line.wake();
  EXPECT_THAT(server.wakes, ElementsAre(2, 4));
  server.answer("music.mp3");
  server.answer("sfx.mp3");
  EXPECT_TRUE(music->ready());
  EXPECT_TRUE(sfx->ready());
  EXPECT_EQ(server.said.back(), "");
}

TEST(FetchLine, EachRequestHasPatienceForItsBytesAtTheRateThatTheLineHasShown) {
  Line server;
  server.lengths = {{"music.mp3", 4 * kPiece}};
  server.fetch("music.mp3");
  const FetchLine::Request first = server.asked.back().request;
  EXPECT_EQ(first.patience, FetchLine::kPatience);
  EXPECT_EQ(first.secondsPerByte, FetchLine::kFirstSecondsPerByte);

  // A piece that took 2 s: the next may take three times as long a byte.
  server.clock = 2;
  server.answer("music.mp3");
  const double perByte = 2.0 / kPiece;
  EXPECT_DOUBLE_EQ(server.asked.back().request.secondsPerByte, perByte * FetchLine::kSlack);
}

TEST(FetchLine, NoMoreRequestsAreOnTheLineAtOnceThanABrowserSends) {
  Line server;
  std::vector<std::shared_ptr<engine::PendingFile>> files;
  for (int i = 0; i < 8; ++i) {
    const std::string name = "f" + std::to_string(i);
    server.lengths[name] = 10;
    files.push_back(server.fetch(name, false));
  }
  EXPECT_EQ(server.requests().size(), FetchLine::kRequestsAtOnce);
  server.answer("f0");
  EXPECT_EQ(server.requests().back(), "f6@0+");
  for (int i = 1; i < 8; ++i) server.answer("f" + std::to_string(i));
  for (const auto& file : files) EXPECT_TRUE(file->ready());
}

TEST(FetchLine, BehindAServerWithoutRangesWhatIsAheadComesWholeAndYieldsToAScene) {
  Line server;
  server.lengths = {{"music.mp3", 3 * kPiece}, {"sfx.mp3", 10}, {"comic.webp", 100}};
  auto music = server.fetch("music.mp3");
  auto sfx = server.fetch("sfx.mp3");
  // It answers the first piece with the whole file: from then on a file ahead comes whole, the
  // first alone.
  server.whole(server.asked[1].number, Line::file(10));
  EXPECT_TRUE(sfx->ready());
  server.whole(server.asked[0].number, Line::file(3 * kPiece));
  EXPECT_TRUE(music->ready());
  auto track = server.fetch("track.mp3");
  auto later = server.fetch("later.mp3");
  const auto asked = server.requests();
  EXPECT_THAT(std::vector(asked.begin() + 2, asked.end()), ElementsAre("track.mp3@0+"));

  // A scene's file: what comes whole ahead is broken off, and asked for again after it.
  auto comic = server.fetch("comic.webp", false);
  EXPECT_FALSE(server.open("track.mp3"));
  EXPECT_EQ(server.requests().back(), "comic.webp@0+");
  server.answer("comic.webp");
  EXPECT_TRUE(comic->ready());
  EXPECT_EQ(server.requests().back(), "track.mp3@0+");
  server.lengths["track.mp3"] = 5;
  server.whole(server.asked.back().number, Line::file(5));
  EXPECT_TRUE(track->ready());
  EXPECT_EQ(server.requests().back(), "later.mp3@0+");
  EXPECT_THAT(server.twice, ElementsAre());
}

TEST(FetchLine, BehindAServerWithoutRangesTheNextFileAheadGoesAsTheOneBeforeIsNearlyIn) {
  Line server;
  server.lengths = {{"sfx.mp3", 10},
                    {"music.mp3", 3 * kPiece},
                    {"track.mp3", 3 * kPiece},
                    {"later.mp3", 3 * kPiece},
                    {"comic.webp", 100}};
  server.fetch("sfx.mp3");
  server.answerWhole("sfx.mp3");
  auto music = server.fetch("music.mp3");
  auto track = server.fetch("track.mp3");
  auto later = server.fetch("later.mp3");
  EXPECT_EQ(server.requests().back(), "music.mp3@0+");
  // The line would be idle for a round trip between the two: the next goes as the music is nearly
  // in, and no further one, however often that is said.
  server.line.nearlyIn(server.asked.back().number);
  server.line.nearlyIn(server.asked.back().number - 1);
  EXPECT_EQ(server.requests().back(), "track.mp3@0+");
  EXPECT_EQ(server.asked.size(), 3);
  // A scene's file: what is nearly in goes on to its end, and what has just begun gives way.
  auto comic = server.fetch("comic.webp", false);
  EXPECT_TRUE(server.open("music.mp3"));
  EXPECT_FALSE(server.open("track.mp3"));
  EXPECT_EQ(server.requests().back(), "comic.webp@0+");
  server.answerWhole("comic.webp");
  server.answerWhole("music.mp3");
  EXPECT_TRUE(comic->ready());
  EXPECT_EQ(music->contents(), Line::file(3 * kPiece));
  EXPECT_EQ(server.requests().back(), "track.mp3@0+");
  // So does one that a new plan ranks lower.
  server.line.nearlyIn(server.asked.back().number);
  EXPECT_EQ(server.requests().back(), "later.mp3@0+");
  server.lengths["home.webp"] = kPiece;
  server.line.rank({"home."});
  auto home = server.fetch("home.webp");
  EXPECT_TRUE(server.open("track.mp3"));
  EXPECT_FALSE(server.open("later.mp3"));
  EXPECT_EQ(server.requests().back(), "home.webp@0+");
  for (const char* path : {"track.mp3", "home.webp", "later.mp3"}) server.answerWhole(path);
  EXPECT_TRUE(track->ready());
  EXPECT_TRUE(home->ready());
  EXPECT_TRUE(later->ready());
  EXPECT_THAT(server.twice, ElementsAre());
}

TEST(FetchLine, BehindAServerWithoutRangesATrackThatIsMostlyInFinishesWhenASceneWaits) {
  Line server;
  server.lengths = {
      {"sfx.mp3", 10}, {"music.mp3", 9 * kPiece}, {"track.mp3", 9 * kPiece}, {"comic.webp", 100}};
  server.fetch("sfx.mp3");
  server.answerWhole("sfx.mp3");
  auto music = server.fetch("music.mp3");
  server.fetch("track.mp3");
  // Mostly in, it holds its place: the next waits until it is nearly in.
  server.line.mostlyIn(server.asked.back().number);
  EXPECT_EQ(server.requests().back(), "music.mp3@0+");
  auto comic = server.fetch("comic.webp", false);
  EXPECT_TRUE(server.open("music.mp3"));
  EXPECT_EQ(server.requests().back(), "comic.webp@0+");
  server.answerWhole("comic.webp");
  server.answerWhole("music.mp3");
  EXPECT_TRUE(comic->ready());
  EXPECT_EQ(music->contents(), Line::file(9 * kPiece));
  EXPECT_EQ(server.requests().back(), "track.mp3@0+");
  EXPECT_THAT(server.dropped, ElementsAre());
}

TEST(FetchLine, EveryRequestSaysTheBytesThatItShouldBringAsFarAsTheFilesLengthIsKnown) {
  Line server;
  server.lengths = {{"comic.webp", 10 * kPiece + 5}, {"home.webp", 3 * kPiece}};
  auto comic = server.fetch("comic.webp");
  // Nothing is known of its length yet: its first piece says what it asks for.
  EXPECT_EQ(server.asked.back().request.coming, kPiece);
  server.answer("comic.webp");
  // A scene waits for it now: the rest, to the end, brings what its length leaves.
  server.line.raise("comic.webp");
  const auto& rest = server.asked.back().request;
  ASSERT_FALSE(rest.size);
  ASSERT_GT(rest.from, 0U);
  EXPECT_EQ(rest.coming, 10 * kPiece + 5 - rest.from);
  // A file whose length nothing has told yet, asked for whole, says none.
  server.fetch("home.webp", false);
  EXPECT_EQ(server.requests().back(), "home.webp@0+");
  EXPECT_FALSE(server.asked.back().request.coming);
  server.answerAll(Line::Answers::pieces);
  EXPECT_TRUE(comic->contents() == Line::file(10 * kPiece + 5));
}

TEST(FetchLine, PiecesThatDoNotGiveTheFilesLengthAreAskedForWholeOneAtATime) {
  Line server;
  server.lengths = {{"track.mp3", 3 * kPiece + 1}, {"sfx.mp3", 10}, {"comic.webp", 100}};
  auto track = server.fetch("track.mp3");
  auto sfx = server.fetch("sfx.mp3");
  server.giveNoAnswer("track.mp3", FetchLine::kPieceOfNoLength);
  server.giveNoAnswer("sfx.mp3", FetchLine::kPieceOfNoLength);
  EXPECT_THAT(server.requests(),
              ElementsAre("track.mp3@0+65536", "sfx.mp3@0+65536", "track.mp3@0+"));
  // The host has ranges all the same: what comes whole ahead goes on beside a scene's file.
  server.fetch("comic.webp", false);
  EXPECT_TRUE(server.open("track.mp3"));
  server.answerWhole("comic.webp");
  server.answerWhole("track.mp3");
  EXPECT_EQ(track->contents(), Line::file(3 * kPiece + 1));
  EXPECT_EQ(server.requests().back(), "sfx.mp3@0+");
  server.answerWhole("sfx.mp3");
  EXPECT_EQ(sfx->contents(), Line::file(10));
  EXPECT_TRUE(server.said.empty());
}

TEST(FetchLine, AWholeGivenForAPieceAfterOneThatNeverPassedTheWorkerSaysNothingOfTheHost) {
  Line server;
  server.lengths = {{"comic.webp", 3 * kPiece}, {"track.mp3", 2 * kPiece}};
  auto comic = server.fetch("comic.webp");
  server.answer("comic.webp");
  // The middle piece is cut on its way, and the last one's answer is the whole file.
  server.whole(server.asked.back().number, server.bytesOf("comic.webp"), FetchLine::Whole::missed);
  EXPECT_EQ(comic->contents(), Line::file(3 * kPiece));
  // The next file ahead still comes in pieces.
  server.fetch("track.mp3");
  EXPECT_EQ(server.requests().back(), "track.mp3@0+65536");
}

TEST(FetchLine, AFileOnItsWayIsAskedForOnceAtATimeAndGivenOnceWhateverComesMeanwhile) {
  using Answers = Line::Answers;
  struct Case {
    const char* name;
    Answers answers;
    /// Whether the track, ahead of need, gives the line to what comes meanwhile: broken off, and
    /// asked for again later. Only a host without ranges takes it so.
    bool givesWay;
    /// Sets the track on its way, and what comes meanwhile.
    std::function<void(Line&)> meanwhile;
  };
  const auto withoutRanges = [](Line& server) {
    server.fetch("title.mp3");
    server.answerWhole("title.mp3");
    server.fetch("track.mp3");
  };
  const auto withUnusablePieces = [](Line& server) {
    server.fetch("title.mp3");
    server.whole(server.asked.back().number, server.bytesOf("title.mp3"),
                 FetchLine::Whole::inPlaceOfAPiece);
    server.fetch("track.mp3");
  };
  const Case cases[] = {
      {"without ranges, a scene waits for another file", Answers::whole, true,
       [&](Line& server) {
         withoutRanges(server);
         server.fetch("comic.webp", false);
       }},
      {"without ranges, a scene waits for the track", Answers::whole, false,
       [&](Line& server) {
         withoutRanges(server);
         server.line.raise("track.mp3");
         server.fetch("comic.webp", false);
       }},
      {"without ranges, a new plan ranks another file first", Answers::whole, true,
       [&](Line& server) {
         withoutRanges(server);
         server.fetch("home.webp");
         server.line.rank({"home."});
       }},
      {"pieces that will not do, and a scene waits for another file", Answers::inPlace, false,
       [&](Line& server) {
         withUnusablePieces(server);
         server.fetch("comic.webp", false);
       }},
      {"pieces that will not do, and a new plan ranks another file first", Answers::inPlace, false,
       [&](Line& server) {
         withUnusablePieces(server);
         server.fetch("home.webp");
         server.line.rank({"home."});
       }},
      {"a piece of another file that would not do, and a scene waits for the track",
       Answers::inPlace, false,
       [](Line& server) {
         server.fetch("track.mp3");
         server.fetch("title.mp3");
         server.whole(server.asked.back().number, server.bytesOf("title.mp3"),
                      FetchLine::Whole::inPlaceOfAPiece);
         server.line.raise("track.mp3");
         server.fetch("comic.webp", false);
       }},
      {"a file that changed between its pieces, and a scene waits for another file",
       Answers::pieces, false,
       [](Line& server) {
         server.fetch("title.mp3");
         server.whole(server.asked.back().number, server.bytesOf("title.mp3"),
                      FetchLine::Whole::changed);
         server.fetch("track.mp3");
         server.fetch("comic.webp", false);
       }},
      {"with ranges, a scene waits for the track and another file", Answers::pieces, false,
       [](Line& server) {
         server.fetch("track.mp3");
         server.answer("track.mp3");
         server.line.raise("track.mp3");
         server.fetch("comic.webp", false);
         server.line.rank({"home."});
       }},
  };
  for (const Case& one : cases) {
    SCOPED_TRACE(one.name);
    Line server;
    server.lengths = {{"title.mp3", 10},
                      {"track.mp3", 5 * kPiece + 3},
                      {"comic.webp", 2 * kPiece},
                      {"home.webp", kPiece}};
    one.meanwhile(server);
    server.answerAll(one.answers);
    EXPECT_THAT(server.twice, ElementsAre());
    const auto trackDropped = std::ranges::any_of(server.asked, [&](const auto& asked) {
      return asked.request.path == "track.mp3" &&
             std::ranges::find(server.dropped, asked.number) != server.dropped.end();
    });
    EXPECT_EQ(trackDropped, one.givesWay);
    for (const auto& [path, file] : server.fetched) {
      SCOPED_TRACE(path);
      ASSERT_TRUE(file->ready());
      EXPECT_TRUE(file->contents() == Line::file(server.lengths.at(path)));
    }
  }
}

/// A line of `rate` bytes a second, whose answers begin `latency` seconds after they are sent and
/// share it evenly while they come, as a browser's requests to one server do. Each is said to be
/// nearly in once the rest of it would take no longer than the latency at the rate that it comes,
/// as the page says, and answered as its last byte comes.
struct Throttled {
  struct Going {
    int number;
    std::size_t size;
    double begins;  ///< When its first byte comes.
    double left;    ///< Its bytes still to come.
    bool nearly = false;
  };

  Line& server;
  double rate;
  double latency;
  std::vector<Going> going;
  std::size_t seen = 0;
  double brought = 0;  ///< The bytes of every answer so far.

  /// What is on its way: sent, and neither answered nor dropped.
  void take() {
    for (; seen < server.asked.size(); ++seen) {
      const auto& [number, request] = server.asked[seen];
      const std::size_t length = server.lengths.at(request.path);
      const std::size_t size = std::min(request.size.value_or(length), length - request.from);
      going.push_back(
          {number, size, server.clock + request.delay + latency, static_cast<double>(size)});
    }
    std::erase_if(going, [&](const Going& one) {
      return std::ranges::find(server.dropped, one.number) != server.dropped.end();
    });
  }

  void runUntil(double until) {
    for (take(); server.clock < until; take()) {
      const double now = server.clock;
      const auto coming = [&](const Going& one) { return one.begins <= now; };
      const auto sharing = static_cast<double>(std::ranges::count_if(going, coming));
      const double each = rate / std::max(sharing, 1.0);
      const double nearly = latency * each;  // Bytes that the latency brings at that rate.
      double next = until;
      for (const Going& one : going) {
        if (!coming(one)) {
          next = std::min(next, one.begins);
        } else {
          next = std::min(next, now + one.left / each);
          if (!one.nearly && one.left > nearly)
            next = std::min(next, now + (one.left - nearly) / each);
        }
      }
      for (Going& one : going) {
        if (coming(one)) one.left -= (next - now) * each;
      }
      server.clock = next;
      std::vector<int> done;
      std::vector<int> nearlyIn;
      for (Going& one : going) {
        if (!coming(one)) continue;
        if (one.left < 1e-6) {
          done.push_back(one.number);
        } else if (!one.nearly && one.left <= nearly + 1e-6) {
          one.nearly = true;
          nearlyIn.push_back(one.number);
        }
      }
      std::erase_if(going, [&](const Going& one) {
        if (std::ranges::find(done, one.number) == done.end()) return false;
        brought += static_cast<double>(one.size);
        return true;
      });
      for (const int number : nearlyIn) server.line.nearlyIn(number);
      for (const int number : done) server.answerNumber(number);
    }
  }
};

TEST(FetchLine, WhatIsAheadHoldsAScreenThatComesToWaitNoMoreThanHalfASecondBehindAHostWithRanges) {
  // The bench's lines, each with its latency.
  struct Case {
    double mbits;
    double latency;
  };
  for (const Case one : {Case{0.4, 0.3}, Case{1.6, 0.15}, Case{10, 0.04}}) {
    SCOPED_TRACE(one.mbits);
    const double rate = one.mbits * 1e6 / 8;
    const auto lineOf = [&](Line& server) {
      server.lengths = {{"title.mp3", 150 * kPiece}, {"home.webp", 100'000}};
      server.fetch("title.mp3");
      return Throttled{.server = server, .rate = rate, .latency = one.latency};
    };
    // Once its first answers have shown the line's rate, a scene that comes to wait for a file has
    // it within its round trip, its bytes over the line and half a second, whenever it comes.
    double longest = 0;
    for (double at = 3; at < 5; at += 0.1) {
      Line server;
      Throttled line = lineOf(server);
      line.runUntil(at);
      const auto home = server.fetch("home.webp", false);
      while (!home->ready()) line.runUntil(server.clock + 0.01);
      longest = std::max(longest, server.clock - at - one.latency - 100'000 / rate);
    }
    EXPECT_LE(longest, 0.5);
    // Yet the line is kept busy ahead of need, and its pieces shrink no more than its rate asks,
    // though two that share it each take twice as long.
    Line server;
    Throttled line = lineOf(server);
    line.runUntil(3);
    const double before = line.brought;
    const std::size_t asked = server.asked.size();
    line.runUntil(6);
    EXPECT_GE(line.brought - before, 0.9 * 3 * rate);
    for (std::size_t at = asked; at < server.asked.size(); ++at) {
      EXPECT_GE(*server.asked[at].request.size,
                std::min(kPiece, static_cast<std::size_t>(0.2 * rate)));
    }
  }

  // A file that a scene comes to wait for while only its first piece, a small one, is on its way
  // has its rest asked for at once, where the build says that there is a rest.
  Line server;
  const std::size_t length = 3 * FetchLine::kLeastPiece;
  server.lengths = {{"title.mp3", 100 * kPiece}, {"home.webp", length}};
  server.line.expectLengths({{"home.webp", length}});
  Throttled line{.server = server, .rate = 50'000, .latency = 0.3};
  server.fetch("title.mp3");
  line.runUntil(4);
  server.fetch("home.webp");
  server.line.rank({"home."});
  const auto home = [&] {
    return std::ranges::find_if(
        server.asked, [](const Line::Asked& one) { return one.request.path == "home.webp"; });
  };
  while (home() == server.asked.end()) line.runUntil(server.clock + 0.05);
  EXPECT_EQ(Line::shown(home()->request), "home.webp@0+12288");
  server.line.raise("home.webp");
  EXPECT_EQ(server.requests().back(), "home.webp@12288+");
  line.runUntil(server.clock + 2);
  EXPECT_EQ(server.fetched["home.webp"]->contents(), Line::file(length));
}

}  // namespace

namespace {

/// A file of three pieces, of which the last two are another build's: a deploy in place came
/// between them, on a server without validators.
struct Spliced : Line {
  Spliced() {
    lengths = {{"comic.webp", 3 * kPiece}};
    worker = false;
    before = build();
    comic = fetch("comic.webp");
  }
  FetchLine::Build before;
  std::shared_ptr<engine::PendingFile> comic;

  /// What the deploy leaves in place of the comic.
  static std::string other() { return std::string(3 * kPiece - 5, 'n'); }

  void joinOfTwo() {
    answer("comic.webp");
    changed["comic.webp"] = other();
    answer("comic.webp");
    answer("comic.webp");
  }
};

}  // namespace

TEST(FetchLine, AFileJoinedOfPiecesThatNothingCheckedIsCheckedAgainstTheBuildsList) {
  Spliced server;
  server.answer("comic.webp");
  server.answer("comic.webp");
  server.answer("comic.webp");
  EXPECT_EQ(server.listsAsked, 1);
  EXPECT_FALSE(server.comic->ready());  // Until the list is here.
  server.line.listed(server.before);
  ASSERT_TRUE(server.comic->ready());
  EXPECT_TRUE(server.comic->contents() == Line::file(3 * kPiece));

  // What a worker checked on its way is not checked again; a site that lists nothing has it as it
  // came.
  Line checked;
  checked.lengths = {{"music.mp3", 2 * kPiece}};
  auto music = checked.fetch("music.mp3");
  checked.answer("music.mp3");
  checked.answer("music.mp3");
  EXPECT_TRUE(music->ready());
  EXPECT_EQ(checked.listsAsked, 0);
  Spliced unlisted;
  unlisted.joinOfTwo();
  unlisted.line.listed(std::nullopt);
  EXPECT_TRUE(unlisted.comic->ready());

  // A list that the server's trouble kept lets what waits go as it came, and the next file joined
  // asks for it again; a site that lists none is asked no more.
  for (const bool forNow : {true, false}) {
    Spliced troubled;
    troubled.lengths["map.webp"] = 2 * kPiece;
    troubled.joinOfTwo();
    troubled.line.listed(std::nullopt, forNow);
    EXPECT_TRUE(troubled.comic->ready());
    auto map = troubled.fetch("map.webp");
    troubled.answer("map.webp");
    troubled.answer("map.webp");
    EXPECT_EQ(troubled.listsAsked, forNow ? 2 : 1) << forNow;
    EXPECT_EQ(map->ready(), !forNow) << forNow;
  }
}

TEST(FetchLine, AFileJoinedOfTwoBuildsIsAskedForWholeAndWaitsForTheDeployToListIt) {
  Spliced server;
  server.joinOfTwo();
  server.line.listed(server.before);
  // Once more against the list as it is now, and then asked for whole, past the browser's copies.
  EXPECT_EQ(server.listsAsked, 2);
  server.line.listed(server.before);
  EXPECT_THAT(server.requests().back(), "comic.webp@0+");
  EXPECT_TRUE(server.asked.back().request.fresh);
  EXPECT_FALSE(server.comic->ready());

  // The new whole is no build's until the deploy lists it, which it does last: meanwhile it is
  // asked for again, each time later, and not while it waits for the list.
  const auto asked = server.asked.size();
  server.answerWhole("comic.webp");
  EXPECT_EQ(server.asked.size(), asked);
  server.line.listed(server.before);
  EXPECT_EQ(server.asked.back().request.delay, 1);
  server.answerWhole("comic.webp");
  server.line.listed(server.before);
  EXPECT_EQ(server.asked.back().request.delay, 2);
  EXPECT_FALSE(server.comic->ready());
  server.answerWhole("comic.webp");
  server.line.listed(server.build());
  ASSERT_TRUE(server.comic->ready());
  EXPECT_TRUE(server.comic->contents() == Spliced::other());
  EXPECT_TRUE(server.said.empty());
}

/// A whole that is still of no build once a deploy has had its time is the host's file, not the
/// game's: it is given up, saying so, as one that the page found to be of no build is, and never
/// played beside the build's own.
TEST(FetchLine, AWholeFileThatNoBuildListsIsGivenUpOnceADeployHasHadItsTime) {
  Spliced server;
  server.joinOfTwo();
  server.line.listed(server.before);
  server.line.listed(server.before);
  std::vector<double> delays;
  for (int tries = 0; tries < 10 && server.asked.back().request.delay < 15; ++tries) {
    server.answerWhole("comic.webp");
    server.line.listed(server.before);
    delays.push_back(server.asked.back().request.delay);
  }
  EXPECT_THAT(delays, ElementsAre(1, 2, 4, 8, 15));
  const auto asked = server.asked.size();
  server.answerWhole("comic.webp");
  server.line.listed(server.before);
  EXPECT_EQ(server.asked.size(), asked);
  try {
    server.comic->ready();
    ADD_FAILURE() << "comic.webp was not given up";
  } catch (const engine::AssetError& error) {
    EXPECT_THAT(
        error.what(),
        HasSubstr("comic.webp is not the game's: the server sends another file in its place"));
  }
}

TEST(FetchLine, BehindAServerWithoutRangesAFileThatANewPlanRanksLowerGivesWay) {
  Line server;
  server.lengths = {{"title.mp3", 10}, {"battle.mp3", 3 * kPiece}, {"home.webp", kPiece}};
  server.line.rank({"battle.", "home."});
  server.fetch("title.mp3");
  server.answerWhole("title.mp3");
  auto battle = server.fetch("battle.mp3");
  auto home = server.fetch("home.webp");
  EXPECT_THAT(server.requests().back(), "battle.mp3@0+");
  // The player goes home rather than to the battle: the battle's track gives the line to the home.
  server.line.rank({"home."});
  EXPECT_FALSE(server.open("battle.mp3"));
  EXPECT_THAT(server.requests().back(), "home.webp@0+");
  server.answerWhole("home.webp");
  EXPECT_TRUE(home->ready());
  EXPECT_THAT(server.requests().back(), "battle.mp3@0+");
  server.answerWhole("battle.mp3");
  EXPECT_EQ(battle->contents(), Line::file(3 * kPiece));
  // A plan comes as its scene opens, before the files that it ranks first are asked for: the
  // title's track, on its way since the comic's pictures came, gives the line to the home's first
  // file as soon as that is asked for.
  server.lengths["menu.mp3"] = 3 * kPiece;
  auto menu = server.fetch("menu.mp3");
  EXPECT_THAT(server.requests().back(), "menu.mp3@0+");
  server.lengths["home.xml"] = 10;
  server.line.rank({"home.", "sfx.", "menu."});
  EXPECT_TRUE(server.open("menu.mp3"));
  auto descriptor = server.fetch("home.xml");
  EXPECT_FALSE(server.open("menu.mp3"));
  server.answerWhole("home.xml");
  EXPECT_TRUE(descriptor->ready());
  server.answerWhole("menu.mp3");
  EXPECT_EQ(menu->contents(), Line::file(3 * kPiece));
  // A plan that changes nothing of the order breaks nothing off.
  const std::size_t dropped = server.dropped.size();
  server.lengths["sfx.mp3"] = 10;
  server.fetch("sfx.mp3");
  server.line.rank({"sfx.", "home."});
  EXPECT_EQ(server.dropped.size(), dropped);
  EXPECT_THAT(server.twice, ElementsAre());
}

TEST(FetchLine, BehindAServerWithoutRangesAFileMostlyInIsNotBegunAgainForASmallerOne) {
  Line server;
  server.lengths = {{"title.mp3", kPiece}, {"battle.mp3", 10 * kPiece}, {"sfx/hit.mp3", 28'000}};
  server.line.expectLengths(server.lengths);
  // The line shows its rate: a second for each 64 KB.
  server.fetch("title.mp3");
  server.clock = 1;
  server.answerWhole("title.mp3");
  auto battle = server.fetch("battle.mp3");
  // Seven tenths of the track have come when a plan ranks an effect before it: the track goes on,
  // and the effect comes after it. (One that has only begun gives way, as above.)
  server.clock = 8;
  server.line.rank({"sfx/", "battle."});
  auto hit = server.fetch("sfx/hit.mp3");
  EXPECT_TRUE(server.open("battle.mp3"));
  EXPECT_EQ(server.requests().back(), "battle.mp3@0+");
  server.clock = 11;
  server.answerWhole("battle.mp3");
  EXPECT_EQ(battle->contents(), Line::file(10 * kPiece));
  EXPECT_EQ(server.requests().back(), "sfx/hit.mp3@0+");
  server.answerWhole("sfx/hit.mp3");
  EXPECT_TRUE(hit->ready());
  EXPECT_THAT(server.dropped, ElementsAre());
}

TEST(FetchLine, APieceThatIsPastTheEndOfAFileThatChangedAsksForItWhole) {
  Line server;
  server.lengths = {{"music.mp3", 3 * kPiece}};
  auto music = server.fetch("music.mp3");
  server.answer("music.mp3");
  server.giveNoAnswer("music.mp3", 416);
  EXPECT_FALSE(music->ready());
  EXPECT_THAT(server.requests().back(), "music.mp3@0+");
  server.answerWhole("music.mp3");
  server.line.listed(server.build());
  EXPECT_TRUE(music->ready());
}

}  // namespace isles::host
