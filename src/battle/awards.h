#pragma once

#include <vector>

#include "battle/spoils.h"

namespace isles::battle {

/// A chest, a crate or a cage of captives, standing on the path.
class Awards : public shell::DataF {
 public:
  Awards(App& app, units::PoseLibrary& poses, AwardKind kind, int score);

  /// The captives fidget.
  void doAction();
  /// Changes to its opened look. The captives are gone from a cage.
  void opened();

  const std::vector<Viking*>& captives() const { return captives_; }
  /// Where a cage's padlock hangs, on the stage.
  Point lock() const;

  const AwardKind type;

 private:
  void buildCage(units::PoseLibrary& poses, int captives);

  std::vector<Viking*> captives_;
};

}  // namespace isles::battle
