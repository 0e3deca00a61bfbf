#pragma once

#include <optional>

#include "engine/device.h"
#include "host/advert_card.h"

namespace isles::host {

/// Both advert services, with no network behind them. A video is always to be had, and is a card:
/// the player asks for it, and is paid. No network sends an interstitial, so none comes, and the
/// game goes on at once, as on a device without them. `interstitialCards` shows a card in their
/// place all the same, to see where they fall.
class AdvertStandIns {
 public:
  AdvertStandIns(const engine::ApplicationFolder& files, engine::Graphics& graphics,
                 bool interstitialCards = false)
      : files_(files), graphics_(graphics), interstitials_(interstitialCards) {}

  engine::RewardedVideoService& videos() { return videos_; }
  engine::InterstitialService& interstitials() { return interstitials_; }

  /// The card on show, if any. It takes the game's place on the screen and gets its touches.
  AdvertCard* card() { return card_ ? &*card_ : nullptr; }
  /// Call between the game's frames: this is where cards come and go and the services report.
  void step(engine::Size stage);

 private:
  struct Videos final : engine::RewardedVideoService {
    bool supported() const override { return true; }
    bool isIos() const override { return false; }
    void configure(const std::string& /*options*/, const std::string& /*appId*/,
                   const std::array<std::string, 3>& /*zones*/) override {}
    bool available(const std::string& /*zone*/) const override { return true; }
    void show(const std::string& /*zone*/) override { due = true; }

    bool due = false;
  };

  struct Interstitials final : engine::InterstitialService {
    explicit Interstitials(bool cards) : cards(cards) {}

    bool supported() const override { return cards; }
    void initialise(const std::string& /*appId*/) override {}
    bool request(const std::string& /*unit*/) override {
      fetched = true;
      return true;
    }
    bool ready() const override { return fetched; }
    void show() override {
      fetched = false;
      due = true;
    }

    const bool cards;
    bool fetched = false;
    bool due = false;
  };

  void stepCard();

  const engine::ApplicationFolder& files_;
  engine::Graphics& graphics_;
  Videos videos_;
  Interstitials interstitials_;
  std::optional<AdvertCard> card_;
};

}  // namespace isles::host
