/*
 * Sets text in a box: wrap() breaks it into lines at one trial size, and layOut() repeats that at
 * smaller sizes until the lines fit. Letters and lines are stored in ems, so drawing only scales
 * them by the fitted size. Whatever changes the text or the size must lay out again, while colour
 * and alignment are read when drawing.
 */
#include "engine/text_field.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace isles::engine {
namespace {

constexpr double kLineHeight = 1.05;
constexpr double kTracking = 0.03;  // Room for the outlines between letters.
constexpr int kBlanksPerTab = 4;
constexpr double kSmallestSize = 6;

/// Takes the first letter off UTF-8 text.
char32_t takeLetter(std::string_view& text) {
  const auto lead = static_cast<unsigned char>(text.front());
  text.remove_prefix(1);
  // The leading one bits give the sequence's length: 0 for ASCII, 2 for 110xxxxx, whose mask 0x7F
  // >> 2 keeps five bits. A count of 1 is a stray continuation byte and yields '?'.
  const int length = std::countl_one(lead);
  char32_t letter = lead & (0x7FU >> length);
  for (int i = 1; i < length; ++i) {
    if (text.empty() || (text.front() & 0xC0) != 0x80) return U'?';
    letter = letter << 6 | (text.front() & 0x3F);
    text.remove_prefix(1);
  }
  return length == 1 ? U'?' : letter;
}

/// How much of the spare room lies before the text.
template <class Alignment>
double lead(Alignment alignment, double spare) {
  // Relies on the enumerators' order: 0, 1 and 2 put none, half or all of the spare room before
  // the text.
  return spare * static_cast<int>(alignment) / 2;
}

}  // namespace

TextField::TextField(const Font& font, const TextStyle& style, std::string_view text)
    : font_(font), style_(style), text_(text) {
  pivot = {style.width / 2, style.height / 2};
  layOut();
}

void TextField::setText(std::string_view text) {
  if (text == text_) return;
  text_ = text;
  layOut();
}

void TextField::setSize(double size) {
  style_.size = size;
  layOut();
}

void TextField::setAlign(Align align) {
  // Needs no new layout, as line breaks and widths don't depend on it.
  style_.align = align;
}

void TextField::layOut() {
  // Starts again from the wanted size, so that shorter text can grow back. Text that still
  // overflows at the smallest size stays so.
  fittedSize_ = style_.size;
  while (!wrap() && fittedSize_ > kSmallestSize) fittedSize_ -= 0.5;
}

bool TextField::wrap() {
  const double room = style_.width / fittedSize_;
  letters_.clear();
  lines_.clear();
  double pen = 0;
  Line line{0, 0};      // The line so far, without trailing blanks.
  Line atBreak = line;  // The same before the current word.
  for (std::string_view rest = text_; !rest.empty();) {
    const char32_t code = takeLetter(rest);
    if (code == U'\n') {
      lines_.push_back(line);
      pen = line.width = atBreak.width = 0;
    } else if (code == U' ' || code == U'\t') {
      // Blanks move the pen but store no letter, so atBreak.end is the index of the next word's
      // first letter.
      atBreak = line;
      pen += (font_.glyph(U' ').advance + 2 * kTracking) * (code == U'\t' ? kBlanksPerTab : 1);
    } else {
      const Font::Glyph& glyph = font_.glyph(code);
      letters_.push_back({&glyph, pen});
      pen += glyph.advance + kTracking;
      // With room for 10 ems, a word that starts at 7.4 and reaches 10.3 moves to a new line,
      // where the pen stands at 2.9. A word with nothing before it is never split; its width makes
      // the fit fail instead.
      if (pen > room && atBreak.width > 0) {
        lines_.push_back(atBreak);
        const double wordStart = letters_[atBreak.end].pen;
        for (std::size_t i = atBreak.end; i < letters_.size(); ++i) letters_[i].pen -= wordStart;
        pen -= wordStart;
        atBreak.width = 0;
      }
      line = {letters_.size(), pen};
    }
  }
  // Even empty text gets one line, which the search for the widest needs.
  lines_.push_back(line);
  return blockHeight() * fittedSize_ <= style_.height &&
         std::ranges::max(lines_, {}, &Line::width).width <= room;
}

double TextField::blockHeight() const {
  return 1 + kLineHeight * (lineCount() - 1);
}

Rect TextField::textBounds() const {
  double width = 0;
  for (const Line& line : lines_) width = std::max(width, line.width * fittedSize_);
  const double height = blockHeight() * fittedSize_;
  return {lead(style_.align, style_.width - width), lead(style_.valign, style_.height - height),
          width, height};
}

void TextField::draw(DrawList& list, const Matrix& toStage, double opacity) const {
  const Matrix emsToStage = toStage * Matrix{fittedSize_, 0, 0, fittedSize_};
  // Pixels per em on the screen, which choose the strike to draw.
  const double pixels = std::sqrt(std::abs(emsToStage.determinant())) * list.pixelScale();
  // Capitals stand in the middle of their line.
  double baseline = lead(style_.valign, style_.height / fittedSize_ - blockHeight()) +
                    (1 + font_.capHeight()) / 2;
  // Runs on across the lines, since each line stores only where its letters end.
  std::size_t next = 0;
  for (const Line& line : lines_) {
    const double left = lead(style_.align, style_.width / fittedSize_ - line.width);
    for (; next < line.end; ++next) {
      const Letter& letter = letters_[next];
      if (letter.glyph->strikes.empty()) continue;
      const Font::Strike& strike = letter.glyph->strikeFor(pixels);
      Rect quad = strike.quad;
      quad.x += left + letter.pen;
      quad.y += baseline;
      list.add(font_.texture(), strike.area, quad, emsToStage, style_.colour, opacity);
    }
    baseline += kLineHeight;
  }
}

}  // namespace isles::engine
