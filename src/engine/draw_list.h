#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/device.h"
#include "engine/geometry.h"

namespace isles::engine {

/// 0xRRGGBB.
using Colour = std::uint32_t;
constexpr Colour kWhite = 0xFFFFFF;

/// A rectangle of a texture, in fractions of its sides.
struct TextureArea {
  float left = 0, top = 0, right = 1, bottom = 1;
};

/// The colour is premultiplied by the alpha.
struct Vertex {
  float x, y;
  std::uint8_t r, g, b, a;
  float u, v;

  friend bool operator==(const Vertex&, const Vertex&) = default;
};

/// One frame as textured quads, back to front. Its storage is reused from frame to frame.
class DrawList {
 public:
  /// A run of quads of one texture: one draw call.
  struct Batch {
    Texture* texture;
    int firstQuad;
    int quadCount;

    friend bool operator==(const Batch&, const Batch&) = default;
  };

  /// Empties the list for a stage that is shown at `pixelScale` device pixels to the unit.
  void begin(Size stage, double pixelScale);
  /// A quad that lies off the stage is dropped.
  void add(Texture& texture, const TextureArea& area, const Rect& quad, const Matrix& toStage,
           Colour colour, double alpha);
  /// Something opaque is about to be added there. If it fills the stage, all that is in the list so
  /// far is dropped.
  void cover(const Rect& quad, const Matrix& toStage);
  /// Exchanges each texture for `replacement(texture)`.
  template <class Replacement>
  void replaceTextures(Replacement replacement) {
    for (Batch& batch : batches_) batch.texture = &replacement(*batch.texture);
  }

  Size stage() const { return stage_; }
  double pixelScale() const { return pixelScale_; }
  /// Four to a quad: top left, top right, bottom left, bottom right.
  std::span<const Vertex> vertices() const { return vertices_; }
  std::span<const Batch> batches() const { return batches_; }

  /// The same quads of the same textures, in the same order, on the same stage: drawn by the same
  /// textures' pixels, the same picture.
  friend bool operator==(const DrawList&, const DrawList&) = default;

 private:
  Size stage_;
  double pixelScale_ = 1;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
};

}  // namespace isles::engine
