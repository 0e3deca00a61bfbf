#include "units/poses.h"

#include <algorithm>
#include <cmath>

#include "units/pose_parser.h"

namespace isles::units {
namespace {

double onGrid(double offset) {
  return std::round(offset * 20) / 20;
}

Pose poseAt(const std::map<int, Pose>& keys, int step) {
  const auto next = keys.upper_bound(step);
  const auto& [fromStep, from] = *std::prev(next);
  if (next == keys.end()) return {from.angle, onGrid(from.tx), onGrid(from.ty)};
  const auto& [toStep, to] = *next;
  const double share = 1.0 * (step - fromStep) / (toStep - fromStep);
  return {std::lerp(from.angle, to.angle, share), onGrid(std::lerp(from.tx, to.tx, share)),
          onGrid(std::lerp(from.ty, to.ty, share))};
}

}  // namespace

PoseTable::PoseTable(const Keyframes& keyframes) : parts_(keyframes.keys.size()) {
  poses_.reserve(keyframes.steps * parts_);
  for (int step = 0; step < keyframes.steps; ++step) {
    for (const auto& keys : keyframes.keys) poses_.push_back(poseAt(keys, step));
  }
}

Figure::Figure(std::string fileName, std::string_view text) : fileName_(std::move(fileName)) {
  PoseFile file = parsePoseFile(fileName_, text);
  parts_ = std::move(file.parts);
  keyframes_ = std::move(file.animations);
}

std::optional<std::size_t> Figure::partIndex(std::string_view part) const {
  const auto found = std::ranges::find(parts_, part);
  if (found == parts_.end()) return std::nullopt;
  return found - parts_.begin();
}

std::vector<Ani> Figure::animations() const {
  std::vector<Ani> all;
  for (const auto& [ani, keyframes] : keyframes_) all.push_back(ani);
  return all;
}

const PoseTable& Figure::table(Ani ani) const {
  auto& table = tables_.at(static_cast<std::size_t>(ani));
  if (table) return *table;
  if (!keyframes_.contains(ani)) {
    throw engine::AssetError(fileName_ + " has no animation " + std::string(nameOf(ani)));
  }
  return table.emplace(keyframes_.at(ani));
}

const Figure& PoseLibrary::figure(const std::string& name) {
  if (const auto found = figures_.find(name); found != figures_.end()) return found->second;
  const std::string path = "poses/" + name + ".pose";
  return figures_.try_emplace(name, path, files_.read(path)).first->second;
}

}  // namespace isles::units
