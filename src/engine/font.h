#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/device.h"
#include "engine/draw_list.h"

namespace isles::engine {

/// A bitmap font. Its measures are in ems, so text lays out alike on every screen; each letter is
/// baked at several sizes, so it is sharp on every screen.
class Font {
 public:
  struct Strike {
    double size = 0;  ///< Pixels to the em.
    Rect quad;        ///< From the pen on the baseline.
    TextureArea area;
  };

  struct Glyph {
    double advance = 0;
    std::vector<Strike> strikes;  ///< Smallest first; none for a blank.

    /// The best strike for drawing at so many pixels to the em.
    const Strike& strikeFor(double pixels) const;
  };

  /// Reads `path`.xml and starts loading `path`.png. Throws AssetError.
  Font(const ApplicationFolder& files, Graphics& graphics, const std::string& path);

  /// A question mark stands in for what the font lacks.
  const Glyph& glyph(char32_t letter) const;
  double capHeight() const { return capHeight_; }
  Texture& texture() const { return *texture_; }

 private:
  std::shared_ptr<Texture> texture_;
  std::map<char32_t, Glyph> glyphs_;
  double capHeight_ = 0;
};

}  // namespace isles::engine
