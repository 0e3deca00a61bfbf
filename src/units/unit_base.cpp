#include "units/unit_base.h"

#include "engine/numbers.h"

namespace isles::units {

UnitBase::UnitBase(shell::App& app, PoseLibrary& poses, const std::string& figureName, int unitType,
                   bool enemy, Ani first,
                   const std::function<std::string(const std::string&)>& pictureOf)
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
  attack_status = 1;
  time_fly = 0;
  set_ani(Ani::attack);
}

void UnitBase::set_damage() {
  if (damage_mode || attack_mode || special_attack_mode || stun_mode) return;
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
  showPart("s", false);
  set_ani(Ani::dead);
}

void UnitBase::set_fly(double heading, int index, double speed) {
  attack_factor = heading;
  enemy_index = index;
  speed_y = std::cos(toRadians(heading)) * speed;
  speed_x = std::sin(toRadians(heading)) * speed;
}

bool UnitBase::set_stun() {
  if (attack_mode || special_attack_mode || stun_mode || resist) return false;
  damage_mode = reload_mode = false;
  stun_mode = stunSliding = true;
  const int away = isEnemy ? 1 : -1;
  stunPoint.x = skin.x + away * (100 + _rnd(100));
  stunPoint.y = skin.y + away * (_rnd(200) - 100);
  speedStun = 5 + _rnd(5);
  acpStun = 0.1;
  set_ani(Ani::stun);
  _stunStar = &skin.add<StunStars>(_app, poses_, engine::Point{0, -30});
  return true;
}

void UnitBase::removeStun() {
  stun_mode = false;
  engine::discard(_stunStar);
}

void UnitBase::remove_all() {
  remove_missile();
  showPart("arrow", true);
}

void UnitBase::launch(const std::string& picture, engine::Point offset) {
  remove_missile();
  missile = &_sp(*this, picture, {skin.x + offset.x, skin.y + offset.y});
}

void UnitBase::showPart(std::string_view name, bool shown) {
  if (hasPart(name)) part(name).visible = shown;
}

}  // namespace isles::units
