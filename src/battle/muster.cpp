/*
 * Brings enemies on and counts their total hp up on the progress bar. A called group comes in
 * random order over several frames, while raiders are all placed at once. Scrolling shifts the
 * enemies and the offset for those still to come alike.
 */
#include "battle/muster.h"

namespace isles::battle {
namespace {

int hpOf(const Group& group) {
  int sum = 0;
  for (const units::EnemyOrder& member : group) sum += member.hp;
  return sum;
}

}  // namespace

Muster::Muster(DataGame& game)
    : game_(game),
      arrival_(game, [this] { add_enemy_f(); }),
      counter_(game, [this] { add_hp_enemy_f(); }) {}

void Muster::call(Group group) {
  due_ = std::move(group);
  delta_enemy_ = 0;
  arrival_.start();
  // The sum is taken before addNext, since drawing takes members out of the group.
  countHp(hpOf(due_));
  addNext();
}

void Muster::placeRaiders(Group group) {
  countHp(hpOf(group), kRaidCountingFrames);
  while (!group.empty()) game_.placeEnemy(drawFrom(group, game_._app.random()));
  game_.foes.sortByDepth();
}

void Muster::addNext() {
  if (!due_.empty()) game_.add_enemy(drawFrom(due_, game_._app.random()), delta_enemy_);
}

void Muster::add_enemy_f() {
  addNext();
  // With 5 still due, successive frames leave 3, 1 and 0.
  if (due_.size() >= 2) addNext();
  if (!due_.empty()) return;
  game_.foes.sortByDepth();
  arrival_.detach();
}

void Muster::countHp(int total, int frames) {
  hpTotal_ = total;
  speed_hp_set_ = countingSpeed(total, frames);
  counter_.start();
}

void Muster::add_hp_enemy_f() {
  // The cap makes the end exact: a total of 95 at 10 a frame shows 90, then 95, and the counter
  // stops.
  const int shown = std::min(hpTotal_, counter_.frame() * speed_hp_set_);
  game_.progressBar.showEnemyHp(shown);
  if (shown == hpTotal_) counter_.detach();
}

void Muster::scroll() {
  for (Foe* foe : game_.foes) foe->skin.x -= speed_world;
  delta_enemy_ -= speed_world;
}

}  // namespace isles::battle
