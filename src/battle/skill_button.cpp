/*
 * Each button is a small state machine, and every change of state goes through enter(), which sets
 * the overlays to match. A reload counts frames down and ends in ready. What starts one differs: a
 * viking's skill and a boat weapon take their time from the record, while a rune skill spends a
 * charge and has a fixed time. The texts live on a separate layer, so placing, hiding and scaling
 * are done to both.
 */
#include "battle/skill_button.h"

namespace isles::battle {
namespace {

constexpr int kRuneReload = 600;

int number(BoatSkill skill) {
  return static_cast<int>(skill);
}

/// Its place in the record's charges, or below 1 for a weapon.
int runeOf(BoatSkill skill) {
  // magicalFire, 5, gives 1 and time, 9, gives 5, while greekFire, 3, gives -1 and so counts as a
  // weapon.
  return number(skill) - number(BoatSkill::magicalFire) + 1;
}

std::string iconOf(BoatSkill skill) {
  const std::string digit = std::to_string(number(skill));
  return runeOf(skill) >= 1 ? "boatSkill_" + digit : "abyBoat" + digit + "_mc";
}

}  // namespace

SkillButton::SkillButton(App& app, Container& labels, const std::string& icon,
                         const std::string& overlay)
    : DataF(app), label_(labels.add()), reload_tx_(_tx(label_, {70, 50, 25})) {
  _sp(*this, icon);
  skin_chose_ = &_sp(*this, "chose_" + overlay);
  skin_reload_ = &_sp(*this, "reload_" + overlay);
  setReady();
}

void SkillButton::place(Point at) {
  moveTo(at);
  label_.moveTo(at);
}

void SkillButton::show(bool shown) {
  visible = label_.visible = shown;
}

void SkillButton::setPressed(bool pressed) {
  // Letting go restores the full size in any state, even if the button became busy while held
  // down.
  const bool gives = pressed && (is(State::ready) || is(State::chosen));
  setScale(gives ? 0.9 : 1);
  label_.setScale(scaleX);
}

void SkillButton::enter(State state) {
  state_ = state;
  skin_chose_->visible = is(State::chosen) || is(State::blocked);
  skin_reload_->visible = is(State::reloading);
  // Clears the countdown on every change, so no old number is left on a button that is ready.
  reload_tx_.setText({});
}

void SkillButton::retire() {
  enter(State::gone);
  // Hiding also stops touches, because contains() asks for visibility.
  show(false);
}

void SkillButton::startReload(int frames) {
  enter(State::reloading);
  framesLeft_ = frames;
}

void SkillButton::reload_f() {
  reload2_f(1);
  // The step above may have ended the reload, and then no countdown may be written over the
  // cleared text.
  if (!is(State::reloading)) return;
  // The added 1 makes the last second read 1 rather than 0.
  reload_tx_.setText(std::to_string(1 + framesLeft_ / engine::kFramesPerSecond));
}

void SkillButton::reload2_f(int frames) {
  // Callers may pass every button through here, since those not reloading ignore it.
  if (!is(State::reloading)) return;
  framesLeft_ -= frames;
  if (framesLeft_ <= 0) setReady();
}

Aby::Aby(App& app, Container& labels, int vikingType)
    : SkillButton(app, labels, "abyRun000" + std::to_string(vikingType), "aby_mc"),
      type(vikingType) {}

void Aby::setReload() {
  const Record& record = _app.record();
  // The card's bonus is a factor on the time, so a value below 1 shortens the reload.
  startReload(whole(record.hero[type].aby_time * record.bonus(shell::WeekCard::vikingReload)));
}

AbyBoat::AbyBoat(App& app, Container& labels, BoatSkill skill)
    : SkillButton(app, labels, iconOf(skill), "abyBoat_mc"), type(skill) {
  // Weapons have no charges, so their n_tx_ stays null; setReload leaves by its weapon branch
  // before using it.
  if (!isRune()) return;
  n_tx_ = &_tx(label(), {60, 35, 16}, std::to_string(app.record().runeAby[runeOf(type)]), {0, 25});
}

bool AbyBoat::owned(const Record& record, BoatSkill skill) {
  const int rune = runeOf(skill);
  // Runes are counted by charges and weapons by level, and either must be above 0.
  return (rune >= 1 ? record.runeAby[rune] : record.boatAby[number(skill)].level) > 0;
}

void AbyBoat::setReload() {
  Record& record = _app.record();
  if (!isRune()) {
    const int frames = record.boatAby[number(type)].time;
    return startReload(whole(frames * record.bonus(shell::WeekCard::boatReload)));
  }
  const int charges = --record.runeAby[runeOf(type)];
  n_tx_->setText(std::to_string(charges));
  startReload(kRuneReload);
  // Comes after the reload has started, so that gone replaces reloading and the spent button
  // doesn't return to ready.
  if (charges <= 0) retire();
}

}  // namespace isles::battle
