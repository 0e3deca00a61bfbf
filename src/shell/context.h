#pragma once

#include "engine/asset_manager.h"
#include "engine/font.h"
#include "engine/sound_manager.h"
#include "engine/stage.h"
#include "engine/store.h"
#include "shell/adverts.h"
#include "shell/constants.h"
#include "shell/engine_pause.h"
#include "shell/music.h"
#include "shell/record.h"
#include "shell/settings.h"

namespace isles::shell {

/// The files of the game's two typefaces, without their kind: the loader writes in the first.
inline constexpr const char* kFont1File = "fonts/font1";
inline constexpr const char* kFont2File = "fonts/font2";

/// The services of one run of the game. Main makes them once the screen is known; screens reach
/// them through App.
struct Context {
  Context(engine::Device& hostDevice, const Settings& buildSettings,
          engine::FrameSignal& hostFrames)
      : device(hostDevice), settings(buildSettings), adverts(device, settings, hostFrames, pause) {}

  engine::Device& device;
  const Settings& settings;
  Constants constants{device.screen};
  engine::Font font1{device.files, device.graphics, kFont1File};
  engine::Font font2{device.files, device.graphics, kFont2File};
  engine::AssetManager assets{device.files, device.graphics, device.mixer};
  engine::SoundManager sounds{device.mixer, device.log};
  Music music{sounds};
  engine::Store sav{device.userFiles, device.log, "record"};
  Record save_id = Record::load(sav, device.clock.wallTime());
  engine::Stage stage;
  EnginePause pause{stage, sounds};
  Adverts adverts;
};

}  // namespace isles::shell
