#pragma once

#include "realm/geography.h"
#include "shell/data_f.h"

namespace isles::realm {

/// An island's harbour on the sea chart, with a mark over it for as long as it can be attacked.
class Port : public shell::DataF {
 public:
  /// `shift` is how far its island has moved from its place in the layout.
  Port(shell::App& app, int id, const RegionLayout::Port& layout, double shift);

  /// Ours, and at peace.
  bool captured() const;
  /// Shows the open mark or the closed one.
  void toChose(bool chosen);
  /// Shows the harbour at its island's present level.
  void updatePortSkin();

  const int location;
  const engine::Rect zone;  ///< The hit box.

 private:
  engine::Image& port_;
  engine::Image* closedMark_;
  engine::Image* openMark_;
};

}  // namespace isles::realm
