/*
 * Declares an overlay whose taps all pass through one filter, accepts_, so that the tutorial can
 * narrow them to a single control.
 */
#pragma once

#include <vector>

#include "realm/tax_collector.h"
#include "realm/upg_isle_icon.h"
#include "shell/tutorial.h"

namespace isles::realm {

/// The overlay in which a region's captured islands are upgraded and told what to yield.
class Management : public shell::DataF {
 public:
  Management(shell::App& app, Home& home, int region);

  /// In island order.
  const std::vector<UpgIsleIcon*>& panels() const { return arrUpg_; }
  // Tells only where the buttons are, not whether an upgrade would be accepted.
  bool upgradeButtonAt(engine::Point point) const;

 private:
  // firstToggle and firstUpgrade use arrUpg_.front(), so they need at least one captured island.
  enum class Accepts { everything, firstToggle, firstUpgrade, anyTap, nothing };

  void addHeader();
  void addPanels();
  void setIncome();

  void touch_end_f(engine::Point point);
  void tapFreely(engine::Point point);
  void switchAll();
  bool tapToggle(UpgIsleIcon& panel, engine::Point point);
  bool tapUpgrade(const UpgIsleIcon& panel, engine::Point point);

  void initTuto();
  void showHint(shell::Hint hint, engine::Point target, Accepts accepts);

  Home& home_;
  int region_;
  SortSwitch* switchAll_;
  TaxCollector* collector_;
  ByKind<engine::TextField*> income_tx;
  std::vector<UpgIsleIcon*> arrUpg_;
  Accepts accepts_ = Accepts::everything;
  shell::Tutorial* hint_ = nullptr;
  // Declared last and so destroyed first, before the fields that its callback uses.
  shell::TapHandler onTap_;
};

}  // namespace isles::realm
