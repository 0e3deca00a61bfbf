#include "crew/deck_crew.h"

#include "crew/roster.h"
#include "shell/app.h"

namespace isles::crew {

void DeckCrew::addExVikings() {
  for (int slot = 1; slot <= _app.record().maxArmy; ++slot) {
    if (_app.record().slot_viking[slot] != 0) show(slot);
  }
}

bool DeckCrew::addV(int type) {
  const std::optional<int> slot = embark(_app.record(), type);
  if (slot) show(*slot);
  return slot.has_value();
}

void DeckCrew::show(int slot) {
  addViking(_app.record().slot_viking[slot], slot, deckPlace(slot), units::Ani::idle);
  sortByDepth();
}

void DeckCrew::autoSet(std::optional<int> preferred) {
  // The turn moves on with every try, also while the preferred type is being placed. A whole round
  // of misses means that the deck is full or the pools are dry.
  for (int turn = 0, misses = 0; misses < shell::kVikingTypes; ++turn) {
    const bool placed = (preferred && addV(*preferred)) || addV(turn % shell::kVikingTypes + 1);
    misses = placed ? 0 : misses + 1;
  }
}

units::Viking* DeckCrew::vikingAt(engine::Point point) const {
  for (units::Viking* viking : vikings()) {
    if (viking->stageBounds().contains(point)) return viking;
  }
  return nullptr;
}

void DeckCrew::removeV(units::Viking& viking) {
  disembark(_app.record(), viking.boatPos);
  removeViking(viking);
}

void DeckCrew::removeAllV() {
  while (!vikings().empty()) removeV(*vikings().front());
}

void DeckCrew::animate() {
  for (units::Viking* viking : vikings()) viking->do_animation();
}

}  // namespace isles::crew
