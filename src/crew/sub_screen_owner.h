#pragma once

namespace isles::crew {

/// The home screen's side panel keeps the stage up to this x.
constexpr int kSidePanelWidth = 120;

/// What an upgrade screen may ask of the home screen that shows it.
class SubScreenOwner {
 public:
  /// Gold, stuff or food has changed: the counters are to show it.
  virtual void update_res() = 0;
  /// The sub-screen's tutorial steps are over, and the chain goes on outside it.
  virtual void initTuto() = 0;

 protected:
  ~SubScreenOwner() = default;
};

}  // namespace isles::crew
