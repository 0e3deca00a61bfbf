/*
 * Ends a battle with its payment. The constructor builds the panel, pays the record at once and
 * then lets the shown numbers climb frame by frame towards the goal, so the counting is display
 * only. A doubled payment is first noted as owed, then paid by whichever comes first, the delayed
 * phase or a direct call to settle. The goal is raised after that, and the counting runs again.
 */
#include "battle/result_panel.h"

#include <utility>

#include "battle/calls.h"
#include "shell/award_text.h"

namespace isles::battle {
namespace {

constexpr int kCountingFrames = 90;
constexpr int kDoublingFrame = 31;

// The y of each count, beside the icons that are painted on the panels.
constexpr PerResource kWinRows{{170, 203, 236, 269}};
constexpr PerResource kDefeatRows{{156, 190, 224, 259}};

bool inEarlyTutorial(const Record& record) {
  return record.tutoEnd == 1;
}

}  // namespace

ResultPanel::ResultPanel(DataGame& game, Outcome outcome)
    : game_(game),
      buttonY_(outcome == Outcome::won ? 370 : 350),
      counting_(game, [this] { addResources_f(); }),
      doubling_(game, [this] { add_x2_f(); }) {
  game.addDark();
  game.skills.visible = false;
  build(outcome);
  // Has to come before the counting starts, since it sets the payment and the goal that the
  // counting reads.
  pay(outcome);
  counting_.start();
}

void ResultPanel::build(Outcome outcome) {
  const bool won = outcome == Outcome::won;
  const double middle = game_._app.centre().x;
  panel_ = &game_.zone_panel.add();
  game_._sp(*panel_, won ? "tab_win_mc" : "tab_defeat_mc", {middle, 200});
  for (const Resource kind : kResources) {
    const engine::Colour colour = kind == Resource::runes ? shell::kRuneViolet : kPanelGold;
    counts_.push_back(&game_._tx(*panel_, {90, 50, 23, colour, engine::Align::left}, "0",
                                 xy(middle + 40, (won ? kWinRows : kDefeatRows)[kind])));
  }
  // Without the video button, the remaining one stands in the middle instead of to the right.
  const bool video = !game_._app.webVersion() && !(won && inEarlyTutorial(game_._app.record()));
  if (video) game_._make_button("gold_x2", game_.zone_panel, {middle - 80, buttonY_}, calls::kGold);
  game_._make_button("next", game_.zone_panel, {video ? middle + 80 : middle, buttonY_},
                     calls::kHouse);
}

void ResultPanel::pay(Outcome outcome) {
  Record& record = game_._app.record();
  const bool won = outcome == Outcome::won;
  if (won && inEarlyTutorial(record) && record.tutoRes == 1) {
    // Just enough for the purchases that the tutorial asks for next.
    record.tutoRes = 2;
    game_.take[Resource::gold] = 100;
    game_.take[Resource::stuff] = 50;
  }
  // Worked out before numberOfDeads changes below, so this outcome affects later payments and not
  // its own.
  goal_ = payment_ = payment(record, game_.take);
  earn(record, payment_);
  if (won) {
    // This factor multiplies gold, stuff and food in payment(). A victory sets it back to 1, while
    // each defeat away from a boss adds 0.1: two in a row after a victory make 1.2.
    record.numberOfDeads = 1;
  } else if (game_.plan.bossType == 0) {
    record.numberOfDeads += 0.1;
  }
  game_._app.voyageOver();
}

void ResultPanel::addResources_f() {
  Take next;
  for (const Resource kind : kResources) {
    // The minimum stops each count exactly at its goal, which the comparison in show() needs to
    // end the counting.
    next[kind] = std::min(
        goal_[kind], whole(shown_[kind] + 1.0 * countingSpeed(payment_[kind], kCountingFrames)));
  }
  show(next);
}

void ResultPanel::show(const Take& amounts) {
  shown_ = amounts;
  for (std::size_t i = 0; i < counts_.size(); ++i) {
    counts_[i]->setText(std::to_string(shown_.amounts.at(i)));
  }
  if (shown_ == goal_) counting_.detach();
}

void ResultPanel::doublePayment() {
  // Jumps to the full first payment, which is also the goal at this point, so a count still
  // running ends here.
  show(payment_);
  owed_ = true;
  doubling_.start();
}

void ResultPanel::add_x2_f() {
  if (!doubling_.endsAt(kDoublingFrame)) return;
  settle();
  // The shown amounts stay at the first payment, so 100 gold counts on from 100 to 200.
  goal_ += payment_;
  counting_.start();
  game_.re_special_bt(calls::kGold);
  game_.arr_buttons.back()->place({game_._app.centre().x, buttonY_});
}

void ResultPanel::settle() {
  // Clearing the debt while testing it means the second payment is made once, however often this
  // is called.
  if (std::exchange(owed_, false)) earn(game_._app.record(), payment_);
}

void ResultPanel::close() {
  counting_.detach();
  // The texts belong to the panel discarded next; with the list empty, show() has none left to
  // touch.
  counts_.clear();
  engine::discard(panel_);
  game_.re_special_bt(calls::kGold);
  game_.re_special_bt(calls::kHouse);
}

}  // namespace isles::battle
