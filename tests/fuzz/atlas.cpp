// Any descriptor is either refused or gives an atlas or a font that can be drawn.

#include "engine/atlas.h"

#include "engine/text_field.h"
#include "support/fakes.h"

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
  using namespace isles::engine;
  isles::test::MemoryFiles files;
  isles::test::FakeGraphics graphics;
  // The input stands as the one file that both the atlas and the font, opened as "f", are read
  // from.
  files.files["f.xml"].assign(data, size);
  DrawList list;
  list.begin({640, 480}, 2);
  try {
    Atlas atlas(files, graphics, "f", 2, Need::waited);
    if (!atlas.ready()) std::abort();
    for (const Picture& picture : atlas.withPrefix("")) {
      if (!atlas.find(picture.name)) std::abort();
      list.add(*picture.texture, picture.area, picture.ink, {}, kWhite, 1);
    }
  } catch (const AssetError&) {
  }
  // A try of its own, so that input refused as an atlas is still tried as a font. An AssetError is
  // a refusal; anything else that escapes ends the run.
  try {
    const Font font(files, graphics, "f");
    TextField(font, {100, 40, 20}, "Who’s there? \n\t!#$% 123").draw(list, {}, 1);
  } catch (const AssetError&) {
  }
  return 0;
}
