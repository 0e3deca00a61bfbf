/*
 * Breaks a recipe into lines of words and hands out their values on request. Each Line notes what
 * has been asked of it, even through const methods, so that rejectUnread() can name a leftover
 * word once the line has been handled. Numbers all pass through parseNumber(), which checks form
 * and range together.
 */
#include "bake_sound/recipe.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <stdexcept>

#include "bake_common/files.h"

namespace isles::bake {

Line::Line(int lineNumber, const std::string& text) : lineNumber_(lineNumber) {
  std::istringstream words(text);
  words >> keyword_;
  // A comment starts at a word, so that F#4 is a note.
  if (keyword_.starts_with('#')) {
    keyword_.clear();
    return;
  }
  for (std::string word; words >> word && !word.starts_with('#');) {
    if (const std::size_t equals = word.find('='); equals != std::string::npos) {
      // Splits at the first equals sign, and a repeated option keeps its last value. Options may
      // stand between arguments without shifting their indexes.
      options_[word.substr(0, equals)] = word.substr(equals + 1);
    } else {
      arguments_.push_back(word);
    }
  }
}

const std::string& Line::argument(std::size_t index) const {
  if (index >= arguments_.size()) throw std::runtime_error(keyword_ + " lacks an argument");
  // Holds the highest index read plus one, so reading argument 1 counts argument 0 as read too.
  argumentsRead_ = std::max(argumentsRead_, index + 1);
  return arguments_[index];
}

std::string Line::text(const std::string& option, const std::string& fallback) const {
  // Noted before the lookup, whether or not the line has the option.
  optionsRead_.insert(option);
  const auto found = options_.find(option);
  return found == options_.end() ? fallback : found->second;
}

double Line::number(const std::string& option, double fallback) const {
  return number(option, fallback, -120, 120);
}

double Line::number(const std::string& option, double fallback, double least, double most) const {
  // The fallback skips the range check, so a caller can pass a value outside the range to mean
  // "not given".
  return options_.contains(option) ? parseNumber(text(option, ""), least, most) : fallback;
}

void Line::rejectUnread() const {
  if (argumentsRead_ < arguments_.size()) {
    throw std::runtime_error("unexpected '" + arguments_[argumentsRead_] + "'");
  }
  for (const auto& [option, value] : options_) {
    if (!optionsRead_.contains(option)) {
      throw std::runtime_error(keyword_ + " has no option '" + option + "'");
    }
  }
}

std::vector<Line> readRecipe(const std::filesystem::path& file) {
  std::istringstream input(readFile(file));
  std::vector<Line> lines;
  int lineNumber = 0;
  for (std::string text; std::getline(input, text);) {
    // Blank and comment lines are counted too, so that the numbers in messages match the file.
    Line line(++lineNumber, text);
    if (!line.keyword().empty()) lines.push_back(std::move(line));
  }
  return lines;
}

double parseNumber(const std::string& text, double least, double most) {
  double value = 0;
  const char* const end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // Trailing text such as the unit in `3dB` is refused because parsing stops short of the end. The
  // comparison is negated so that NaN fails it as well.
  if (error != std::errc() || stop != end || !(value >= least && value <= most)) {
    std::ostringstream message;
    message << "'" << text << "' is not a number from " << least << " to " << most;
    throw std::runtime_error(message.str());
  }
  return value;
}

std::vector<std::string> split(const std::string& text, char separator) {
  // Starts with one piece, so empty text gives one empty string, and `a,,b` gives three pieces
  // with the middle one empty.
  std::vector<std::string> pieces(1);
  for (const char letter : text) {
    if (letter == separator) {
      pieces.emplace_back();
    } else {
      pieces.back() += letter;
    }
  }
  return pieces;
}

}  // namespace isles::bake
