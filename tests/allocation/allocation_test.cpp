// A program of its own, since it replaces the allocator.

#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "support/departure.h"
#include "support/home.h"
#include "support/melee.h"

namespace {
// Kept per thread, so what other threads allocate doesn't count.
thread_local int allocations = 0;
}

#ifdef __SANITIZE_ADDRESS__
// The sanitizer must keep its own operator new, but calls this for every block.
extern "C" void __sanitizer_malloc_hook(const volatile void* /*block*/, std::size_t /*size*/) {
  ++allocations;
}
#else
// By default the array and nothrow forms call this one, so they are counted too.
void* operator new(std::size_t size) {
  ++allocations;
  if (void* block = std::malloc(size)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept {
  std::free(block);
}
// Called where the compiler knows the size; the block came from malloc all the same.
void operator delete(void* block, std::size_t /*size*/) noexcept {
  std::free(block);
}
#endif

namespace isles::test {
namespace {

// Takes a difference and never resets the counter, so measurements can be nested.
template <class Work>
int allocationsOf(Work work) {
  const int before = allocations;
  work();
  return allocations - before;
}

TEST(Allocations, NoneInDrawingAFrameOnceWarm) {
  shell::Record saved = afterTutorial();
  saved.game_ex = true;
  Player player({.record = saved});
  // Only the drawing is measured; the skills and the frame itself may allocate.
  const auto draw = [&] { return allocationsOf([&] { player.drawList(); }); };
  const auto drawFrames = [&](int frames) {
    int sum = 0;
    for (int frame = 0; frame < frames; ++frame) {
      if (player.app().sceneId() == shell::SceneId::game) useSkills(player);
      player.run();
      sum += draw();
    }
    return sum;
  };
  ASSERT_GT(draw(), 0) << "the first frame fills an empty list, and that must be counted";

  startMelee(player);
  // The sum is dropped: these frames let the buffers grow to their full size before any are
  // counted.
  drawFrames(1200);
  EXPECT_EQ(drawFrames(600), 0) << "in the fight";
  openBoat(player);
  // No uncounted drawFrames comes first here or at home, unlike before the fight.
  EXPECT_EQ(drawFrames(300), 0) << "on the departure screen";
  player.jumpTo(shell::SceneId::house);
  EXPECT_EQ(drawFrames(300), 0) << "at home";
}

TEST(Allocations, NoneInPosingAUnit) {
  using units::Ani;
  Player player({.record = afterTutorial()});
  startMelee(player);
  const battle::Game& game = currentBattle(player);
  const auto poseAll = [&](const auto& team) {
    for (units::UnitBase* unit : team) {
      // Switching between the two poses is part of what is measured, not only the frames within
      // one.
      for (const Ani ani : {Ani::idle, Ani::run}) {
        unit->set_ani(ani);
        for (int frame = 0; frame < 100; ++frame) unit->do_animation();
      }
    }
  };
  const auto poseBothSides = [&] {
    poseAll(game.crew);
    poseAll(game.foes);
  };
  poseBothSides();  // Each table is expanded when it is first played.
  EXPECT_EQ(allocationsOf(poseBothSides), 0);
}

}  // namespace
}  // namespace isles::test
