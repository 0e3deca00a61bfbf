/*
 * Gives the bosses their shared tools: a frame counter, poses that play once, and strikes that go
 * through the crew's queue.
 */
#include "battle/bosses/boss_cycle.h"

namespace isles::battle {

BossCycle::BossCycle(const Arena& arena)
    : game_(arena.game),
      boss_(arena.boss),
      missiles_(arena.game.zone_up_all),
      combat_(arena.combat) {}

// Called again on each frame of the boss's fall, so it must bear repeating.
void BossCycle::ceaseFire() {
  missiles_.clear();
  boss_.remove_all();
}

bool BossCycle::waited(int frames) {
  // waited(10) is false ten times and true on the eleventh call.
  if (++timeAttack_ <= frames) return false;
  timeAttack_ = 0;
  return true;
}

void BossCycle::playOnce(Ani ani) {
  boss_.set_ani(ani);
  boss_.loop = false;
}

bool BossCycle::atStep(std::span<const int> steps) const {
  return std::ranges::count(steps, boss_.step) > 0;
}

void BossCycle::strike(int hits, int damage, const std::function<void(Viking&)>& after) {
  game_.crew.volley(hits, [&](Viking& viking) {
    combat_.remove_hero_hp(damage, viking);
    if (after) after(viking);
  });
}

void BossCycle::strike(const StunningBlow& blow) {
  strike(blow.hits, boss_.attack, [&](Viking& viking) {
    // The damage comes first, so he may already be dead. With safeUpTo at 60, the rolls 61 to 99
    // stun: 39 in 100.
    if (!viking.dead && game_.rollAbove(blow.safeUpTo)) viking.set_stun();
  });
}

}  // namespace isles::battle
