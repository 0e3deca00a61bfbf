#pragma once

// Driving the departure screen.

#include "crew/boat.h"
#include "crew/boat_tutorial.h"
#include "crew/calls.h"
#include "support/player.h"

namespace isles::test {

/// Throws unless the departure screen is open.
inline crew::Boat& boatOf(Player& player) {
  if (auto* boat = dynamic_cast<crew::Boat*>(player.app().scene())) return *boat;
  throw std::logic_error("the departure screen is not open");
}

/// Opens the departure screen by no door of the game's.
inline crew::Boat& openBoat(Player& player, const shell::Handover& voyage = {}) {
  player.app().handover = voyage;
  player.jumpTo(shell::SceneId::boat);
  return boatOf(player);
}

inline void watchArrival(Player& player) {
  player.runUntil([&] { return !boatOf(player).addNewMode(); });
}

/// Fills the deck and taps the departure button, whichever that is. The battle, if it sails,
/// opens a frame later.
inline void setSail(Player& player) {
  watchArrival(player);
  player.tap(crew::calls::kAuto);
  player.tap(boatOf(player).fare().spot().centre());
}

/// Taps where the hand points, until a tutorial visit is over: it has gone home, or paid and is
/// about to sail. Returns the number of taps.
inline int followBoatTutorial(Player& player) {
  watchArrival(player);
  int taps = 0;
  for (const crew::Boat* boat = &boatOf(player); boat && !boat->sailing(); ++taps) {
    if (taps > shell::kDeckSlots) throw std::logic_error("the hand leads nowhere");
    player.tap(boat->tutorial()->fingertip().value());
    boat = dynamic_cast<const crew::Boat*>(player.app().scene());
  }
  return taps;
}

}  // namespace isles::test
