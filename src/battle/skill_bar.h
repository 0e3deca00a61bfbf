#pragma once

#include <vector>

#include "battle/skill_button.h"

namespace isles::battle {

/// All the skill buttons: the vikings' along the bottom, the boat's down the left edge, and the
/// potions in the right corner.
class SkillBar : public shell::DataF {
 public:
  explicit SkillBar(App& app) : DataF(app), buttons_(add()), labels_(add()) {}

  /// Gives a viking type its button, unless it has one.
  void add_aby(int type);
  void remove_aby(int type);
  void addBoatSkills();

  const std::vector<Aby*>& arr_aby() const { return arr_aby_; }
  const std::vector<AbyBoat*>& arrAbyBoat() const { return arrAbyBoat_; }
  /// Null if the type has no button.
  Aby* abyOf(int type) const;
  /// The type's skill is chosen or under way, so its vikings start no normal attack.
  bool preAby_mode(int type) const;

  /// In a fight a choice cannot be taken back.
  void press(Point at, bool inFight);
  void tap(Point at, bool inFight);
  void letGo();
  void unchooseVikingSkills();

  void reload_f();
  void hurryVikingSkills(int frames);
  void hurryBoatSkills(int frames);

 private:
  void set_aby_pos();
  template <class Visit>
  void forEachButton(Visit visit) {
    for (Aby* button : arr_aby_) visit(*button);
    for (AbyBoat* button : arrAbyBoat_) visit(*button);
  }

  Container& buttons_;
  Container& labels_;
  std::vector<Aby*> arr_aby_;
  std::vector<AbyBoat*> arrAbyBoat_;
};

}  // namespace isles::battle
