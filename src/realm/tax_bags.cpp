/*
 * Turns tax timers that have run out into bags on the world map. Each step spins the lights and
 * counts down to the next check of the regions given to watch. A check marks a due region in the
 * record and lays its bag, which bagAt can then find under a tap. Taking a bag away leaves the
 * region's tax flag alone, so while that flag stays set the next check lays the bag again.
 */
#include "realm/tax_bags.h"

#include <algorithm>

#include "realm/economy.h"
#include "realm/map_slots.h"
#include "shell/app.h"

namespace isles::realm {
namespace {

constexpr int kFramesBetweenChecks = 150;
constexpr double kBagScale = 0.8;
constexpr double kLightSpin = 0.008;

}  // namespace

void TaxBags::step() {
  for (const Bag& bag : arrTax_) bag.light->rotation += kLightSpin;
  // Counting from 150 down to -1 puts 151 frames between checks. A value of 0, as at the start or
  // after checkNextFrame, makes the very next step check.
  if (--updateDate_ >= 0) return;
  checkTaxes();
  updateDate_ = kFramesBetweenChecks;
}

void TaxBags::checkTaxes() {
  for (const int region : arrCheckTax_) {
    shell::RegionRecord& state = _app.record().region[region];
    // Exactly zero seconds left is not yet due.
    if (secondsToTax(state, _app.getTime()) < 0) state.tax = true;
    if (state.tax) addTaxBag(region);
  }
}

void TaxBags::addTaxBag(int region) {
  // A region stays due over many checks, and without this test each of them would lay another bag
  // on top.
  if (std::ranges::count(arrTax_, region, &Bag::region) > 0) return;
  const MapSlot& slot = mapSlotOf(region);
  const engine::Point centre = slot.on(_app.constants());
  const engine::Point at{centre.x + slot.bagNudge.x, centre.y + slot.bagNudge.y};
  engine::Image& light = _sp(*this, "taxBagLight", {at.x + 2, at.y + 2});
  engine::Image& image = _sp(*this, "taxBag", at);
  light.setScale(kBagScale);
  image.setScale(kBagScale);
  arrTax_.push_back({region, &light, &image});
}

const TaxBags::Bag* TaxBags::bagAt(engine::Point point) const {
  const auto found = std::ranges::find_if(
      arrTax_, [&](const Bag& bag) { return bag.image->bounds().contains(point); });
  // The pointer leads into arrTax_, so adding or removing a bag may leave it dangling.
  return found == arrTax_.end() ? nullptr : &*found;
}

void TaxBags::removeTaxBag(int region) {
  const auto found = std::ranges::find(arrTax_, region, &Bag::region);
  if (found == arrTax_.end()) return;
  found->light->remove();
  found->image->remove();
  arrTax_.erase(found);
}

}  // namespace isles::realm
