/*
 * Shows the battle's passing sights and clears them away. Except for the damage numbers, which are
 * made once and reused, each sight is a node paired with an action that upkeep() calls once a
 * frame until it returns true. The list a sight is put in decides whether scroll() moves it with
 * the world: scrolling_ does, floating_ does not. The clips run on clock_, which upkeep() emits,
 * so they advance only when it is called.
 */
#include "battle/effects.h"

#include "shell/award_text.h"

namespace isles::battle {
namespace {

// The last frame of each stage of a damage number.
constexpr int kShrunk = 7;
// Each limit builds on the one before, giving frames 7, 11 and 42; a longer early stage therefore
// delays the later ones.
constexpr int kRebounded = kShrunk + 4;
constexpr int kVanished = kRebounded + 31;

// The colours of the damage numbers.
constexpr engine::Colour kDealt = 0xFFCC00;
constexpr engine::Colour kCritical = 0xFF3300;
constexpr engine::Colour kTaken = 0xCC9999;
constexpr engine::Colour kSoftened = 0x66CCFF;

// In frames.
constexpr int kIconSolid = 62;
constexpr int kIconFading = 60;
constexpr int kLightningTime = 40;
constexpr int kBurntMarkTime = 240;

}  // namespace

DamageText::DamageText(const engine::Font& font, double slant) : TextField(font, {120, 60, 50}) {
  rotation = slant;
  visible = false;
}

void DamageText::init(int number, Point at, engine::Colour colour) {
  setText(std::to_string(number));
  setColour(colour);
  moveTo(at);
  setScale(1);
  visible = true;
  time_ = 0;
}

// The scale falls from 1 to 0.51 in seven frames, recovers to 0.59 in four, and then holds until
// frame 42 hides the text. A hidden text does nothing until init() restarts it.
void DamageText::action() {
  if (!visible) return;
  if (++time_ <= kShrunk) {
    setScale(scaleX - 0.07);
  } else if (time_ <= kRebounded) {
    setScale(scaleX + 0.02);
  }
  visible = time_ < kVanished;
}

Effects::Effects(shell::DataF& scene, units::PoseLibrary& poses, engine::Container& ground,
                 engine::Container& air)
    : scene_(scene), poses_(poses), ground_(ground), air_(air) {
  // All the texts are created here and stay in the layer for good. The opposite slants tell the
  // two sides' numbers apart.
  for (DamageText*& text : dealt_.texts) text = &air.add<DamageText>(scene._app.font1(), 0.5);
  for (DamageText*& text : taken_.texts) text = &air.add<DamageText>(scene._app.font1(), -0.5);
}

void Effects::addDamageText(int number, const UnitBase& unit, bool marked) {
  const engine::Colour colour =
      unit.isEnemy ? (marked ? kCritical : kDealt) : (marked ? kSoftened : kTaken);
  Numbers& side = unit.isEnemy ? dealt_ : taken_;
  side.texts.at(side.next)->init(number, unit.skin.position(), colour);
  // The index runs from 0 to 6 and wraps round, whether or not the text it comes to is still
  // showing.
  side.next = (side.next + 1) % side.texts.size();
}

void Effects::addAwardText(int amount, Point at, Resource kind) {
  auto& text = air_.add<shell::AwardText>(scene_._app, amount, at, kind);
  floating_.push_back({&text, [&text] { return text.action(); }});
}

void Effects::addPassiveIcon(const Viking& viking, int type) {
  auto& icon = scene_._sp(air_, "ic_chance_" + std::to_string(type),
                          {viking.skin.x + 20, viking.skin.y - 10});
  // The count starts at 122, so alpha stays at 1 for the first 62 frames and then falls by a
  // sixtieth a frame. The icon goes at alpha 2/60, on its 120th frame, having risen 120 pixels.
  auto rise = [&icon, framesLeft = kIconSolid + kIconFading]() mutable {
    --icon.y;
    icon.alpha = std::min(1.0, 1.0 * --framesLeft / kIconFading);
    return icon.alpha < 0.05;
  };
  floating_.push_back({&icon, rise});
}

void Effects::addLockFly(Point at) {
  auto& lock = scene_._sp(air_, "lock_mc", at);
  // The lock climbs while speedY is positive and then falls. Its pull grows by 3 % a frame, so
  // speedY drops from 6.5 to below -6 after 43 frames, by which time the lock has moved 430 pixels
  // to the right.
  auto tumble = [&lock, speedY = 6.5, addY = 0.15]() mutable {
    lock.rotation += 0.3;
    lock.moveTo({lock.x + 10, lock.y - speedY});
    speedY -= addY;
    addY *= 1.03;
    return speedY < -6;
  };
  floating_.push_back({&lock, tumble});
}

// The reference lets the caller change how long the weapon lies there, as Encounter does for the
// arrows of cheering archers. It must not be kept, since upkeep() discards the object when its
// time is up.
units::MoveBase& Effects::addWeaponInField(int vikingType, Point at) {
  const auto picture = [&](std::string_view part) {
    return units::vikingPicture(scene_._app.record(), vikingType, part);
  };
  switch (vikingType) {
    case units::kSpearThrower:
      return addInField("spear_in_field", picture("weapon2"), {at.x + 22, at.y + 5});
    case units::kAxeFighter:
      return addInField("axe_in_field", picture("weapon3"), {at.x, at.y + 4});
    default: return addInField("arrow_in_field", picture("arrow2"), {at.x + 15, at.y});
  }
}

void Effects::addRuneArrowInField(Point at) {
  addInField("arrow_in_field", "runeArrow2", {at.x + 15, at.y});
}

void Effects::addEnemyArrowInField(const Enemy& archer, Point at) {
  addInField("enemy_arrow_in_field", archer.type_arrow() + '2', {at.x - 15, at.y});
}

units::MoveBase& Effects::addInField(const std::string& figure, const std::string& picture,
                                     Point at) {
  auto& object = ground_.add<units::MoveBase>(scene_._app, poses_.figure(figure), at, picture);
  // The lifetime starts to run only once the animation has completed, because && skips the
  // decrement until then.
  const auto settle = [&object] {
    object.do_animation();
    return object.isCompleted && --object.lifetime < 0;
  };
  scrolling_.push_back({&object, settle});
  return object;
}

void Effects::add_lightning(Point at) {
  const std::string bolt = "viking6_lightning000" + std::to_string(1 + scene_._rnd(4));
  _pool(bolt, {at.x, at.y - 240}, kLightningTime);
}

void Effects::addBurntMark(Point at) {
  _pool("viking6_burnt", at, kBurntMarkTime);
}

// The lambda counts down its own copy of frames. It ends when the count drops below zero, so 40
// frames end on the 41st call.
void Effects::_pool(const std::string& picture, Point at, int frames) {
  scrolling_.push_back(
      {&scene_._sp(ground_, picture, at), [frames]() mutable { return --frames < 0; }});
}

void Effects::addClip(std::string_view prefix, int fps, Point at) {
  auto& clip = air_.add<engine::Clip>(clock_, scene_._app.pictures(prefix), fps);
  clip.moveTo(at);
  clip.loop = false;
  scrolling_.push_back({&clip, [&clip] { return clip.isComplete(); }});
}

void Effects::upkeep() {
  for (auto* effects : {&scrolling_, &floating_}) {
    for (Effect& effect : *effects) {
      // Discarding leaves the entry's node null, which is how erase_if finds it. Removing entries
      // in a second pass keeps the loop over the vector valid, and doing so in the same upkeep()
      // means that no finished action is called again and scroll() meets no null node.
      if (effect.action()) engine::discard(effect.node);
    }
    std::erase_if(*effects, [](const Effect& effect) { return !effect.node; });
  }
  for (const Numbers* side : {&dealt_, &taken_}) {
    for (DamageText* text : side->texts) text->action();
  }
  clock_.emit();
}

void Effects::scroll() {
  for (const Effect& effect : scrolling_) effect.node->x -= speed_world;
}

}  // namespace isles::battle
