#include "shell/main_entry.h"

#include <stdexcept>

namespace isles::shell {
namespace {

/// How long to wait for a resize that may never come.
constexpr double kResizeTimeoutMs = 1000;

}  // namespace

// The rules change the record apart from any file, so a broken file never stops one half way:
// what the record holds when it is met is a game as any save could store it. A fault of the
// program's own (a logic_error) is not trusted to have left it so.
template <class Turn>
void Main::saveIfItFails(Turn turn) {
  try {
    turn();
  } catch (const std::runtime_error&) {
    try {
      close();
    } catch (const std::runtime_error&) {  // The first trouble is the one to tell of.
    }
    throw;
  }
}

Main::Main(engine::Device& device, Settings settings, SceneTable scenes)
    : device_(device),
      settings_(std::move(settings)),
      scenes_(std::move(scenes)),
      createdAt_(device.clock.uptime()) {}

void Main::resized() {
  saveIfItFails([this] {
    if (!context_) initEngine();
  });
}

void Main::initEngine() {
  context_ = std::make_unique<Context>(device_, settings_, hostFrames_);
  context_->font1.texture().waitedFor();
  app_ = &context_->stage.add<App>(*context_, scenes_);
  context_->stage.start();
}

void Main::frame() {
  saveIfItFails([this] { step(); });
}

void Main::step() {
  if (!context_) {
    if (device_.clock.uptime() - createdAt_ >= kResizeTimeoutMs) initEngine();
    return;
  }
  hostFrames_.emit();
  if (context_->pause.deactivateMode()) return;
  context_->stage.step();
  context_->sounds.update();
  // The loader writes in font1 and waits for it with its own pictures. No screen writes in font2
  // before the title, so it goes up behind the scenes' own, once none waits.
  engine::Texture& font2 = context_->font2.texture();
  if (!context_->assets.loading()) font2.ready();
  if (context_->font1.texture().ready()) context_->assets.update();
}

void Main::turnEnded() {
  if (context_) context_->stage.endTurn();
}

void Main::touch(const engine::Touch& touch) {
  saveIfItFails([this, &touch] {
    if (context_) context_->stage.dispatch(touch);
  });
}

void Main::deactivate() {
  if (!context_ || inBackground_) return;
  inBackground_ = true;
  // A finger that is down will never be heard to lift. Only the buttons' looks listen on App.
  app_->touches.emit({engine::TouchPhase::ended});
  wasMute_ = context_->sounds.muted();
  context_->pause.stop();
  context_->sounds.setMuted(true);
  close();  // A game in the background may be ended without another word.
}

void Main::activate() {
  if (!inBackground_) return;
  inBackground_ = false;
  context_->pause.start();
  context_->sounds.setMuted(wasMute_);
}

void Main::close() {
  if (app_) app_->to_save_data();
}

std::string Main::saveFailure() const {
  return context_ ? context_->sav.failure() : std::string();
}

engine::Size Main::stageSize() const {
  return {context_ ? context_->constants.GameW : Constants(device_.screen).GameW, Constants::GameH};
}

void Main::draw(engine::DrawList& list) const {
  if (context_) context_->stage.render(list);
}

}  // namespace isles::shell
