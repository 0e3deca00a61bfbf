#pragma once

#include <span>

#include "crew/deck_group.h"
#include "crew/recruits.h"

namespace isles::crew {

/// The show of new recruits: they run in from the left, cheer, and go below. They are in their
/// pools already, and those for whom the deck has no slot aren't shown.
class Arrival : public DeckGroup {
 public:
  Arrival(shell::App& app, units::PoseLibrary& poses, std::span<const Recruits> recruits);

  /// One frame. True once all have gone.
  bool advance();

 private:
  bool gather();
  bool leave();

  bool leaving_ = false;
};

}  // namespace isles::crew
