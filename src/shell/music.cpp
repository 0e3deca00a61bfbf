/*
 * Registers the game's sounds with the sound manager and plays the tracks through it. Sounds come
 * in by direct loading or through the asset queue, and either way each is registered under its
 * bare file name, which the playing calls then use. One flag for each track decides whether a call
 * to play or stop it does anything. A scene opens with switchTo, which silences other tracks,
 * starts its own and fades it in.
 */
#include "shell/music.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace isles::shell {
namespace {

// clang-format off
constexpr std::array<std::string_view, 80> kEffects{
    "GhostSnd", "bigKick", "frozenKick", "totemShot", "lightKtulhu", "shotKtulhu", "dodgeDead",
    "deadShot", "selectSkillUpgViking", "newBattle", "cardDays", "Comics", "boom", "aby1", "aby2",
    "aby3", "aby4", "aby5", "aby6", "abyBoat1", "abyBoat1Rune", "abyBoat2", "abyBoat2_got",
    "abyBoat2RuneGot", "abyBoat3", "abyBoat3Rune", "addAllViking", "addViking", "attackBlow",
    "attackBow", "attackCannon", "attackFrost", "attackLich", "attackMagic", "attackShark",
    "attackShot", "attackSword", "attackTroll", "attackTuzBoss", "breakCage", "buySkill",
    "buySkillRune", "chestGolds", "chestOpened", "chestRuneOpen", "click", "clickRegion",
    "collectChest", "collectIncome", "defeat", "delViking", "enemyDead", "epicWon",
    "findRedChest", "healSkill", "horn", "kickToChest", "newMap", "openedBox", "openRedChest",
    "pasSkillBoat", "pasSkillDamage", "pasSkillDamageEnemy", "pasSkillHeals", "pasSkillStun",
    "pasSkilltime", "selectSkill", "showMap", "switchResource", "timeSkill", "upgPort",
    "viking1Attack", "viking2Attack", "viking3Attack", "viking4Attack", "viking5Attack",
    "viking6Attack", "vikingDead", "win", "wonIsland"};
// clang-format on

std::string nameOf(Track track) {
  // Indexed by the value of Track, so the order must follow the enum: menu is 2 and gives
  // Music_menu.
  constexpr std::array kNames{"Music_house", "Music_battle", "Music_menu", "Music_water"};
  return kNames.at(static_cast<std::size_t>(track));
}

}  // namespace

std::string Music::effectPath(std::string_view effect) {
  return "sounds/sfx/" + std::string(effect) + ".mp3";
}

std::string Music::pathOf(Track track) {
  return "sounds/music/" + nameOf(track) + ".mp3";
}

std::vector<std::string> Music::effectPaths() {
  std::vector<std::string> paths;
  for (const std::string_view effect : kEffects) paths.push_back(effectPath(effect));
  return paths;
}

// The menu and battle tracks are not among these and need a load() of their own.
void Music::add_assets_sounds() {
  load(Track::house);
  load(Track::water);
  for (const std::string_view effect : kEffects)
    sounds_.load(std::string(effect), effectPath(effect));
}

void Music::addFromAssets(engine::AssetManager& assets) {
  const auto add = [&](const std::string& path) {
    assets.enqueueSound(path);
    // The stem turns sounds/music/Music_menu.mp3 back into Music_menu, the name that play_music
    // asks for.
    const std::string name = std::filesystem::path(path).stem();
    sounds_.add(name, assets.sound(name));
  };
  // In this order unless the scenes plan otherwise: the title's music, then what answers the
  // player's taps, then the tracks of the scenes that follow.
  add(pathOf(Track::menu));
  for (const std::string& path : effectPaths()) add(path);
  for (const Track track : {Track::house, Track::water, Track::battle}) add(pathOf(track));
}

void Music::load(Track track) {
  sounds_.load(nameOf(track), pathOf(track));
}

// The playing flag stays as it is, so stop the track first: with the flag still set, play_music
// would do nothing after a reload.
void Music::remove(Track track) {
  sounds_.remove(nameOf(track));
}

void Music::play_music(Track track) {
  if (playing(track)) return;
  playing(track) = true;
  sounds_.playLoop(nameOf(track));
}

void Music::stop_music(Track track) {
  if (!playing(track)) return;
  playing(track) = false;
  sounds_.pause(nameOf(track));
}

void Music::stop_all_music(std::optional<Track> except) {
  for (const Track track : {Track::house, Track::battle, Track::menu, Track::water}) {
    // An empty `except` equals no track, so then none is spared.
    if (!playing(track) || track == except) continue;
    playing(track) = false;
    sounds_.stopAll();
  }
}

// Changes the volume alone; the track must be started by play_music.
void Music::fadeIn(Track track, double ms) {
  sounds_.fade(nameOf(track), 0, 1, ms);
}

void Music::switchTo(Track track) {
  // Stopping comes first, since stopAll would also silence a track just started. If this track is
  // already playing it runs on, but still fades in again from 0.
  stop_all_music(track);
  play_music(track);
  fadeIn(track);
}

}  // namespace isles::shell
