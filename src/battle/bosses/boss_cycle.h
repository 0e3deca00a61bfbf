#pragma once

#include <functional>
#include <memory>
#include <span>

#include "battle/combat.h"
#include "battle/missiles.h"

namespace isles::battle {

/// A boss's own attack, of which each survivor is stunned on a roll of 0..99 above `safeUpTo`.
struct StunningBlow {
  int hits;
  int safeUpTo;
};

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
  bool atStep(int step) const { return boss_.step == step; }
  bool atStep(std::span<const int> steps) const;
  bool betweenSteps(int first, int last) const { return boss_.step >= first && boss_.step <= last; }
  /// Strikes `hits` vikings through a fresh queue, and calls `after` with each.
  void strike(int hits, int damage, const std::function<void(Viking&)>& after = {});
  void strike(const StunningBlow& blow);

  DataGame& game_;
  units::Boss& boss_;
  Volley missiles_;
  int timeAttack_ = 0;

 private:
  Combat& combat_;
};

/// A cycle through the stages of the enum `Status`, which begins with `resting`.
template <class Status>
class StagedCycle : public BossCycle {
 public:
  using BossCycle::BossCycle;

 protected:
  void enter(Status next, Ani pose) {
    status_ = next;
    boss_.set_ani(pose);
  }
  /// For an attack whose pose would loop by itself.
  void enterOnce(Status next, Ani pose) {
    status_ = next;
    playOnce(pose);
  }
  void rest() { enter(Status::resting, Ani::idle); }

  Status status_ = Status::resting;
};

std::unique_ptr<BossCycle> makeTotem(const BossCycle::Arena& arena);
std::unique_ptr<BossCycle> makeTroll(const BossCycle::Arena& arena);
std::unique_ptr<BossCycle> makeIceGiant(const BossCycle::Arena& arena);
std::unique_ptr<BossCycle> makeCommander(const BossCycle::Arena& arena);
std::unique_ptr<BossCycle> makeReaper(const BossCycle::Arena& arena);
std::unique_ptr<BossCycle> makeNagaLord(const BossCycle::Arena& arena);

}  // namespace isles::battle
