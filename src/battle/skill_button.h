#pragma once

#include "battle/basics.h"

namespace isles::battle {

/// What the buttons of the vikings' skills and of the boat's have in common.
class SkillButton : public shell::DataF {
 public:
  enum class State {
    ready,
    chosen,   ///< It fires as soon as a fight allows.
    blocked,  ///< Its vikings are at it.
    reloading,
    gone,
  };

  bool is(State state) const { return state_ == state; }
  bool contains(Point point) const { return visible && bounds().contains(point); }

  void place(Point at);
  void show(bool shown);
  /// A button that is busy doesn't give under the finger.
  void setPressed(bool pressed);

  void setChose() { enter(State::chosen); }
  void setReady() { enter(State::ready); }
  /// Takes it off the screen for good.
  void retire();

  /// One frame of a running reload, with its countdown.
  void reload_f();
  /// Shortens a running reload.
  void reload2_f(int frames);

 protected:
  /// Its texts go on the layer `labels`, above all buttons, where they share one draw call.
  SkillButton(App& app, Container& labels, const std::string& icon, const std::string& overlay);

  void enter(State state);
  void startReload(int frames);
  Container& label() const { return label_; }

 private:
  Container& label_;
  engine::TextField& reload_tx_;
  engine::Image* skin_chose_;
  engine::Image* skin_reload_;
  State state_ = State::ready;
  int framesLeft_ = 0;
};

/// The skill of one type of viking.
class Aby : public SkillButton {
 public:
  Aby(App& app, Container& labels, int vikingType);

  /// The button keeps its chosen look until the vikings are done.
  void block() { enter(State::blocked); }
  void setReload();

  const int type;
};

enum class BoatSkill {
  archery = 1,
  catapult,
  greekFire,
  magicalFire = 5,
  flamingArrows,
  heatedStones,
  healing,
  time,
};

/// A weapon of the boat, or a rune skill with its charges.
class AbyBoat : public SkillButton {
 public:
  AbyBoat(App& app, Container& labels, BoatSkill skill);

  /// The player has the weapon, or a charge of the rune.
  static bool owned(const Record& record, BoatSkill skill);
  bool isRune() const { return type >= BoatSkill::magicalFire; }
  /// A rune skill spends a charge, and goes with its last.
  void setReload();

  const BoatSkill type;

 private:
  engine::TextField* n_tx_ = nullptr;
};

}  // namespace isles::battle
