#include "shell/look_ahead.h"

#include <array>

namespace isles::shell {
namespace {

using enum Want;

// What the scene's next tap opens comes first, with the effects that play there, which are few and
// small, then the music that plays there, then the rest by how soon it can be wanted. The title's
// music goes after the pictures that its play opens: the title plays without it, and a player who
// taps play at once waits for no sound. The click of the title's play, which that tap plays itself,
// comes before all; and the comic's effect before its pictures, as it plays only as the comic
// opens: at 1.6 Mbit/s its 0.14 MB hold the comic back by 0.7 s at most, less than the second for
// which a comic that waits shows no loader, where after them it would be missed. The resident
// pictures that the title does not show come before the home, which waits for them.
constexpr std::array kTitleOfNewGame{
    titleSounds, comicSounds,     comics,       titleTrack, resident,   home,
    homeSounds,  effects,         homeTrack,    ownRegion,  regions,    upgrades,
    battle,      departureSounds, battleSounds, seaTrack,   battleTrack};
constexpr std::array kTitle{titleSounds, resident,        home,         homeSounds, titleTrack,
                            effects,     homeTrack,       ownRegion,    regions,    upgrades,
                            battle,      departureSounds, battleSounds, seaTrack,   battleTrack};
// The battle that the home would start comes with its own effects and its music beside its
// pictures, before the home's music: behind that music, the other effects and the regions, a first
// battle at 0.4 Mbit/s played nearly silent. Its pictures go first, which it waits for as it opens,
// then its effects, the first hits' first, and its music.
constexpr std::array kComic{comicSounds, resident,        home,       homeSounds,
                            ownRegion,   departureSounds, battle,     battleSounds,
                            battleTrack, homeTrack,       effects,    regions,
                            upgrades,    seaTrack,        titleTrack, titleSounds};
constexpr std::array kHome{ownRegion,   homeSounds, departureSounds, battle,   battleSounds,
                           battleTrack, homeTrack,  effects,         seaTrack, regions,
                           upgrades,    titleTrack, titleSounds,     comics,   comicSounds};
constexpr std::array kDeparture{departureSounds, battle,      battleSounds, battleTrack,
                                effects,         home,        homeSounds,   ownRegion,
                                regions,         upgrades,    seaTrack,     homeTrack,
                                titleTrack,      titleSounds, comics,       comicSounds};
constexpr std::array kBattle{battleSounds, battleTrack, home,    homeSounds,  ownRegion,
                             homeTrack,    effects,     regions, upgrades,    seaTrack,
                             titleTrack,   titleSounds, comics,  comicSounds, departureSounds};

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
