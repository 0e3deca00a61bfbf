#pragma once

#include "engine/atlas.h"
#include "engine/node.h"

namespace isles::engine {

/// Shows one picture, with its pivot at the centre.
class Image : public Node {
 public:
  explicit Image(PictureRef picture) { setPicture(std::move(picture)); }

  const Picture& picture() const { return *picture_; }
  /// Also centres the pivot on the new picture.
  void setPicture(PictureRef picture) {
    picture_ = std::move(picture);
    pivot = rect().centre();
  }

  Rect boundsUnder(const Matrix& matrix) const final { return matrix.apply(rect()); }
  void draw(DrawList& list, const Matrix& toStage, double opacity) const final {
    if (picture_->opaque && opacity >= 1) list.cover(picture_->ink, toStage);
    list.add(*picture_->texture, picture_->area, picture_->ink, toStage, colour, opacity);
  }

  Colour colour = kWhite;  ///< Multiplies the picture's own.

 private:
  Rect rect() const { return {0, 0, picture_->width, picture_->height}; }

  PictureRef picture_;
};

}  // namespace isles::engine
