#pragma once

#include <string>

#include "realm/home.h"
#include "shell/data_general.h"

namespace isles::realm {

/// Minutes and seconds: "04:07".
std::string setTime(int seconds);

/// Island management's collect button, over a countdown to the region's next tax.
class TaxCollector : public shell::DataGeneral {
 public:
  TaxCollector(shell::App& app, Home& home, int region, engine::Point at);

  /// Until this is called the timer is blank and the button does nothing.
  void startTimer() { onFrame_.attach(); }
  void tap(engine::Point point);
  engine::Point timerPlace() const { return timer_tx->position(); }

 private:
  void game_f();

  Home& home_;
  int region_;
  shell::Any_button* button_;
  engine::TextField* timer_tx;
  int updateDate_ = 0;
  bool readyTax_ = false;
  engine::FrameHandler onFrame_;
};

}  // namespace isles::realm
