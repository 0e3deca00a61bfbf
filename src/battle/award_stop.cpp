/*
 * Takes the crew through one award at a time. call puts it ahead, scroll brings it nearer until it
 * is close to the leader, and halt then stops the world and starts opening_, whose callback
 * open_award_f has him walk up, kick and wait for the poses to end. runOn sets everyone running
 * again, and scroll carries the award off the screen.
 */
#include "battle/award_stop.h"

namespace isles::battle {
namespace {

/// The step of the kick at which the boot connects.
constexpr int kKickStep = 11;
// How far ahead of the leader the award is when the crew halts, and when he kicks.
constexpr double kHaltingGap = 80;
// With the award halted at x 379, the leader walks until he is past 349, then kicks.
constexpr double kKickingGap = 30;
/// For so many frames the leader then drifts back towards his slot.
constexpr int kLeaderFallsBack = 120;

}  // namespace

AwardStop::AwardStop(DataGame& game, March& march, PremiumChest& premiumChest)
    : game_(game),
      march_(march),
      premiumChest_(premiumChest),
      arrChoseAward_(
          awardPool(game._app.record(), game._app.handover.location, game._app.webVersion())),
      opening_(game, [this] { open_award_f(); }) {}

void AwardStop::call() {
  const AwardKind kind = drawAward(arrChoseAward_, game_._app.random());
  engine::discard(award_);
  award_ = &game_.zone_enemy.add<Awards>(game_._app, game_.poses, kind, game_.plan.awards_score);
  award_->alpha = 0;
  status_ = Status::approaching;
}

void AwardStop::scroll() {
  if (!award_) return;
  scrollIn(*award_);
  // An award left behind is still within the halting gap, so without this return it would stop the
  // crew again on the next frame.
  if (status_ == Status::leftBehind) {
    if (award_->bounds().right() < 0) engine::discard(award_);
    return;
  }
  award_->doAction();
  if (award_->x < leader().skin.x + kHaltingGap) halt();
}

void AwardStop::halt() {
  game_.world_run_mode = false;
  status_ = Status::walkingUp;
  oldNumberOf_ = game_.crew.size();
  opening_.start();
  march_.haltForAward();
}

void AwardStop::open_award_f() {
  if (status_ == Status::walkingUp) {
    leader().skin.x += speed_viking;
    if (leader().skin.x + kKickingGap <= award_->x) return;
    leader().set_ani(Ani::kick);
    status_ = Status::kicking;
  } else if (status_ == Status::kicking) {
    if (leader().step >= kKickStep) open();
  } else if (everyoneIsDone()) {
    runOn();
  }
}

void AwardStop::open() {
  status_ = Status::opened;
  engine::SoundManager& sounds = game_.sounds();
  switch (award_->type) {
    case AwardKind::goldChest:
      sounds.play("chestOpened");
      sounds.play("chestGolds", 0.6);
      grant(Resource::gold);
      break;
    case AwardKind::hammerCrate: smashCrate(Resource::stuff); break;
    case AwardKind::foodCrate: smashCrate(Resource::food); break;
    case AwardKind::islandChest:
      sounds.play("chestOpened");
      sounds.play("chestRuneOpen");
      premiumChest_.find();
      break;
    case AwardKind::cage:
      sounds.play("openedBox");
      sounds.play("breakCage");
      freeCaptives();
      break;
    case AwardKind::runeChest:
      sounds.play("chestOpened");
      sounds.play("findRedChest");
      grant(Resource::runes);
  }
  // This comes last because it clears the captives, which freeCaptives still has to read.
  award_->opened();
}

void AwardStop::grant(Resource kind) {
  const int amount = awardAmount(kind, game_.plan.awards_score, game_._app.random());
  game_.take[kind] += amount;
  game_.effects.addAwardText(amount, award_->position(), kind);
}

void AwardStop::smashCrate(Resource kind) {
  game_.sounds().play("openedBox");
  grant(kind);
  for (const Point puff : {Point{20, 0}, Point{0, 20}, Point{0, 0}}) {
    game_.effects.addStoneToField(award_->toStage().apply(puff));
  }
}

void AwardStop::freeCaptives() {
  game_.effects.addLockFly(award_->lock());
  for (const Viking* captive : award_->captives()) {
    // The captives in the cage belong to the award and go with it, so each is replaced by a new
    // viking of the same type in the crew, standing at the same place on the stage.
    Viking& freed = game_.add_viking(captive->type);
    freed.skin.moveTo(award_->toStage().apply(captive->skin.position()));
    freed.setGait(Gait::cheering, Ani::win);
  }
}

bool AwardStop::everyoneIsDone() const {
  // Without captives the range is empty and only the leader's pose is waited for. With five in the
  // crew before and two freed, the vikings at 5 and 6 must finish too.
  return leader().isCompleted &&
         std::all_of(game_.crew.begin() + oldNumberOf_, game_.crew.end(),
                     [](const Viking* freed) { return freed->isCompleted; });
}

void AwardStop::runOn() {
  opening_.detach();
  status_ = Status::leftBehind;
  game_.world_run_mode = true;
  for (Viking* viking : game_.crew) viking->setGait(Gait::running, Ani::run);
  march_.refresh_team_positions(oldNumberOf_);
  // The walk to the award took him ahead of his slot, hence the drift back.
  leader().speed_direct = units::Drift::losing;
  leader().speed_timer = kLeaderFallsBack;
}

}  // namespace isles::battle
