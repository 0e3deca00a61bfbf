/*
 * Leads the crew through a meeting with the enemy as a chain of phases, each of which detaches
 * itself and starts the next. A called group or boss is brought closer by approach() until meet()
 * stops the march; preBattle_ then waits for the foes to be ready, and the fight runs until
 * decide() is called. A victory leads through windUp() to the cheering and the rest, after which
 * the march goes on. A raid skips the approach, and its end, like any defeat, goes to onLast_.
 */
#include "battle/encounter.h"

namespace isles::battle {
namespace {

// The frame on which each wait ends.
constexpr int kStandOffEnd = 81;
constexpr int kDecisionFrame = 31;
constexpr int kRestEnd = 81;

/// A group stops the crew once its first member is this near to its slot.
constexpr double kMeetingGap = 50;
/// A cheering archer's arrow comes down this far ahead, and lies there until the crew has passed
/// it.
constexpr double kJoyShotRange = 800;
constexpr int kJoyShotLifetime = 500;

}  // namespace

Encounter::Encounter(DataGame& game, March& march, std::function<void(Outcome)> onLast)
    : game_(game),
      march_(march),
      onLast_(std::move(onLast)),
      combat_(game,
              [this] {
                // While the boss lives, the fall of the other foes decides nothing. The callback
                // uses bossFight_, which is constructed after combat_, so it must not be called
                // during construction.
                if (!bossFight_.bossAlive()) decide(Outcome::won);
              }),
      fight_(game, combat_, [this] { decide(Outcome::lost); }),
      muster_(game),
      bossFight_(game, combat_),
      preBattle_(game, [this] { pre_battle_f(); }),
      standOff_(game,
                [this] {
                  if (standOff_.endsAt(kStandOffEnd)) game_.world_battle_mode = true;
                }),
      endBattle_(game, [this] { end_battle_f(); }),
      cheering_(game, [this] { cheer_f(); }),
      rest_(game, [this] { go_run_after_battle_f(); }) {}

void Encounter::callGroup() {
  // Each call takes the next group of the plan; at() throws if there are more calls than groups.
  muster_.call(game_.plan.groups.at(battleId_++));
  coming_ = Coming::group;
}

void Encounter::callBoss() {
  bossFight_.call(muster_);
  coming_ = Coming::boss;
}

void Encounter::startRaid() {
  muster_.placeRaiders(game_.plan.groups.at(0));
  for (Viking* viking : game_.crew) {
    viking->skin.moveTo(game_.crew.grid[viking->pos]);
    viking->setGait(Gait::still, Ani::idle);
  }
  game_.crew.sortByDepth();
  game_.engage();
  preBattle_.start();
}

void Encounter::approach() {
  if (!approaching()) return;
  muster_.scroll();
  if (coming_ == Coming::boss) {
    if (bossFight_.approach()) meet();
    return;
  }
  // Slots count from 1 but the team from 0, so foes[0] belongs to grid[1]. With the first foe at
  // 640 and its slot at 600 the gap is 40, which is below 50: the group stops there, and the 40 is
  // kept for takePlace().
  diff_enemy_x_ = game_.foes[0].skin.x - game_.foes.grid[1].x;
  if (diff_enemy_x_ >= kMeetingGap) return;
  game_.sounds().play("newBattle");
  meet();
}

void Encounter::meet() {
  // Ends the approach, so that approach() returns at once from now on and the foes are not
  // scrolled any further.
  coming_ = Coming::nobody;
  game_.world_run_mode = false;
  game_.engage();
  preBattle_.start();
  march_.haltForFight();
  for (Foe* foe : game_.foes) {
    if (foe->status == Foe::Start::asleep) foe->set_ani(Ani::awake);
    if (foe->status == Foe::Start::standingBack) foe->set_ani(Ani::run);
  }
}

void Encounter::pre_battle_f() {
  for (Foe* foe : game_.foes) takePlace(*foe);
  const auto unready = [](const Foe& foe) { return foe.status != Foe::Start::inPlace; };
  // Both the count of the enemy's hp and the last foe to get ready can hold up the fight, so
  // takePlace() is repeated every frame until neither does.
  if (!muster_.enemy_hp_is_got() || game_.foes.any(unready)) return;
  preBattle_.detach();
  fight_.prepare();
  if (game_.isRaid()) return standOff_.start();
  game_.world_battle_mode = true;
}

void Encounter::takePlace(Foe& foe) const {
  if (foe.status == Foe::Start::standingBack) {
    // The group has stopped short of its slots, so a foe that runs up late aims for its slot
    // shifted by the same distance and stays in line with the rest. In a raid no gap is measured
    // and the shift is 0.
    const double place = game_.foes.grid[foe.pos].x + diff_enemy_x_;
    foe.skin.x -= speed_enemy;
    if (foe.skin.x >= place) return;
    foe.skin.x = place;
  } else if (foe.status == Foe::Start::inPlace || !foe.isCompleted) {
    return;
  }
  foe.status = Foe::Start::inPlace;
  foe.set_ani(Ani::idle);
}

void Encounter::decide(Outcome outcome) {
  // The first decision stands: a viking who falls after the victory cannot turn it into a defeat.
  // The block lasts until go_run_after_battle_f() resets the result.
  if (won_panel_load()) return;
  result_battle_ = outcome;
  endBattle_.start();
  if (outcome == Outcome::lost) bossFight_.crewHasFallen();
}

void Encounter::end_battle_f() {
  // Nothing follows a decision before frame 31. A defeat is then reported at once, while a victory
  // is checked every frame until no viking is busy, no foe is left and the boss's end is over.
  if (endBattle_.frame() < kDecisionFrame) return;
  if (result_battle_ == Outcome::lost) {
    endBattle_.detach();
    onLast_(Outcome::lost);
  } else if (dustHasSettled()) {
    endBattle_.detach();
    windUp();
  }
}

bool Encounter::dustHasSettled() const {
  return !game_.crew.any(&Viking::busy) && !game_.foes.any(&Foe::exist) && bossFight_.bossDeadEnd();
}

void Encounter::windUp() {
  // Armour charges left over from this fight must not soften hits in the next.
  combat_.dropArmour();
  game_.sounds().play(game_.plan.bossType != 0 ? "epicWon" : "win");
  game_.crew.standDown();
  game_.foes.standDown();
  std::vector survivors(game_.crew.begin(), game_.crew.end());
  for (Viking* viking : survivors) viking->removeStun();
  while (!survivors.empty()) yetToCheer_.push_back(drawFrom(survivors, game_._app.random()));
  cheering_.start();
  if (game_.isRaid()) return onLast_(Outcome::won);
  rest_.start();
}

/// One viking a frame joins in.
void Encounter::cheer_f() {
  game_.skills.unchooseVikingSkills();
  if (yetToCheer_.empty()) return cheering_.detach();
  Viking& viking = *yetToCheer_.back();
  yetToCheer_.pop_back();
  viking.setGait(Gait::cheering, Ani::win);
  // The arrow is laid down ahead only if more than one waypoint remains. Its lifetime replaces the
  // usual one, so that it is still there when the crew comes by.
  if (viking.type == units::kArcher && game_.wayAhead.size() > 1) {
    const Point ahead{viking.skin.x + kJoyShotRange, viking.skin.y};
    game_.effects.addWeaponInField(viking.type, ahead).lifetime = kJoyShotLifetime;
  }
}

void Encounter::go_run_after_battle_f() {
  if (!rest_.endsAt(kRestEnd)) return;
  // Clearing the result lets decide() accept the outcome of the next fight.
  result_battle_.reset();
  march_.runOn();
}

}  // namespace isles::battle
