#pragma once

#include <vector>

#include "realm/home.h"
#include "realm/sea_chart.h"
#include "shell/award_text.h"
#include "shell/data_general.h"

namespace isles::realm {

/// The view of one region, where the player chooses a voyage and picks up chests and taxes.
class Region : public shell::DataGeneral {
 public:
  Region(shell::App& app, Home& home, int region);

  /// Runs the view's step of the tutorial, if it is at one.
  void initTuto();
  /// After the tutorial: every tap counts again.
  void loadT() { accepts_ = Accepts::everything; }
  /// Closes the mark of every port.
  void skipChose();
  void updatePorts();

  const int type;  ///< The region's number.
  SeaChart& chart;
  shell::Any_button& collect;

 private:
  enum class Accepts { everything, firstPort, secondPort, collectButton, nothing };

  void game_f();
  void touch_end_f(engine::Point point);
  void tapFreely(engine::Point point);
  void tutoTapPort(int slot, engine::Point point);
  bool tapCollect(engine::Point point, std::string_view sound);
  void openChest(const SeaChart::Chest& chest);

  Home& home_;
  Accepts accepts_ = Accepts::everything;
  std::vector<shell::AwardText*> arrAwards_;
  engine::FrameHandler onFrame_;
  shell::TapHandler onTap_;
};

}  // namespace isles::realm
