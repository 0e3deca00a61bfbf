/*
 * Turns requests for adverts into cards, one at a time, and reports how each ended. A request
 * waits as a flag until no card is up, and a video goes before an interstitial.
 */
#include "host/advert_stand_ins.h"

#include <utility>

namespace isles::host {

void AdvertStandIns::step(engine::Size stage) {
  if (card_) {
    stepCard();
  } else if (std::exchange(videos_.due, false)) {
    card_.emplace(AdvertCard::Kind::video, files_, graphics_, stage);
    videos_.started.emit();
  } else if (std::exchange(interstitials_.due, false)) {
    card_.emplace(AdvertCard::Kind::interstitial, files_, graphics_, stage);
  }
}

void AdvertStandIns::stepCard() {
  card_->step();
  const auto kind = card_->kind();
  const auto state = card_->state();
  if (state == AdvertCard::State::showing) return;
  // Destroys the card, hence the copies above; handlers called below find none on show.
  card_.reset();
  if (kind == AdvertCard::Kind::video) {
    videos_.finished.emit(state == AdvertCard::State::watched);
  } else {
    interstitials_.dismissed.emit();
  }
}

}  // namespace isles::host
