/*
 * Runs the battle scene from the boarding of the crew to the change to the next scene. Each frame
 * goes to the voyage and then to the reloading of skills. When the voyage reports its outcome, the
 * result panel is created, and its mere existence then tells the pause button, the taps and the
 * advert check that the battle is over. A touch remembers the name of the button under it and acts
 * on release only if it ends on a button of that name. During a pause only the pause panel
 * answers.
 */
#include "battle/game.h"

#include <utility>

#include "battle/calls.h"

namespace isles::battle {
namespace {

/// Every third battle begins with an advert.
constexpr int kBattlesPerAdvert = 3;

}  // namespace

Game::Game(App& app, units::PoseLibrary& poseLibrary)
    : DataGame(app, poseLibrary),
      voyage_(*this, premiumChest_,
              [this](Outcome outcome, bool regionOpened) {
                // Kept apart from the result panel, because leaveResult and goToHome still need it
                // after that panel has closed.
                openNewRegion_ = regionOpened;
                result_.emplace(*this, outcome);
              }),
      main_(*this, [this] { game_f(); }),
      upkeep_(*this, [this] { effects.upkeep(); }),
      touchBegan_(
          *this, [this](Point at) { touch_began_f(at); }, engine::TouchPhase::began),
      touchEnded_(*this, [this](Point at) { touch_end_f(at); }) {
  app.music().switchTo(shell::Track::battle);
  // Every later handler runs after these two.
  main_.start();
  upkeep_.start();
  touchBegan_.attach();
  touchEnded_.attach();

  embark();
  if (isRaid()) {
    voyage_.encounter().startRaid();
  } else {
    skills.addBoatSkills();
  }
  initTuto(_make_button("pause", zone_panel, xy(app.constants().GameW - 35, 32), calls::kPause));
}

/// From here on the vikings exist only in the battle. Only a victory brings them back.
void Game::embark() {
  Record& record = _app.record();
  for (int slot = 1; slot <= record.maxArmy; ++slot) {
    // A slot that holds 0 is empty and adds nobody.
    if (record.slot_viking[slot] > 0) add_viking(record.slot_viking[slot]);
  }
  crew.sortByDepth();
  record.slot_viking = {};
  record.army = 0;
  record.horn = true;
  record.lastWon = false;
  // A riot battle leaves riot_free as it is. Another battle takes one off, but never goes below 0.
  if (!_app.handover.riotBattle && record.riot_free > 0) --record.riot_free;
}

void Game::initTuto(shell::Any_button& pauseButton) {
  Record& record = _app.record();
  // tuto4 is counted up here until it reaches 3. Found at 0 or 2, it only hides the pause button;
  // found at 1, it starts the tutorial as well. From 3 on, battles count towards the next advert
  // instead.
  if (record.tuto4 <= 2) {
    if (record.tuto4++ == 1) tutorial_.emplace(*this);
    pauseButton.visible = false;
  } else if (++record.daysAds3 >= kBattlesPerAdvert) {
    record.daysAds3 = 0;
    advert_.interstitial([] {});
  }
}

void Game::game_f() {
  // An advert holds the battle only while there is no result. The video for doubled loot is asked
  // for later, and the voyage goes on advancing behind it.
  const bool interstitial = advert_.waiting() && !result_;
  if (interstitial || (tutorial_ && tutorial_->holdsBattle())) return;
  voyage_.advance();
  skills.reload_f();
}

void Game::settle() {
  if (result_) result_->settle();
}

bool Game::takesTouches() const {
  return !advert_.waiting() && !newMap_.loading() && !(result_ && result_->doubling());
}

const shell::Any_button* Game::buttonAt(Point at) const {
  // Hidden buttons are passed over, so a pause button that initTuto has hidden can't be pressed.
  const auto hit = buttonsAt(at);
  const auto shown = std::ranges::find_if(hit, &shell::Any_button::visible);
  return shown == hit.end() ? nullptr : *shown;
}

void Game::touch_began_f(Point at) {
  if (!takesTouches()) return;
  if (const shell::Any_button* button = buttonAt(at)) name_press_bt_ = button->call_name;
  if (!pauseMode) skills.press(at, world_battle_mode);
}

void Game::touch_end_f(Point at) {
  if (!takesTouches()) return;
  if (pauseMode) {
    if (!pause_.tapSound(at)) actInPause(tappedButton(at));
    return;
  }
  if (tutorial_ && tutorial_->takesTaps()) {
    tutorial_->tap(at);
  } else if (!result_ && !voyage_.encounter().won_panel_load()) {
    skills.tap(at, world_battle_mode);
  }
  // Reached whichever branch took the tap, so a press that touch_began_f gave to the skills is let
  // go even when the tutorial or a result kept the tap from them.
  skills.letGo();
  if (premiumChest_.closedAt(at)) {
    advert_.video(shell::RewardZone::premiumChest, [this](bool rewarded) {
      if (rewarded) premiumChest_.open();
    });
  }
  act(tappedButton(at));
}

std::optional<shell::CallName> Game::tappedButton(Point at) {
  // The exchange empties the remembered name, so one press acts once at most. Pressing on kHouse
  // and letting go on kGold gives nothing, and so does a release with no press remembered.
  const std::optional<shell::CallName> pressed = std::exchange(name_press_bt_, {});
  const shell::Any_button* button = buttonAt(at);
  return button && button->call_name == pressed ? pressed : std::nullopt;
}

void Game::actInPause(std::optional<shell::CallName> action) {
  // With the confirmation tab up only its yes and no count, and without it only the flag and the
  // way back. An empty action is in neither pair, so it ends below without a click.
  const bool offered = pause_.tabSureEx()
                           ? action == shell::calls::kNoPause || action == shell::calls::kYesPause
                           : action == calls::kFlag || action == calls::kBack2;
  if (!offered) return;
  sounds().play("click");
  if (action == calls::kFlag) pause_.addSureTab();
  if (action == calls::kBack2) pause_.playGame();
  if (action == shell::calls::kNoPause) pause_.removeSureTab();
  if (action == shell::calls::kYesPause) {
    _app.voyageOver();  // The crew is lost for good, even if the game is killed on the way home.
    goToHome();
  }
}

void Game::act(std::optional<shell::CallName> action) {
  if (action == calls::kPause && !result_) {
    pause_.gameStop();
    sounds().play("click");
  } else if (action == calls::kGold) {
    sounds().play("click");
    advert_.video(shell::RewardZone::doubledLoot, [this](bool rewarded) {
      if (rewarded) result_->doublePayment();
    });
  } else if (action == calls::kHouse) {
    leaveResult();
  } else if (action == calls::kFromAdd) {
    newMap_.close();
    offerChestOrLeave();
  } else if (action == calls::kHouse2 || action == calls::kHouse3) {
    sounds().play("click");
    goToHome();
  }
}

void Game::leaveResult() {
  result_->close();
  // The map panel comes first here, and its kFromAdd button later leads on to offerChestOrLeave.
  if (openNewRegion_) return newMap_.open();
  sounds().play("click");
  offerChestOrLeave();
}

void Game::offerChestOrLeave() {
  if (premiumChest_.due()) return premiumChest_.offer();
  goToHome();
}

void Game::goToHome() {
  shell::Handover& handover = _app.handover;
  if (openNewRegion_) handover.fromBoat = false;
  // A raid leads home even when all the isles are captured. Only the way to the final comics
  // leaves fromGame false.
  const bool realmComplete = _app.record().capturedIslands >= shell::kIsles && !isRaid();
  handover.fromGame = !realmComplete;
  _app.sceneAssets().unload(shell::AssetSet::game);
  _app.free();
  if (realmComplete) {
    handover.typeComics = shell::ComicsType::final;
    return _app.open_assets(shell::AssetSet::comics, shell::SceneId::comics);
  }
  _app.sceneAssets().loadRegion(handover.locationRegion, false);
  _app.open_assets(shell::AssetSet::home, shell::SceneId::house);
}

}  // namespace isles::battle
