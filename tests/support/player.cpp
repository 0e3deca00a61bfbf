/*
 * Runs the whole game for a test, on fakes alone or with a real host's files, graphics and sound.
 * launch() makes the game and steps it to its title; from there run() moves the clock and the
 * adverts on before each frame, and the waiting methods repeat it. Touches reach the game at once,
 * without a frame. The lookups walk the visible nodes anew at each call, so a pointer they return
 * should not be kept across frames.
 */
#include "support/player.h"

#include "game/game.h"
#include "host/host.h"

namespace isles::test {
namespace {

using shell::AssetSet;
using shell::SceneId;

// Nodes come in drawing order, so the search runs from the back: of two matching buttons, the one
// drawn later is found. Null if none matches.
template <class T, class Match>
T* topmost(const std::vector<T*>& nodes, Match match) {
  const auto found = std::find_if(nodes.rbegin(), nodes.rend(), match);
  return found == nodes.rend() ? nullptr : *found;
}

AssetSet setOf(SceneId scene) {
  switch (scene) {
    case SceneId::menu: return AssetSet::mainmenu;
    case SceneId::comics: return AssetSet::comics;
    case SceneId::game: return AssetSet::game;
    // The home screen and the departure screen share this set.
    default: return AssetSet::home;
  }
}

/// Time and chance stay in the test's hands, and so do adverts unless it says otherwise.
engine::Device halfReal(const engine::Device& fake, const engine::Device& real, bool realAdverts) {
  // Videos and interstitials change over together.
  const engine::Device& adverts = realAdverts ? real : fake;
  return {fake.clock,     fake.random,           real.log,   real.files,
          real.userFiles, real.graphics,         real.mixer, fake.browser,
          adverts.videos, adverts.interstitials, real.screen};
}

}  // namespace

shell::Record afterTutorial() {
  auto record = shell::Record::newGame(FakeClock().wallTime());
  record.tuto1 = record.tuto2 = record.tutoRes = record.tutoAllEnded = 2;
  record.tuto3 = 28;
  record.tuto4 = 3;
  record.tutoEnd = 100;
  return record;
}

Player::Player(const Setup& setup)
    : host(setup.screen, setup.seed),
      realHost_(setup.realHost),
      device_(realHost_ ? halfReal(host.device, realHost_->device(), setup.hostAdverts)
                        : host.device),
      settings_{.webVersion = setup.web,
                .android = {.videoZones = {"loot", "departures", "chest"}},
                .links = {"site", "social", "store", "account"}} {
  host.interstitials.outcome = setup.interstitials;
  host.mixer.holdBack = setup.soundsHeld;
  if (setup.record)
    engine::Store(device_.userFiles, device_.log, "record").flush(setup.record->toValues());
  // Set before launch(), which delivers held files itself until the title is up.
  host.files.slow = setup.filesHeld;
  // No frame has run yet when the constructor returns: the test steps through the start and
  // delivers any held files itself.
  if (setup.fromTheFirstFrame) {
    main_ = game::makeGame(device_, settings_);
    main_->resized();
    return;
  }
  launch();
}

Player::~Player() = default;

void Player::launch() {
  // The old game goes before the new one is made, so that two never use the device together. The
  // folders and their files stay, as they would on a device.
  main_.reset();
  // Wall time runs on while uptime starts again: after 5,000 ms of play, `launchedAt` is 5,000
  // later and `sinceLaunch` is 0.
  host.clock.relaunch();
  main_ = game::makeGame(device_, settings_);
  if (realHost_) realLoop_ = std::make_unique<isles::host::MainLoop>(realHost_->loop(*main_));
  main_->resized();
  // Whatever the title waits for comes; what is asked for once it has opened does not.
  runUntil([this] {
    // There may be no app yet in the first frames, so that is asked before its scene.
    if (main_->app() && app().sceneId() == SceneId::menu) return true;
    host.files.deliver();
    return false;
  });
}

void Player::restart() {
  main_->close();
  launch();
}

// Leaves out close(), so the new game finds only what the old one had already written.
void Player::crashAndRestart() {
  launch();
}

// Reads through a store of its own, so it shows what has been written and not what the running
// game holds in memory.
shell::Record Player::storedRecord() {
  engine::Store store(device_.userFiles, device_.log, "record");
  return shell::Record::stored(store);
}

engine::Store::Values Player::storedValues() {
  engine::Store store(device_.userFiles, device_.log, "record");
  return store.load(shell::Record::fromValues);
}

void Player::run(int frames) {
  for (int frame = 0; frame < frames; ++frame) {
    // The clock and the adverts' reports come first, so that the frame sees the new time and
    // whatever an advert has just changed.
    host.clock.advance(1000.0 / engine::kFramesPerSecond);
    host.videos.update();
    host.interstitials.update();
    if (realLoop_) {
      realLoop_->turn();
    } else {
      main_->frame();
      main_->turnEnded();  // As the host's turn ends once its frame is drawn.
    }
    ++framesRun_;
  }
}

int Player::presented() const {
  return realLoop_ ? realLoop_->presented() : 0;
}

int Player::stepped() const {
  return realLoop_ ? realLoop_->stepped() : 0;
}

int Player::runUntil(const std::function<bool()>& done, int limit) {
  // Asked before each frame, so the result is 0 if `done` holds already. With a limit of 60 it is
  // asked at most 61 times.
  for (int frames = 0; frames <= limit; ++frames) {
    if (done()) return frames;
    run();
  }
  throw std::logic_error("still waiting after " + std::to_string(limit) + " frames");
}

void Player::waitFor(SceneId scene, int limit) {
  runUntil([&] { return app().sceneId() == scene; }, limit);
}

void Player::press(engine::Point at) {
  main_->touch({engine::TouchPhase::began, at});
}

void Player::release(engine::Point at) {
  main_->touch({engine::TouchPhase::ended, at});
}

// No frame runs between press and release, nor after them; a change that takes time needs run() or
// waitFor().
void Player::tap(engine::Point at) {
  press(at);
  release(at);
}

void Player::tap(shell::CallName callName) {
  const shell::Any_button* found = button(callName);
  if (!found) throw std::logic_error("no button " + std::string(callName.text()) + " can be seen");
  tap(found->skin1);
}

void Player::tapImage(std::string_view picture) {
  const engine::Image* found = image(picture);
  if (!found) throw std::logic_error("no " + std::string(picture) + " can be seen");
  tap(*found);
}

void Player::jumpTo(SceneId scene) {
  // Must come first, while the app still names the scene that is being left.
  app().sceneAssets().unload(setOf(app().sceneId()));
  app().free();
  // The handover decides whether a region's pictures are loaded too, so it has to be filled in
  // before the jump.
  if (setOf(scene) == AssetSet::home && app().handover.fromBoat) {
    app().sceneAssets().loadRegion(app().handover.locationRegion, false);
  }
  app().open_assets(setOf(scene), scene);
  waitFor(scene);
}

void Player::forEachVisible(engine::Node& node, const std::function<void(engine::Node&)>& visit) {
  // Ends the walk for the whole branch: children of a hidden or fully transparent node do not
  // count as visible, whatever their own settings. Parents are visited before their children,
  // which gives the order that topmost() relies on.
  if (!node.visible || node.alpha <= 0) return;
  visit(node);
  if (const auto* container = dynamic_cast<engine::Container*>(&node)) {
    for (const auto& child : container->children()) forEachVisible(*child, visit);
  }
}

shell::Any_button* Player::button(shell::CallName callName) {
  return topmost(visible<shell::Any_button>(),
                 [&](auto* one) { return one->call_name == callName; });
}

engine::Image* Player::image(std::string_view picture) {
  return topmost(visible<engine::Image>(),
                 [&](auto* one) { return one->picture().name == picture; });
}

engine::TextField* Player::text(std::string_view whole) {
  return topmost(visible<engine::TextField>(), [&](auto* one) { return one->text() == whole; });
}

std::vector<std::string> Player::texts() {
  std::vector<std::string> all;
  for (const auto* field : visible<engine::TextField>()) all.push_back(field->text());
  return all;
}

const engine::DrawList& Player::drawList() {
  const engine::Size stage = main_->stageSize();
  // Scales stage units to the screen's pixels: a stage 600 high on a screen 900 high gives 1.5.
  // The list is used again by the next call, which overwrites what the reference shows.
  drawList_.begin(stage, 1.0 * device_.screen.height / stage.height);
  main_->draw(drawList_);
  return drawList_;
}

}  // namespace isles::test
