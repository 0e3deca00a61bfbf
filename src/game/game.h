#pragma once

#include <memory>

#include "shell/main_entry.h"

namespace isles::game {

/// The settings that this build was configured with.
shell::Settings buildSettings();
/// Whether the host shows a card where an interstitial advert would be. No network sends them, so
/// by default none comes.
bool interstitialCards();

/// The whole game, with all its scenes, ready for a host to run.
std::unique_ptr<shell::Main> makeGame(engine::Device& device,
                                      const shell::Settings& settings = buildSettings());

}  // namespace isles::game
