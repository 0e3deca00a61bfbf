// The bookkeeping of the calls that the browser answers, which the desktop runs too.

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "host/pending_calls.h"
#include "host/shared_requests.h"

namespace isles::host {
namespace {

using testing::ElementsAre;

TEST(PendingCalls, AnAnswerFindsItsCallOnceAndAnyOtherIsDropped) {
  PendingCalls<std::string> calls;
  const int first = calls.add("first");
  const int second = calls.add("second");
  const int third = calls.add("third");
  EXPECT_NE(first, second);

  ASSERT_NE(calls.find(second), nullptr);
  EXPECT_EQ(*calls.find(second), "second");
  EXPECT_EQ(calls.take(second), "second");
  // Answered twice, or late: nobody waits any more.
  EXPECT_EQ(calls.find(second), nullptr);
  EXPECT_EQ(calls.take(second), std::nullopt);
  // Whoever made it has gone.
  calls.forget(third);
  EXPECT_EQ(calls.take(third), std::nullopt);
  // A number never given, or one the page made up.
  EXPECT_EQ(calls.find(0), nullptr);
  EXPECT_EQ(calls.take(-7), std::nullopt);

  EXPECT_EQ(calls.size(), 1U);
  EXPECT_EQ(calls.take(first), "first");
  // A number is never given again, so a late answer to an old call finds no new one.
  EXPECT_GT(calls.add("fourth"), third);
}

/// Requests that wait until the test answers them.
struct Server {
  std::vector<std::string> asked;
  std::vector<std::string> raised;
  std::vector<std::shared_ptr<engine::PendingFile>> answering;

  SharedRequests requests{[this](const std::string& path, std::shared_ptr<engine::PendingFile> file,
                                 engine::Need need) {
                            asked.push_back(path + (need == engine::Need::ahead ? " ahead" : ""));
                            answering.push_back(std::move(file));
                          },
                          [this](const std::string& path) { raised.push_back(path); }};
};

TEST(SharedRequests, AskForAFileOnceHoweverManyWantItWhileItIsHeld) {
  Server server;
  auto first = server.requests.fetch("a.png");
  auto again = server.requests.fetch("a.png");
  auto other = server.requests.fetch("b.png", engine::Need::ahead);
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
  EXPECT_THAT(server.asked, ElementsAre("a.png", "b.png ahead"));
  // One fetched ahead that a scene now waits for is raised, still the one request.
  EXPECT_EQ(server.requests.fetch("b.png"), other);
  EXPECT_EQ(server.requests.fetch("b.png", engine::Need::ahead), other);
  EXPECT_THAT(server.raised, ElementsAre("a.png", "b.png"));

  // It has come: whoever asks now has it at once, still from the one request.
  server.answering.clear();
  first->arrive("bytes");
  EXPECT_TRUE(server.requests.fetch("a.png")->ready());
  EXPECT_EQ(server.asked.size(), 2U);

  // Once nobody holds it, it is asked for anew.
  first.reset();
  again.reset();
  auto later = server.requests.fetch("a.png");
  EXPECT_FALSE(later->ready());
  EXPECT_THAT(server.asked, ElementsAre("a.png", "b.png ahead", "a.png"));
}

TEST(SharedRequests, AFailureIsSharedAndAskedForAnewOnceLetGo) {
  Server server;
  auto first = server.requests.fetch("gone.png");
  auto second = server.requests.fetch("gone.png");
  server.answering.clear();
  first->fail("gone.png is missing");
  EXPECT_THROW((void)second->ready(), engine::AssetError);
  first.reset();
  second.reset();
  EXPECT_FALSE(server.requests.fetch("gone.png")->ready());
  EXPECT_EQ(server.asked.size(), 2U);
}

}  // namespace
}  // namespace isles::host
