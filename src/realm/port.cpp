/*
 * Draws one harbour and the mark that tells whether its island can be attacked. The picture
 * follows the island's nation and level, and updatePortSkin() must be called to renew it after a
 * level changes. Both marks are made at the start, and toChose() picks between them.
 */
#include "realm/port.h"

#include <string>

#include "shell/app.h"
#include "units/info_location.h"

namespace isles::realm {
namespace {

std::string harbourPicture(const shell::Record& record, int location) {
  // Levels count from 1 and the suffixes skip a number: nation 2 at level 3 gives "port2_0004".
  constexpr OneBased<const char*, shell::kTopIsleLevel> kByLevel{
      {"_0001", "_0002", "_0004", "_0005", "_0006"}};
  return "port" + std::to_string(units::infoLocation(location).nation) +
         kByLevel[record.isle(location).lev];
}

}  // namespace

Port::Port(shell::App& app, int id, const RegionLayout::Port& layout, double shift)
    : DataF(app),
      location(id),
      zone{layout.zone.x + shift, layout.zone.y, layout.zone.width, layout.zone.height},
      port_(_sp(*this, harbourPicture(app.record(), id),
                shell::xy(whole(layout.at.x + shift), whole(layout.at.y)))) {
  if (layout.mirrored) port_.scaleX = -1;
  const bool riot = app.record().isle(id).riot;
  const char* peaceful = shell::locBosses(id) != 0 ? "loupe_boss_mc" : "loupe_island_mc";
  closedMark_ = &_sp(*this, riot ? "map_riot_bt" : peaceful, zone.centre());
  openMark_ = &_sp(*this, riot ? "map_riot_open_bt" : "loupe_open_island_mc", zone.centre());
  // Settles which mark is visible; until this call neither has been hidden.
  toChose(false);
}

// An island in riot counts as not captured even though its record still says so, which makes it a
// target again.
bool Port::captured() const {
  const shell::IsleRecord& isle = _app.record().isle(location);
  return isle.captured && !isle.riot;
}

void Port::toChose(bool chosen) {
  closedMark_->visible = !captured() && !chosen;
  openMark_->visible = !captured() && chosen;
}

void Port::updatePortSkin() {
  port_.setPicture(_app.picture(harbourPicture(_app.record(), location)));
}

}  // namespace isles::realm
