#include "shell/app.h"

#include <utility>

namespace isles::shell {

App::App(Context& context, const SceneTable& scenes)
    : context_(context),
      scenes_(scenes),
      // The wall time of the launch, so that getTime() never runs ahead of the next run's clock.
      startGameTime_(context.device.clock.wallTime() - context.device.clock.uptime()),
      sceneAssets_(context, handover),
      zoneMain_(add()),
      zoneLoader_(add()),
      advertWaiter_(frames(), *this, [this] { waitVideoAds_f(); }) {
  context.device.graphics.setStarting(true);  // Until the title opens.
  sceneAssets_.load(AssetSet::loader, [this] { openLoader(); });
}

void App::openLoader() {
  sceneAssets_.showOn(zoneLoader_.add<Loader>(*this));
  waitScreen_ = &zoneLoader_.add<WaitScreen>(*this);
  saveNotice_ = &zoneLoader_.add<SaveNotice>(*this);
  saveNotice_->tell(context_.sav.takeNotices());  // What the load found, before any game starts.
  sceneAssets_.enqueue(AssetSet::resident);
  // What the title fetches behind it is planned before its own files are in, as the title will
  // plan it once open, so that it goes on the line as soon as they are, while they are decoded.
  if (scenes_.likelyVoyage) sceneAssets_.expectBattle(scenes_.likelyVoyage(*this));
  sceneAssets_.lookAhead(SceneId::menu);
  open_assets(AssetSet::mainmenu, SceneId::menu);
}

void App::open_assets(AssetSet set, SceneId next) {
  sceneAssets_.load(set, [this, next] { open(next); });
}

void App::open(SceneId id) {
  context_.device.graphics.setStarting(false);
  if (!std::exchange(opened_, true)) context_.device.files.firstSceneUp();
  free();
  if (id != SceneId::game) stake_.reset();  // A voyage never outlasts its battle.
  sceneId_ = id;
  // The home's guess, which the departure screen replaces by the voyage that it would start.
  if (scenes_.likelyVoyage) sceneAssets_.expectBattle(scenes_.likelyVoyage(*this));
  auto scene = scenes_.make.at(id)(*this);
  scene_ = scene.get();
  zoneMain_.addChild(std::move(scene));
  sceneAssets_.lookAhead(id);
}

void App::free() {
  if (scene_) scene_->delete_f();
  engine::discard(scene_);
  sceneId_ = SceneId::none;
}

void App::to_save_data() {
  // What the battle owes, it owes only once the voyage is over.
  if (scene_ && !stake_) scene_->settle();
  context_.sav.flush(recordToStore().toValues());
  if (saveNotice_) saveNotice_->afterSave(context_.sav.failure(), context_.sav.takeNotices());
}

void App::setSail() {
  stake_.reset();
  to_save_data();
  stake_ = record();
}

void App::voyageOver() {
  stake_.reset();
  to_save_data();
}

void App::openLink(const std::string& address) const {
  if (!address.empty()) context_.device.browser.open(address);
}

bool App::prepareAds(RewardZone zone) {
  if (!adverts().prepareAds(zone)) return false;
  showWait();
  zoneMain_.visible = false;
  return true;
}

bool App::prepareAdsInterstitial() {
  if (!adverts().prepareInterstitial()) return false;
  showWait();
  return true;
}

void App::showWait() {
  waitScreen_->playAll();
  advertWaiter_.attach();
}

void App::waitVideoAds_f() {
  if (!adverts().over()) return;
  advertWaiter_.detach();
  waitScreen_->stopAll();
  zoneMain_.visible = true;
}

}  // namespace isles::shell
