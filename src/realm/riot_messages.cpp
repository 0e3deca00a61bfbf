/*
 * Queues the islands in riot and shows their messages one by one. The constructor puts up the
 * first, and each tap on the button calls checkRiot() for the next, until an empty queue hides the
 * panel.
 */
#include "realm/riot_messages.h"

#include <string>

#include "realm/calls.h"
#include "realm/geography.h"
#include "shell/app.h"
#include "units/info_location.h"

namespace isles::realm {
namespace {

std::string messageFor(int location) {
  return "Captain! In the " + std::string(gotName(shell::regionOf(location))) + " of the island " +
         std::string(units::infoLocation(location).name) +
         " a riot broke out! \n Quell the riot to continue collecting taxes";
}

}  // namespace

RiotMessages::RiotMessages(shell::App& app, const std::vector<int>& locations)
    : DataGeneral(app), arrRiot_(locations.begin(), locations.end()) {
  const double middle = app.constants().CenterX;
  _sp(*this, "dark_mc", app.centre()).alpha = 0.5;
  _sp(*this, "riot_tab", {middle, 180});
  text_ = &_tx(*this, {.width = 356, .height = 150, .size = 25}, {}, {middle, 184});
  yes_ = &_make_button("yes", *this, {middle, 315}, calls::kYesRiot);
  // Comes last because it writes to text_. With no locations it hides the panel at once.
  checkRiot();
}

void RiotMessages::tap(engine::Point point) {
  if (yes_->contains(point)) checkRiot();
}

void RiotMessages::checkRiot() {
  visible = !arrRiot_.empty();
  if (!visible) return;
  text_->setText(messageFor(arrRiot_.front()));
  // The queue holds only messages still to come, so visible stays true during the last one and the
  // tap after it ends them.
  arrRiot_.pop_front();
}

}  // namespace isles::realm
