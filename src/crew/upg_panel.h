#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shell/data_general.h"

namespace isles::crew {

/// The plate at the left of an upgrade screen, which describes what is chosen. At its foot is the
/// buy spot, where all its buttons stand. It starts empty.
class UpgPanel : public shell::DataGeneral {
 public:
  struct Offer {
    std::string_view plate;
    std::string_view title;
    std::string now;
    std::string next;
    int gold = 0;
    std::optional<int> stuff;
    bool affordable = false;
  };

  explicit UpgPanel(shell::App& app);

  void hidePanel();
  void showOffer(const Offer& offer);
  void showMaximum(std::string_view plate, std::string_view title, int value);
  /// Without a price, it is sold.
  void showRuneOffer(std::string_view description, std::optional<int> runes);

  /// The same whichever button shows, if any.
  const engine::Rect& buySpot() const { return upg_.zone(); }

 private:
  void showPlate(std::string_view plate);
  void addTitle(std::string_view title);
  void addValue(std::string_view value, engine::Colour colour, double y);
  void addPrice(std::string_view price, engine::Colour colour, double y);

  engine::Container& page_;  ///< The plate and its texts, made anew for each choice.
  shell::Any_button& upg_;
  engine::Image& upg2_;  ///< The greyed look of `upg_`.
  shell::Any_button& upgRune_;
};

}  // namespace isles::crew
