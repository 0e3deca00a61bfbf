/*
 * Assembles the game by filling a table with a maker for each scene and handing it to the shell
 * with the device and settings. No scene is built here; each maker builds one for the app it is
 * given.
 */
#include "game/game.h"

#include "battle/game.h"
#include "crew/boat.h"
#include "realm/house.h"
#include "shell/comics.h"
#include "shell/menu.h"
#include "units/poses.h"

namespace isles::game {

std::unique_ptr<shell::Main> makeGame(engine::Device& device, const shell::Settings& settings) {
  using shell::App;
  using shell::SceneId;
  // The scene table keeps the poses alive for as long as there are scenes.
  const auto poses = std::make_shared<units::PoseLibrary>(device.files);
  shell::SceneTable scenes;
  auto& make = scenes.make;
  make[SceneId::menu] = [](App& app) { return std::make_unique<shell::Menu>(app); };
  make[SceneId::comics] = [](App& app) { return std::make_unique<shell::Comics>(app); };
  make[SceneId::house] = [](App& app) { return std::make_unique<realm::House>(app); };
  // The capture copies the shared pointer, so this maker and the battle's own one library
  // together.
  make[SceneId::boat] = [poses](App& app) { return std::make_unique<crew::Boat>(app, *poses); };
  make[SceneId::game] = [poses](App& app) { return std::make_unique<battle::Game>(app, *poses); };
  scenes.likelyVoyage = realm::House::likelyVoyage;
  return std::make_unique<shell::Main>(device, settings, std::move(scenes));
}

}  // namespace isles::game
