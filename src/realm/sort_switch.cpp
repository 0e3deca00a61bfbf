/*
 * Stacks three buttons on one spot and shows the one that matches the current resource, so a press
 * there goes out under the visible face's call name.
 */
#include "realm/sort_switch.h"

namespace isles::realm {

SortSwitch::SortSwitch(shell::App& app, engine::Point at, const Calls& calls, Resource shown)
    : DataGeneral(app) {
  faces_[Resource::gold] = &_make_button("money_manag", *this, at, calls.gold);
  faces_[Resource::stuff] = &_make_button("hammer_manag", *this, at, calls.stuff);
  faces_[Resource::food] = &_make_button("food_manag", *this, at, calls.food);
  show(shown);
}

void SortSwitch::show(Resource shown) {
  for (const Resource kind : kTaxKinds) faces_[kind]->visible = kind == shown;
}

}  // namespace isles::realm
