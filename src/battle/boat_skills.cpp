/*
 * Runs the boat's skills, each as an Action with a phase of its own. activate() spends the chosen
 * buttons and fires their actions; fire() starts the phase and calls begin(), and the phase then
 * calls advance() frame by frame until it returns false. The weapons put their missiles into a
 * volley and strike as these land, so they are done only when the volley is empty, while the
 * potions do their work in a single frame. One action serves all firings of its skill, so state
 * that begin() doesn't reset carries over.
 */
#include "battle/boat_skills.h"

#include <utility>

#include "battle/missiles.h"

namespace isles::battle {
namespace {

using Action = BoatSkills::Action;

/// What a weapon throws.
struct Ammunition {
  BoatSkill weapon;  ///< Whose power it has,
  double factor;     ///< times this. Above 1 for a rune.
  const char* picture;
  // Missiles thrown, with one hit each. For the fire pots, the hits of the single pot.
  int hits;
  double stunRadius;
};

constexpr Ammunition kArrows{BoatSkill::archery, 1, "volleyArrow", 20, 0};
constexpr Ammunition kFlamingArrows{BoatSkill::archery, 1.5, "runeArrow", 20, 0};
constexpr Ammunition kStones{BoatSkill::catapult, 1, "stoneAby000", 8, 80};
constexpr Ammunition kHeatedStones{BoatSkill::catapult, 1.4, "stoneAbyRune000", 10, 80};
constexpr Ammunition kGreekFire{BoatSkill::greekFire, 1, "greeceAby", 15, 120};
constexpr Ammunition kMagicalFire{BoatSkill::greekFire, 1.2, "greeceAby2", 20, 120};

/// A weapon that throws things, plain or made stronger by a rune.
class Weapon : public Action {
 public:
  Weapon(DataGame& game, Combat& combat, const Ammunition& ammunition)
      : Action(game), ammunition_(ammunition), volley_(game.zone_up_all), combat_(combat) {}

 protected:
  /// The hits go by the target queue, wherever the missile lands; only the stun needs it near.
  bool strike(int hits, Point landing) {
    // A rune form reads the same record as the plain weapon. With a power of 10, a heated stone
    // does whole(1.4 * 10) = 14.
    const int power = game_._app.record().boatAby[static_cast<int>(ammunition_.weapon)].power;
    bool struck = false;
    game_.foes.volley(hits, [&](Foe& foe) {
      struck = true;
      combat_.remove_enemy_hp(whole(ammunition_.factor * power), foe);
      if (units::within(ammunition_.stunRadius, foe.skin.position(), landing)) foe.set_stun();
    });
    // False if no foe was struck, in which case Archery leaves the arrow in the field.
    return struck;
  }
  /// Throws something in an arc from beyond the left edge.
  void lob(const std::string& picture, double fromX, int toX, double rise) {
    volley_.launch<Lob>(
        game_._app, picture,
        Lob::Arc{.fromX = fromX, .toX = toX, .speedX = 15, .rise = rise, .spin = 0.5});
  }
  int centreX() const { return game_._app.constants().CenterX; }
  bool isRune() const { return ammunition_.factor > 1; }

  const Ammunition& ammunition_;
  Volley volley_;

 private:
  Combat& combat_;
};

class Archery : public Weapon {
 public:
  using Weapon::Weapon;

 private:
  static constexpr int kFirstArrowFrame = 4;

  void begin() override {}

  bool advance() override {
    // Negative during the first frames, which the return below must count as unfinished. The 20
    // arrows go one a frame, at frames 4 to 23, and from frame 24 on only the flights are waited
    // for.
    const int launched = frame() - kFirstArrowFrame;
    if (launched >= 0 && launched < ammunition_.hits) {
      twang(launched);
      volley_.launch<AbyArrow>(game_._app, ammunition_.picture, AbyArrow::From::boat);
    }
    volley_.fly([this](Point at) { land(at); });
    return launched < ammunition_.hits || !volley_.empty();
  }

  // Plain arrows sound at 1, 5, 10 and 15. Flaming ones have their own sound at the same four,
  // with the plain one added at 5 and 10.
  void twang(int launched) {
    const bool midVolley = launched == 5 || launched == 10;
    if (!midVolley && launched != 1 && launched != 15) return;
    if (!isRune() || midVolley) game_.sounds().playFx("abyBoat1");
    if (isRune()) game_.sounds().playFx("abyBoat1Rune");
  }

  void land(Point at) {
    if (strike(1, at)) return;
    if (isRune()) return game_.effects.addRuneArrowInField(at);
    game_.effects.addWeaponInField(units::kArcher, at);
  }
};

class Catapult : public Weapon {
 public:
  Catapult(DataGame& game, Combat& combat, const Ammunition& ammunition, bool& landingHeard)
      : Weapon(game, combat, ammunition), landingHeard_(landingHeard) {}

 private:
  void begin() override {
    // The flag is shared, so firing one catapult while the other's stones still fly lets one more
    // landing be heard.
    landingHeard_ = false;
    game_.sounds().play("abyBoat2");
    for (int stone = 0; stone < ammunition_.hits; ++stone) {
      const std::string look = std::to_string(1 + game_._rnd(3));
      // With a middle of 400, the aims run from 450 to just under 770, all of them right of the
      // middle.
      const int aim = centreX() + 50 + game_._rnd(centreX() - 80);
      // Each stone starts 15 further back than the one before, at -30, -45, -60 and so on, which
      // spreads out their arrival.
      lob(ammunition_.picture + look, -30 - 15 * stone, aim, 5);
    }
  }

  bool advance() override {
    volley_.fly([this](Point at) {
      if (!std::exchange(landingHeard_, true)) game_.sounds().play("abyBoat2_got");
      strike(1, at);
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
    game_.sounds().play(isRune() ? "abyBoat3Rune" : "abyBoat3");
    const int aim = centreX() + 80 + game_._rnd(0.3 * centreX());
    lob(ammunition_.picture, -30, aim, 4);
  }

  bool advance() override {
    volley_.fly([this](Point at) {
      if (isRune()) game_.sounds().play("abyBoat2RuneGot");
      game_.sounds().play("boom");
      strike(ammunition_.hits, at);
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
      // A viking at full health is passed over too, so no icon appears on him.
      if (viking->dead || viking->hp == viking->hp2) continue;
      viking->heal(0.5);
      game_.effects.addPassiveIcon(*viking, units::kCaskBearer);  // His passive heals too.
    }
    game_.showCrewHp();
    return false;
  }
};

class TimePotion : public Action {
 public:
  using Action::Action;

 private:
  static constexpr int kLongerThanAnyReload = 5000;

  void begin() override { game_.sounds().play("timeSkill"); }

  bool advance() override {
    game_.skills.hurryVikingSkills(kLongerThanAnyReload);
    return false;
  }
};

}  // namespace

// The phase calls the virtual advance() through this pointer, so it must not start before the
// derived object is complete. Starting is therefore left to fire().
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
  actions_[archery] = make_unique<Archery>(game, combat, kArrows);
  actions_[flamingArrows] = make_unique<Archery>(game, combat, kFlamingArrows);
  // Both catapults keep a reference to a member of this object, which must therefore stay where it
  // was built.
  actions_[catapult] = make_unique<Catapult>(game, combat, kStones, aby2Sound_ex_);
  actions_[heatedStones] = make_unique<Catapult>(game, combat, kHeatedStones, aby2Sound_ex_);
  actions_[greekFire] = make_unique<FirePot>(game, combat, kGreekFire);
  actions_[magicalFire] = make_unique<FirePot>(game, combat, kMagicalFire);
  actions_[healing] = make_unique<HealingPotion>(game);
  actions_[time] = make_unique<TimePotion>(game);
}

void BoatSkills::activate() {
  for (AbyBoat* button : game_.skills.arrAbyBoat()) {
    // With no foe alive a chosen button stays chosen, neither fired nor set to reload. This goes
    // for the potions too.
    if (!button->is(AbyBoat::State::chosen) || game_.foes.allDead()) continue;
    button->setReload();
    // at() throws for a type without an entry, so a new skill needs its action in the constructor.
    actions_.at(button->type)->fire();
  }
}

}  // namespace isles::battle
