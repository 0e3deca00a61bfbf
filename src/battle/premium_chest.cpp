/*
 * Carries the island chest through three moments. On being found, it swells, shrinks and flies to
 * the corner, where a small badge replaces it. Later it is offered closed with a button to
 * decline, and on opening, the loot goes into the record before the icons fly up to show it. The
 * due flag spans the time between finding and offering.
 */
#include "battle/premium_chest.h"

#include "battle/calls.h"
#include "battle/spoils.h"
#include "shell/award_text.h"

namespace isles::battle {
namespace {

/// From the middle of the stage.
constexpr PerResource kRestingX{{70, -70, -140, 140}};
constexpr Point kCorner{0, 0};

Point chestPlace(const App& app) {
  return {app.centre().x + 7, 220};
}

Point buttonPlace(const App& app) {
  return {app.centre().x, 420};
}

}  // namespace

// velocity_ is aimed from res_ to target_, so both must stay declared before it in the class.
ResPremium::ResPremium(App& app, Resource kind, int income)
    : DataF(app),
      target_{app.centre().x + kRestingX[kind], 40},
      res_(_sp(*this, shell::resIcon(kind), {app.centre().x, 250})),
      myTX_(_tx(*this, {120, 50, 25, 0xEADF00}, '+' + std::to_string(income), {target_.x, 100})),
      velocity_(units::Velocity::along(units::got_vracenie(res_.position(), target_), 5)) {
  myTX_.visible = false;
}

void ResPremium::doAction() {
  // The visible amount doubles as the sign that the icon has arrived, and further calls do
  // nothing.
  if (myTX_.visible) return;
  velocity_.move(res_);
  res_.rotation += velocity_.speed_x > 0 ? 0.1 : -0.1;
  // y grows downwards, so the icon flies on while it is below its target; once level or past, it
  // is snapped into place and set upright.
  if (res_.y >= target_.y) return;
  res_.moveTo(target_);
  res_.rotation = 0;
  myTX_.visible = true;
}

PremiumChest::PremiumChest(DataGame& game)
    : game_(game),
      flying_(game._app.frames(), game, [this] { flyChest_f(); }),
      spilling_(game, [this] {
        for (ResPremium* resource : arrResPremium_) resource->doAction();
      }) {}

void PremiumChest::find() {
  due_ = true;
  flyer_ = &game_._sp(game_.zone_panel, "chestBigCatch", {game_._app.centre().x, CenterY - 80});
  flyer_->setScale(0.5);
  flying_.attach();
}

void PremiumChest::flyChest_f() {
  engine::Image& chest = *flyer_;
  switch (flight_) {
    case Flight::growing:
      // From 0.5 it takes 24 frames to pass 1.2, at about 1.22, and then some 15 frames to shrink
      // back to 1.
      chest.setScale(chest.scaleX + 0.03);
      if (chest.scaleX > 1.2) flight_ = Flight::shrinking;
      return;
    case Flight::shrinking:
      chest.setScale(chest.scaleX - 0.015);
      if (chest.scaleX <= 1) flight_ = Flight::leaving;
      return;
    case Flight::leaving:
      chest.setScale(chest.scaleX - 0.018);
      chest.rotation -= 0.14;
      // The course is worked out anew each frame from where the chest is now.
      units::Velocity::along(units::got_vracenie(chest.position(), kCorner), SPEED_FLY).move(chest);
  }
  // Reached in the leaving stage alone, as the other two return above.
  if (!units::within(kReach, chest.position(), kCorner)) return;
  // In the flyer's place among the layers, which is under a pause's veil.
  engine::Image& badge = game_._sp(game_.zone_panel, "chestLittle", {25, 21});
  game_.zone_panel.swapChildren(badge, chest);
  engine::discard(flyer_);
  flying_.detach();
}

void PremiumChest::offer() {
  due_ = false;
  closed_ = &game_._sp(game_.zone_panel, "chestBig_0001", chestPlace(game_._app));
  game_._make_button("panel_close", game_.zone_panel, buttonPlace(game_._app), calls::kHouse2);
}

void PremiumChest::open() {
  App& app = game_._app;
  engine::discard(closed_);
  game_._sp(game_.zone_panel, "chestBig_0002", chestPlace(app));
  game_.re_special_bt(calls::kHouse2);
  game_._make_button("next", game_.zone_panel, buttonPlace(app), calls::kHouse3);

  const Take loot = premiumChestLoot(app.handover.location, app.random());
  // The record is paid before the animation starts, so the loot doesn't depend on the icons
  // arriving.
  earn(app.record(), loot);
  for (const Resource kind : kResources) {
    arrResPremium_.push_back(&game_.zone_panel.add<ResPremium>(app, kind, loot[kind]));
  }
  game_.sounds().play("openRedChest");
  spilling_.start();
}

}  // namespace isles::battle
