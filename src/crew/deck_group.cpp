/*
 * Holds the deck's places and the vikings who stand on them. Each viking is both a child node,
 * whose order decides who is drawn in front, and an entry in a list that keeps the order of
 * arrival; sorting by depth changes only the first.
 */
#include "crew/deck_group.h"

namespace isles::crew {

using units::Viking;

engine::Point deckPlace(int slot) {
  constexpr OneBased<engine::Point, shell::kDeckSlots> kPlaces{{{
      {385, 248}, {341, 212}, {323, 259}, {372, 278}, {289, 291}, {397, 311},
      {283, 202}, {261, 240}, {222, 280}, {378, 213}, {339, 294}, {241, 202},
      {316, 234}, {263, 307}, {217, 217}, {153, 220}, {192, 235}, {357, 316},
      {148, 305}, {229, 242}, {191, 275}, {351, 248}, {289, 247}, {312, 309},
      {225, 311}, {180, 317}, {266, 265}, {125, 240}, {157, 259}, {128, 328},
  }}};
  return kPlaces[slot];
}

void DeckGroup::addViking(int type, int slot, engine::Point at, units::Ani ani) {
  Viking& viking = *vikings_.emplace_back(&add<Viking>(_app, poses_, type));
  viking.boatPos = slot;
  viking.skin.moveTo(at);
  viking.set_ani(ani);
  // A random start keeps vikings with the same animation from moving in unison.
  viking.step = _rnd(viking.move_length());
  viking.do_animation();
}

void DeckGroup::removeViking(Viking& viking) {
  std::erase(vikings_, &viking);
  viking.remove();
}

void DeckGroup::sortByDepth() {
  // The cast holds only while every child of the group is a viking, so nothing else may be added
  // to it.
  sortChildrenBy([](const Node& child) { return static_cast<const Viking&>(child).skin.y; });
}

}  // namespace isles::crew
