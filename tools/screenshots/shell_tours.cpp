// The title, the comics, the overlays, and the tutorial from its first hint to its last.

#include "host/advert_card.h"
#include "shell/tuto_step.h"
#include "support/departure.h"
#include "support/home.h"
#include "support/sailing.h"
#include "tours.h"

namespace isles::screenshots {
namespace {

using shell::SceneId;
using test::Player;

constexpr int kLogoAtRest = 100;

void title(Camera& camera) {
  Player& player = camera.launch(test::afterTutorial());
  camera.shootAfter(kLogoAtRest, "screen");
  player.tap("clear");
  camera.shoot("erase");
  player.tap("nopause");
  player.tap("list");
  camera.shoot("credits");
  camera.launch(test::afterTutorial(), true);
  camera.shootAfter(kLogoAtRest, "web");
}

void comics(Camera& camera) {
  Player& player = camera.launch(test::afterTutorial());
  player.jumpTo(SceneId::comics);
  camera.film("intro", 3, 185);
  player.app().handover.typeComics = shell::ComicsType::final;
  player.jumpTo(SceneId::comics);
  camera.shootAfter(300, "finale");
}

void advertCard(Camera& camera, Player& player, host::AdvertCard::Kind kind, const char* name) {
  host::AdvertCard card(kind, player.host.files, player.host.graphics, player.main().stageSize());
  for (int frame = 0; frame < host::AdvertCard::kVideoFrames / 3; ++frame) card.step();
  engine::DrawList frame = player.drawList();
  card.draw(frame);
  camera.shoot(name, frame);
}

void overlays(Camera& camera) {
  Player& player = camera.launch(test::afterTutorial());
  player.host.graphics.stalled = true;
  player.tap("play");
  camera.shootAfter(20, "loader");
  player.host.graphics.stalled = false;
  player.waitFor(SceneId::house);

  test::openBoat(player);
  test::watchArrival(player);
  player.host.videos.outcome = test::Advert::neverComes;
  player.tap("film");
  camera.shootAfter(20, "advert-wait");
  advertCard(camera, player, host::AdvertCard::Kind::video, "video");
  advertCard(camera, player, host::AdvertCard::Kind::interstitial, "interstitial");
}

/// Where the hand on the screen points, if there is one.
std::optional<engine::Point> fingertip(Player& player) {
  if (const auto hints = player.visible<shell::Tutorial>(); !hints.empty()) {
    return hints.back()->fingertip();
  }
  const auto lessons = player.visible<crew::BoatTutorial>();
  return lessons.empty() ? std::nullopt : lessons.back()->fingertip();
}

void tutorial(Camera& camera) {
  constexpr int kMostLooks = 2000;
  Player& player = camera.launch(shell::Record::newGame(test::FakeClock().wallTime()));
  player.jumpTo(SceneId::house);
  std::optional<engine::Point> last;
  for (int look = 0, step = 0; look < kMostLooks; ++look) {
    player.run(30);
    const std::optional<engine::Point> tip = fingertip(player);
    if (tip) {
      if (tip != std::exchange(last, tip)) camera.shoot(numbered("step", ++step));
      player.tap(*tip);
    } else if (player.record().tuto3 == shell::tuto::kOver) {
      return;
    } else if (player.button("house")) {
      camera.shootAfter(90, numbered("step", ++step));
      test::leaveBattle(player);
    }
  }
  throw std::logic_error("the tutorial doesn't end");
}

}  // namespace

std::vector<Tour> shellTours() {
  return {{"title", title}, {"comics", comics}, {"overlay", overlays}, {"tutorial", tutorial}};
}

}  // namespace isles::screenshots
