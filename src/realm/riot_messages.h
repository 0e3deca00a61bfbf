#pragma once

#include <deque>
#include <vector>

#include "shell/data_general.h"

namespace isles::realm {

/// Tells of the riots that have just broken out, one at a time, over a veil.
class RiotMessages : public shell::DataGeneral {
 public:
  RiotMessages(shell::App& app, const std::vector<int>& locations);

  /// A message is up.
  bool riotEx() const { return visible; }
  /// A tap on the button brings the next message, or ends them.
  void tap(engine::Point point);

 private:
  void checkRiot();

  std::deque<int> arrRiot_;
  engine::TextField* text_;
  shell::Any_button* yes_;
};

}  // namespace isles::realm
