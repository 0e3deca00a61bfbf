/*
 * Works out the text value that an SVG animation has at one frame of a clip. The frame becomes a
 * moment between 0 and 1, the key times give the two values around that moment, and these are
 * blended number by number. Lists that don't match each other end in a runtime_error.
 */
#include "bake_art/animation.h"

#include <algorithm>
#include <regex>
#include <stdexcept>
#include <vector>

namespace isles::bake {
namespace {

// Items lose the blanks around them but keep those inside, so "0 1; 5 6;" gives "0 1" and "5 6",
// and the last semicolon adds nothing.
std::vector<std::string> splitList(const std::string& list) {
  static const std::regex item(R"([^;\s]([^;]*[^;\s])?)");
  return {std::sregex_token_iterator(list.begin(), list.end(), item), {}};
}

/// `from` with each of its numbers moved toward the corresponding number of `to`.
std::string blend(const std::string& from, const std::string& to, double share) {
  if (share >= 1) return to;
  // Hex colours aren't blended: they hold until the next key is reached.
  if (from.starts_with('#')) return from;
  static const std::regex number(R"(-?(\d+\.?\d*|\.\d+))");
  const std::sregex_iterator end;
  std::sregex_iterator a(from.begin(), from.end(), number);
  std::sregex_iterator b(to.begin(), to.end(), number);
  std::string blended;
  std::string rest = from;
  for (; a != end && b != end; ++a, ++b) {
    const double start = std::stod(a->str());
    const std::string between = a->prefix();
    // In "1-2" only the minus sign parts the numbers. Once blended, the second may be positive,
    // and without the added space the two would run together.
    blended += between.empty() && !blended.empty() ? " " : between;
    blended += std::to_string(start + (std::stod(b->str()) - start) * share);
    rest = a->suffix();
  }
  if (a != end || b != end) {
    throw std::runtime_error("cannot blend \"" + from + "\" into \"" + to + "\"");
  }
  return blended + rest;
}

std::vector<double> keyTimes(pugi::xml_node animation, std::size_t count) {
  std::vector<double> times;
  for (const auto& time : splitList(animation.attribute("keyTimes").value())) {
    times.push_back(std::stod(time));
  }
  if (times.empty()) {
    for (std::size_t i = 0; i < count; ++i) {
      // Three values fall at 0, 0.5 and 1. The caller has made sure that there are at least two,
      // so this never divides by zero.
      times.push_back(static_cast<double>(i) / static_cast<double>(count - 1));
    }
  }
  if (times.size() != count) throw std::runtime_error("keyTimes and values differ in length");
  return times;
}

}  // namespace

std::string sampleAnimation(pugi::xml_node animation, Frame frame) {
  const auto values = splitList(animation.attribute("values").value());
  if (values.size() < 2) throw std::runtime_error("an animation needs two values or more");
  const auto times = keyTimes(animation, values.size());
  const bool loops = std::string_view(animation.attribute("repeatCount").value()) == "indefinite";
  // The end of a loop is its first frame again, so four frames fall at 0, 0.25, 0.5 and 0.75.
  // Without a loop they reach the end: 0, 1/3, 2/3 and 1. The lower limit of 1 covers a clip of
  // one frame.
  const double now = frame.index / std::max(1.0, frame.count - (loops ? 0.0 : 1.0));

  std::size_t next = 1;
  while (next + 1 < times.size() && times[next] <= now) ++next;
  const double span = times[next] - times[next - 1];
  // Two keys at the same time make a sudden change, and the later value wins. Before the first key
  // time the share stays at 0.
  const double share = span > 0 ? std::max(0.0, (now - times[next - 1]) / span) : 1;
  return blend(values[next - 1], values[next], share);
}

}  // namespace isles::bake
