/*
 * Shows a line of text on a board cut to its size. The board is rebuilt from the text's measured
 * bounds at the start and after each change of text.
 */
#include "shell/hint_text.h"

#include "engine/numbers.h"

namespace isles::shell {
namespace {

constexpr engine::Colour kGreen = 0x00FF79;
/// From the lines of text to the middle of the frame.
constexpr engine::Point kMargin{16, 10};
/// Descenders hang below the lines, so the board does too.
constexpr double kSag = 1.5;

}  // namespace

HintText::HintText(App& app, const engine::TextStyle& style, std::string_view text,
                   engine::Point at)
    : DataF(app), board_(add()), field_(_tx(*this, style, text)) {
  moveTo(at);
  field_.setColour(kGreen);
  cutBoard();
}

void HintText::setText(std::string_view text) {
  field_.setText(text);
  cutBoard();
}

void HintText::cutBoard() {
  // The transform takes the bounds from the field's own coordinates to those of the hint, where
  // the board lies.
  const engine::Rect lines = field_.transform().apply(field_.textBounds());
  const double width = lines.width + 2 * kMargin.x;
  const double height = lines.height + 2 * kMargin.y;
  // Without this, each new text would add another board over the old one.
  board_.clear();
  board_.moveTo({lines.centre().x, lines.centre().y + kSag});

  engine::Image& ground = _sp(board_, "hint_ground");
  ground.setWidth(width);
  ground.setHeight(height);
  for (const double side : {-0.5, 0.5}) {
    _sp(board_, "hint_rail", {0, side * height}).setWidth(width);
    // The same rail turned upright, so its width is the board's height. Lines of 100 by 20 give a
    // board of 132 by 40, with posts at x -66 and 66.
    engine::Image& post = _sp(board_, "hint_rail", {side * width, 0});
    post.setWidth(height);
    post.rotation = toRadians(90);
  }
  for (const double across : {-0.5, 0.5}) {
    for (const double down : {-0.5, 0.5}) _sp(board_, "hint_stud", {across * width, down * height});
  }
}

}  // namespace isles::shell
