/*
 * Compares the game with what it was at the last look, and runs the costly checks only on what has
 * changed. The record in memory and the stored files are followed separately, since either can
 * change without the other. Progress is measured by the frames since the scene last changed.
 */
#include "journeys/random_play/inspector.h"

#include <cmath>
#include <utility>

#include "journeys/random_play/invariants.h"

namespace isles::test {
namespace {

constexpr int kMinute = 60 * engine::kFramesPerSecond;
constexpr int kSuspiciousStay = 2 * kMinute;
constexpr int kLongestStay = 15 * kMinute;
/// Building the draw list costs more than the frame itself.
constexpr int kFramesPerDrawing = 5;

}  // namespace

// The progress comes first, as it updates the frame count that decides whether this frame's
// drawing is checked. A new scene's first frame has count 0 and so is always checked.
void Inspector::afterFrame() {
  checkProgress();
  checkRecord();
  checkStoredRecord();
  checkSoundFiles();
  if (framesInScene_ % kFramesPerDrawing == 0) checkDrawing();
}

void Inspector::afterTouch() {
  checkRecord();
  checkStoredRecord();
}

bool Inspector::suspicious() const {
  return framesInScene_ > kSuspiciousStay;
}

void Inspector::checkProgress() {
  const shell::SceneId scene = player_.app().sceneId();
  // The exchange hands back the scene of the frame before while it stores the new one.
  framesInScene_ = std::exchange(scene_, scene) == scene ? framesInScene_ + 1 : 0;
  require(framesInScene_ < kLongestStay, "every screen can be left");
}

void Inspector::checkRecord() {
  if (player_.record() == record_) return;
  record_ = player_.record();
  check_(record_);
}

void Inspector::checkStoredRecord() {
  if (player_.host.userFiles.files == storedFiles_) return;
  storedFiles_ = player_.host.userFiles.files;
  // A file that doesn't load is warned of, which throws.
  const engine::Store::Values stored = player_.storedValues();
  const shell::Record record = shell::Record::fromValues(stored);
  // Without game_ex, the stored values needn't come back the same.
  require(!record.game_ex || record.toValues() == stored, "the record loads as it was stored");
  check_(record);
}

void Inspector::checkSoundFiles() {
  // Emptying the list means that each load is checked just once.
  for (const std::string& path : std::exchange(player_.host.mixer.loaded, {})) {
    require(std::filesystem::exists(appDir() / path), path + " exists");
  }
}

void Inspector::checkDrawing() {
  // One test covers both coordinates: if either is infinite or not a number, so is the sum.
  const auto finite = [](const engine::Vertex& one) { return std::isfinite(one.x + one.y); };
  require(std::ranges::all_of(player_.drawList().vertices(), finite),
          "all that is drawn has a place");
}

}  // namespace isles::test
