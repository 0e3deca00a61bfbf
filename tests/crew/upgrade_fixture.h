/*
 * Loads the pictures one upgrade screen needs, opens that screen and acts as its owner. Taps go
 * through the player, and the calls the screen makes back are counted for the test to compare.
 */
#pragma once

#include "crew/sub_screen_owner.h"
#include "support/player.h"

namespace isles::test {

/// An upgrade screen by itself, with the test in the place of the home screen.
template <class Screen, shell::AssetSet kSet>
struct Workshop final : crew::SubScreenOwner {
  // The player must be declared before screen, because open() already uses it.
  explicit Workshop(const shell::Record& saved, engine::Size size = k16by9)
      : player({.record = saved, .screen = size}), screen(open()) {}

  void update_res() override { ++counterUpdates; }
  void initTuto() override { ++handOvers; }
  void tapBuy() { player.tap(screen.buySpot().centre()); }

  int counterUpdates = 0;
  int handOvers = 0;
  Player player;
  shell::Record& record = player.record();
  Screen& screen;

 private:
  Screen& open() {
    shell::App& app = player.app();
    bool loaded = false;
    app.free();
    app.sceneAssets().enqueue(shell::AssetSet::home);
    app.sceneAssets().load(kSet, [&] { loaded = true; });
    // The callback writes to the local flag, so open() must not return before the load is done.
    player.runUntil([&] { return loaded; });
    return app.add<Screen>(app, *this);
  }
};

}  // namespace isles::test
