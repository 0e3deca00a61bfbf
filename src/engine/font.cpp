/*
 * Builds a font's table of glyphs from its descriptor, with measures in ems, and looks up letters
 * and their strikes in it.
 */
#include "engine/font.h"

#include <algorithm>

#include "engine/descriptor.h"

namespace isles::engine {

const Font::Strike& Font::Glyph::strikeFor(double pixels) const {
  // The last strike is left out of the search, so it is the answer when all are too small: of 16,
  // 32 and 64, 20 pixels give 32 and 100 give 64. Needs at least one strike, in ascending order.
  return *std::ranges::lower_bound(strikes.begin(), strikes.end() - 1, pixels, {}, &Strike::size);
}

Font::Font(const ApplicationFolder& files, Graphics& graphics, const std::string& path) {
  const Descriptor descriptor(files, path + ".xml");
  texture_ = graphics.load(path + ".png", descriptor.textureSize());
  capHeight_ = descriptor.number(descriptor.root(), "capHeight");
  for (const auto element : descriptor.root().children("glyph")) {
    Glyph& glyph = glyphs_[element.attribute("code").as_uint()];
    glyph.advance = descriptor.number(element, "advance");
    for (const auto strike : element.children("strike")) {
      const double size = descriptor.number(strike, "size");
      if (size < 1) descriptor.fail("a <strike> has no size");
      const Rect rect = descriptor.rect(strike);
      // Pixels become ems: a left of 4 at size 32 is 0.125.
      const Rect quad{descriptor.number(strike, "left") / size,
                      descriptor.number(strike, "top") / size, rect.width / size,
                      rect.height / size};
      glyph.strikes.push_back({size, quad, descriptor.area(rect)});
    }
    std::ranges::sort(glyph.strikes, {}, &Strike::size);
  }
  // glyph() falls back on this entry with at(), which would throw without it.
  if (!glyphs_.contains(U'?')) descriptor.fail("there is no question mark");
}

const Font::Glyph& Font::glyph(char32_t letter) const {
  const auto found = glyphs_.find(letter);
  return found != glyphs_.end() ? found->second : glyphs_.at(U'?');
}

}  // namespace isles::engine
