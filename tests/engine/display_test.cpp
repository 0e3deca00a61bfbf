#include <array>
#include <functional>
#include <optional>

#include <gmock/gmock.h>

#include "engine/asset_manager.h"
#include "engine/clip.h"
#include "engine/numbers.h"
#include "engine/stage.h"
#include "support/fakes.h"

namespace isles::engine {
namespace {

using testing::ElementsAre;

/// A stage and two atlases: "a" with box (20 x 10), trimmed and spin1..3, "b" with other.
class Display : public testing::Test {
 protected:
  Display() {
    files.files["hd/a.xml"] = R"(<atlas width="64" height="64">
      <picture name="spin2" x="0" y="30" width="8" height="8"/>
      <picture name="box" x="0" y="0" width="40" height="20" opaque="true"/>
      <picture name="trimmed" x="0" y="40" width="8" height="4"
               left="2" top="6" fullWidth="40" fullHeight="20"/>
      <picture name="spin1" x="10" y="30" width="8" height="8"/>
      <picture name="spin3" x="20" y="30" width="8" height="8"/></atlas>)";
    files.files["b.xml"] = R"(<atlas width="8" height="8">
      <picture name="other" x="0" y="0" width="8" height="8"/>
      <picture name="smooth" x="0" y="0" width="4" height="2" density="0.25"/></atlas>)";
    assets.enqueue("hd/a", 2);
    assets.enqueue("b", 1);
    assets.loadQueue([](double) {});
    assets.update();
    stage.start();
  }

  Image& image(Container& parent, Point at, std::string_view name = "box") {
    auto& added = parent.add<Image>(assets.picture(name));
    added.moveTo(at);
    return added;
  }
  void tap(Point at) { stage.dispatch({TouchPhase::ended, at}); }
  /// What the stage draws onto a stage of `size`, at a pixel a unit.
  DrawList rendered(Size size = {100, 100}) {
    DrawList list;
    list.begin(size, 1);
    stage.render(list);
    return list;
  }
  auto note(const std::string& what) {
    return [this, what](auto&&...) { log.push_back(what); };
  }

  test::MemoryFiles files;
  test::FakeGraphics graphics;
  test::FakeMixer mixer;
  AssetManager assets{files, graphics, mixer};
  Stage stage;
  std::vector<std::string> log;
};

TEST_F(Display, BoundsFollowNestedTransformsAndCountHiddenChildren) {
  auto& group = stage.add();
  group.moveTo({100, 50});
  group.scaleX = -2;
  Image& turned = image(group, {10, 0});
  turned.rotation = toRadians(90);
  image(group, {-20, 0}).visible = false;

  EXPECT_NEAR(turned.width(), 10, 1e-9);
  EXPECT_NEAR(turned.stageBounds().x, 70, 1e-9);
  EXPECT_NEAR(group.bounds().right(), 160, 1e-9);
  EXPECT_EQ(group.globalToLocal({80, 55}), (Point{10, 5}));
}

TEST_F(Display, ATouchRisesFromTheTopmostVisibleTouchableNode) {
  auto& screen = stage.add();
  auto& lower = screen.add();
  auto& upper = screen.add();
  image(lower, {50, 50});
  Image& cover = image(upper, {50, 50});
  TouchHandler handlers[] = {{screen.touches, screen, note("screen")},
                             {lower.touches, lower, note("lower")},
                             {upper.touches, upper, note("upper")}};
  for (auto& handler : handlers) handler.attach();

  cover.alpha = 0;
  tap({50, 50});
  upper.touchable = false;
  tap({50, 50});
  lower.visible = false;
  tap({50, 50});
  EXPECT_THAT(log, ElementsAre("upper", "screen", "lower", "screen"));
}

TEST_F(Display, HandlersMayChangeTheListThatIsRunningThem) {
  FrameHandler late(stage.frames, note("late"));
  FrameHandler dropped(stage.frames, note("dropped"));
  auto doomed = std::make_unique<FrameHandler>(stage.frames, note("doomed"));
  FrameHandler first(stage.frames, [&] {
    log.emplace_back("first");
    late.attach();
    dropped.detach();
    doomed.reset();
  });
  FrameHandler last(stage.frames, note("last"));
  for (auto* handler : {&first, &dropped, doomed.get(), &last, &first}) handler->attach();

  stage.step();
  stage.stop();
  stage.step();
  stage.start();
  stage.step();
  EXPECT_THAT(log, ElementsAre("first", "last", "first", "last", "late"));
}

TEST_F(Display, ARemovedNodeFallsSilentAtOnceButOutlivesTheDispatch) {
  struct Screen : Container {
    std::shared_ptr<int> life = std::make_shared<int>();
  };
  auto& app = stage.add();
  auto& screen = app.add<Screen>();
  const std::weak_ptr<int> life = screen.life;
  Image& button = image(screen, {50, 50});
  TouchHandler newcomer(app.touches, app, note("newcomer"));
  TouchHandler leave(screen.touches, screen, [&](const Touch&) {
    screen.remove();
    button.remove();
    newcomer.attach();
    EXPECT_FALSE(life.expired());
    EXPECT_EQ(button.x, 50);
  });
  TouchHandler second(screen.touches, screen, note("screen"));
  TouchHandler outer(app.touches, app, note("app"));
  for (auto* handler : {&leave, &second, &outer}) handler->attach();

  tap({50, 50});
  EXPECT_THAT(log, ElementsAre("app"));
  EXPECT_TRUE(life.expired());
}

TEST_F(Display, SortingKeepsTheOrderOfEquals) {
  std::vector<Node*> nodes;
  for (const double y : {3, 1, 3, 1}) nodes.push_back(&image(stage, {0, y}));
  stage.sortChildrenBy([](const Node& node) { return node.y; });
  stage.setChildIndex(*nodes[0], 99);
  std::vector<int> places;
  places.reserve(nodes.size());
  for (const Node* node : nodes) places.push_back(stage.childIndex(*node));
  EXPECT_THAT(places, ElementsAre(3, 0, 2, 1));
}

TEST_F(Display, NeighboursOfOneTextureShareADrawCall) {
  auto& faint = stage.add();
  faint.alpha = 0.5;
  image(faint, {50, 50}).colour = 0xFF0000;
  image(stage, {-50, 50}, "other");  // Off the stage.
  image(stage, {50, 50}, "other").visible = false;
  image(stage, {50, 50}, "spin1");
  image(stage, {50, 50}, "other");

  const DrawList list = rendered();
  ASSERT_EQ(list.batches().size(), 2);
  EXPECT_EQ(list.batches()[0].quadCount, 2);
  EXPECT_THAT(list.vertices()[3], testing::FieldsAre(60, 55, 127, 0, 0, 127, 0.625, 0.3125));
}

TEST_F(Display, ATrimmedPictureKeepsItsSizeAndItsInkKeepsItsPlace) {
  EXPECT_EQ(image(stage, {50, 50}, "trimmed").width(), 20);
  const DrawList list = rendered();
  const auto place = [&](int corner) {
    return Point{list.vertices()[corner].x, list.vertices()[corner].y};
  };
  EXPECT_EQ(place(0), (Point{41, 48}));
  EXPECT_EQ(place(3), (Point{45, 50}));
}

TEST_F(Display, APictureOfFewerPixelsIsDrawnAtItsSize) {
  EXPECT_EQ(image(stage, {50, 50}, "smooth").width(), 16);
  const DrawList list = rendered();
  const auto corner = [&](int index) {
    const Vertex& vertex = list.vertices()[index];
    return std::array{vertex.x, vertex.y, vertex.u, vertex.v};
  };
  EXPECT_THAT(corner(0), ElementsAre(42, 46, 0, 0));
  EXPECT_THAT(corner(3), ElementsAre(58, 54, 0.5, 0.25));
}

TEST_F(Display, NothingIsDrawnUnderAnOpaquePictureThatFillsTheStage) {
  image(stage, {10, 5}, "other");
  const auto hides = [&](const char* picture, const std::function<void(Image&)>& arrange) {
    Image& top = image(stage, {10, 5}, picture);
    arrange(top);
    const DrawList list = rendered({20, 10});
    top.remove();
    return list.batches().size() == 1;
  };
  EXPECT_TRUE(hides("box", [](Image&) {}));
  EXPECT_FALSE(hides("box", [](Image& top) { top.x += 0.5; }));
  EXPECT_FALSE(hides("box", [](Image& top) { top.alpha = 0.9; }));
  EXPECT_FALSE(hides("box", [](Image& top) { top.rotation = 0.1; }));
  EXPECT_FALSE(hides("spin1", [](Image& top) { top.scaleX = top.scaleY = 9; }));
}

TEST_F(Display, AClipLoopsOrCompletesAtItsOwnRate) {
  auto& looping = stage.add<Clip>(stage.animationClock, assets.pictures("spin"), 30);
  auto& once = stage.add<Clip>(stage.animationClock, assets.pictures("spin"), 30);
  once.loop = false;
  for (int frame = 1; frame <= 7; ++frame) {
    stage.step();
    log.push_back(looping.picture().name);
    EXPECT_EQ(once.isComplete(), frame >= 6);
  }
  EXPECT_THAT(log, ElementsAre("spin1", "spin2", "spin2", "spin3", "spin3", "spin1", "spin1"));
  EXPECT_EQ(once.picture().name, "spin3");
}

TEST_F(Display, WhatCanBeSeenToChangeChangesTheDrawListAndAStillFrameDoesNot) {
  auto& group = stage.add();
  Image& box = image(group, {50, 50});
  Image& other = image(group, {100, 20}, "other");
  auto& spin = group.add<Clip>(stage.animationClock, assets.pictures("spin"), 30);
  spin.moveTo({150, 60});
  spin.pause();
  const auto drawn = [&] { return rendered({200, 100}); };
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"moved", [&] { box.x += 0.5; }},
      {"its group moved", [&] { group.y += 1; }},
      {"turned", [&] { box.rotation = 0.1; }},
      {"scaled", [&] { other.scaleX = 2; }},
      {"hidden", [&] { other.visible = false; }},
      {"shown", [&] { other.visible = true; }},
      {"faded", [&] { group.alpha = 0.5; }},
      {"tinted", [&] { box.colour = 0xFF8000; }},
      {"another picture", [&] { other.setPicture(assets.picture("spin1")); }},
      {"a pose's step",
       [&] {
         spin.play();
         stage.step();
         stage.step();
         spin.pause();
       }},
      {"put above the others", [&] { group.setChildIndex(box, 2); }},
      {"added",
       [&] {
         image(stage, {20, 20}, "trimmed");
       }},
      {"removed", [&] { box.remove(); }},
  };
  DrawList last = drawn();
  for (const auto& [what, change] : changes) {
    change();
    const DrawList now = drawn();
    EXPECT_NE(now, last) << what;
    stage.step();
    EXPECT_EQ(drawn(), now) << what << ", and then nothing";
    last = now;
  }
}

TEST_F(Display, AnImageKeepsItsTextureAfterTheAtlasIsDropped) {
  Image& shown = image(stage, {});
  assets.removeAtlas("a");
  EXPECT_THROW(assets.picture("box"), AssetError);
  EXPECT_THAT(graphics.alive(), ElementsAre("hd/a.png", "b.png"));
  shown.remove();
  stage.step();
  EXPECT_THAT(graphics.alive(), ElementsAre("b.png"));
}

TEST_F(Display, LoadingReportsItsEndExactlyOnce) {
  std::vector<double> ratios;
  const auto progress = [&](double ratio) { ratios.push_back(ratio); };
  assets.loadQueue(progress);
  assets.removeAtlas("b");
  assets.enqueue("b", 1);
  assets.loadQueue(progress);
  graphics.stalled = true;
  assets.update();
  EXPECT_FALSE(assets.hasAtlas("b"));
  graphics.stalled = false;
  assets.update();
  assets.update();
  EXPECT_THAT(ratios, ElementsAre(1, 0, 1));
}

TEST_F(Display, AQueueWaitsForEachFileAndCountsNoSound) {
  files.slow = true;
  std::vector<double> ratios;
  assets.removeAtlas("b");
  assets.enqueue("b", 1);
  assets.enqueue("a", 1);  // Already loaded as hd/a, so it is not fetched again.
  assets.enqueueSound("sounds/horn.mp3");
  assets.loadQueue([&](double ratio) { ratios.push_back(ratio); });
  graphics.stalled = true;
  assets.update();
  EXPECT_THAT(graphics.alive(), ElementsAre("hd/a.png"));
  files.deliver();
  assets.update();
  EXPECT_THAT(graphics.alive(), ElementsAre("hd/a.png", "b.png"));
  EXPECT_FALSE(assets.hasAtlas("b"));
  graphics.stalled = false;
  assets.update();
  EXPECT_TRUE(assets.hasAtlas("b"));
  EXPECT_THAT(ratios, ElementsAre(0, 0, 1));  // The sound would have made them a third.
  EXPECT_EQ(assets.sound("horn"), assets.sound("horn"));
  EXPECT_THROW(assets.sound("bell"), AssetError);
}

TEST_F(Display, WhatIsPlannedAheadComesTwoAtATimeAndYieldsToAScenesLoad) {
  files.slow = true;
  files.asked.clear();
  mixer.holdBack = true;
  for (const char* name : {"c", "d", "e", "f"})
    files.files[std::string(name) + ".xml"] = files.files["b.xml"];
  assets.enqueueSound("sfx/horn.mp3");  // Planned after all that is planned.
  assets.planAhead({{"c", 1}, {"d", 1}});
  assets.planAhead(
      {{"e", 1}, {"c", 1}});  // The later plan goes first; "d" keeps its turn after it.
  assets.update();
  EXPECT_THAT(files.asked, ElementsAre("e.xml", "c.xml"));
  EXPECT_THAT(assets.comingAhead(), ElementsAre("e", "c"));
  EXPECT_THAT(files.ranked, ElementsAre("e.", "c.", "d.", "sfx/horn.mp3"));
  assets.planAhead({{"c", 1}});  // On its way already.
  files.deliver("e");
  assets.update();
  assets.update();
  EXPECT_THAT(files.asked, ElementsAre("e.xml", "c.xml", "d.xml"));

  // A scene's load takes what it needs of the plan, on its way or waiting, and nothing else of the
  // plan starts until it is in.
  assets.enqueue("c", 1);
  assets.enqueue("d", 1);
  assets.enqueue("f", 1);
  std::vector<double> ratios;
  assets.loadQueue([&](double ratio) { ratios.push_back(ratio); });
  EXPECT_THAT(files.asked, ElementsAre("e.xml", "c.xml", "d.xml", "f.xml"));
  EXPECT_THAT(files.raised, ElementsAre("c.xml", "d.xml"));  // The device lets them go first.
  EXPECT_THAT(files.askedAhead, ElementsAre("e.xml", "c.xml", "d.xml"));
  EXPECT_TRUE(assets.hasAtlas("e"));
  EXPECT_THAT(assets.comingAhead(), testing::IsEmpty());
  EXPECT_THAT(mixer.loaded, testing::IsEmpty());
  files.deliver();
  assets.update();
  EXPECT_THAT(ratios, ElementsAre(1));
  EXPECT_THAT(mixer.loaded, ElementsAre("sfx/horn.mp3"));
  EXPECT_THAT(files.asked, ElementsAre("e.xml", "c.xml", "d.xml", "f.xml"));
  EXPECT_FALSE(assets.soundsLoaded());
  mixer.deliver();
  assets.update();
  EXPECT_TRUE(assets.soundsLoaded());
  EXPECT_THAT(graphics.alive(),
              ElementsAre("hd/a.png", "b.png", "e.png", "c.png", "d.png", "f.png"));
  // Those that the scene waited for, from the first: not those that came ahead unasked, whose
  // pictures stay ahead of need as their descriptors come.
  EXPECT_THAT(graphics.waitedFor, ElementsAre("hd/a.png", "b.png", "c.png", "d.png", "f.png"));
  EXPECT_THAT(graphics.loadedAhead, ElementsAre("e.png"));
}

TEST_F(Display, AScenesLoadRaisesWhatIsOnItsWayAheadBeforeItAsksForAnythingNew) {
  // So the device knows the screen's whole set at once: a file ahead that the screen is about to
  // ask for is never broken off to give way to the screen's first new file.
  files.slow = true;
  for (const char* name : {"c", "d", "e"})
    files.files[std::string(name) + ".xml"] = files.files["b.xml"];
  assets.planAhead({{"c", 1}, {"d", 1}});
  assets.update();
  files.waits.clear();
  for (const char* name : {"e", "d", "c"}) assets.enqueue(name, 1);
  assets.loadQueue([](double) {});
  EXPECT_THAT(files.waits, ElementsAre("d.xml", "c.xml", "e.xml"));
  files.deliver();
  assets.update();
  for (const char* name : {"c", "d", "e"}) EXPECT_TRUE(assets.hasAtlas(name)) << name;
}

TEST_F(Display, WhatIsPlannedGoesOnOnceTheScenesFilesAreHereWhileItsPicturesDecode) {
  files.slow = true;
  files.files["c.xml"] = files.files["e.xml"] = files.files["b.xml"];
  assets.planAhead({{"c", 1}});
  assets.enqueue("e", 1);
  assets.loadQueue([](double) {});
  graphics.stalled = true;  // Its picture is still on its way.
  files.deliver("e");
  assets.update();
  EXPECT_THAT(files.askedAhead, testing::IsEmpty());
  graphics.stalled = false;
  graphics.held = {"e.png"};  // Here, and decoding.
  assets.update();
  EXPECT_FALSE(assets.hasAtlas("e"));
  EXPECT_THAT(files.askedAhead, ElementsAre("c.xml"));
}

TEST_F(Display, NothingGoesAheadOfAScenesLoadBeforeThereIsAPlan) {
  // The sounds that were made known are only a queue, which the scene's plan is about to order.
  files.slow = true;
  files.files["e.xml"] = files.files["b.xml"];
  mixer.holdBack = true;
  assets.enqueueSound("music/title.mp3");
  assets.enqueue("e", 1);
  assets.loadQueue([](double) {});
  files.deliver("e");
  graphics.held = {"e.png"};
  assets.update();
  EXPECT_THAT(mixer.loaded, testing::IsEmpty());
  assets.planAhead({{"music/title.mp3"}});
  assets.update();
  EXPECT_THAT(mixer.loaded, ElementsAre("music/title.mp3"));
}

TEST_F(Display, WhatALaterPlanPutsLastHoldsNoPlaceOfTheTwo) {
  files.slow = true;
  files.asked.clear();
  mixer.holdBack = true;
  for (const char* name : {"c", "d", "e"})
    files.files[std::string(name) + ".xml"] = files.files["b.xml"];
  assets.enqueueSound("music/title.mp3");
  assets.planAhead({{"music/title.mp3"}, {"c", 1}});
  assets.update();
  EXPECT_THAT(assets.comingAhead(), ElementsAre("music/title.mp3", "c"));
  assets.planAhead({{"d", 1}, {"e", 1}, {"music/title.mp3"}});
  assets.update();
  EXPECT_THAT(files.asked, ElementsAre("c.xml", "d.xml", "e.xml"));
  EXPECT_THAT(files.ranked, ElementsAre("d.", "e.", "music/title.mp3"));
}

TEST_F(Display, AFileAheadThatCannotComeIsFetchedAgainByTheSceneThatNeedsIt) {
  files.slow = true;
  files.asked.clear();
  assets.planAhead({{"head/missing", 1}});
  assets.update();
  files.deliver();
  assets.update();  // Nobody needs it yet.
  assets.enqueue("head/missing", 1);
  assets.loadQueue([](double) {});
  files.deliver();
  EXPECT_THAT([&] { assets.update(); },
              testing::ThrowsMessage<AssetError>(testing::HasSubstr("head/missing.xml")));
  EXPECT_THAT(files.asked, ElementsAre("head/missing.xml", "head/missing.xml"));
}

TEST_F(Display, AFileThatCannotComeIsNamedByTheLoad) {
  files.slow = true;
  assets.enqueue("head/missing", 1);
  assets.loadQueue([](double) {});
  assets.update();
  files.deliver();
  for (int twice = 0; twice < 2; ++twice) {
    EXPECT_THAT([&] { assets.update(); },
                testing::ThrowsMessage<AssetError>(testing::HasSubstr("head/missing.xml")));
  }
}

// A device fills files in between frames: the picture is asked for then, so that it is on its way
// by the next frame, and nothing that goes wrong meanwhile is thrown into the device's hands.
TEST_F(Display, APictureIsAskedForAsItsDescriptorComesBetweenFrames) {
  files.slow = true;
  files.files["c.xml"] = files.files["b.xml"];
  files.files["gone.xml"] = files.files["b.xml"];
  files.files["bad.xml"] = "<atlas";
  assets.enqueue("c", 1);
  assets.enqueue("bad", 1);
  assets.loadQueue([](double) {});
  std::optional<Atlas> gone(std::in_place, files, graphics, "gone", 1, Need::waited);
  gone.reset();  // Dropped before its descriptor comes.
  EXPECT_THAT(graphics.alive(), ElementsAre("hd/a.png", "b.png"));
  EXPECT_NO_THROW(files.deliver());
  EXPECT_THAT(graphics.alive(), ElementsAre("hd/a.png", "b.png", "c.png"));
  EXPECT_THAT([&] { assets.update(); },
              testing::ThrowsMessage<AssetError>(testing::StartsWith("bad.xml: ")));
}

TEST(PendingFile, TellsEachWhoWaitsOnceWhetherItCameOrNot) {
  for (const bool comes : {true, false}) {
    PendingFile file;
    int heard = 0;
    file.then([&] { ++heard; });
    EXPECT_FALSE(file.ready());
    comes ? file.arrive("bytes") : file.fail("a.png is missing");
    file.then([&] { ++heard; });
    EXPECT_EQ(heard, 2);
    if (comes) {
      EXPECT_EQ(file.contents(), "bytes");
    } else {
      EXPECT_THROW(file.ready(), AssetError);
    }
  }
}

TEST_F(Display, ABrokenDescriptorIsNamed) {
  for (
      const char* text :
      {"<atlas", "<atlas/>", R"(<atlas width="8" height="8"/>)",
       R"(<atlas width="8" height="8"><picture name="p" x="1" y="0" width="8" height="8"/></atlas>)",
       R"(<atlas width="8" height="8"><picture name="p" x="nan" y="0" width="1" height="1"/></atlas>)",
       R"(<atlas width="8" height="8"><picture name="p" x="0" y="0" width="1" height="1" density="0"/></atlas>)",
       R"(<atlas width="8" height="8"><picture name="p" x="0" y="0" width="1" height="1" density="2"/></atlas>)"}) {
    files.files["bad.xml"] = text;
    EXPECT_THAT([&] { Atlas(files, graphics, "bad", 1, Need::waited).ready(); },
                testing::ThrowsMessage<AssetError>(testing::StartsWith("bad.xml: ")))
        << text;
  }
}

TEST(Whole, TruncatesAndSaturates) {
  EXPECT_EQ(whole(-2.9), -2);
  EXPECT_EQ(whole(1e18), std::numeric_limits<int>::max());
  EXPECT_EQ(whole(-1e18), std::numeric_limits<int>::min());
  EXPECT_EQ(whole(std::nan("")), 0);
}

}  // namespace
}  // namespace isles::engine
