#include "realm/sort_switch.h"

namespace isles::realm {

SortSwitch::SortSwitch(shell::App& app, engine::Point at, const std::string& callName,
                       Resource shown)
    : DataGeneral(app) {
  faces_[Resource::gold] = &_make_button("money_manag", *this, at, callName + "1");
  faces_[Resource::stuff] = &_make_button("hammer_manag", *this, at, callName + "3");
  faces_[Resource::food] = &_make_button("food_manag", *this, at, callName + "2");
  show(shown);
}

void SortSwitch::show(Resource shown) {
  for (const Resource kind : kTaxKinds) faces_[kind]->visible = kind == shown;
}

}  // namespace isles::realm
