#pragma once

#include <vector>

#include "units/viking.h"

namespace isles::crew {

/// Where a viking stands on each slot of the deck. The crew fills it from the prow backwards.
engine::Point deckPlace(int slot);

/// Vikings on the departure screen's deck.
class DeckGroup : public shell::DataF {
 public:
  /// In the order of their coming.
  const std::vector<units::Viking*>& vikings() const { return vikings_; }

 protected:
  DeckGroup(shell::App& app, units::PoseLibrary& poses) : DataF(app), poses_(poses) {}

  /// Adds the viking of a slot, already posed at a random step of `ani`.
  void addViking(int type, int slot, engine::Point at, units::Ani ani);
  void removeViking(units::Viking& viking);
  /// Brings those who stand lower to the front.
  void sortByDepth();

 private:
  units::PoseLibrary& poses_;
  std::vector<units::Viking*> vikings_;
};

}  // namespace isles::crew
