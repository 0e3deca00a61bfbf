#pragma once

#include <memory>

#include "shell/app.h"

namespace isles::shell {

/// The application as the host sees it. It waits for the screen size to settle, starts the game,
/// and stops and saves it on each trip to the background. When a turn throws a runtime_error, such
/// as a broken file, it saves as at any save and lets the error pass on.
class Main : public engine::Application {
 public:
  Main(engine::Device& device, Settings settings, SceneTable scenes);

  void frame() override;
  void turnEnded() override;
  void resized() override;
  void touch(const engine::Touch& touch) override;
  void deactivate() override;
  void activate() override;
  void close() override;
  std::string saveFailure() const override;
  engine::Size stageSize() const override;
  void draw(engine::DrawList& list) const override;

  /// Both are null until the engine has started.
  App* app() const { return app_; }
  Context* context() const { return context_.get(); }

 private:
  template <class Turn>
  void saveIfItFails(Turn turn);
  void initEngine();
  void step();

  engine::Device& device_;
  Settings settings_;
  SceneTable scenes_;
  double createdAt_;
  engine::FrameSignal hostFrames_;
  std::unique_ptr<Context> context_;
  App* app_ = nullptr;
  bool inBackground_ = false;
  bool wasMute_ = false;
};

}  // namespace isles::shell
