#pragma once

#include <optional>

#include "shell/context.h"
#include "shell/handover.h"
#include "shell/rnd.h"
#include "shell/scene.h"
#include "shell/scene_assets.h"

namespace isles::shell {

/// The hub: holds the one current scene under the overlays, and is every screen's way to the
/// record, the sounds, the pictures and the clock.
///
/// A scene leaves with `sceneAssets().unload`, if it drops a set, then `free`, then `open` or
/// `open_assets`. It stays valid, though silent, until the frame or touch at hand is over.
class App : public engine::Container {
 public:
  /// Starts loading, and opens the title when that is done.
  App(Context& context, const SceneTable& scenes);

  /// Loads a set behind the overlay, then opens the scene.
  void open_assets(AssetSet set, SceneId next);
  void open(SceneId id);
  void free();
  /// Null between scenes.
  Scene* scene() const { return scene_; }
  SceneId sceneId() const { return sceneId_; }
  SceneAssets& sceneAssets() { return sceneAssets_; }
  Handover handover;

  Record& record() const { return context_.save_id; }
  /// Replaces the record by a new game, without storing it.
  void init_save() { record() = Record::newGame(startGameTime_); }
  /// Stores the record, with whatever the scene still owes the player; during a voyage, the game
  /// as it stood before the voyage instead. A failure is said in the window.
  void to_save_data();
  /// Call just before a voyage is paid for. Until `voyageOver`, every save stores the game as it
  /// stands now, so that a voyage cut short by closing or killing the game costs nothing. Stores
  /// it at once.
  void setSail();
  /// The voyage's result is paid, or it has been given up: stores the record, as every save does
  /// from now on.
  void voyageOver();
  /// What a save would store now.
  const Record& recordToStore() const { return stake_ ? *stake_ : record(); }

  const Constants& constants() const { return context_.constants; }
  engine::Point centre() const { return xy(constants().CenterX, Constants::CenterY); }
  const Settings& settings() const { return context_.settings; }
  bool webVersion() const { return settings().webVersion; }

  engine::PictureRef picture(std::string_view name) const { return context_.assets.picture(name); }
  std::vector<engine::PictureRef> pictures(std::string_view prefix) const {
    return context_.assets.pictures(prefix);
  }
  const engine::Font& font1() const { return context_.font1; }
  const engine::Font& font2() const { return context_.font2; }
  const engine::ApplicationFolder& files() const { return context_.device.files; }

  engine::SoundManager& sounds() const { return context_.sounds; }
  Music& music() const { return context_.music; }

  /// The stage's frames, which stop in the background and behind adverts.
  engine::FrameSignal& frames() const { return context_.stage.frames; }
  engine::FrameSignal& animationClock() const { return context_.stage.animationClock; }
  /// Changes once what the stage showed has been drawn: see `engine::Stage::turnsEnded`.
  int turnsEnded() const { return context_.stage.turnsEnded(); }
  engine::Random& random() const { return context_.device.random; }
  /// The clock of stored timers, in ms. Setting the device's clock doesn't move it during a run.
  double getTime() const { return startGameTime_ + context_.device.clock.uptime(); }
  void openLink(const std::string& address) const;

  /// Each starts an advert wait behind the overlay, unless it is refused. See AdvertWait.
  bool prepareAds(RewardZone zone);
  bool prepareAdsInterstitial();
  Adverts& adverts() const { return context_.adverts; }

 private:
  void openLoader();
  void showWait();
  void waitVideoAds_f();

  Context& context_;
  const SceneTable& scenes_;
  double startGameTime_;
  SceneAssets sceneAssets_;
  engine::Container& zoneMain_;
  engine::Container& zoneLoader_;
  Scene* scene_ = nullptr;
  SceneId sceneId_ = SceneId::none;
  bool opened_ = false;  ///< A scene has opened in this run: the title, first.
  WaitScreen* waitScreen_ = nullptr;
  SaveNotice* saveNotice_ = nullptr;
  engine::FrameHandler advertWaiter_;
  std::optional<Record> stake_;  ///< The game before the voyage under way, if there is one.
};

}  // namespace isles::shell
