#pragma once

#include "shell/data_general.h"

namespace isles::crew {

/// The departure button, and what the voyage costs: food, a free departure, or nothing at all
/// against pirates and rioters.
class Fare : public shell::DataGeneral {
 public:
  enum class Kind { food, freeRun, nothing };

  explicit Fare(shell::App& app);

  Kind kind() const;
  /// The same whichever button stands there.
  const engine::Rect& spot() const { return arr_buttons.front()->zone(); }

  bool affordable() const;
  /// Takes what there is, even if that is too little.
  void pay();
  /// Call when free departures have been earned.
  void refresh();

 private:
  void showFoodPrice();

  const int price;  ///< In food.
};

}  // namespace isles::crew
