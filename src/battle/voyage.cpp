#include "battle/voyage.h"

namespace isles::battle {
namespace {

/// A way point is put on the field this far before the crew reaches it.
constexpr int kLookAhead = 600;
/// The stronghold stands this much closer behind a boss.
constexpr int kBossShortcut = 150;
/// The run ends when the stronghold's middle is this far inside the right edge.
constexpr int kStrongholdInView = 100;

// The frames of the triumph.
constexpr int kFanfareFrame = 5;
constexpr int kResultFrame = 61;

}  // namespace

Voyage::Voyage(DataGame& game, PremiumChest& premiumChest, std::function<void(Outcome, bool)> onEnd)
    : game_(game),
      onEnd_(std::move(onEnd)),
      landscape_(game),
      march_(game),
      encounter_(game, march_, [this](Outcome outcome) { conclude(outcome); }),
      awardStop_(game, march_, premiumChest),
      triumph_(game, [this] { end_stage_f(); }) {}

void Voyage::advance() {
  if (game_.world_run_mode) run();
  if (game_.world_battle_mode) return encounter_.fight();
  march_.advance();
}

void Voyage::run() {
  landscape_.scroll(dist_x_);
  dist_x_ += speed_world;
  game_.progressBar.showProgress(1.0 * dist_x_ / game_.plan.length_level());
  game_.effects.scroll();
  awardStop_.scroll();
  if (bg_end_) scrollIn(*bg_end_);
  if (strongholdReached()) {
    game_.world_run_mode = false;
    triumph_.start();
  }
  encounter_.approach();

  auto& way = game_.wayAhead;
  if (way.empty() || dist_x_ <= way.front().distance - kLookAhead) return;
  loadNewPoint(way.front().kind);
  way.pop_front();
}

bool Voyage::strongholdReached() const {
  // On the widest stages it comes into view before its boss has been met.
  return bg_end_ && !encounter_.approaching() &&
         bg_end_->x + kStrongholdInView < game_._app.constants().GameW;
}

void Voyage::loadNewPoint(Stop kind) {
  switch (kind) {
    case Stop::battle: encounter_.callGroup(); break;
    case Stop::award: awardStop_.call(); break;
    case Stop::boss:
      encounter_.callBoss();
      game_.wayAhead.back().distance -= kBossShortcut;
      break;
    case Stop::finish:
      bg_end_ = &landscape_.addStronghold();
      bg_end_->alpha = 0;
      break;
    case Stop::empty: break;
  }
}

void Voyage::conclude(Outcome outcome) {
  if (outcome == Outcome::won) return triumph_.start();
  game_.sounds().stopAll();
  game_.sounds().play("defeat");
  onEnd_(outcome, false);
}

void Voyage::end_stage_f() {
  if (triumph_.frame() == 1 && !game_.isRaid()) {
    for (Viking* viking : game_.crew) viking->setGait(Gait::cheering, Ani::win);
  }
  if (triumph_.frame() == kFanfareFrame) {
    game_.sounds().stopAll();
    game_.sounds().play("wonIsland");
  }
  if (triumph_.endsAt(kResultFrame)) onEnd_(Outcome::won, recordVictory());
}

bool Voyage::recordVictory() {
  App& app = game_._app;
  Record& record = app.record();
  for (const Viking* survivor : game_.crew) {
    int& pool = record.hero[survivor->type].nOf;
    pool = whole(pool + 1.0);
  }
  if (game_.isRaid()) {
    game_.take += repelPirates(record, app.getTime());
    return false;
  }
  record.lastWon = true;
  if (app.handover.riotBattle) {
    quellRiot(record, app.handover.location);
    return false;
  }
  return captureIsland(record, app.handover.location, app.getTime(), app.random());
}

}  // namespace isles::battle
