#include "battle/boss_fight.h"

#include "battle/spoils.h"

namespace isles::battle {
namespace {

constexpr OneBased<std::unique_ptr<BossCycle> (*)(const BossCycle::Arena&), units::kBosses> kCycles{
    {makeTotem, makeTroll, makeIceGiant, makeCommander, makeReaper, makeNagaLord}};

constexpr units::EnemyOrder kEscort{
    .skin = units::kEscortSkin, .hp = 1100, .attack = 11, .gold = 10};
constexpr int kEscortSize = 6;
/// The escort starts this much further out than a group does.
constexpr int kEscortHeadStart = 200;
/// The middle of the widest stage on which that is enough: 16:9.
constexpr int kEscortWidestCentre = 426;
/// The boss stops this far right of the middle.
constexpr int kBossStand = 150;

}  // namespace

BossFight::BossFight(DataGame& game, Combat& combat)
    : game_(game), combat_(combat), phase_(game, [this] { boss_f(); }) {}

void BossFight::call(Muster& muster) {
  const int bossType = game_.plan.bossType;
  boss_ = &game_.zone_enemy.add<units::Boss>(game_._app, game_.poses, bossType);
  boss_->do_animation();
  cycle_ = kCycles[bossType]({game_, combat_, *boss_});
  if (bossType == kCommander) {
    addEscort();
    muster.countHp(boss_->hp + game_.foes.overallHp());
  } else {
    game_.foes.enlist(*boss_);
    muster.countHp(boss_->hp);
  }
  phase_.start();
}

void BossFight::addEscort() {
  // The wider the stage, the further the boss has to come. The escort comes just as far, and so
  // must start further out on the widest, or it would end up among the vikings.
  const int headStart =
      kEscortHeadStart + std::max(0, game_._app.constants().CenterX - kEscortWidestCentre);
  for (int member = 0; member < kEscortSize; ++member) {
    game_.add_enemy(kEscort, headStart).do_animation();
  }
  game_.foes.sortByDepth();
}

bool BossFight::approach() {
  if (!game_.foes.has(*boss_)) boss_->skin.x -= speed_world;
  return boss_->skin.x < game_._app.centre().x + kBossStand;
}

void BossFight::boss_f() {
  if (!game_.foes.has(*boss_)) boss_->do_animation();
  if (stopped_) return;
  if (boss_->dead) return fall();
  if (game_.world_battle_mode) cycle_->advance();
}

void BossFight::fall() {
  cycle_->ceaseFire();
  cycle_->die();
  if (!boss_->isCompleted) return;
  boss_->skin.visible = false;
  game_.take += bossLoot(game_.plan.bossType);
  boss_ = nullptr;
  cycle_.reset();
  phase_.detach();
}

void BossFight::crewHasFallen() {
  if (!boss_) return;
  stopped_ = true;
  cycle_->ceaseFire();
  // The boat may have struck it down while the last viking fell.
  if (bossAlive()) cycle_->triumph();
}

}  // namespace isles::battle
