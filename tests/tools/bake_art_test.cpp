/*
 * Tests the art baker from SVG sheets to finished atlases. The fixture writes small sheets into a
 * scratch folder, and readAllSheets turns them into drawings. Some tests render a drawing and
 * compare its pixels; others pass the drawings to bakeAtlases and look at the PNG and XML files it
 * leaves. Faulty sheets are expected to fail already while they are read.
 */
#include <gmock/gmock.h>

#include "bake_art/bitmap.h"
#include "bake_art/commands.h"
#include "bake_common/files.h"

namespace isles::bake {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// Alpha is in the top byte, then red, green and blue.
constexpr std::uint32_t kRed = 0xFFFF0000;
constexpr std::uint32_t kBlue = 0xFF0000FF;

class Baker : public testing::Test {
 protected:
  Baker() { writeFile(art / "shared/palette.css", ".blue { fill: #00f }"); }

  // The atlas is named after the file, so a.svg ends up in atlas_a. Writing the same name again
  // replaces the sheet, which the tests use to change one. `more` adds attributes to the root
  // element.
  void sheet(const std::string& name, const std::string& body, const std::string& more = "") {
    writeFile(art / name, "<svg data-atlas='" + fs::path(name).stem().string() + "' " + more + ">" +
                              body + "</svg>");
  }

  // The order matters: dir is made from scratch, and art from dir. They exist before the
  // constructor's body writes the palette.
  ScratchFolder scratch;
  fs::path dir = scratch.file("baker");
  fs::path art = dir / "art";
};

TEST_F(Baker, ResolvesIncludesVariablesAndClips) {
  sheet("shapes.svg",
        "<defs><rect id='half' x='-2' y='-1' width='2' height='2' fill='var(--c, #00f)'/></defs>");
  sheet("a.svg", R"(
    <g id='both' data-size='4 2'><use href='#half' style='--c:#f00'/><use href='#half' x='2'/></g>
    <g id='grow' data-rect='0 0 3 1' data-frames='3'>
      <rect class='blue' height='1'><animate attributeName='width' values='1;3'/></rect></g>)",
        "data-include='shapes.svg'");
  const auto drawings = readAllSheets(art);
  // One drawing for 'both' and three frames of 'grow'. The included 'half' has no size of its own,
  // so it gives none.
  ASSERT_EQ(drawings.size(), 4);
  // At half scale the 4 by 2 picture is two pixels. The left use sets --c to red; the right one
  // leaves it unset and falls back to blue.
  EXPECT_THAT(render(drawings[0], 0.5).pixels, testing::ElementsAre(kRed, kBlue));
  // Frames are numbered from 1, and 'both' comes first, so index 2 is the second of three frames.
  // Halfway from 1 to 3 the bar is 2 wide, which leaves the third pixel clear.
  EXPECT_EQ(drawings[2].name, "grow0002");
  EXPECT_THAT(render(drawings[2], 1).pixels, testing::ElementsAre(kBlue, kBlue, 0));
}

TEST_F(Baker, AClipPathMayUseAShape) {
  sheet("a.svg", R"(
    <rect id='dot' width='1' height='1'/><clipPath id='hole'><use href='#dot' x='1'/></clipPath>
    <rect id='p' data-rect='0 0 3 1' class='blue' width='3' height='1' clip-path='url(#hole)'/>)");
  // The clip is the dot moved to x = 1, so of three blue pixels the middle one remains.
  EXPECT_THAT(render(readAllSheets(art).at(0), 1).pixels, testing::ElementsAre(0, kBlue, 0));
}

TEST_F(Baker, ABrokenSheetIsNamed) {
  sheet("good.svg", "<g id='taken' data-size='2 2'/>");
  // The faults in turn: an unclosed tag, a size that is not whole, an id already used in good.svg,
  // a link to nothing, a link to itself, a variable without a value, and a missing paint.
  for (const char* body :
       {"<g id='p' data-size='2 2'>", "<g id='p' data-size='2 2.5'/>",
        "<g id='taken' data-size='2 2'/>", "<use id='p' data-size='2 2' href='#gone'/>",
        "<use id='p' data-size='2 2' href='#p'/>",
        "<g id='p' data-size='2 2' fill='var(--unset)'/>",
        "<g id='p' data-size='2 2' fill='url(#gone)'/>"}) {
    sheet("bad.svg", body);
    EXPECT_THAT([&] { readAllSheets(art); },
                testing::ThrowsMessage<std::runtime_error>(HasSubstr("bad.svg")))
        << body;
  }
}

TEST_F(Baker, RebakesOnlyTheAtlasThatChanged) {
  sheet("a.svg", "<g id='p' data-size='3 2'/>");
  sheet("b.svg", "<g id='q' data-size='3 2'/>");
  bakeAtlases(readAllSheets(art), dir);
  // A marker in place of the picture: whatever still reads "old" later was not baked again.
  for (const char* png : {"head/hd/atlas_a.png", "head/hd/atlas_b.png"})
    writeFile(dir / png, "old");

  sheet("b.svg", "<g id='q' data-size='5 2'/>");
  bakeAtlases(readAllSheets(art), dir);
  EXPECT_EQ(readFile(dir / "head/hd/atlas_a.png"), "old");
  EXPECT_NE(readFile(dir / "head/hd/atlas_b.png"), "old");
  // The hd atlas has two pixels to a unit, so 5 by 2 becomes 10 by 4.
  EXPECT_THAT(readFile(dir / "head/hd/atlas_b.xml"),
              HasSubstr(R"(name="q" fullWidth="10" fullHeight="4")"));

  // The build runs the baker every time, and relies on it to put back what went missing.
  fs::remove(dir / "head/sd/atlas_b.png");
  fs::remove(dir / "head/hd/atlas_b.xml");
  bakeAtlases(readAllSheets(art), dir);
  EXPECT_EQ(readFile(dir / "head/hd/atlas_a.png"), "old");
  EXPECT_TRUE(fs::exists(dir / "head/sd/atlas_b.png"));
  EXPECT_TRUE(fs::exists(dir / "head/hd/atlas_b.xml"));
}

TEST_F(Baker, ASmoothPictureComesWithFewerPixels) {
  sheet("a.svg",
        "<rect id='veil' data-size='8 4' data-density='0.25' class='blue' x='-4' y='-2' "
        "width='8' height='4'/><rect id='sharp' data-size='8 4' x='-4' y='-2' width='8' "
        "height='4'/>");
  bakeAtlases(readAllSheets(art), dir);
  // In hd, 8 by 4 units are 16 by 8 pixels, and a quarter of that each way is 4 by 2.
  EXPECT_THAT(readFile(dir / "head/hd/atlas_a.xml"),
              HasSubstr(R"("veil" density="0.25" fullWidth="4" fullHeight="2" left="0")"));
  EXPECT_THAT(readFile(dir / "head/sd/atlas_a.xml"),
              HasSubstr(R"("sharp" fullWidth="8" fullHeight="4" left="0")"));

  // Zero would leave no pixels, 1.5 is more than full density, and 0.3 of 16 pixels is not a whole
  // number.
  for (const char* density : {"0", "1.5", "0.3"}) {
    sheet("a.svg", std::string("<rect id='veil' data-size='8 4' data-density='") + density + "'/>");
    EXPECT_THAT([&] { readAllSheets(art); },
                testing::ThrowsMessage<std::runtime_error>(HasSubstr("veil: its density")))
        << density;
  }
}

TEST_F(Baker, TrimsTransparentMarginsAndKnowsWhatIsOpaque) {
  sheet("a.svg", R"(
    <rect id='dot' data-rect='0 0 9 6' x='4' y='5' width='2' height='1'/>
    <rect id='wall' data-rect='0 0 3 2' width='3' height='2'/>
    <rect id='glass' data-rect='0 0 3 2' width='3' height='2' opacity='.99'/>)");
  bakeAtlases(readAllSheets(art), dir);
  const std::string descriptor = readFile(dir / "head/sd/atlas_a.xml");
  // The dot keeps a clear margin of one pixel: its columns 4 and 5 become 3 to 6. It touches the
  // bottom edge, so there is a spare row above it but none below. The wall alone is marked opaque;
  // at .99 the glass goes straight on to x.
  for (const char* expected :
       {R"("dot" fullWidth="9" fullHeight="6" left="3" top="4" width="4" height="2" x=)",
        R"("wall" fullWidth="3" fullHeight="2" left="0" top="0" width="3" height="2" opaque=)",
        R"("glass" fullWidth="3" fullHeight="2" left="0" top="0" width="3" height="2" x=)"}) {
    EXPECT_THAT(descriptor, HasSubstr(expected));
  }
}

}  // namespace
}  // namespace isles::bake
