// The grammar of a recipe. docs/sound.md describes what its lines mean.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace bake_sound {

/// One line of a recipe: `keyword argument... option=value...`.
class Line {
 public:
  Line(int line_number, const std::string& text);

  int line_number() const { return line_number_; }
  const std::string& keyword() const { return keyword_; }

  /// Throws when the line has no such argument.
  const std::string& argument(size_t index) const;
  std::string text(const std::string& option, const std::string& fallback) const;
  double number(const std::string& option, double fallback) const;
  /// As number(), and throws when the value is outside `least`..`most`.
  double number(const std::string& option, double fallback, double least, double most) const;

  /// Throws when the line holds a word that nobody asked for, which is nearly always a typo.
  void reject_unread() const;

 private:
  int line_number_;
  std::string keyword_;
  std::vector<std::string> arguments_;
  std::map<std::string, std::string> options_;
  mutable size_t arguments_read_ = 0;
  mutable std::set<std::string> options_read_;
};

/// The lines of `file`, without comments and blank lines.
std::vector<Line> read_recipe(const std::filesystem::path& file);

/// Throws unless all of `text` is a number within `least`..`most`.
double parse_number(const std::string& text, double least, double most);

std::vector<std::string> split(const std::string& text, char separator);

}  // namespace bake_sound
