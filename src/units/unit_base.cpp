#include "units/unit_base.h"

#include "engine/numbers.h"

namespace isles::units {
namespace {

/// The step at which a stunned figure comes down.
constexpr int kStunLanding = 26;

}  // namespace

UnitBase::UnitBase(shell::App& app, PoseLibrary& poses, const std::string& figureName, int unitType,
                   bool enemy, Ani first, const PictureOf& pictureOf)
    : Puppet(app, poses.figure(figureName + std::to_string(unitType)), first, pictureOf),
      type(unitType),
      isEnemy(enemy),
      poses_(poses) {}

void UnitBase::attack_f(engine::Point target, int index) {
  reload = reloadTime;
  reload_mode = damage_mode = false;
  attack_mode = true;
  attackPoint = target;
  enemy_index = index;
  attack_status = AttackStage::opening;
  time_fly = 0;
  set_ani(Ani::attack);
}

void UnitBase::set_damage() {
  if (damage_mode || busy() || stun_mode) return;
  set_ani(Ani::damage);
  damage_mode = true;
}

void UnitBase::damage_f() {
  if (!damage_mode || !isCompleted) return;
  reload_mode = true;
  damage_mode = false;
  set_ani(Ani::idle);
}

void UnitBase::dead_f() {
  removeStun();
  dead = true;
  attack_mode = special_attack_mode = damage_mode = reload_mode = false;
  showPart(kShadow, false);
  set_ani(Ani::dead);
}

void UnitBase::endAttack() {
  attack_mode = special_attack_mode = false;
  attack_status = AttackStage::waiting;
  reload = 0;
  reload_mode = true;
  set_ani(Ani::idle);
}

void UnitBase::set_fly(engine::Point to, double speed) {
  velocity = Velocity::along(got_vracenie(skin.position(), to), speed);
  time_fly = 0;
}

double UnitBase::aimMissile(double speed) {
  const double heading = got_vracenie(missile->position(), attackPoint);
  velocity = Velocity::along(heading, speed);
  return heading;
}

void UnitBase::fly(engine::Node& flyer) {
  velocity.move(flyer);
  ++time_fly;
}

bool UnitBase::set_stun() {
  if (dead || busy() || stun_mode || resist) return false;
  damage_mode = reload_mode = false;
  stun_mode = true;
  const int away = isEnemy ? 1 : -1;
  const double stun_x = skin.x + away * (100 + _rnd(100));
  const double stun_y = skin.y + away * (_rnd(200) - 100);
  set_fly({stun_x, stun_y}, 1);
  speedStun_ = 5 + _rnd(5);
  acpStun_ = 0.1;
  set_ani(Ani::stun);
  stunStar_ = &skin.add<StunStars>(_app, poses_, engine::Point{0, -30});
  return true;
}

bool UnitBase::stun_f() {
  stunStar_->do_animation();
  if (speedStun_ < 1) return isCompleted;
  velocity.move(skin, speedStun_);
  acpStun_ += 0.01;
  speedStun_ -= acpStun_;
  if (speedStun_ < 5) step = std::max(step, kStunLanding);
  return false;
}

void UnitBase::removeStun() {
  stun_mode = false;
  engine::discard(stunStar_);
}

void UnitBase::remove_all() {
  remove_missile();
  showPart("arrow", true);
}

void UnitBase::launch(const std::string& picture, engine::Point offset) {
  remove_missile();
  missile = &_sp(*this, picture, {skin.x + offset.x, skin.y + offset.y});
  time_fly = 0;
}

void UnitBase::showPart(std::string_view name, bool shown) {
  if (hasPart(name)) part(name).visible = shown;
}

}  // namespace isles::units
