#include "crew/arrival.h"

#include "shell/constants.h"

namespace isles::crew {
namespace {

using units::Ani;
using units::Viking;

/// They wait in a file beyond the left edge, the first nearest.
constexpr double kFileX = -150;
constexpr double kFileSpacing = 25;
constexpr double kRunSpeed = 5;
constexpr double kLeaveSpeed = 4;
constexpr double kGoneY = shell::Constants::GameH + 50;

/// A recruit's animation tells how far it has come: it runs, cheers, then idles.
void runInAndCheer(Viking& recruit) {
  if (recruit.ani() == Ani::run) {
    recruit.skin.x += kRunSpeed;
    if (recruit.skin.x > deckPlace(recruit.boatPos).x) recruit.set_ani(Ani::win);
  } else if (recruit.ani() == Ani::win && recruit.isCompleted) {
    recruit.set_ani(Ani::idle);
  }
}

}  // namespace

Arrival::Arrival(shell::App& app, units::PoseLibrary& poses, std::span<const Recruits> recruits)
    : DeckGroup(app, poses) {
  int slot = 0;
  for (const auto& [type, count] : recruits) {
    for (int shown = 0; shown < count && slot < shell::kDeckSlots; ++shown) {
      ++slot;
      addViking(type, slot, {kFileX - kFileSpacing * slot, deckPlace(slot).y}, Ani::run);
    }
  }
  sortByDepth();
}

bool Arrival::advance() {
  for (Viking* recruit : vikings()) recruit->do_animation();
  if (leaving_) return leave();
  leaving_ = gather();
  return false;
}

/// True when all have cheered and set off again.
bool Arrival::gather() {
  for (Viking* recruit : vikings()) runInAndCheer(*recruit);
  const auto waits = [](const Viking* recruit) { return recruit->ani() == Ani::idle; };
  if (!std::ranges::all_of(vikings(), waits)) return false;
  for (Viking* recruit : vikings()) recruit->set_ani(Ani::run);
  return true;
}

bool Arrival::leave() {
  for (Viking* recruit : vikings()) recruit->skin.y += kLeaveSpeed;
  return std::ranges::all_of(vikings(), [](const Viking* one) { return one->skin.y >= kGoneY; });
}

}  // namespace isles::crew
