#pragma once

#include <vector>

#include "realm/economy.h"
#include "shell/data_f.h"

namespace isles::realm {

/// A share of a collected tax. It scatters, flies to its counter, and fades there as a number.
class GotResource : public shell::DataF {
 public:
  GotResource(shell::App& app, engine::Point from, Resource type, int income);

  /// One frame. True when the number has faded.
  bool doAction();
  bool landed() const { return status_ == Status::text; }
  /// Puts the share into the record. False if that has been done before.
  bool credit();

 private:
  enum class Status { scatter, pause, homeIn, text };

  void scatter();
  void pause();
  void homeIn();
  void fadeText();
  void aimAt(engine::Point target, double speed);
  void move();
  void begin(Status status);

  Resource type_;
  int income_;
  bool credited_ = false;
  engine::Image& icon_;
  engine::TextField& text_;
  Status status_ = Status::scatter;
  int counter_ = 0;
  engine::Point speed_;
  double spin_ = 0;
};

/// The taxes that are in the air.
class TaxFlights : public shell::DataF {
 public:
  explicit TaxFlights(shell::App& app) : DataF(app) { touchable = false; }

  void launch(const Income& income, engine::Point from);
  /// One frame. True if it has changed the player's resources.
  bool step();
  /// Credits what has not landed yet. The icons fly on, but bring nothing more.
  void settle();
  bool empty() const { return arrRes_.empty(); }

 private:
  std::vector<GotResource*> arrRes_;
};

}  // namespace isles::realm
