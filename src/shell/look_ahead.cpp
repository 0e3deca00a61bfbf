#include "shell/look_ahead.h"

#include <array>

namespace isles::shell {
namespace {

using enum Want;

// What the scene's next tap opens comes first, then the music that plays there, then the rest by
// how soon it can be wanted. The title's music goes after the pictures that its play opens: the
// title plays without it, and a player who taps play at once waits for no sound.
constexpr std::array kTitleOfNewGame{comics,  titleTrack, home,   effects,  homeTrack,  ownRegion,
                                     regions, upgrades,   battle, seaTrack, battleTrack};
constexpr std::array kTitle{home,    titleTrack, effects, homeTrack, ownRegion,
                            regions, upgrades,   battle,  seaTrack,  battleTrack};
constexpr std::array kComic{home,     homeTrack, effects,  ownRegion,   regions,
                            upgrades, battle,    seaTrack, battleTrack, titleTrack};
constexpr std::array kHome{ownRegion, homeTrack, effects,     seaTrack,   regions,
                           upgrades,  battle,    battleTrack, titleTrack, comics};
constexpr std::array kDeparture{battle,   battleTrack, effects,   home,       ownRegion, regions,
                                upgrades, seaTrack,    homeTrack, titleTrack, comics};
constexpr std::array kBattle{home,     ownRegion, homeTrack,   effects,    regions,
                             upgrades, seaTrack,  battleTrack, titleTrack, comics};

}  // namespace

std::span<const Want> wantsAfter(SceneId opened, bool newGame) {
  switch (opened) {
    case SceneId::menu: return newGame ? std::span<const Want>(kTitleOfNewGame) : kTitle;
    case SceneId::comics: return kComic;
    case SceneId::house: return kHome;
    case SceneId::boat: return kDeparture;
    case SceneId::game: return kBattle;
    case SceneId::none: break;
  }
  return {};
}

}  // namespace isles::shell
