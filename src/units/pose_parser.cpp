#include "units/pose_parser.h"

#include <algorithm>
#include <charconv>

#include "engine/decimal.h"
#include "engine/printable.h"

namespace isles::units {
namespace {

constexpr int kMaxSteps = 1000;
constexpr std::size_t kMaxParts = 64;
constexpr double kMaxNumber = 1e6;
constexpr std::string_view kBlanks = " \t\r";

/// The poses of some of the parts, by part index.
using NamedPose = std::map<std::size_t, Pose>;

class Parser {
 public:
  explicit Parser(const std::string& fileName) : fileName_(fileName) {}

  PoseFile parse(std::string_view text) {
    while (!text.empty()) {
      const std::size_t end = std::min(text.find('\n'), text.size());
      line_ = text.substr(0, end);
      line_ = line_.substr(0, line_.find('#'));
      text.remove_prefix(std::min(end + 1, text.size()));
      ++lineNumber_;
      if (more()) parseLine();
    }
    endBlock();
    if (file_.animations.empty()) fail("there is no animation");
    return std::move(file_);
  }

 private:
  void parseLine() {
    const std::string_view first = word();
    if ((first == "parts") != file_.parts.empty()) fail("\"parts\" must come first, and once");
    if (first == "parts") {
      parseParts();
    } else if (first == "pose") {
      beginPose();
    } else if (first == "anim") {
      beginAnimation();
    } else if (pose_) {
      const std::size_t part = partIndex(first);
      if (!pose_->emplace(part, numbers(word())).second) fail("the part is posed twice");
    } else if (animation_) {
      parseKeys(first);
    } else {
      fail("expected \"pose\" or \"anim\"");
    }
    if (more()) fail("unexpected " + engine::printable(word()));
  }

  void parseParts() {
    do {
      const std::string part(word());
      if (std::ranges::count(file_.parts, part) > 0)
        fail(engine::printable(part) + " is listed twice");
      file_.parts.push_back(part);
      if (file_.parts.size() > kMaxParts) fail("there are too many parts");
    } while (more());
  }

  void beginPose() {
    endBlock();
    const auto [entry, isNew] = poses_.try_emplace(word());
    if (!isNew) fail("this pose exists already");
    pose_ = &entry->second;
  }

  void beginAnimation() {
    endBlock();
    const auto* name = std::ranges::find(kAniNames, word());
    if (name == kAniNames.end()) fail("no figure has an animation of this name");
    const auto [entry, isNew] =
        file_.animations.try_emplace(static_cast<Ani>(name - kAniNames.begin()));
    if (!isNew) fail("this animation exists already");
    animation_ = &entry->second;
    animationLine_ = lineNumber_;
    animation_->steps = number<int>(word());
    if (animation_->steps < 1 || animation_->steps > kMaxSteps)
      fail("the step count is out of range");
    animation_->keys.resize(file_.parts.size());
  }

  void parseKeys(std::string_view part) {
    do {
      const int step = keyStep();
      if (part == "all") {
        if (!sharedKeys_.emplace(step, &namedPose(word())).second) fail("the step has two keys");
      } else {
        const std::size_t index = partIndex(part);
        if (!animation_->keys[index].emplace(step, keyPose(index)).second)
          fail("the step has two keys");
      }
    } while (more());
  }

  int keyStep() {
    const std::string_view label = word();
    if (!label.ends_with(':')) fail("expected a step and a colon, not " + engine::printable(label));
    const int step = number<int>(label.substr(0, label.size() - 1));
    if (step < 0 || step >= animation_->steps) fail("the animation has no such step");
    return step;
  }

  Pose keyPose(std::size_t part) {
    const std::string_view first = word();
    if (first.find_first_of("-.0123456789") == 0) return numbers(first);
    const NamedPose& pose = namedPose(first);
    if (!pose.contains(part))
      fail(engine::printable(first) + " does not cover " + engine::printable(file_.parts[part]));
    return pose.at(part);
  }

  void endBlock() {
    for (std::size_t part = 0; animation_ && part < file_.parts.size(); ++part) {
      auto& keys = animation_->keys[part];
      for (const auto& [step, pose] : sharedKeys_) {
        if (pose->contains(part)) keys.emplace(step, pose->at(part));
      }
      if (keys.contains(0)) continue;
      lineNumber_ = animationLine_;
      fail(engine::printable(file_.parts[part]) + " has no key at step 0");
    }
    sharedKeys_.clear();
    animation_ = nullptr;
    pose_ = nullptr;
  }

  const NamedPose& namedPose(std::string_view name) const {
    if (!poses_.contains(name)) fail("there is no pose " + engine::printable(name));
    return poses_.at(name);
  }

  std::size_t partIndex(std::string_view part) const {
    const auto found = std::ranges::find(file_.parts, part);
    if (found == file_.parts.end()) fail("there is no part " + engine::printable(part));
    return found - file_.parts.begin();
  }

  Pose numbers(std::string_view angle) {
    return {number<double>(angle), number<double>(word()), number<double>(word())};
  }

  static std::from_chars_result read(std::string_view text, int& value) {
    return std::from_chars(text.begin(), text.end(), value);
  }
  static std::from_chars_result read(std::string_view text, double& value) {
    return engine::readDecimal(text.begin(), text.end(), value);
  }

  template <class T>
  T number(std::string_view text) const {
    T value{};
    const auto [end, error] = read(text, value);
    const bool sane = value >= -kMaxNumber && value <= kMaxNumber;
    if (error != std::errc{} || end != text.end() || !sane) {
      fail("expected a number, not " + engine::printable(text));
    }
    return value;
  }

  bool more() const { return line_.find_first_not_of(kBlanks) != std::string_view::npos; }

  std::string_view word() {
    if (!more()) fail("the line ends too soon");
    line_.remove_prefix(line_.find_first_not_of(kBlanks));
    const std::string_view taken = line_.substr(0, line_.find_first_of(kBlanks));
    line_.remove_prefix(taken.size());
    return taken;
  }

  [[noreturn]] void fail(const std::string& why) const {
    throw engine::AssetError(fileName_ + ':' + std::to_string(lineNumber_) + ": " + why);
  }

  const std::string& fileName_;
  std::string_view line_;  ///< What is left of the current line.
  int lineNumber_ = 0;
  PoseFile file_;
  std::map<std::string_view, NamedPose> poses_;

  // The block being read, if any.
  NamedPose* pose_ = nullptr;
  Keyframes* animation_ = nullptr;
  int animationLine_ = 0;
  std::map<int, const NamedPose*> sharedKeys_;
};

}  // namespace

PoseFile parsePoseFile(const std::string& fileName, std::string_view text) {
  return Parser(fileName).parse(text);
}

}  // namespace isles::units
