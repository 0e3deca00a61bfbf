/*
 * Runs one test game at a time and writes its draw lists out as PNG files; the timed and numbered
 * shots all end in the same save call. A launch has to come before any shot that is not handed a
 * frame, since those read the current player.
 */
#include "camera.h"

#include <utility>

namespace isles::screenshots {

Camera::Camera(std::filesystem::path stem, engine::Size screen)
    : stem_(std::move(stem)), screen_(screen) {}

test::Player& Camera::launch(const shell::Record& saved, bool web) {
  // The new game is built first, then the old one is destroyed, which ends any reference an
  // earlier launch gave out.
  player_ =
      std::make_unique<test::Player>(test::Setup{.record = saved, .screen = screen_, .web = web});
  return *player_;
}

void Camera::shoot(const std::string& name) {
  shoot(name, player_->drawList());
}

void Camera::shoot(const std::string& name, const engine::DrawList& frame) {
  snapshot_.save(frame, stem_.string() + '-' + name + ".png");
}

void Camera::shootAfter(int frames, const std::string& name) {
  player_->run(frames);
  shoot(name);
}

void Camera::film(const std::string& name, int count, int frames) {
  for (int number = 1; number <= count; ++number) shootAfter(frames, numbered(name, number));
}

std::string numbered(const std::string& name, int number) {
  return name + (number < 10 ? "0" : "") + std::to_string(number);
}

}  // namespace isles::screenshots
