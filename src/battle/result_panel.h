#pragma once

#include "battle/data_game.h"
#include "battle/spoils.h"

namespace isles::battle {

/// Victory or defeat: pays the take into the record, and counts it up.
class ResultPanel {
 public:
  ResultPanel(DataGame& game, Outcome outcome);

  /// After a video: half a second later, the payment is made once more.
  void doublePayment();
  bool doubling() const { return doubling_.attached(); }
  /// Makes the second payment now, if it is owed.
  void settle();
  /// The veil stays, for the panels that follow.
  void close();

 private:
  void build(Outcome outcome);
  void pay(Outcome outcome);
  void addResources_f();
  void add_x2_f();
  void show(const Take& amounts);

  DataGame& game_;
  engine::Container* panel_ = nullptr;
  std::vector<engine::TextField*> counts_;
  double buttonY_;
  Take payment_;
  Take shown_;
  Take goal_;
  bool owed_ = false;
  Phase counting_;
  Phase doubling_;
};

}  // namespace isles::battle
