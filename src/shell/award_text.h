#pragma once

#include "shell/data_f.h"
#include "shell/record.h"

namespace isles::shell {

constexpr engine::Colour kRuneViolet = 0xCE6BFF;

/// The picture that stands for a resource in a reward.
std::string resIcon(Resource kind);

/// The amount found in a chest: it pops up beside its resource's icon, and fades.
class AwardText : public DataF {
 public:
  AwardText(App& app, int amount, engine::Point at, Resource kind);

  /// One frame. True once it has faded out.
  bool action();

 private:
  engine::TextField& myTX_;
  engine::Image& skin_;
  int time_ = 0;
};

}  // namespace isles::shell
