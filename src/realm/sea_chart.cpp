/*
 * Builds the picture of one region from its layout and the player's record, then answers what lies
 * under a tap. The constructor creates and places each piece once, and keeps pointers to the
 * waves, ports, chests and pirate ship for later. The frame step moves the waves through those
 * pointers, and the three hit tests read them.
 */
#include "realm/sea_chart.h"

#include <algorithm>
#include <string>

#include "realm/threats.h"
#include "shell/app.h"
#include "units/flight.h"

namespace isles::realm {
namespace {

// How far from a chest a tap may be, on each axis.
constexpr double kFingerReach = 70;
constexpr double kMouseReach = 50;

}  // namespace

SeaChart::SeaChart(shell::App& app, int region) : DataF(app) {
  const shell::Record& record = app.record();
  const RegionLayout layout = RegionLayout::load(app.files(), region);
  _sp(*this, "bg_sea" + std::to_string(region)).pivot = {};
  for (const engine::Point at : layout.waves) place(*arrWaves_.emplace_back(&add<Wave>(app)), at);
  addIslesAndPorts(region, layout);
  for (const RegionLayout::Object& object : layout.objects) {
    place(_sp(*this, "isleObj_" + std::to_string(object.kind)), object.at);
  }
  for (int slot = 1; slot <= shell::kPrizeSlots; ++slot) {
    if (!record.region[region].prize[slot]) continue;
    arrPrize_[slot] = &place(_sp(*this, "prize0001"), layout.prizes[slot]);
  }
  // This is decided once, while the chart is built. Without a ship pirate_ stays null, and
  // piratesAt then answers false.
  if (piratesLieIn(record, region)) {
    const bool undead = record.pirateLevel == shell::undeadPirates;
    pirate_ = &place(_sp(*this, undead ? "pirateBoat2" : "pirateBoat1"), layout.pirate);
  }
}

engine::Image& SeaChart::place(engine::Image& image, engine::Point inLayout) const {
  // The shift depends on the picture's own width, so the image must exist before it can be placed.
  // The height is taken from the layout unchanged.
  image.moveTo({widenedX(_app.constants(), inLayout.x, image.width()), inLayout.y});
  return image;
}

void SeaChart::addIslesAndPorts(int region, const RegionLayout& layout) {
  std::vector<double> shifts;
  for (int number = 1; const engine::Point at : layout.isles) {
    engine::Image& isle =
        _sp(*this, "isle" + std::to_string(region) + "_" + std::to_string(number), at);
    // Both uses of number count from 1, and it goes up here, after the picture's name has been
    // made from it. An island laid out at x 100 that ends up at 130 leaves a shift of 30 for its
    // ports.
    isle.x = isleX(_app.constants(), region, number++, at.x, isle.width());
    shifts.push_back(isle.x - at.x);
  }
  for (int slot = 1; slot <= shell::kIslesPerRegion; ++slot) {
    const RegionLayout::Port& port = layout.ports[slot];
    // A port moves sideways by as much as its island did, or it would drift off the shore. Islands
    // are numbered from 1 and shifts from 0; at() throws if the port names an island that the
    // layout lacks.
    arrPort_[slot] =
        &add<Port>(_app, shell::locationOf(region, slot), port, shifts.at(port.isle - 1));
  }
}

void SeaChart::moveWaves() {
  for (Wave* wave : arrWaves_) wave->step();
}

Port* SeaChart::portAt(engine::Point point) const {
  // Each entry is dereferenced without a null test, which relies on addIslesAndPorts having filled
  // all the slots. Where zones overlap, the lowest slot wins.
  const auto found =
      std::ranges::find_if(arrPort_, [&](const Port* port) { return port->zone.contains(point); });
  return found == arrPort_.end() ? nullptr : *found;
}

bool SeaChart::piratesAt(engine::Point point) const {
  return pirate_ && pirate_->bounds().contains(point);
}

std::optional<SeaChart::Chest> SeaChart::chestAt(engine::Point point) const {
  const double reach = _app.webVersion() ? kMouseReach : kFingerReach;
  for (int slot = 1; slot <= shell::kPrizeSlots; ++slot) {
    const engine::Image* chest = arrPrize_[slot];
    // With a chest at x 200, a tap at x 260 is near enough for a finger (70) but not for the web
    // edition's mouse (50). Slots without a chest are null and are passed over.
    if (chest && units::within(reach, chest->position(), point)) {
      return Chest{slot, chest->position()};
    }
  }
  return std::nullopt;
}

}  // namespace isles::realm
