// The title, the comics, the overlays, and the tutorial from its first hint to its last.

#include "crew/calls.h"
#include "host/advert_card.h"
#include "shell/calls.h"
#include "support/departure.h"
#include "support/hints.h"
#include "tours.h"

namespace isles::screenshots {
namespace {

using shell::SceneId;
using test::Player;

constexpr int kLogoAtRest = 100;

void title(Camera& camera) {
  Player& player = camera.launch(test::afterTutorial());
  camera.shootAfter(kLogoAtRest, "screen");
  player.tap(shell::calls::kClear);
  camera.shoot("erase");
  player.tap(shell::calls::kNoPause);
  player.tap(shell::calls::kList);
  camera.shoot("credits");
  // This ends the game that `player` refers to, so only the camera may be used from here on.
  camera.launch(test::afterTutorial(), true);
  camera.shootAfter(kLogoAtRest, "web");
}

void comics(Camera& camera) {
  Player& player = camera.launch(test::afterTutorial());
  player.jumpTo(SceneId::comics);
  // The three pictures are taken 185, 370 and 555 frames after the jump.
  camera.film("intro", 3, 185);
  // Set before the jump, so that the scene finds the type when it starts.
  player.app().handover.typeComics = shell::ComicsType::final;
  player.jumpTo(SceneId::comics);
  camera.shootAfter(300, "finale");
}

// Steps a card on its own to a third of the video's length, while the game stands still. The card
// is not in the player's draw list, so it is drawn on top of a copy of that list, and the copy is
// what gets saved.
void advertCard(Camera& camera, Player& player, host::AdvertCard::Kind kind, const char* name) {
  host::AdvertCard card(kind, player.host.files, player.host.graphics, player.main().stageSize());
  for (int frame = 0; frame < host::AdvertCard::kVideoFrames / 3; ++frame) card.step();
  engine::DrawList frame = player.drawList();
  card.draw(frame);
  camera.shoot(name, frame);
}

void overlays(Camera& camera) {
  Player& player = camera.launch(test::afterTutorial());
  // Stalled before the tap, so that the loading is still going on 20 frames later; it has to be
  // released before the wait for the house, which needs the loading to finish.
  player.host.graphics.stalled = true;
  player.tap(shell::calls::kPlay);
  camera.shootAfter(20, "loader");
  player.host.graphics.stalled = false;
  player.waitFor(SceneId::house);
  // Warnings are announced as expected before the failure is set up, since the steps below are
  // meant to cause them.
  player.host.log.expectWarnings = true;
  player.host.userFiles.failure = "No space left on device";
  player.record().earn(shell::Resource::gold, 1);
  player.main().deactivate();
  player.main().activate();
  camera.shootAfter(20, "save-failed");
  // Cleared once pictured, so that the failure does not follow the tour into the advert screens.
  player.host.userFiles.failure.clear();

  test::openBoat(player);
  test::watchArrival(player);
  // Has to be set before the tap, to keep the wait on screen for the picture.
  player.host.videos.outcome = test::Advert::neverComes;
  player.tap(crew::calls::kFilm);
  camera.shootAfter(20, "advert-wait");
  advertCard(camera, player, host::AdvertCard::Kind::video, "video");
  advertCard(camera, player, host::AdvertCard::Kind::interstitial, "interstitial");
}

void tutorial(Camera& camera) {
  Player& player = camera.launch(shell::Record::newGame(test::FakeClock().wallTime()));
  std::optional<engine::Point> last;
  int step = 0;
  const auto shootIfNew = [&](const test::Pointing& hint) {
    // `exchange` stores the new fingertip and gives back the one before, so a hint is pictured
    // only when it has moved. Fingertips A, A, B, A give three pictures, `step01` to `step03`. The
    // first hint always counts, because an empty optional differs from any point.
    if (std::exchange(last, hint.fingertip) != hint.fingertip)
      camera.shoot(numbered("step", ++step));
  };
  test::followHints(player, {.onHint = shootIfNew});
}

}  // namespace

std::vector<Tour> shellTours() {
  return {{"title", title}, {"comics", comics}, {"overlay", overlays}, {"tutorial", tutorial}};
}

}  // namespace isles::screenshots
