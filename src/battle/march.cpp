/*
 * Moves the crew outside fights, with each viking's gait choosing its work for the frame. A
 * landing viking walks, leaps and touches down, then changes place to its slot on the beach. The
 * last one to arrive sets the world running, after which the crew sets off and is shifted back
 * from the beach line. Later, halt stops the crew, and refresh_team_positions gives out new slots,
 * from which changePlace leads straight into the run.
 */
#include "battle/march.h"

#include <utility>

namespace isles::battle {
namespace {

using units::Drift;
using Stage = units::Landing::Stage;

constexpr double kBeachLine = 200;
constexpr double kLeapSpeed = -5;
constexpr double kGravity = 0.2;
/// As the run begins, the crew falls back from the beach line to its slots.
constexpr int kFallBackFrames = 101;
// At 2 a frame, the 200 of kBeachLine takes 100 frames to undo, so these numbers have to change
// together.
constexpr double kFallBackSpeed = 2;

// A running viking's drift: how far from its slot it may lead, and the fewest frames of each part.
constexpr double kDriftSpeed = 0.3;
constexpr double kMostAhead = 80;
constexpr double kMostBehind = 50;
constexpr int kShortestDrift = 10;
constexpr int kShortestHold = 50;

// The highest roll of 0..99 at which a halting viking keeps quiet.
constexpr int kQuietAtFight = 30;
// A roll must be above the limit to shout, so 69 rolls in 100 do before a fight and 79 before the
// award.
constexpr int kQuietAtAward = 20;

/// Moves by up to `speed`, and tells whether that made it arrive.
bool approach(double& value, double target, double speed) {
  // Being there already doesn't count as arriving, so changePlace sorts the crew once and not on
  // every frame that follows.
  if (value == target) return false;
  // The limit makes arrival exact, which the == tests rely on: from 9 towards 10 at speed 3 the
  // value becomes 10, not 12.
  value = value < target ? std::min(value + speed, target) : std::max(value - speed, target);
  return value == target;
}

/// Each viking's drift changes a little later than that of the one before.
void startDrift(Viking& viking, Drift drift, int index) {
  viking.speed_direct = drift;
  // The timer of index 0 runs out on its first running frame, and that of index 5 on its 31st.
  viking.speed_timer = 6 * index;
}

}  // namespace

March::March(DataGame& game)
    : game_(game),
      leaveBeach_(game, [this] { go_from_beach_f(); }),
      fallBack_(game, [this] { go_to_right_place_f(); }) {}

void March::advance() {
  for (Viking* viking : game_.crew) advance(*viking);
  for (Foe* foe : game_.foes) foe->do_animation();
}

void March::advance(Viking& viking) {
  viking.do_animation();
  if (viking.isCompleted && viking.gait == Gait::shouting) viking.setGait(Gait::still, Ani::idle);
  if (viking.isCompleted && viking.gait == Gait::settingOff) {
    viking.setGait(Gait::running, Ani::run);
  }
  // Each line tests the gait afresh, so a viking that has just begun to run also drifts in this
  // frame, and one that has just touched down already walks.
  if (viking.gait == Gait::running) drift(viking);
  if (viking.gait == Gait::landing) land(viking);
  if (viking.gait == Gait::changingPlace) changePlace(viking);
}

void March::drift(Viking& viking) {
  const bool due = --viking.speed_timer < 0;
  const double slotX = game_.crew.grid[viking.pos].x;
  const auto turn = [&](Drift next, int leastFrames) {
    viking.speed_direct = next;
    viking.speed_timer = leastFrames + game_._rnd(100);
  };
  // The four parts follow one another in a ring. Only gaining and losing move the viking, and each
  // ends early once it is more than 80 ahead of its slot or more than 50 behind.
  switch (viking.speed_direct) {
    case Drift::behind:
      if (due) turn(Drift::gaining, kShortestDrift);
      break;
    case Drift::gaining:
      viking.skin.x += kDriftSpeed;
      if (due || viking.skin.x > slotX + kMostAhead) turn(Drift::ahead, kShortestHold);
      break;
    case Drift::ahead:
      if (due) turn(Drift::losing, kShortestDrift);
      break;
    case Drift::losing:
      viking.skin.x -= kDriftSpeed;
      if (due || viking.skin.x < slotX - kMostBehind) turn(Drift::behind, kShortestHold);
  }
}

void March::land(Viking& viking) {
  units::Landing& landing = viking.landing;
  switch (landing.stage) {
    case Stage::walking:
      viking.skin.x += speed_viking;
      if (viking.skin.x <= landing.start_point_for_jump) break;
      // The last step may overshoot, so x is set back and the leap starts from its exact point.
      viking.skin.x = landing.start_point_for_jump;
      viking.set_ani(Ani::jump);
      landing.stage = Stage::leaping;
      landing.acp = kLeapSpeed;
      break;
    case Stage::leaping: soar(viking); break;
    case Stage::touchingDown:
      if (viking.isCompleted) viking.setGait(Gait::changingPlace, Ani::run);
  }
}

void March::soar(Viking& viking) {
  units::Landing& landing = viking.landing;
  if (viking.skin.x < landing.point_for_x) {
    viking.skin.x += landing.speed_from_x;
  } else {
    // Over the landing x the viking moves no further forward and gravity counts twice, 0.4 a
    // frame, so it drops faster.
    landing.acp += kGravity;
  }
  viking.skin.y += landing.acp;
  landing.acp += kGravity;
  // The landing height is tested only on the way down. Otherwise a viking that leaps from below
  // that height would touch down at once.
  if (landing.acp <= 0) return;
  if (viking.skin.y > landing.point_for_y) {
    landing.stage = Stage::touchingDown;
    viking.set_ani(Ani::down);
  }
  // The flag lets the fall pose and the sorting happen once in a leap.
  if (!std::exchange(landing.fall, true)) {
    viking.set_ani(Ani::fall);
    game_.crew.sortByDepth();
  }
}

void March::changePlace(Viking& viking) {
  Point place = game_.crew.grid[viking.pos];
  if (from_beach_) place.x += kBeachLine;
  const double speed = from_beach_ ? speed_viking : speed_viking / 2;
  approach(viking.skin.x, place.x, speed);
  if (approach(viking.skin.y, place.y, speed)) game_.crew.sortByDepth();
  if (viking.skin.position() != place) return;

  // Only the gait changes, so the running pose that runOn has set plays on.
  viking.gait = Gait::running;
  if (from_beach_) viking.setGait(Gait::waiting, Ani::wait);
  const auto onTheWay = [](const Viking& other) {
    return other.gait == Gait::landing || other.gait == Gait::changingPlace;
  };
  // The last viking to arrive does the rest. Its own gait must change before this test, or it
  // would count itself as still on the way and the run would never start.
  if (game_.crew.any(onTheWay)) return;
  game_.crew.sortByDepth();
  if (!from_beach_) return;
  game_.world_run_mode = true;
  leaveBeach_.start();
}

void March::go_from_beach_f() {
  for (int index = 0; index < game_.crew.size(); ++index) {
    game_.crew[index].setGait(Gait::settingOff, Ani::to_run);
    startDrift(game_.crew[index], Drift::gaining, index);
  }
  leaveBeach_.detach();
  fallBack_.start();
}

void March::go_to_right_place_f() {
  for (Viking* viking : game_.crew) viking->skin.x -= kFallBackSpeed;
  if (fallBack_.frame() == kFallBackFrames) fallBack_.detach();
}

void March::haltForFight() {
  halt(kQuietAtFight, 0);
}

void March::haltForAward() {
  halt(kQuietAtAward, 1);
  // His pose stays as it was, while the still gait keeps drift and changePlace from moving him.
  // The crew must not be empty here.
  game_.crew[0].gait = Gait::still;
}

void March::halt(int quietUpTo, int first) {
  for (int index = first; index < game_.crew.size(); ++index) {
    const bool shouts = game_.rollAbove(quietUpTo);
    game_.crew[index].setGait(shouts ? Gait::shouting : Gait::still,
                              shouts ? Ani::prebattle : Ani::idle);
  }
}

void March::runOn() {
  game_.world_run_mode = true;
  game_.world_battle_mode = false;
  for (int index = 0; index < game_.crew.size(); ++index) {
    // This drift has to wait: the walk to the new slot comes first, and the timer counts down only
    // while the viking runs.
    startDrift(game_.crew[index], game_._rnd(2) == 0 ? Drift::behind : Drift::gaining, index);
    game_.crew[index].set_ani(Ani::run);
  }
  refresh_team_positions();
}

void March::refresh_team_positions(int first) {
  // From now on places lie without the beach line's 200, and the end of a walk no longer starts
  // leaveBeach_.
  from_beach_ = false;
  for (int index = first; index < game_.crew.size(); ++index) {
    game_.crew[index].pos = index + 1;
    game_.crew[index].gait = Gait::changingPlace;
  }
}

}  // namespace isles::battle
