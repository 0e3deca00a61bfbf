/*
 * Keeps two lists of skill buttons, one by viking type and one for the boat, and passes touches
 * and frames on to them. Viking buttons are laid out again whenever one is added or removed, while
 * the boat's are placed once as they are made. The state rules live in the buttons themselves;
 * here it is decided which button a touch reaches and what a fight forbids.
 */
#include "battle/skill_bar.h"

namespace isles::battle {
namespace {

using State = SkillButton::State;

constexpr double DIST_ABY = 80;
constexpr double kColumnPitch = 70;

}  // namespace

void SkillBar::add_aby(int type) {
  if (abyOf(type)) return;
  arr_aby_.push_back(&buttons_.add<Aby>(_app, labels_, type));
  set_aby_pos();
}

void SkillBar::remove_aby(int type) {
  // The type must have a button here, as abyOf can return null.
  Aby* button = abyOf(type);
  button->retire();
  // Off the list, the button gets no more touches or reload frames, and the rest close up.
  std::erase(arr_aby_, button);
  set_aby_pos();
}

/// From the middle outwards, to either side in turn.
void SkillBar::set_aby_pos() {
  // Factors of DIST_ABY: three buttons stand at 0, 80 and -80 from the middle, two at -40 and 40.
  // Each row holds six places, and at() throws for a seventh button.
  constexpr std::array kOddRow{0.0, 1.0, -1.0, 2.0, -2.0, 3.0};
  constexpr std::array kEvenRow{-0.5, 0.5, -1.5, 1.5, -2.5, 2.5};
  const auto& row = arr_aby_.size() % 2 == 0 ? kEvenRow : kOddRow;
  for (std::size_t i = 0; i < arr_aby_.size(); ++i) {
    arr_aby_[i]->place({_app.centre().x + row.at(i) * DIST_ABY, shell::Constants::GameH - 50});
  }
}

void SkillBar::addBoatSkills() {
  using enum BoatSkill;
  Point weaponPlace{40, 80};
  Point potionPlace = xy(_app.constants().GameW - 38, 444);
  for (const BoatSkill skill :
       {archery, catapult, greekFire, magicalFire, flamingArrows, heatedStones, healing, time}) {
    // A skill that isn't owned takes up no place, so the columns have no gaps.
    if (!AbyBoat::owned(_app.record(), skill)) continue;
    const bool potion = skill == healing || skill == time;
    // A reference, so that the step below moves the column just used. Weapons go down from 80 to
    // 150 and 220, potions up from 444 to 374.
    Point& place = potion ? potionPlace : weaponPlace;
    arrAbyBoat_.emplace_back(&buttons_.add<AbyBoat>(_app, labels_, skill))->place(place);
    place.y += potion ? -kColumnPitch : kColumnPitch;
  }
}

Aby* SkillBar::abyOf(int type) const {
  const auto found = std::ranges::find(arr_aby_, type, &Aby::type);
  return found == arr_aby_.end() ? nullptr : *found;
}

bool SkillBar::preAby_mode(int type) const {
  const Aby* button = abyOf(type);
  return button && (button->is(State::chosen) || button->is(State::blocked));
}

void SkillBar::press(Point at, bool inFight) {
  forEachButton([&](SkillButton& button) {
    // A chosen button stays stiff in a fight, to match tap(), which won't take the choice back
    // then.
    if (button.contains(at) && !(inFight && button.is(State::chosen))) button.setPressed(true);
  });
}

void SkillBar::tap(Point at, bool inFight) {
  forEachButton([&](SkillButton& button) {
    if (!button.contains(at)) return;
    if (button.is(State::ready)) {
      button.setChose();
    } else if (button.is(State::chosen) && !inFight) {
      button.setReady();
    }
  });
}

void SkillBar::letGo() {
  forEachButton([](SkillButton& button) { button.setPressed(false); });
}

void SkillBar::unchooseVikingSkills() {
  for (Aby* button : arr_aby_) {
    // Blocked and reloading buttons are left as they are.
    if (button->is(State::chosen)) button->setReady();
  }
}

void SkillBar::reload_f() {
  forEachButton([](SkillButton& button) { button.reload_f(); });
}

void SkillBar::hurryVikingSkills(int frames) {
  for (Aby* button : arr_aby_) button->reload2_f(frames);
}

void SkillBar::hurryBoatSkills(int frames) {
  for (AbyBoat* button : arrAbyBoat_) button->reload2_f(frames);
}

}  // namespace isles::battle
