#pragma once

// The grammar of a recipe. docs/sound.md describes what its lines mean.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace isles::bake {

/// One line of a recipe: `keyword argument... option=value...`.
class Line {
 public:
  Line(int lineNumber, const std::string& text);

  int lineNumber() const { return lineNumber_; }
  const std::string& keyword() const { return keyword_; }

  /// Throws when the line has no such argument.
  const std::string& argument(std::size_t index) const;
  std::string text(const std::string& option, const std::string& fallback) const;
  double number(const std::string& option, double fallback) const;
  /// As number(), and throws when the value is outside `least`..`most`.
  double number(const std::string& option, double fallback, double least, double most) const;

  /// Throws when the line holds a word that nobody asked for, which is nearly always a typo.
  void rejectUnread() const;

 private:
  int lineNumber_;
  std::string keyword_;
  std::vector<std::string> arguments_;
  std::map<std::string, std::string> options_;
  mutable std::size_t argumentsRead_ = 0;
  mutable std::set<std::string> optionsRead_;
};

/// The lines of `file`, without comments and blank lines.
std::vector<Line> readRecipe(const std::filesystem::path& file);

/// Throws unless all of `text` is a number within `least`..`most`.
double parseNumber(const std::string& text, double least, double most);

std::vector<std::string> split(const std::string& text, char separator);

}  // namespace isles::bake
