/*
 * Sets up the state that the battle's parts share and creates the units of both sides. A new unit
 * is added to its side's layer and then enlisted in its team. Slots count from 1 and index the
 * formation's grid, so a slot must be worked out before the unit is enlisted.
 */
#include "battle/data_game.h"

namespace isles::battle {
namespace {

// Larger armies stand closer together: 9 vikings are 20 apart, 10 to 24 are 15 apart, and from 25
// on they are 10 apart.
int deckSpacing(int army) {
  return army < 10 ? 20 : army < 25 ? 15 : 10;
}

}  // namespace

// The members are initialised in the order of their declaration, so plan must stay declared before
// foes, whose formation depends on the boss type. The layers must likewise precede the teams that
// receive them.
DataGame::DataGame(App& app, units::PoseLibrary& poseLibrary)
    : Scene(app),
      poses(poseLibrary),
      plan(planVoyage(app.record(), app.handover, app.random())),
      crew(zone_hero, Formation::ofVikings(app.constants().CenterX), app.random()),
      foes(zone_enemy,
           plan.bossType == kCommander ? Formation::ofEscort(app.constants().CenterX)
                                       : Formation::ofEnemies(app.constants().CenterX),
           app.random()),
      density_from_beach_(deckSpacing(app.record().army)) {}

Viking& DataGame::add_viking(int type) {
  const int slot = crew.size() + 1;
  // The berth lies at a negative x that grows with the slot: slot 3 at a spacing of 15 gives -45.
  auto& viking = zone_hero.add<Viking>(
      _app, poses, type, units::Berth{-1.0 * slot * density_from_beach_, slot, crew.grid[slot]});
  crew.enlist(viking);
  skills.add_aby(type);
  showCrewHp();
  return viking;
}

Enemy& DataGame::add_enemy(const units::EnemyOrder& order, double delta) {
  const int slot = foes.size() + 1;
  auto& enemy = zone_enemy.add<Enemy>(_app, poses, order, foes.grid[slot], slot, delta);
  foes.enlist(enemy);
  return enemy;
}

Enemy& DataGame::placeEnemy(const units::EnemyOrder& order) {
  Enemy& enemy = add_enemy(order);
  enemy.skin.moveTo(foes.grid[enemy.pos]);
  // With this status the enemy is ready from the start, and Encounter::takePlace() leaves it where
  // it is.
  enemy.status = Foe::Start::inPlace;
  enemy.set_ani(Ani::idle);
  return enemy;
}

engine::Image& DataGame::addDark() {
  engine::Image& dark = _sp(zone_panel, "dark_mc", _app.centre());
  dark.alpha = 0.7;
  return dark;
}

Phase::Phase(DataGame& game, std::function<void()> call)
    : Handler(game._app.frames(), game, [this, &game, call = std::move(call)] {
        // The pause is tested before the count, so a paused frame does not shorten a phase's wait.
        if (game.pauseMode) return;
        ++frame_;
        call();
      }) {}

}  // namespace isles::battle
