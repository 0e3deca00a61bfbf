#include "battle/battle_tutorial.h"

namespace isles::battle {
namespace {

using shell::Hint;

bool choose(SkillButton& button, Point at) {
  if (!button.is(SkillButton::State::ready) || !button.contains(at)) return false;
  button.setChose();
  return true;
}

}  // namespace

BattleTutorial::BattleTutorial(DataGame& game)
    : game_(game), watching_(game, [this] { tuto1_f(); }) {
  for (AbyBoat* button : game.skills.arrAbyBoat()) button->show(button->isRune());
  watching_.start();
}

void BattleTutorial::tuto1_f() {
  if (statusTuto_ == Status::awaitingFirstFight && game_.world_battle_mode) {
    statusTuto_ = Status::inFirstFight;
    pointAtSkill(Hint::useVikingSkill, *game_.skills.arr_aby().at(0));
  } else if (statusTuto_ == Status::inFirstFight && game_.world_run_mode) {
    statusTuto_ = Status::awaitingSecondFight;
  } else if (statusTuto_ == Status::awaitingSecondFight && game_.world_battle_mode) {
    statusTuto_ = Status::done;
    watching_.detach();
    pointAtBoatSkill();
  }
}

void BattleTutorial::tap(Point at) {
  if (!hint_) return;
  const auto chosen = [at](SkillButton* button) { return choose(*button, at); };
  const std::vector<Aby*>& skills = game_.skills.arr_aby();
  if (hint_->type == Hint::useVikingSkill) {
    if (!chosen(skills[0])) return;
    engine::discard(hint_);
    if (skills.size() > 1) pointAtSkill(Hint::useSecondSkill, *skills[1]);
  } else if (hint_->type == Hint::useSecondSkill) {
    if (std::ranges::any_of(skills, chosen)) engine::discard(hint_);
  } else if (std::ranges::any_of(game_.skills.arrAbyBoat(), chosen)) {
    engine::discard(hint_);
  }
}

// The hand lies to the right of its fingertip, over the next button. The finger rests a little
// right of this button's middle, which leaves most of it in view and the finger far from the next.
void BattleTutorial::pointAtSkill(Hint hint, const Aby& button) {
  show(hint,
       {.text = {game_._app.centre().x, 300}, .textWidth = 800, .textHeight = 45, .textSize = 24},
       {button.x + 12, button.y - 4});
}

void BattleTutorial::pointAtBoatSkill() {
  const std::vector<AbyBoat*>& weapons = game_.skills.arrAbyBoat();
  if (weapons.empty()) return;
  AbyBoat& button = *weapons.front();
  button.show(true);
  // The hand comes from below and to the right.
  show(Hint::useBoatSkill,
       {.text = {game_._app.centre().x, 150}, .textWidth = 331, .textHeight = 45, .textSize = 22},
       {button.x + 10, button.y + 8});
}

void BattleTutorial::show(Hint hint, const shell::HintLayout& layout, Point target) {
  hint_ = &game_.zone_pause.add<shell::Tutorial>(game_._app, hint, layout);
  hint_->pointAt(target);
}

}  // namespace isles::battle
