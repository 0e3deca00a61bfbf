#include "shell/scene_assets.h"

#include <algorithm>
#include <initializer_list>

namespace isles::shell {
namespace {

std::string regionAtlas(int region) {
  return "atlas_region" + std::to_string(region);
}

std::vector<std::string> battleAtlases(const Handover& voyage, const Record& record) {
  std::vector<std::string> names;
  // Also in a raid, where `location` still holds the last island chosen: its boss's pictures come
  // along, though the pirates are fought.
  const int bossID = locBosses(voyage.location);
  if (bossID > 0) names.emplace_back("atlas_bosses");
  if (bossID == 1) names.emplace_back("atlas_totemFlash");
  if (bossID == 5) names.emplace_back("atlas_deadFlash");
  if (bossID == 6) names.emplace_back("atlas_cthulhu");
  names.emplace_back("atlas_boat");
  if (voyage.locationType == kPirateLocationType) {
    names.emplace_back(record.pirateLevel >= undeadPirates ? "atlas_bg8" : "atlas_bg7");
    return names;
  }
  const int sheets = voyage.locationType == 5 ? 5 : 4;
  for (int sheet = 1; sheet <= sheets; ++sheet) {
    names.push_back("atlas_bg" + std::to_string(voyage.locationType) + '_' + std::to_string(sheet));
  }
  return names;
}

/// The largest pictures are spared the high tier, to keep memory small.
bool comesInHd(std::string_view atlas, const Constants& constants) {
  if (atlas == "atlas_table" || atlas.starts_with("atlas_region")) return false;
  return atlas.starts_with("atlas_bg") ? constants.hdBg : !constants.lowQuality;
}

/// The effects that a screen plays first, which come with its pictures.
std::vector<std::string_view> ownEffects(Want want) {
  switch (want) {
    case Want::titleSounds: return {"click"};
    case Want::comicSounds: return {"Comics"};
    case Want::homeSounds: return {"clickRegion", "showMap", "selectSkill", "click"};
    case Want::departureSounds: return {"horn", "addViking", "addAllViking"};
    case Want::battleSounds:
      // Its opening, then what the fight plays from its first hit, the small first, then its end.
      return {"newBattle",     "viking1Attack", "viking2Attack", "viking3Attack", "viking4Attack",
              "viking5Attack", "viking6Attack", "enemyDead",     "vikingDead",    "attackSword",
              "attackBow",     "attackMagic",   "attackBlow",    "attackShot",    "attackShark",
              "attackTroll",   "attackFrost",   "attackLich",    "attackCannon",  "abyBoat1",
              "abyBoat2",      "abyBoat3",      "aby1",          "aby3",          "aby5",
              "aby2",          "aby4",          "aby6",          "openedBox",     "chestOpened",
              "chestGolds",    "win",           "wonIsland",     "defeat"};
    default: return {};
  }
}

/// The resident pictures that neither the title nor a comic shows. The web edition's title waits
/// only for what it shows, so these come ahead behind it, and every other screen waits for them.
const std::vector<std::string>& residentBehindTitle() {
  static const std::vector<std::string> names{"atlas_vikings", "atlas_effects"};
  return names;
}

/// The atlases of `set` that the web edition waits for where the set is loaded.
std::vector<std::string> waitedOnTheWeb(AssetSet set, std::vector<std::string> atlases) {
  if (set != AssetSet::resident) return atlases;
  std::erase_if(atlases, [](const std::string& name) {
    return std::ranges::find(residentBehindTitle(), name) != residentBehindTitle().end();
  });
  return atlases;
}

/// The atlases of every set but the battle's, which its voyage gives.
std::vector<std::string> fixedAtlasesOf(AssetSet set) {
  switch (set) {
    case AssetSet::loader: return {"atlas_loader", "atlas_dark"};
    case AssetSet::resident: return {"atlas_stuff", "atlas_vikings", "atlas_effects"};
    case AssetSet::mainmenu: return {"atlas_menu"};
    case AssetSet::comics: return {"atlas_comics"};
    case AssetSet::home:
      return {"atlas_world_map", "atlas_table", "atlas_management", "atlas_gain", "atlas_ports"};
    case AssetSet::housePart: return {"atlas_world_map", "atlas_table", "atlas_management"};
    case AssetSet::upgV: return {"atlas_upgV"};
    case AssetSet::upgB: return {"atlas_other"};
    case AssetSet::game: break;
  }
  return {};
}

std::string atlasPath(const std::string& atlas, const Constants& constants) {
  return (comesInHd(atlas, constants) ? "head/hd/" : "head/sd/") + atlas;
}

bool showsResidentBehindTitle(AssetSet set) {
  return set != AssetSet::loader && set != AssetSet::resident && set != AssetSet::mainmenu &&
         set != AssetSet::comics;
}

std::optional<Track> trackOf(AssetSet set) {
  if (set == AssetSet::mainmenu) return Track::menu;
  if (set == AssetSet::game) return Track::battle;
  return std::nullopt;
}

}  // namespace

std::vector<FirstFiles> firstFiles(const Constants& constants) {
  const auto paths = [&](std::initializer_list<AssetSet> sets) {
    std::vector<std::string> found;
    for (const AssetSet set : sets) {
      for (const std::string& atlas : waitedOnTheWeb(set, fixedAtlasesOf(set))) {
        found.push_back(atlasPath(atlas, constants));
      }
    }
    return found;
  };
  // As App opens: the loader's, and then the resident set's and the title's, which it waits for.
  return {{.fonts = {kFont1File, kFont2File}, .atlases = paths({AssetSet::loader})},
          {.fonts = {}, .atlases = paths({AssetSet::resident, AssetSet::mainmenu})}};
}

std::vector<std::string> SceneAssets::atlasesOf(AssetSet set) const {
  return set == AssetSet::game ? arrAssetsGame_ : fixedAtlasesOf(set);
}

std::string SceneAssets::pathOf(const std::string& atlas) const {
  return atlasPath(atlas, context_.constants);
}

double SceneAssets::scaleOf(const std::string& atlas) const {
  return comesInHd(atlas, context_.constants) ? 2 : 1;
}

void SceneAssets::enqueueAtlas(const std::string& name) {
  context_.assets.enqueue(pathOf(name), scaleOf(name));
}

void SceneAssets::enqueue(AssetSet set) {
  if (set == AssetSet::game) arrAssetsGame_ = battleAtlases(handover_, context_.save_id);
  const bool web = context_.settings.webVersion;
  for (const std::string& name : web ? waitedOnTheWeb(set, atlasesOf(set)) : atlasesOf(set)) {
    enqueueAtlas(name);
  }
  // Here already, or on its way ahead, it is taken at once.
  if (web && showsResidentBehindTitle(set)) {
    for (const std::string& name : residentBehindTitle()) enqueueAtlas(name);
  }
  if (const auto track = trackOf(set)) context_.music.load(*track);
  if (set != AssetSet::resident) return;

  if (!context_.settings.webVersion) {
    context_.music.add_assets_sounds();
    return;
  }
  context_.music.addFromAssets(context_.assets);
}

void SceneAssets::load(AssetSet set, std::function<void()> then) {
  enqueue(set);
  loadRegionMode_ = false;  // A region that is still on its way arrives with this load.
  // A comic opens on an empty stage, unless its pictures keep it waiting.
  if (loader_ && set == AssetSet::comics) {
    loader_->showFull(engine::kFramesPerSecond, Loader::Awaits::pictures);
  } else if (loader_) {
    loader_->showFull();
  }
  context_.assets.loadQueue([this, then = std::move(then)](double ratio) {
    if (loader_) loader_->setProgress(ratio);
    if (ratio < 1) return;
    const auto open = [this, then] {
      if (loader_) loader_->hide();
      then();
    };
    if (loader_) {
      loader_->onceDrawn(open);
    } else {
      open();
    }
  });
}

std::vector<engine::AssetManager::Ahead> SceneAssets::aheadOf(Want want) const {
  std::vector<engine::AssetManager::Ahead> files;
  const auto pictures = [&](const std::vector<std::string>& atlases) {
    for (const std::string& atlas : atlases) files.push_back({pathOf(atlas), scaleOf(atlas)});
  };
  const auto sound = [&](Track track) { files.push_back({Music::pathOf(track)}); };
  switch (want) {
    case Want::comics: pictures(atlasesOf(AssetSet::comics)); break;
    case Want::resident: pictures(residentBehindTitle()); break;
    case Want::home: pictures(atlasesOf(AssetSet::home)); break;
    case Want::ownRegion: pictures({regionAtlas(handover_.locationRegion)}); break;
    case Want::regions:
      for (int region = 1; region <= kRegions; ++region) pictures({regionAtlas(region)});
      break;
    case Want::upgrades: pictures({"atlas_upgV", "atlas_other"}); break;
    case Want::battle: pictures(battleAtlases(nextBattle_, context_.save_id)); break;
    case Want::titleSounds:
    case Want::comicSounds:
    case Want::homeSounds:
    case Want::departureSounds:
    case Want::battleSounds:
      for (const std::string_view effect : ownEffects(want))
        files.push_back({Music::effectPath(effect)});
      break;
    case Want::titleTrack: sound(Track::menu); break;
    case Want::effects:
      for (const std::string& path : Music::effectPaths()) files.push_back({path});
      break;
    case Want::homeTrack: sound(Track::house); break;
    case Want::seaTrack: sound(Track::water); break;
    case Want::battleTrack: sound(Track::battle); break;
  }
  return files;
}

void SceneAssets::lookAhead(SceneId opened) {
  if (!context_.settings.webVersion) return;  // Its files are here at once, and dropped.
  const Record& record = context_.save_id;
  std::vector<engine::AssetManager::Ahead> plan;
  for (const Want want : wantsAfter(opened, !(record.game_ex && record.tutorialOver()))) {
    for (auto& file : aheadOf(want)) plan.push_back(std::move(file));
  }
  context_.assets.planAhead(plan);
}

void SceneAssets::unload(AssetSet set) {
  if (context_.settings.webVersion) return;
  if (const auto track = trackOf(set)) {
    context_.music.stop_all_music();
    context_.music.remove(*track);
  }
  for (const std::string& name : atlasesOf(set)) context_.assets.removeAtlas(name);
}

void SceneAssets::loadScreenAssets(AssetSet set) {
  loader_->showVeil();
  enqueue(set);
  loadSingly();
}

void SceneAssets::addPieceOfMap() {
  enqueueAtlas(arrAssetsGame_.emplace_back("atlas_world_map"));
  loadSingly();
}

void SceneAssets::loadSingly() {
  singlyAssetsLoad_ = false;
  context_.assets.loadQueue([this](double ratio) {
    if (ratio < 1) return;
    singlyAssetsLoad_ = true;
    loadRegionMode_ = false;
    loader_->hide();
  });
}

void SceneAssets::loadRegion(int region, bool fromMap) {
  if (region == loadRegionModeID_) return;
  removeRegion();
  if (context_.assets.hasAtlas(regionAtlas(region))) {  // Kept by the web edition.
    loadRegionModeID_ = region;
    return;
  }
  if (!handover_.fromGame) loader_->showVeil();
  loadRegionModeID_ = region;
  enqueueAtlas(regionAtlas(region));
  if (!fromMap) return;
  loadRegionMode_ = true;
  loadSingly();
}

void SceneAssets::removeRegion() {
  if (loadRegionModeID_ != 0 && !context_.settings.webVersion) {
    context_.assets.removeAtlas(regionAtlas(loadRegionModeID_));
  }
  loadRegionModeID_ = 0;
}

}  // namespace isles::shell
