#pragma once

#include <map>
#include <memory>

#include "battle/combat.h"

namespace isles::battle {

/// The boat's three weapons, their stronger rune forms, and the two potions.
class BoatSkills {
 public:
  BoatSkills(DataGame& game, Combat& combat);

  /// Fires the chosen skills. Each then runs by itself, and may outlast the fight.
  void activate();

  /// One skill, from its firing until it has done its work.
  class Action {
   public:
    explicit Action(DataGame& game);
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;
    virtual ~Action() = default;

    void fire();

   protected:
    virtual void begin() = 0;
    /// One frame. False when it is done.
    virtual bool advance() = 0;
    int frame() const { return phase_.frame(); }

    DataGame& game_;

   private:
    Phase phase_;
  };

 private:
  DataGame& game_;
  std::map<BoatSkill, std::unique_ptr<Action>> actions_;
  bool aby2Sound_ex_ = false;  ///< A stone has been heard to land. Both kinds share it.
};

}  // namespace isles::battle
