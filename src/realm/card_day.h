#pragma once

#include "realm/day_bar.h"
#include "realm/week.h"

namespace isles::realm {

/// The week on the home screen: the day bar, and the view of the week's two cards.
class CardDay : public shell::DataF {
 public:
  /// Draws a new week if the last one is over. Nothing is seen before the first such draw.
  explicit CardDay(shell::App& app);

  /// One frame. True on the frame at which a new week's cards set off.
  bool go();

  /// This visit home began a new week.
  bool newWeek() const { return newWeek_; }
  /// New cards are waiting for the end of the viking's walk.
  bool loadNewCardRun() const { return loadNewCardRun_; }
  /// The card view is open.
  bool dayInfo() const { return view_.visible; }

  bool opensCards(engine::Point point) const { return bar.visible && bar.opensCards(point); }
  void openCards();
  void closeCards() { view_.visible = false; }

  DayBar& bar;

 private:
  struct Place;

  void makeCardView();
  engine::Container& makeCard(Omen omen, const Place& place);
  void slideCards(double distance);

  engine::Container& view_;
  engine::Container* goodCard_ = nullptr;
  engine::Container* badCard_ = nullptr;
  double slideLeft_ = 0;
  bool newWeek_;
  bool loadNewCardRun_;
};

}  // namespace isles::realm
