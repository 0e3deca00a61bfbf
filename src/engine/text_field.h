#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/font.h"
#include "engine/node.h"

namespace isles::engine {

enum class Align { left, centre, right };
enum class VAlign { top, centre, bottom };

struct TextStyle {
  double width = 0;  ///< Of the box.
  double height = 0;
  double size = 12;
  Colour colour = kWhite;
  Align align = Align::centre;
  VAlign valign = VAlign::centre;
};

/// UTF-8 text in a box, which is also its bounds; the pivot starts at the box's centre. Lines
/// break at "\n" and between words, a tab is a wide blank, and text that would overflow is set
/// smaller until it fits. The font must outlive the field.
class TextField : public Node {
 public:
  TextField(const Font& font, const TextStyle& style, std::string_view text = {});

  const std::string& text() const { return text_; }
  void setText(std::string_view text);
  const TextStyle& style() const { return style_; }
  void setColour(Colour colour) { style_.colour = colour; }
  void setSize(double size);
  void setAlign(Align align);

  /// The size at which the text is really set.
  double fittedSize() const { return fittedSize_; }
  /// The rectangle that the lines really fill, in the field's own coordinates.
  Rect textBounds() const;
  int lineCount() const { return static_cast<int>(lines_.size()); }

  Rect boundsUnder(const Matrix& matrix) const final {
    return matrix.apply(Rect{0, 0, style_.width, style_.height});
  }
  void draw(DrawList& list, const Matrix& toStage, double opacity) const final;

 private:
  /// Lengths are in ems, from the start of the line.
  struct Letter {
    const Font::Glyph* glyph;
    double pen;
  };
  struct Line {
    std::size_t end;  ///< Of its letters.
    double width;
  };

  void layOut();
  /// Breaks the text into lines at `fittedSize_`, and tells whether they fit the box.
  bool wrap();
  double blockHeight() const;

  const Font& font_;
  TextStyle style_;
  std::string text_;
  double fittedSize_ = 0;
  std::vector<Letter> letters_;
  std::vector<Line> lines_;
};

}  // namespace isles::engine
