#pragma once

#include <vector>

#include "shell/data_f.h"

namespace isles::realm {

/// Watches the regions' tax timers, and lays a bag on the world map for each tax that is due.
class TaxBags : public shell::DataF {
 public:
  struct Bag {
    int region;
    engine::Image* light;
    engine::Image* image;
  };

  using DataF::DataF;

  void watch(int region) { arrCheckTax_.push_back(region); }
  /// One frame. The timers are only looked at every few seconds.
  void step();
  void checkNextFrame() { updateDate_ = 0; }

  /// Null if there is none.
  const Bag* bagAt(engine::Point point) const;
  void removeTaxBag(int region);

 private:
  void checkTaxes();
  void addTaxBag(int region);

  std::vector<int> arrCheckTax_;
  std::vector<Bag> arrTax_;
  int updateDate_ = 0;
};

}  // namespace isles::realm
