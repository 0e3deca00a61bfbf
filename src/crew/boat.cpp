/*
 * Builds the departure screen, routes its taps and hands over to the battle or to home.
 * Construction ends by attaching the tap and frame handlers; from then on each frame moves the
 * deck and any arriving recruits, while taps change the crew and the panel is refreshed to match.
 * Sailing takes two stages: the fare and the day are settled at once, and the battle is opened in
 * a later turn of the host. Going home may first have to reload atlases that were unloaded for a
 * video.
 */
#include "crew/boat.h"

#include "crew/boat_tutorial.h"
#include "crew/calls.h"
#include "crew/colours.h"
#include "crew/counter_text.h"
#include "crew/roster.h"
#include "units/info_location.h"

namespace isles::crew {
namespace {

using shell::AssetSet;
using shell::SceneId;
using shell::xy;

constexpr int kFreeRunsForVideo = 3;

/// The crew keeps to the left edge and the prow to the right. Cargo fills what opens between them.
constexpr std::array<std::pair<const char*, engine::Point>, 2> kCargo{
    {{"deck_sheep_mc", {-278, 262}}, {"deck_game_mc", {-556, 292}}}};
constexpr double kCrewReach = 425;

}  // namespace

// Works on a copy and changes nothing but locationType. The constructor can therefore use it to
// announce the battle's assets while App's handover stays as it is until toPlay.
shell::Handover departing(shell::Handover voyage) {
  voyage.locationType = voyage.pirateBattle ? shell::kPirateLocationType
                                            : units::infoLocation(voyage.location).nation;
  return voyage;
}

Boat::Boat(shell::App& app, units::PoseLibrary& poses)
    : Scene(app),
      sky_(add<Sky>(app, app.handover.location)),
      zone_desk(add()),
      crewPanel_(add<CrewPanel>(app, fistType(app.handover))),
      fare_(add<Fare>(app)),
      advert_(app, *this),
      onFrame_(app.frames(), *this, [this] { game_f(); }),
      onHouseLoading_(app.frames(), *this,
                      [this] {
                        // Asked each frame once goHome has attached this handler, until the
                        // atlases are there.
                        if (_app.sceneAssets().singlyAssetsLoad()) openHouse();
                      }),
      onSailing_(app.frames(), *this, [this] { sail_f(); }),
      onTap_(*this, [this](engine::Point point) { touch_end_f(point); }) {
  // Asked before the recruits are called, since that moves the tutorial on.
  const auto lesson = BoatTutorial::lessonDue(app.record());
  // The order matters: setHorn uses the horn and crew that makeDeck creates, and the tutorial
  // looks up the back button that makePanel creates.
  makeDeck(poses);
  setHorn(poses);
  sky_.addFirstClouds();
  makePanel();
  if (lesson) {
    tutorial_ = &add<BoatTutorial>(*this, *lesson);
  } else if (fare_.kind() != Fare::Kind::nothing && !app.webVersion()) {
    offerVideo();
  }
  // Attached last, because the handlers use horn_, crew_ and the panel without testing for null.
  onTap_.attach();
  onFrame_.attach();
  app.sceneAssets().expectBattle(departing(app.handover));
}

// Everything here is added to zone_desk, so that it rocks with the deck. The buttons and the food
// panel belong to the scene and stay still.
void Boat::makeDeck(units::PoseLibrary& poses) {
  // The prow keeps to the right edge, and the stern runs off the left.
  const int right = _app.constants().GameW;
  engine::Image& deck = _sp(zone_desk, "deck_mc");
  deck.moveTo({right - deck.width() / 2, 284});
  for (const auto& [picture, fromRight] : kCargo) {
    engine::Image& cargo = _sp(zone_desk, picture, {right + fromRight.x, fromRight.y});
    // Judged by the picture's left edge, so on a narrow stage cargo that would reach into the
    // crew's part of the deck is hidden.
    cargo.visible = cargo.bounds().x > kCrewReach;
  }
  horn_ = &zone_desk.add<Horn>(_app, poses, xy(right - 270, 300));
  crew_ = &zone_desk.add<DeckCrew>(_app, poses);
}

void Boat::makePanel() {
  const int middle = _app.constants().CenterX;
  const int right = _app.constants().GameW;
  // Must be the first button made: backButton() returns the front of arr_buttons.
  _make_button("back", *this, {44, 44}, calls::kBack);
  _make_button("delete_vik", *this, xy(middle - 55, 436), calls::kRemove);
  _make_button("gain_vik", *this, xy(middle + 55, 436), calls::kAuto);
  _sp(*this, "food_panel_mc", xy(right - 60, 26));
  foodCount_ = &_tx(*this, {62, 28, 23}, convertText(_app.record().amount(shell::Resource::food)),
                    xy(right - 46, 26));
}

void Boat::offerVideo() {
  const int middle = _app.constants().CenterX;
  _tx(*this, {400, 32, 22, kYellow}, "Watch the video - get 3 free departures", xy(middle, 20));
  _make_button("film", *this, xy(middle, 66), calls::kFilm);
}

void Boat::setHorn(units::PoseLibrary& poses) {
  // Kept in a variable because callRecruits changes the record, after which the question could
  // have another answer.
  const bool due = recruitsDue(_app.record());
  crew_->addExVikings();
  // The recruits run to the same deck places, counted from slot 1, so the old crew has to clear
  // them.
  if (due) crew_->removeAllV();
  // Comes before callRecruits, which puts the recruits into their pools at once. The panel is then
  // told whom to expect, and welcomes them when the show ends.
  crewPanel_.refresh();
  if (!due) return;
  const std::vector<Recruits> recruits = callRecruits(_app.record(), _app.random());
  crewPanel_.expect(recruits);
  arrival_ = &zone_desk.add<Arrival>(_app, poses, recruits);
  horn_->set_move();
}

// Reached when the recruits have gone, or by a tap that cuts the show short. Discarding arrival_
// also makes it null, which ends addNewMode and lets later taps through.
void Boat::finishHorn() {
  horn_->setIdle();
  engine::discard(arrival_);
  crewPanel_.welcome();
  if (tutorial_) tutorial_->recruitsArrived();
}

void Boat::game_f() {
  horn_->animate();
  crewPanel_.animate();
  if (arrival_ && arrival_->advance()) finishHorn();
  crew_->animate();
  sky_.advance();
  bob_.advance(_app.random());
  zone_desk.y = bob_.y();
}

// The first match takes the tap, and the order is the rule. During the arrival a tap does nothing
// but end it, and during the tutorial the lesson decides what a tap may do. Otherwise cards come
// before vikings on deck, then the fare, then the buttons.
void Boat::touch_end_f(engine::Point point) {
  if (arrival_) return finishHorn();
  if (tutorial_) return tutorial_->tap(point);
  if (const auto type = crewPanel_.typeAt(point)) return addV(*type);
  if (units::Viking* viking = crew_->vikingAt(point)) {
    crew_->removeV(*viking);
    return crewPanel_.refresh();
  }
  if (fare_.spot().contains(point)) return tapFare();
  if (const auto hit = buttonsAt(point); !hit.empty()) tapButton(hit.front()->call_name);
}

void Boat::tapFare() {
  if (fare_.kind() == Fare::Kind::nothing) _app.sounds().play("click");
  if (fare_.affordable()) toPlay();
}

void Boat::tapButton(shell::CallName action) {
  if (action == calls::kFilm) {
    watchVideo();
  } else if (action == calls::kAuto) {
    _app.sounds().play("addAllViking");
    crew_->autoSet(fistType(_app.handover));
    crewPanel_.refresh();
  } else if (action == calls::kRemove) {
    _app.sounds().play("delViking");
    crew_->removeAllV();
    crewPanel_.refresh();
  } else if (action == calls::kBack) {
    _app.sounds().play("click");
    goHome();
  }
}

void Boat::addV(int type) {
  if (!crew_->addV(type)) return;
  _app.sounds().playFx("addViking");
  crewPanel_.refresh();
}

void Boat::watchVideo() {
  // The callback gives taps back whether or not the reward was earned; two free departures become
  // five if it was. When no video could be asked for, nothing has been unloaded and taps go on as
  // before.
  const bool asked = advert_.video(shell::RewardZone::freeDepartures, [this](bool rewarded) {
    if (rewarded) {
      _app.record().freeRuns = whole(_app.record().freeRuns + 1.0 * kFreeRunsForVideo);
      fare_.refresh();
    }
    onTap_.attach();
  });
  if (!asked) return;
  _app.sceneAssets().unload(AssetSet::housePart);
  houseRemoved = true;
  onTap_.detach();
}

void Boat::toPlay() {
  shell::Record& record = _app.record();
  // The test for sailing keeps a second call from paying the fare and counting the day again
  // before the battle opens.
  if (record.army == 0 || sailing()) return;
  _app.setSail();
  fare_.pay();
  // The departure stays on screen for the frame of the save: it shows the food that is left.
  foodCount_->setText(convertText(record.amount(shell::Resource::food)));
  ++record.day;
  record.dayGo = true;

  shell::Handover& voyage = _app.handover;
  voyage = departing(voyage);
  voyage.fromBoat = true;
  // Storing the game and building the battle are the heaviest work of a departure, and in a
  // browser each costs most the first time: done in one frame they would hold the display up.
  onTap_.detach();
  // Noted so that sail_f can tell this turn from the next. If the payment falls in turn 57, sail_f
  // waits as long as the count is 57 and goes on at 58.
  paidInTurn_ = _app.turnsEnded();
  onSailing_.attach();
}

void Boat::sail_f() {
  if (_app.turnsEnded() == paidInTurn_) return;
  // Detached first, so that the battle is opened once.
  onSailing_.detach();
  _app.sceneAssets().removeRegion();
  _app.sceneAssets().unload(AssetSet::home);
  _app.free();
  _app.open_assets(AssetSet::game, SceneId::game);
}

void Boat::goHome() {
  if (!houseRemoved) return openHouse();
  // The house can't open without its atlases. Animation and taps stop here, and onHouseLoading_
  // opens it when they are loaded.
  onHouseLoading_.attach();
  onFrame_.detach();
  onTap_.detach();
  _app.sceneAssets().loadScreenAssets(AssetSet::housePart);
}

void Boat::openHouse() {
  _app.handover.fromBoat = true;
  _app.open(SceneId::house);
}

}  // namespace isles::crew
