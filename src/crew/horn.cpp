#include "crew/horn.h"

#include "shell/app.h"

namespace isles::crew {
namespace {

constexpr int kStepAtMouth = 9;

/// "hand1" and "hand2" share a picture, as do the feet.
std::string pictureOf(const std::string& part) {
  return "boss_" + part.substr(0, part.find_first_of("12"));
}

}  // namespace

Horn::Horn(shell::App& app, units::PoseLibrary& poses, engine::Point at)
    : MoveBase(app, poses.figure("horn"), at, pictureOf) {
  setIdle();
}

void Horn::animate() {
  const int due = step;
  do_animation();
  if (!loop && due == kStepAtMouth && step != due) _app.sounds().play("horn");
}

}  // namespace isles::crew
