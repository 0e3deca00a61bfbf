#pragma once

#include "shell/data_f.h"

namespace isles::realm {

/// A crest that now and then shows on the sea for a moment.
class Wave : public engine::Image {
 public:
  explicit Wave(shell::App& app);

  void step();

 private:
  engine::Random& random_;
  bool showing_;
  int framesLeft_;
};

}  // namespace isles::realm
