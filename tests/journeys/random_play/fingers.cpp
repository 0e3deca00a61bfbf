/*
 * Turns dice rolls into touches on the game's stage. Each frame, fidget() notes a change of scene,
 * which brings a new mood, and then decides whether to touch at all. A gesture aims at an area
 * that suits the mood and sends its phases through touch(), which reports back after each one. A
 * drag may stay down over many frames, so its state outlives the gesture.
 */
#include "journeys/random_play/fingers.h"

#include <utility>

#include "battle/calls.h"
#include "battle/skill_button.h"
#include "crew/calls.h"
#include "crew/card_viking.h"
#include "crew/upg_icon.h"
#include "realm/calls.h"
#include "realm/port.h"
#include "shell/calls.h"

namespace isles::test {
namespace {

using engine::Point;
using engine::Rect;
using engine::TouchPhase;

/// Long enough to watch the opening comic.
constexpr int kLongestRest = 600;

// Buttons that lead towards the next battle or through it. The back button isn't among them, as it
// counts only when urged.
constexpr auto kOnwardButtons = std::to_array<shell::CallName>(
    {shell::calls::kPlay, realm::calls::kYesRiot, realm::calls::kBattle, crew::calls::kAuto,
     crew::calls::kFood, crew::calls::kFreeRun, crew::calls::kPirate, battle::calls::kBack2,
     shell::calls::kNoPause, battle::calls::kGold});
/// What is tapped without being a button, by the beginning of its picture's name.
constexpr auto kTappablePictures =
    std::to_array<std::string_view>({"pirateBoat", "taxBag", "prize", "cardsIcon", "chestBig_"});

template <class T>
void addBounds(Player& player, std::vector<Rect>& areas) {
  for (const T* node : player.visible<T>()) areas.push_back(node->stageBounds());
}

void addTappablePictures(Player& player, std::vector<Rect>& areas) {
  for (const engine::Image* image : player.visible<engine::Image>()) {
    const auto names = [&](auto start) { return image->picture().name.starts_with(start); };
    if (std::ranges::any_of(kTappablePictures, names)) areas.push_back(image->stageBounds());
  }
}

// Adds nothing while the region's piece isn't on screen.
void addMapPiece(Player& player, int region, std::vector<Rect>& areas) {
  const std::string name = "world_map" + std::to_string(shell::kPieceOfRegion[region]) + "_mc";
  if (const engine::Image* piece = player.image(name)) areas.push_back(piece->stageBounds());
}

}  // namespace

void Fingers::fidget(bool urged) {
  // A wander through the pause panel can outlast any battle.
  if (urged) mood_.purposeful = mood_.urged = true;
  // A new rest replaces what is left of the old one.
  if (dice_.oneIn(1500)) restLeft_ = dice_.between(1, kLongestRest);
  // The first moment of a scene is its most fragile.
  const bool due = noticeNewScene() ? dice_.oneIn(2) : dice_.oneIn(mood_.framesPerTouch);
  // A rest of 3 counts down through 2, 1 and 0, which skips three frames, and the next one can
  // touch again. The scene is looked at before this line, so a change during a rest still sets the
  // mood.
  if (--restLeft_ >= 0 || !due) return;
  for (int left = dice_.oneIn(6) ? dice_.between(2, 5) : 1; left > 0; --left) gesture();
}

bool Fingers::noticeNewScene() {
  if (std::exchange(scene_, player_.app().sceneId()) == player_.app().sceneId()) return false;
  const bool battle = scene_ == shell::SceneId::game;
  // A battle gets fewer touches, one in 8 to 60 frames on average, so that it has time to play
  // out. Elsewhere it may be one in every frame.
  mood_ = {.framesPerTouch = dice_.pick(battle ? std::array{8, 25, 60} : std::array{1, 3, 10}),
           .purposeful = !dice_.oneIn(3),
           .reckless = dice_.oneIn(10)};
  // Half of the comics are left alone for the longest rest.
  if (scene_ == shell::SceneId::comics && dice_.oneIn(2)) restLeft_ = kLongestRest;
  return true;
}

void Fingers::gesture() {
  if (!dice_.oneIn(5)) last_ = aim();  // Otherwise the same place again.
  // A finger that is already down has to move or lift before another touch can begin. One touch in
  // ten turns into a drag, and each move then has an even chance of being the last.
  if (dragging_) {
    touch(TouchPhase::moved, last_);
    dragging_ = dice_.oneIn(2);
  } else {
    touch(TouchPhase::began, last_);
    dragging_ = dice_.oneIn(10);
  }
  if (!dragging_) touch(TouchPhase::ended, last_);
}

void Fingers::touch(TouchPhase phase, Point at) {
  // Giving up would hide a battle that never ends by itself, so it has to be rare.
  if (phase == TouchPhase::ended && !mood_.reckless) {
    const shell::Any_button* yes = player_.button(shell::calls::kYesPause);
    // The release is dropped and not reported. The gesture is over all the same, so the next one
    // starts with a new press.
    if (yes && yes->contains(at)) return;
  }
  player_.main().touch({phase, at});
  afterTouch_();
}

// Falls from the narrowest choice to the widest. With a way onward in sight, a purposeful player
// takes one 7 times in 8; of the rest, three quarters go to the controls, if there are any, and 1
// in 32 of all aims lands anywhere on the stage.
Point Fingers::aim() {
  std::vector<Rect> areas;
  if (mood_.purposeful && !dice_.oneIn(8)) areas = waysOnward();
  if (areas.empty() && !dice_.oneIn(4)) areas = controls();
  // Areas are equally likely whatever their size, so a small button is hit as often as a large map
  // piece.
  if (!areas.empty()) return dice_.within(dice_.pick(areas));
  const engine::Size stage = player_.main().stageSize();
  return dice_.within({0, 0, 1.0 * stage.width, 1.0 * stage.height});
}

std::vector<Rect> Fingers::waysOnward() {
  std::vector<Rect> areas;
  for (const shell::Any_button* button : player_.visible<shell::Any_button>()) {
    const bool onward = std::ranges::count(kOnwardButtons, button->call_name) > 0;
    if (onward || (mood_.urged && button->call_name == crew::calls::kBack)) {
      areas.push_back(button->zone());
    }
  }
  for (const realm::Port* port : player_.visible<realm::Port>()) {
    if (!port->captured()) areas.push_back(port->zone);
  }
  for (int region = 1; region <= shell::kRegions; ++region) {
    // A region whose islands are all captured offers no new battle, so its piece is left to
    // controls().
    const bool conquered = player_.record().region[region].nOf == shell::kIslesPerRegion;
    if (!conquered) addMapPiece(player_, region, areas);
  }
  addBounds<battle::SkillButton>(player_, areas);
  addTappablePictures(player_, areas);
  return areas;
}

// Unlike waysOnward(), this takes in every visible button, captured ports and conquered regions.
std::vector<Rect> Fingers::controls() {
  std::vector<Rect> areas;
  for (int region = 1; region <= shell::kRegions; ++region) addMapPiece(player_, region, areas);
  addBounds<shell::Any_button>(player_, areas);
  addBounds<realm::Port>(player_, areas);
  addBounds<crew::CardViking>(player_, areas);
  addBounds<crew::LevelIcon>(player_, areas);
  addBounds<battle::SkillButton>(player_, areas);
  addTappablePictures(player_, areas);
  return areas;
}

}  // namespace isles::test
