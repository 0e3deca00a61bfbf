/*
 * Checks the rules for new recruits directly on a record, with no screen. Each test sets up the
 * pools, calls the recruits with a fake random source and counts who is waiting afterwards. The
 * number called depends on the size of the army, the vikings already waiting, the week's card and
 * extra recruits.
 */
#include "crew/recruits.h"

#include <gmock/gmock.h>

#include "crew/roster.h"
#include "support/player.h"

namespace isles::test {
namespace {

using Pools = std::array<int, shell::kVikingTypes>;

// Pools left out of the list are 0, so a single number fills type 1 alone.
shell::Record withPools(const Pools& pools) {
  shell::Record record = afterTutorial();
  for (int type = 1; type <= shell::kVikingTypes; ++type) record.hero[type].nOf = pools[type - 1];
  return record;
}

TEST(Recruits, FewerComeAsThePoolsFill) {
  // With the horn, a fuller pool brings fewer: 5 come to an empty one, 3 to ten, 1 to eleven.
  // Without it the full five come even to eleven, and two extra make 7. The card turns 5 into 6 at
  // 1.2.
  const struct {
    int waiting;
    double card;
    bool horn;
    int extra;
    int come;
  } cases[] = {
      {0, 1, true, 0, 5},    {0, 0.9, true, 0, 5},  {5, 1, true, 0, 5},
      {8, 1.1, true, 0, 3},  {10, 1, true, 0, 3},   {11, 1, true, 0, 1},
      {11, 0.9, true, 0, 1}, {4, 1.2, false, 0, 6}, {11, 1, false, 2, 7},
  };
  FakeRandom random(1);
  for (const auto& c : cases) {
    shell::Record record = withPools({c.waiting});
    record.dayBonus[7] = c.card;
    record.horn = c.horn;
    record.dayAdd = c.extra > 0 ? 1 : 0;
    record.dayAddN = c.extra;
    ASSERT_TRUE(crew::recruitsDue(record));
    crew::callRecruits(record, random);
    EXPECT_EQ(crew::vikingsInPools(record), c.waiting + c.come) << c.waiting << " x " << c.card;
    EXPECT_FALSE(crew::recruitsDue(record));
  }
}

TEST(Recruits, TypesThatHaveRunOutAreCalled) {
  // The draw is random, so twenty seeds must each refill the empty types 2 and 6.
  for (unsigned seed = 0; seed < 20; ++seed) {
    FakeRandom random(seed);
    shell::Record record = withPools({1, 0, 1, 1, 1, 0});
    record.maxArmy = 30;
    EXPECT_THAT(crew::callRecruits(record, random), testing::SizeIs(3));
    EXPECT_GT(record.hero[2].nOf, 0);
    EXPECT_GT(record.hero[6].nOf, 0);
  }
}

TEST(Recruits, FullPoolsTakeNobody) {
  FakeRandom random(1);
  shell::Record record = withPools({99, 99, 99, 99, 99, 120});
  EXPECT_THAT(crew::callRecruits(record, random), testing::IsEmpty());
  const int slot = crew::embark(record, 1).value();
  // Boarding left 98, so the pool is filled up again. The returning viking finds no room, but his
  // slot is still cleared.
  record.hero[1].nOf = 99;
  crew::disembark(record, slot);
  EXPECT_EQ(record.hero[1].nOf, 99);
  EXPECT_EQ(record.army, 0);
}

}  // namespace
}  // namespace isles::test
