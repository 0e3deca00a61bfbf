#pragma once

namespace isles::shell {

enum class ComicsType { intro, final };

/// `locationType` of a pirate raid; otherwise it is the island's nation, 1..6.
constexpr int kPirateLocationType = 8;

/// What one scene leaves for the next. None of it is stored.
struct Handover {
  int location = 1;        ///< The island of the voyage. A raid leaves it as it was.
  int locationType = 1;    ///< The battle's landscape.
  int locationRegion = 1;  ///< The region of the voyage.
  bool pirateBattle = false;
  bool riotBattle = false;
  bool fromBoat = false;  ///< Home is to reopen the view of `locationRegion`.
  bool fromGame = false;  ///< Home is entered from a battle.
  bool fromMap = false;   ///< The world map is to reopen the view of region `fromMap_id`.
  int fromMap_id = 0;
  ComicsType typeComics = ComicsType::intro;
};

}  // namespace isles::shell
