#pragma once

#include <functional>
#include <memory>

#include "battle/combat.h"
#include "battle/missiles.h"

namespace isles::battle {

/// How one boss fights. It is advanced after the figures have been animated, and a step of a pose
/// shows for two frames, so whatever happens "at a step" happens twice. The balance counts on that.
class BossCycle {
 public:
  struct Arena {
    DataGame& game;
    Combat& combat;
    units::Boss& boss;
  };

  explicit BossCycle(const Arena& arena);
  BossCycle(const BossCycle&) = delete;
  BossCycle& operator=(const BossCycle&) = delete;
  virtual ~BossCycle() = default;

  /// One frame of the fight, while the boss lives.
  virtual void advance() = 0;
  /// One frame of its fall.
  virtual void die() {}
  /// The crew has fallen.
  virtual void triumph() { boss_.set_ani(Ani::idle); }
  /// What it has in the air vanishes.
  void ceaseFire();

 protected:
  /// Counts a frame. True, with the count reset, once more than `frames` have been counted.
  bool waited(int frames);
  void playOnce(Ani ani);
  bool atStep(std::initializer_list<int> steps) const;
  /// Strikes `hits` vikings through a fresh queue, and calls `after` with each.
  void strike(int hits, int damage, const std::function<void(Viking&)>& after = {});
  /// The boss's own attack. Each survivor is stunned on a roll above `safeUpTo`.
  void strikeAndStun(int hits, int safeUpTo);

  DataGame& game_;
  units::Boss& boss_;
  Volley missiles_;
  int timeAttack_ = 0;

 private:
  Combat& combat_;
};

std::unique_ptr<BossCycle> makeTotem(const BossCycle::Arena& arena);
std::unique_ptr<BossCycle> makeTroll(const BossCycle::Arena& arena);
std::unique_ptr<BossCycle> makeIceGiant(const BossCycle::Arena& arena);
std::unique_ptr<BossCycle> makeCommander(const BossCycle::Arena& arena);
std::unique_ptr<BossCycle> makeReaper(const BossCycle::Arena& arena);
std::unique_ptr<BossCycle> makeNagaLord(const BossCycle::Arena& arena);

}  // namespace isles::battle
