#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shell/context.h"
#include "shell/handover.h"
#include "shell/look_ahead.h"
#include "shell/overlays.h"

namespace isles::shell {

enum class AssetSet {
  loader,    ///< What the loading overlay itself needs.
  resident,  ///< Loaded with the first title and never dropped.
  mainmenu,  ///< The title.
  comics,
  home,       ///< Home and the departure screen.
  housePart,  ///< The share of `home` that the departure screen drops for a video.
  upgV,       ///< The viking upgrade screen.
  upgB,       ///< The boat upgrade screen.
  game,       ///< The battle that the handover describes.
};

/// A group of the files that the web edition's page asks for ahead of the program, by their paths
/// without their kind: the fonts' pictures, and the atlases' descriptors and pictures.
struct FirstFiles {
  std::vector<std::string> fonts;
  std::vector<std::string> atlases;
};

/// What the loader and then the title wait for in the web edition, a group each, in the tier of
/// art that `constants` take: the build writes it for the page (tools/first_files).
std::vector<FirstFiles> firstFiles(const Constants& constants);

/// Knows which atlases and tracks each scene needs, loads them behind the overlay, and drops them
/// again. The web edition drops nothing, and works ahead: behind each scene that opens, it fetches
/// what the player is likely to want next, so that the next screen is there at the tap.
///
/// Pictures have their size on the stage whichever folder their atlas comes from.
class SceneAssets {
 public:
  SceneAssets(Context& context, const Handover& handover)
      : context_(context), handover_(handover) {}

  /// From now on loads show their progress there.
  void showOn(Loader& loader) { loader_ = &loader; }

  void enqueue(AssetSet set);
  /// Loads a scene's set, and whatever else is queued, showing a percentage.
  void load(AssetSet set, std::function<void()> then);
  void unload(AssetSet set);

  /// The web edition plans what to fetch behind the scene that has just opened.
  void lookAhead(SceneId opened);
  /// The voyage that the screen at hand would start, for the battle's pictures to come ahead.
  void expectBattle(const Handover& voyage) { nextBattle_ = voyage; }

  /// Loads `housePart`, `upgV` or `upgB` behind a veil, which a set that is here already never
  /// shows. Poll singlyAssetsLoad().
  void loadScreenAssets(AssetSet set);
  /// Loads the world map into a battle, with no veil. Poll singlyAssetsLoad().
  void addPieceOfMap();
  bool singlyAssetsLoad() const { return singlyAssetsLoad_; }

  /// Swaps the region atlas for that of `region`, behind a veil. Poll loadRegionMode(). Unless
  /// `fromMap`, it is only queued, and arrives with the next scene. The web edition keeps every
  /// region that has come, and a region that is here opens at once.
  void loadRegion(int region, bool fromMap = true);
  void removeRegion();
  bool loadRegionMode() const { return loadRegionMode_; }
  /// The region whose atlas is held, or 0.
  int loadRegionModeID() const { return loadRegionModeID_; }

 private:
  std::vector<std::string> atlasesOf(AssetSet set) const;
  std::string pathOf(const std::string& atlas) const;
  double scaleOf(const std::string& atlas) const;
  void enqueueAtlas(const std::string& name);
  std::vector<engine::AssetManager::Ahead> aheadOf(Want want) const;
  void loadSingly();

  Context& context_;
  const Handover& handover_;
  Loader* loader_ = nullptr;
  std::vector<std::string> arrAssetsGame_;
  Handover nextBattle_;
  bool singlyAssetsLoad_ = false;
  bool loadRegionMode_ = false;
  int loadRegionModeID_ = 0;
};

}  // namespace isles::shell
