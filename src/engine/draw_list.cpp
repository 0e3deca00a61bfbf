/*
 * Collects a frame's quads as vertices in stage coordinates and groups neighbours of one texture
 * into batches. begin() has to set the stage first, since cover() and add() both measure against
 * it. cover() belongs before the add() of its opaque quad, as it may empty the list.
 */
#include "engine/draw_list.h"

#include <algorithm>

namespace isles::engine {

void DrawList::begin(Size stage, double pixelScale) {
  stage_ = stage;
  pixelScale_ = pixelScale;
  vertices_.clear();
  batches_.clear();
}

void DrawList::cover(const Rect& quad, const Matrix& toStage) {
  // Under a turn or skew the box can be larger than the quad, and could fill the stage where the
  // quad does not.
  if (toStage.b != 0 || toStage.c != 0) return;
  const Rect box = toStage.apply(quad);
  if (box.x <= 0 && box.y <= 0 && box.right() >= stage_.width && box.bottom() >= stage_.height) {
    begin(stage_, pixelScale_);
  }
}

void DrawList::add(Texture& texture, const TextureArea& area, const Rect& quad,
                   const Matrix& toStage, Colour colour, double alpha) {
  const Point p0 = toStage.apply(Point{quad.x, quad.y});
  const Point p1 = toStage.apply(Point{quad.right(), quad.y});
  const Point p2 = toStage.apply(Point{quad.x, quad.bottom()});
  const Point p3 = toStage.apply(Point{quad.right(), quad.bottom()});
  const auto [left, right] = std::minmax({p0.x, p1.x, p2.x, p3.x});
  const auto [top, bottom] = std::minmax({p0.y, p1.y, p2.y, p3.y});
  if (right <= 0 || bottom <= 0 || left >= stage_.width || top >= stage_.height) return;

  // Only the last batch can grow, which keeps the order back to front: textures A, A, B, A make
  // batches that start at quads 0, 2 and 3.
  if (batches_.empty() || batches_.back().texture != &texture) {
    batches_.push_back({&texture, static_cast<int>(vertices_.size() / 4), 0});
  }
  ++batches_.back().quadCount;

  const auto opacity = static_cast<Colour>(alpha * 255);
  const auto channel = [&](Colour bits) {
    // Whole-number division rounds down: 0xFF8000 at alpha 0.5 has opacity 127 and gives 127, 63
    // and 0.
    return static_cast<std::uint8_t>((bits & 0xFF) * opacity / 255);
  };
  Vertex vertex{0, 0, channel(colour >> 16), channel(colour >> 8), channel(colour), channel(0xFF),
                0, 0};
  const auto corner = [&](Point at, float u, float v) {
    vertex.x = static_cast<float>(at.x);
    vertex.y = static_cast<float>(at.y);
    vertex.u = u;
    vertex.v = v;
    vertices_.push_back(vertex);
  };
  corner(p0, area.left, area.top);
  corner(p1, area.right, area.top);
  corner(p2, area.left, area.bottom);
  corner(p3, area.right, area.bottom);
}

}  // namespace isles::engine
