#pragma once

#include <optional>
#include <span>
#include <vector>

#include "crew/recruits.h"
#include "crew/text_add.h"

namespace isles::crew {

/// The foot of the departure screen: the six pools' cards, either side of the crew counter.
class CrewPanel : public shell::DataF {
 public:
  CrewPanel(shell::App& app, std::optional<int> fistType);

  const CardViking& card(int type) const { return *arrCards[type]; }
  /// The type whose card lies at the point, shown or not.
  std::optional<int> typeAt(engine::Point point) const;

  /// Shows the pools and the crew as the record has them.
  void refresh();
  /// Brings out the cards of those who are arriving, but keeps their numbers back,
  void expect(std::span<const Recruits> recruits);
  /// until now.
  void welcome();
  /// One frame.
  void animate();

 private:
  void setHideCards();

  OneBased<CardViking*, shell::kVikingTypes> arrCards;
  engine::TextField* army_tx;
  std::vector<TextAdd*> arrText;
};

}  // namespace isles::crew
