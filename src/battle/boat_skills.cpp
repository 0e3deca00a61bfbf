#include "battle/boat_skills.h"

#include <utility>

#include "battle/missiles.h"

namespace isles::battle {
namespace {

using Action = BoatSkills::Action;

/// A weapon that throws things, plain or made stronger by a rune.
class Weapon : public Action {
 public:
  Weapon(DataGame& game, Combat& combat, bool rune, int damage)
      : Action(game), rune_(rune), volley_(game.zone_up_all), combat_(combat), damage_(damage) {}

 protected:
  /// The hits go by the target queue, wherever the missile lands; only the stun needs it near.
  bool strike(int hits, Point landing, double stunRadius = 0) {
    bool struck = false;
    game_.foes.volley(hits, [&](Foe& foe) {
      struck = true;
      combat_.remove_enemy_hp(damage_, foe);
      if (!foe.dead && units::within(stunRadius, foe.skin.position(), landing)) foe.set_stun();
    });
    return struck;
  }
  int centreX() const { return game_._app.constants().CenterX; }

  const bool rune_;
  Volley volley_;

 private:
  Combat& combat_;
  int damage_;
};

class Archery : public Weapon {
 public:
  using Weapon::Weapon;

 private:
  static constexpr int kArrows = 20;
  static constexpr int kFirstArrowFrame = 4;

  void begin() override {}

  bool advance() override {
    const int launched = frame() - kFirstArrowFrame;
    if (launched >= 0 && launched < kArrows) {
      twang(launched);
      volley_.launch<AbyArrow>(game_._app, rune_ ? "runeArrow" : "volleyArrow",
                               AbyArrow::From::boat);
    }
    volley_.fly([this](Point at) { land(at); });
    return launched < kArrows || !volley_.empty();
  }

  void twang(int launched) {
    const bool midVolley = launched == 5 || launched == 10;
    if (!midVolley && launched != 1 && launched != 15) return;
    if (!rune_ || midVolley) game_.sounds().playFx("abyBoat1");
    if (rune_) game_.sounds().playFx("abyBoat1Rune");
  }

  void land(Point at) {
    if (strike(1, at)) return;
    if (rune_) return game_.effects.addRuneArrowInField(at);
    game_.effects.addWeaponInField(units::kArcher, at);
  }
};

class Catapult : public Weapon {
 public:
  Catapult(DataGame& game, Combat& combat, bool rune, int damage, bool& landingHeard)
      : Weapon(game, combat, rune, damage), landingHeard_(landingHeard) {}

 private:
  void begin() override {
    landingHeard_ = false;
    game_.sounds().play("abyBoat2");
    for (int stone = 0; stone < (rune_ ? 10 : 8); ++stone) {
      const std::string look = std::to_string(1 + game_._rnd(3));
      const int aim = centreX() + 50 + game_._rnd(centreX() - 80);
      volley_.launch<Lob>(game_._app, (rune_ ? "stoneAbyRune000" : "stoneAby000") + look,
                          Lob::Arc{-30.0 - 15 * stone, aim, 15, 5, 0.5});
    }
  }

  bool advance() override {
    volley_.fly([this](Point at) {
      if (!std::exchange(landingHeard_, true)) game_.sounds().play("abyBoat2_got");
      strike(1, at, 80);
      game_.effects.addStoneToField({at.x + 30, at.y});
    });
    return !volley_.empty();
  }

  bool& landingHeard_;
};

class FirePot : public Weapon {
 public:
  using Weapon::Weapon;

 private:
  void begin() override {
    game_.sounds().play(rune_ ? "abyBoat3Rune" : "abyBoat3");
    const int aim = centreX() + 80 + game_._rnd(0.3 * centreX());
    volley_.launch<Lob>(game_._app, rune_ ? "greeceAby2" : "greeceAby",
                        Lob::Arc{-30, aim, 15, 4, 0.5});
  }

  bool advance() override {
    volley_.fly([this](Point at) {
      if (rune_) game_.sounds().play("abyBoat2RuneGot");
      game_.sounds().play("boom");
      strike(rune_ ? 20 : 15, at, 120);
      game_.effects.addBoom(at);
    });
    return !volley_.empty();
  }
};

class HealingPotion : public Action {
 public:
  using Action::Action;

 private:
  void begin() override { game_.sounds().play("healSkill"); }

  bool advance() override {
    for (Viking* viking : game_.crew) {
      if (viking->dead || viking->hp == viking->hp2) continue;
      viking->heal(0.5);
      game_.effects.addPassiveIcon(*viking, units::kCaskBearer);
    }
    game_.showCrewHp();
    return false;
  }
};

class TimePotion : public Action {
 public:
  using Action::Action;

 private:
  void begin() override { game_.sounds().play("timeSkill"); }

  bool advance() override {
    game_.skills.hurryVikingSkills(5000);
    return false;
  }
};

}  // namespace

Action::Action(DataGame& game)
    : game_(game), phase_(game, [this] {
        if (!advance()) phase_.detach();
      }) {}

void Action::fire() {
  phase_.start();
  begin();
}

BoatSkills::BoatSkills(DataGame& game, Combat& combat) : game_(game) {
  using enum BoatSkill;
  using std::make_unique;
  const auto power = [&](BoatSkill weapon, double factor = 1) {
    return whole(factor * game._app.record().boatAby[static_cast<int>(weapon)].power);
  };
  actions_[archery] = make_unique<Archery>(game, combat, false, power(archery));
  actions_[flamingArrows] = make_unique<Archery>(game, combat, true, power(archery, 1.5));
  actions_[catapult] = make_unique<Catapult>(game, combat, false, power(catapult), aby2Sound_ex_);
  actions_[heatedStones] =
      make_unique<Catapult>(game, combat, true, power(catapult, 1.4), aby2Sound_ex_);
  actions_[greekFire] = make_unique<FirePot>(game, combat, false, power(greekFire));
  actions_[magicalFire] = make_unique<FirePot>(game, combat, true, power(greekFire, 1.2));
  actions_[healing] = make_unique<HealingPotion>(game);
  actions_[time] = make_unique<TimePotion>(game);
}

void BoatSkills::activate() {
  for (AbyBoat* button : game_.skills.arrAbyBoat()) {
    if (!button->is(AbyBoat::State::chosen) || game_.foes.allDead()) continue;
    button->setReload();
    actions_.at(button->type)->fire();
  }
}

}  // namespace isles::battle
