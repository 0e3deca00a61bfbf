/*
 * Lays out short texts in boxes of known size and checks the lines, the fitted size and the
 * vertices that come of them. The fixture keeps one draw list, which ink() begins anew for each
 * field, so it holds just the field drawn last.
 */
#include <functional>

#include <gtest/gtest.h>

#include "engine/text_field.h"
#include "support/test_host.h"

namespace isles::engine {
namespace {

class Text : public testing::Test {
 protected:
  /// The rectangle around the letters that are drawn.
  Rect ink(const TextField& field) {
    list.begin({1000, 1000}, 2);
    field.draw(list, {}, 1);
    // Starts at the first vertex, not at the origin, which would otherwise count as ink. The field
    // must therefore draw at least one letter.
    Rect all{list.vertices()[0].x, list.vertices()[0].y};
    for (const Vertex& vertex : list.vertices()) all = all.united({vertex.x, vertex.y});
    return all;
  }

  test::TestHost host;
  Font font{host.files, host.graphics, "fonts/font1"};
  DrawList list;
};

TEST_F(Text, BreaksAtLineEndsAndBetweenWords) {
  const std::pair<const char*, int> cases[] = {{"one two", 1},
                                               {"one \n two", 2},
                                               {"one\n\ntwo", 3},
                                               {"hammer hammer hammer", 3},
                                               {"one\t\t\t\t\ttwo", 2}};
  // The box is tall enough for three lines at size 20, so a smaller fitted size would mean
  // shrinking where a break was due.
  for (const auto& [text, lines] : cases) {
    const TextField field(font, {90, 200, 20}, text);
    EXPECT_EQ(field.lineCount(), lines) << text;
    EXPECT_EQ(field.fittedSize(), 20) << text;
  }
}

TEST_F(Text, IsAlignedInItsBox) {
  EXPECT_NEAR(ink({font, {200, 100, 20, kWhite, Align::left, VAlign::top}, "HH"}).x, 0, 2);
  // With no alignment given, the text is centred both ways: at 100 and 50 in a box of 200 by 100.
  const Rect centred = ink({font, {200, 100, 20}, "HH"});
  EXPECT_NEAR(centred.centre().x, 100, 1);
  EXPECT_NEAR(centred.centre().y, 50, 1);
  // The trailing spaces leave no ink, and must not push the letters away from the right edge.
  const Rect corner = ink({font, {200, 100, 20, kWhite, Align::right, VAlign::bottom}, "HH  "});
  EXPECT_NEAR(corner.right(), 200, 2);
  EXPECT_NEAR(corner.bottom(), 100, 3);
}

TEST_F(Text, ShrinksRatherThanOverflows) {
  for (const char* text : {"Lochearnhead", "a few words too many"}) {
    const TextField field(font, {70, 30, 28}, text);
    EXPECT_LT(field.fittedSize(), 28);
    EXPECT_LE(ink(field).width, 73);
    EXPECT_LE(ink(field).height, 33);
  }
}

TEST_F(Text, ReadsUtf8AndSurvivesBrokenBytes) {
  EXPECT_LT(ink({font, {200, 50, 20}, "a’s"}).width, ink({font, {200, 50, 20}, "a?s"}).width);
  // Three characters of four vertices each: the apostrophe's three bytes make one letter.
  EXPECT_EQ(list.vertices().size(), 3 * 4);
  EXPECT_EQ(ink({font, {200, 50, 20}, "\x80x\xE2\x80"}), ink({font, {200, 50, 20}, "?x?"}));
}

TEST_F(Text, ANewTextColourOrSizeChangesWhatIsDrawnAndTheSameTextAgainDoesNot) {
  TextField field(font, {200, 100, 20}, "42%");
  const auto drawn = [&] {
    DrawList drawing;
    drawing.begin({200, 100}, 2);
    field.draw(drawing, {}, 1);
    return drawing;
  };
  const DrawList first = drawn();
  field.setText("42%");
  EXPECT_EQ(drawn(), first);
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"a number that counts", [&] { field.setText("43%"); }},
      {"a colour", [&] { field.setColour(0xFF0000); }},
      {"a size", [&] { field.setSize(18); }},
  };
  DrawList last = first;
  for (const auto& [what, change] : changes) {
    // The changes add up, so each drawing is compared with the one just before it.
    change();
    EXPECT_NE(drawn(), last) << what;
    last = drawn();
  }
}

}  // namespace
}  // namespace isles::engine
