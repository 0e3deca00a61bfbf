/*
 * Builds the home screen, switches between the map and the upgrade screens, and passes requests
 * from one part to another. open() shows the map at once, but for an upgrade screen it only asks
 * for the pictures; game_f() watches for them each frame and then calls showUpgrades(). The
 * voyage's circumstances arrive and leave in the app's handover, which also remembers the region
 * to reopen. Taxes are credited as their icons land, and delete_f() has settle() pay in the rest.
 */
#include "realm/house.h"

#include <utility>

#include "crew/boat.h"
#include "crew/upg_boat.h"
#include "crew/upg_viking.h"
#include "realm/threats.h"

namespace isles::realm {
namespace {

using shell::AssetSet;
using shell::Track;
using Beside = SidePanel::Beside;

constexpr int kBoards = 5;
constexpr int kBoardWidth = 214;

AssetSet assetsOf(SubScreen upgrades) {
  return upgrades == SubScreen::upgV ? AssetSet::upgV : AssetSet::upgB;
}

}  // namespace

House::House(shell::App& app)
    : Scene(app),
      advert_(app, *this),
      onFrame_(app.frames(), *this, [this] { game_f(); }),
      onTap_(*this, [this](engine::Point point) { touch_end_f(point); }) {
  app.music().stop_all_music(Track::house);
  app.music().play_music(Track::house);
  // makeLayers() sets the pointers that the calls below go through, and open() has to make the map
  // before initTuto() points at it or resumeAfterVoyage() chooses a region on it.
  makeLayers();
  relocatePirates(app.record(), app.random(), app.getTime(), week_->newWeek());
  onFrame_.attach();
  onTap_.attach();
  open(SubScreen::map);
  initTuto();
  resumeAfterVoyage();
  // Until the tutorial is over, && stops before the exchange, so showFirstTime keeps its value for
  // a later visit.
  if (app.record().tutorialOver() && !std::exchange(app.adverts().showFirstTime, true)) {
    showInterstitial();
  }
}

shell::Handover House::likelyVoyage(const shell::App& app) {
  // Works on a copy, so the real handover is untouched. With islands 1 to 3 captured it names 4,
  // and with all captured the last one.
  shell::Handover voyage = app.handover;
  voyage.location = 1;
  while (voyage.location < shell::kIsles && app.record().isle(voyage.location).captured) {
    ++voyage.location;
  }
  voyage.pirateBattle = voyage.riotBattle = false;
  return crew::departing(voyage);
}

void House::makeLayers() {
  // Before the day bar, which takes note of the voyage and may begin a new week.
  const std::vector<int> revolts = rollRiots(_app.record(), _app.random());
  zoneBg_ = &add();
  for (int board = 0; board < kBoards; ++board) {
    _sp(*zoneBg_, "bg_board_mc", shell::xy(110 + kBoardWidth * board, shell::Constants::CenterY));
  }
  zoneManag_ = &add();
  side_ = &add<SidePanel>(_app);
  info_ = &add<InfoPanel>(_app);
  zoneUpg_ = &add();
  flights_ = &add<TaxFlights>(_app);
  week_ = &add<CardDay>(_app);
  tutorial_ = &add<HomeTutorial>(_app, *this);
  riots_ = &add<RiotMessages>(_app, revolts);
  update_res();  // A new week's cards may have given or taken something.
}

void House::resumeAfterVoyage() {
  shell::Handover& handover = _app.handover;
  const bool fromBoat = std::exchange(handover.fromBoat, false);
  const bool neverSailed = fromBoat && !handover.fromGame;
  if (fromBoat) choseRegion(handover.locationRegion);
  if (neverSailed) week_->bar.setDown();
  if (!neverSailed && !week_->newWeek()) _app.music().fadeIn(Track::house);
  // Cleared last, because choseRegion() above reads it to decide whether the bar goes down.
  handover.fromGame = false;
}

void House::showInterstitial() {
  if (advert_.interstitial([this] { onTap_.attach(); })) onTap_.detach();
}

void House::delete_f() {
  settle();
  free();
}

void House::settle() {
  flights_->settle();
  update_res();
}

void House::open(SubScreen screen) {
  shell::Handover& handover = _app.handover;
  week_->visible = true;
  // Noted before free() takes the region away, so that the next showing of the map brings it back.
  if (region()) {
    handover.fromMap = true;
    handover.fromMap_id = region()->type;
  }
  removeManage();
  if (screen != SubScreen::map) {
    awaitedScreen_ = screen;
    _app.sceneAssets().loadScreenAssets(assetsOf(screen));
    return;
  }
  // free() unloads the pictures of the screen in ex_scene, so it has to run before that is
  // overwritten.
  free();
  ex_scene = screen;
  map_ = &zoneBg_->add<Map>(_app, *this);
  side_->showButtons(Beside::worldMap);
  if (std::exchange(handover.fromMap, false)) choseRegion(handover.fromMap_id);
}

void House::showUpgrades(SubScreen screen) {
  free();
  ex_scene = screen;
  if (screen == SubScreen::upgV) {
    zoneUpg_->add<crew::UpgViking>(_app, *this);
  } else {
    zoneUpg_->add<crew::UpgBoat>(_app, *this);
  }
  side_->showButtons(Beside::upgrades);
  week_->bar.goDown();
  week_->visible = false;
}

/// Releases the sub-screen.
void House::free() {
  if (map_) map_->removeRegion();
  engine::discard(map_);
  zoneUpg_->clear();
  if (ex_scene != SubScreen::map) _app.sceneAssets().unload(assetsOf(ex_scene));
}

void House::choseRegion(int number) {
  _app.sounds().play("clickRegion");
  tutorial_->regionChosen();
  side_->showButtons(Beside::region);
  if (!region() || region()->type != number) map_->addRegion(number);
  // After a battle the bar waits for its viking to finish his walk.
  if (!_app.handover.fromGame) week_->bar.goDown();
}

void House::addManage() {
  if (region()) manage_ = &zoneManag_->add<Management>(_app, *this, region()->type);
}

void House::updatePorts() {
  if (region()) region()->updatePorts();
}

void House::addTax(int number, engine::Point from) {
  map_->removeTaxBag(number);
  // collectTax() starts the next interval at once, but the record receives the income only through
  // the flights.
  flights_->launch(collectTax(_app.record(), number, _app.getTime()), from);
}

void House::loadInfo(int target) {
  _app.handover.pirateBattle = target == kPirateShip;
  // kPirateShip is no island id, so the test before && keeps it from isle().
  _app.handover.riotBattle = target != kPirateShip && _app.record().isle(target).riot;
  info_->show(target);
  side_->showButtons(Beside::isleInfo);
  initTuto();
}

void House::closeInfo() {
  if (!region()) return;
  region()->skipChose();
  info_->hide();
  side_->showButtons(Beside::region);
}

void House::startVoyage() {
  const std::optional<int> target = choseId();
  if (!target || taxesInTheAir()) return;
  if (*target != kPirateShip) _app.handover.location = *target;
  _app.open(shell::SceneId::boat);
}

void House::game_f() {
  if (awaitedScreen_ && _app.sceneAssets().singlyAssetsLoad()) {
    showUpgrades(*awaitedScreen_);
    // Reset only afterwards, so busy() stays true while the screen is being built.
    awaitedScreen_.reset();
  }
  // On a frame where week_->go() returns true, the flying taxes stand still.
  if (week_->go()) return;
  if (flights_->step()) update_res();
}

}  // namespace isles::realm
