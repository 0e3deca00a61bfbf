/*
 * Shows the world map and swaps it for a region's view and back. The constructor lays out the open
 * regions' pieces and starts the reveal of a newly won one. A tap on a piece goes to the home
 * screen, while addRegion() either opens the view at once or leaves the region in awaitedRegion_
 * for game_f() to open after loading. The map itself takes no taps while a view is open or
 * awaited.
 */
#include "realm/map.h"

#include <algorithm>
#include <string>
#include <utility>

#include "realm/map_slots.h"
#include "shell/app.h"

namespace isles::realm {
namespace {

// The frames at which a new piece starts to fade in, starts to settle, and lies still.
constexpr int kRevealBegins = 10;
constexpr int kRevealOpaque = 60;
constexpr int kRevealEnds = 90;

}  // namespace

Map::Map(shell::App& app, Home& home)
    : DataF(app),
      home_(home),
      zoneBg_(add()),
      bags_(add<TaxBags>(app)),
      onFrame_(app.frames(), *this, [this] { game_f(); }),
      onTap_(*this, [this](engine::Point point) { touch_end_f(point); }) {
  addDesk();
  // Read and cleared in one go, so the record asks for the reveal just once.
  const int newRegion = std::exchange(app.record().addNextPieceOfMap, 0);
  for (int slot = 1; slot <= kMapSlots.size(); ++slot) {
    const int region = regionInSlot(slot);
    const shell::RegionRecord& state = app.record().region[region];
    // The new region is left out here because startReveal() adds its piece, after all the others.
    if (!state.open || region == newRegion) continue;
    if (state.taxCan) bags_.watch(region);
    addMark(state, addPiece(slot).position());
  }
  if (newRegion != 0) startReveal(newRegion);
  _sp(zoneBg_, "shadow_viking_mc", {app.constants().CenterX + 130.0, 385}).touchable = false;
  onFrame_.attach();
  onTap_.attach();
}

void Map::addDesk() {
  const bool wide = _app.constants().GameW >= 1.5 * shell::Constants::GameH;
  _sp(zoneBg_, wide ? "desk2_map_mc" : "desk_map_mc", _app.centre());
}

engine::Image& Map::addPiece(int slot) {
  engine::Image& piece = _sp(zoneBg_, "world_map" + std::to_string(slot) + "_mc",
                             kMapSlots[slot].on(_app.constants()));
  arrRegions_.push_back({regionInSlot(slot), &piece});
  return piece;
}

void Map::addMark(const shell::RegionRecord& region, engine::Point centre) {
  // Riot is tested first, so a fully captured region with one island in riot gets the riot mark
  // and not the print.
  if (std::ranges::any_of(region.isle, &shell::IsleRecord::riot)) {
    _sp(zoneBg_, "riot_worldmap", {centre.x + 35, centre.y + 22});
  } else if (std::ranges::all_of(region.isle, &shell::IsleRecord::captured)) {
    _sp(zoneBg_, "printMap", centre);
  }
}

void Map::startReveal(int region) {
  _app.sounds().play("showMap");
  revealed_ = &addPiece(shell::kPieceOfRegion[region]);
  reveal();
}

// One call is one frame. At frame 35 the piece is half opaque and still at scale 1.3; at 75 it is
// opaque at 1.15; at 90 it reaches 1 and is let go, though it stays on the map.
void Map::reveal() {
  revealed_->alpha = std::clamp((revealTime_ - kRevealBegins) * 0.02, 0.0, 1.0);
  revealed_->setScale(1 + (kRevealEnds - std::max(revealTime_, kRevealOpaque)) * 0.01);
  if (revealTime_++ == kRevealEnds) revealed_ = nullptr;
}

void Map::addRegion(int region) {
  // Both tests count: the loader must name this very region and have finished with it.
  if (_app.sceneAssets().loadRegionModeID() == region && !_app.sceneAssets().loadRegionMode()) {
    addRegionAfterLoading(region);
    return;
  }
  _app.sceneAssets().loadRegion(region);
  awaitedRegion_ = region;
}

// The region comes by value because game_f() passes *awaitedRegion_, which the first line empties.
void Map::addRegionAfterLoading(int region) {
  awaitedRegion_.reset();
  engine::discard(region_);
  region_ = &add<Region>(_app, home_, region);
  zoneBg_.visible = false;
  _app.music().play_music(shell::Track::water);
  region_->initTuto();  // Only now can the home screen find the view that its hints point into.
}

void Map::removeRegion() {
  if (!region_) return;
  engine::discard(region_);
  bags_.checkNextFrame();
  zoneBg_.visible = true;
  _app.music().stop_music(shell::Track::water);
}

void Map::game_f() {
  if (awaitedRegion_) {
    if (!_app.sceneAssets().loadRegionMode()) addRegionAfterLoading(*awaitedRegion_);
    // Bags and reveal stand still during the wait; the reveal counts frames, so it resumes where
    // it stopped.
    return;
  }
  if (!home_.manageMode()) bags_.step();
  if (revealed_) reveal();
}

void Map::touch_end_f(engine::Point point) {
  if (home_.busy() || region_ || awaitedRegion_) return;
  // Bags come before pieces, as a bag lies over its region's piece and the tap would otherwise
  // choose the region.
  if (const TaxBags::Bag* bag = bags_.bagAt(point)) {
    home_.addTax(bag->region, bag->image->position());
    _app.sounds().playFx("collectIncome", 1, 1000);
    return;
  }
  const auto piece = std::ranges::find_if(
      arrRegions_, [&](const Piece& one) { return one.image->bounds().contains(point); });
  if (piece != arrRegions_.end()) home_.choseRegion(piece->region);
}

}  // namespace isles::realm
