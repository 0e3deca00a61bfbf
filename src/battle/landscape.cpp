#include "battle/landscape.h"

#include <utility>

namespace isles::battle {
namespace {

/// From one tile to the next.
constexpr int delta_x = 671;
constexpr int kWrapX = -350;
/// The stronghold stands on the first tile whose middle is further right than this.
constexpr int kStrongholdFrom = 860;
/// The scenery of the goal begins this far before the finish.
constexpr int kLastStretch = 3000;

// The numbers of the pictures. The shore and the inland loop have one for each tile.
constexpr int kShore = 1;
constexpr int kInland = 4;
constexpr int kApproach = 7;
constexpr int kGoal = 8;

/// Where each nation's stronghold stands: x from the middle of its tile, and y.
constexpr OneBased<Point, 6> kStrongholds{
    {{{217, 207}, {230, 261}, {195, 222}, {303, 261}, {172, 217}, {180, 194}}}};

}  // namespace

Landscape::Landscape(DataGame& game) : game_(game) {
  if (game.isRaid()) {
    const bool undead = game._app.record().pirateLevel >= shell::undeadPirates;
    game._sp(game.zone_bg, undead ? "bg8" : "bg7", game._app.centre());
    return;
  }
  for (int i = 0; i < kTiles; ++i) {
    tiles_.at(i) = &game._sp(game.zone_bg, picture(std::to_string(kShore + i)), {320, CenterY});
  }
  lineUp();
  boat_cl_ = &game._sp(game.zone_bg, "boat_mc", {-9, 187});
}

void Landscape::scroll(int distance) {
  tile(0).x -= speed_world;
  if (boat_cl_) boat_cl_->x -= speed_world;
  lineUp();
  if (tile(0).x >= kWrapX) return;
  set_bg(tile(0), distance);
  leader_ = (leader_ + 1) % kTiles;
  lineUp();
}

void Landscape::lineUp() {
  for (int i = 1; i < kTiles; ++i) tile(i).x = tile(0).x + i * delta_x;
}

void Landscape::set_bg(engine::Image& wrapped, int distance) {
  engine::discard(boat_cl_);
  std::size_t number = kInland + leader_;
  if (distance > game_.plan.length_level() - kLastStretch) {
    number = std::exchange(to_finish_line_, true) ? kGoal : kApproach;
  }
  wrapped.setPicture(game_._app.picture(picture(std::to_string(number))));
}

engine::Image& Landscape::addStronghold() {
  const Point place = kStrongholds[game_.plan.nation];
  const engine::Image& ground = tile(1).x > kStrongholdFrom ? tile(1) : tile(2);
  return game_._sp(game_.zone_up_all, picture("end"), {ground.x + place.x, place.y});
}

std::string Landscape::picture(std::string_view name) const {
  return "bg" + std::to_string(game_.plan.nation) + '_' + std::string(name);
}

}  // namespace isles::battle
