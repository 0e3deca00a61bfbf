#pragma once

#include "shell/data_f.h"

namespace isles::shell {

/// The words of the tutorial: green, on a dark board that is cut to fit them, so that they read
/// over any scene. It is centred on the centre of the text's box.
class HintText : public DataF {
 public:
  /// The style's colour is ignored.
  HintText(App& app, const engine::TextStyle& style, std::string_view text, engine::Point at);

  const std::string& text() const { return field_.text(); }
  void setText(std::string_view text);

 private:
  void cutBoard();

  Container& board_;
  engine::TextField& field_;
};

}  // namespace isles::shell
