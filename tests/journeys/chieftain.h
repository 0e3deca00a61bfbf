#pragma once

#include "support/player.h"
#include "support/sailing.h"

namespace isles::test {

/// Plays on from the end of the tutorial, the way a sensible player would: he collects his taxes,
/// spends them, puts down any riot, and sails against the weakest enemy. He reads the record but
/// never writes to it; all he does is tap, let the clock run and restart the game.
class Chieftain {
 public:
  struct Log {
    int battles = 0;
    int defeats = 0;
    int riotsQuelled = 0;
    int restarts = 0;
  };

  /// The home screen must be up.
  explicit Chieftain(Player& player) : player_(player) {}

  /// Until he holds this many islands. Ends on the first scene after the last battle.
  void conquer(int islands);
  const Log& log() const { return log_; }

 private:
  struct Voyage {
    Errand errand;
    int region;
    int slot = 0;  ///< None in a raid.
  };

  void comeHome();
  void restartNowAndThen();
  void prepare(const Voyage& voyage);
  Voyage chooseVoyage() const;
  int nextIsland() const;
  void sail(const Voyage& voyage);
  void fight(Errand errand);
  void takeSpoils();
  void sitOutAdvert();
  const shell::Record& record() const { return player_.record(); }

  Player& player_;
  Log log_;
  /// The taxes that he waits for before a voyage. A defeat makes him more patient.
  int patience_ = 1;
};

}  // namespace isles::test
