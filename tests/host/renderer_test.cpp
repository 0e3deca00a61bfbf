/*
 * Draws small lists of quads on SDL's offscreen video driver and reads the pixels back, to check
 * blending, recovery from a lost context and when a frame is presented. Large pictures go up in
 * bands of rows, rationed per frame by an UploadAllowance; its tests move a clock by hand, so
 * their counts don't depend on the machine's speed. RendererTest sets the driver and paints the
 * pictures, and ContextTest adds a window and a Renderer on top of them.
 */
#include "host/renderer.h"

#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <SDL_opengl.h>
#include <gmock/gmock.h>

#include "host/desktop/snapshot.h"
#include "host/folders.h"
#include "host/upload.h"
#include "scratch_folder.h"
#include "support/fakes.h"

namespace isles::host {
namespace {

// Two steps of slack per channel absorb the rounding of half alphas, which may give 127 or 128.
// Alpha itself is not compared.
MATCHER_P3(IsColour, r, g, b, "") {
  return std::abs(arg.r - r) <= 2 && std::abs(arg.g - g) <= 2 && std::abs(arg.b - b) <= 2;
}

class RendererTest : public testing::Test {
 protected:
  RendererTest() {
    // SDL reads this hint when video starts. A base class is built before the members of the class
    // derived from it, so the hint and the pictures are in place before ContextTest starts video.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    paint("white.png", {255, 255, 255, 255});
    paint("glass.png", {255, 0, 0, 128});
  }

  void paint(const char* name, Rgba colour) const {
    Pixels pixels({4, 4});
    std::ranges::fill(pixels.data, colour);
    writePng(pixels, folder.path / name);
  }

  test::ScratchFolder folder;
  engine::DrawList list;
};

TEST_F(RendererTest, ASnapshotBlendsTintsAndScalesAnyonesTextures) {
  test::FakeGraphics graphics;
  const auto white = graphics.load("white.png", {4, 4});
  const auto glass = graphics.load("glass.png", {4, 4});
  // A stage of 40 by 20 at 2.5 pixels a unit makes a frame of 100 by 50, and the quads' edges fall
  // on whole pixels: stage x 10 is pixel 25, and x 20 is pixel 50.
  list.begin({40, 20}, 2.5);
  list.add(*white, {}, {0, 0, 20, 10}, {}, 0x0000FF, 1);
  list.add(*white, {}, {20, 10, 20, 10}, {}, 0x00FF00, 0.5);
  list.add(*glass, {}, {10, 0, 20, 10}, {}, engine::kWhite, 1);
  // The textures are FakeGraphics' and no Renderer's, so the colours have to come from the
  // folder's pictures. Nothing has made the shots folder yet; saving has to.
  Snapshot(folder.path).save(list, folder.path / "shots/frame.png");

  const Pixels frame = readPng(DiskApplicationFolder(folder.path), "shots/frame.png");
  ASSERT_EQ(frame.size, (engine::Size{100, 50}));
  EXPECT_THAT(frame.at(0, 0), IsColour(0, 0, 255));
  // The last pixel of the blue quad, under the glass: red at 128 / 255 over blue leaves 127 of the
  // blue. One pixel to the right the glass lies on black alone.
  EXPECT_THAT(frame.at(49, 24), IsColour(128, 0, 127));
  EXPECT_THAT(frame.at(50, 24), IsColour(128, 0, 0));
  EXPECT_THAT(frame.at(99, 49), IsColour(0, 127, 0));
  // No quad reaches this corner, so it shows what the frame is cleared to: opaque black.
  EXPECT_EQ(frame.at(0, 49), (Rgba{0, 0, 0, 255}));
}

class ContextTest : public RendererTest {
 protected:
  // Members are built in this order and destroyed in reverse: the window needs video, and the
  // renderer needs both the window and the files.
  DiskApplicationFolder files{folder.path};
  SdlSubsystem video{SDL_INIT_VIDEO, "no video"};
  SdlPtr<SDL_Window> window = own(SDL_CreateWindow("", 0, 0, 8, 8, SDL_WINDOW_OPENGL), "no window");
  Renderer renderer{*window, files};
};

TEST_F(ContextTest, TexturesComeBackAfterItIsLost) {
  const auto shown = renderer.load("white.png", {4, 4});
  // A texture dropped straight after it was asked for, so that recovery also meets one that no
  // longer exists.
  renderer.load("glass.png", {4, 4}).reset();
  list.begin({8, 8}, 1);
  list.add(*shown, {}, {0, 0, 4, 8}, {}, engine::kWhite, 1);
  renderer.capture(list);

  // Asked for just before the loss, while the white one has already been drawn: recovery has to
  // bring back a texture in use and one that may still be on its way.
  const auto loading = renderer.load("glass.png", {4, 4});
  renderer.recover();
  // The list was not begun anew, so the white quad is still in it, and one capture shows both
  // textures side by side.
  list.add(*loading, {}, {4, 0, 4, 8}, {}, engine::kWhite, 1);
  const Pixels frame = renderer.capture(list);
  EXPECT_THAT(frame.at(1, 1), IsColour(255, 255, 255));
  EXPECT_THAT(frame.at(6, 1), IsColour(128, 0, 0));
}

/// A clock that moves only when it is told to.
struct HeldClock {
  UploadAllowance::Clock::time_point now{};
  // The function keeps a pointer to this clock, so the clock has to outlive whatever reads it and
  // must not be moved or copied in between.
  UploadAllowance::Now reader() {
    return [this] { return now; };
  }
};

// A band may start while the time spent on bands is below the share, so the last may run over:
// with 4 ms and bands of 3, they start at 0 and 3, making two. For waited pictures the same clock
// runs on to 10 ms: after those two, bands start at 6 and 9. While starting, the frame's own work
// counts as well: 24 less 6 of logic leaves 18 ms, or six bands.
TEST(UploadAllowance, GivesAFrameBandsWhileItsShareLastsAndAlwaysOne) {
  // Bands of pictures ahead, then of pictures waited for, in each frame.
  const struct {
    int perFrameMs;
    int waitedMs;
    int startingMs;
    bool starting;
    int logicMs;  ///< Of the frame, before its first band.
    int bandMs;
    int aheadFirst;
    int bandsAhead;
    int bandsWaited;
  } cases[] = {
      {4, 0, 0, false, 0, 3, 100, 2, 0},
      {4, 0, 0, false, 0, 4, 100, 1, 0},
      {0, 0, 0, false, 0, 1, 100, 1, 0},
      {10, 0, 0, false, 0, 0, 100, 100, 100},
      // What a scene waits for has more of the frame, and what went ahead of it counts.
      {4, 10, 0, false, 0, 3, 0, 0, 4},
      {4, 10, 0, false, 0, 3, 100, 2, 2},
      {4, 10, 0, false, 0, 3, 1, 1, 3},
      // A share for the waited shorter than the others' is theirs.
      {4, 2, 0, false, 0, 3, 0, 0, 2},
      // While the game starts, more still; and what goes ahead has no more than ever.
      {4, 10, 24, true, 0, 3, 0, 0, 8},
      {4, 10, 24, true, 0, 3, 100, 2, 6},
      {4, 10, 24, false, 0, 3, 0, 0, 4},
      {4, 10, 6, true, 0, 3, 0, 0, 4},
      // The frame's own work counts; yet it never leaves less than what a scene waits for has.
      {4, 10, 24, true, 12, 3, 0, 0, 4},
      {4, 10, 24, true, 6, 3, 0, 0, 6},
  };
  for (const auto& c : cases) {
    HeldClock clock;
    UploadAllowance allowance(
        {std::chrono::milliseconds(c.perFrameMs), std::chrono::milliseconds(c.waitedMs),
         std::chrono::milliseconds(c.startingMs)},
        1, clock.reader());
    allowance.setStarting(c.starting);
    // Runs bands until the allowance refuses or `most` is reached. The limit is what ends the case
    // of bands that take no time, which would never use up a share. Counting inside the callback
    // counts just the bands that really ran.
    const auto bandsOf = [&](bool waited, int most) {
      int bands = 0;
      while (bands < most && allowance.allows(
                                 [&] {
                                   clock.now += std::chrono::milliseconds(c.bandMs);
                                   ++bands;
                                 },
                                 waited)) {
      }
      return bands;
    };
    // The second frame must give the same counts as the first, so an overrun is not carried over
    // and beginFrame gives the whole share again.
    for (int frame = 0; frame < 2; ++frame) {
      allowance.beginFrame();
      clock.now += std::chrono::milliseconds(c.logicMs);
      const int ahead = bandsOf(false, c.aheadFirst);
      const int waited = bandsOf(true, 100);
      EXPECT_EQ(std::pair(ahead, waited), std::pair(c.bandsAhead, c.bandsWaited))
          << c.perFrameMs << " ms a frame, " << c.waitedMs << " for what is waited for, "
          << c.startingMs << (c.starting ? " while starting, " : " not starting, ") << c.logicMs
          << " before the first band, " << c.bandMs << " a band, " << c.aheadFirst
          << " ahead first";
    }
  }
}

TEST(UploadAllowance, AFrameIsAPassOfTheLoopHoweverLongItLasts) {
  // A pass that runs several frames of logic, each asking for bands, as a slow one does: the clock
  // goes past a sixtieth of a second, and yet the share is the pass's, once.
  HeldClock clock;
  UploadAllowance allowance({std::chrono::milliseconds(4), std::chrono::milliseconds(10)}, 1,
                            clock.reader());
  allowance.beginFrame();
  int bands = 0;
  for (int step = 0; step < 3; ++step) {
    // Work outside the bands: at 17 ms the clock is already past the waited share of 10, yet bands
    // must still be given, because outside the starting phase only their own time counts.
    clock.now += std::chrono::milliseconds(17);
    const auto band = [&] {
      clock.now += std::chrono::milliseconds(3);
      ++bands;
    };
    while (allowance.allows(band, true)) {
    }
  }
  // All four run in the first step, starting at 0, 3, 6 and 9 ms of band time. The two later steps
  // get none, as no new frame has begun.
  EXPECT_EQ(bands, 4);
  allowance.beginFrame();
  EXPECT_TRUE(allowance.allows([] {}, true));
}

/// Each row a colour of its own, and each column a green of its own.
Pixels stripes(engine::Size size) {
  Pixels pixels(size);
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      // The values have to fit in a byte: at most 256 rows and, at 60 a column, five columns.
      // Distinct rows make a band put in the wrong place show up.
      pixels.data[static_cast<std::size_t>(y * size.width + x)] = {
          static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(x * 60), 200, 255};
    }
  }
  return pixels;
}

TEST_F(ContextTest, ALargePictureGoesUpInBandsOverFramesToTheSameTexture) {
  constexpr engine::Size kTall{4, 200};
  const Pixels pixels = stripes(kTall);
  writePng(pixels, folder.path / "tall.png");
  HeldClock clock;
  // A frame's time is up with its first band, of 64 rows.
  const auto second = own(SDL_CreateWindow("", 0, 0, 8, 8, SDL_WINDOW_OPENGL), "no window");
  // Every share is zero, so each frame gets the one band it is always given: 64 rows of 4 pixels
  // of 4 bytes, or 1024 bytes.
  Renderer banded(*second, files, {{}, std::size_t{64} * kTall.width * 4, clock.reader()});
  const auto texture = banded.load("tall.png", kTall);
  int frames = 1;
  // beginFrame is what lets the next band go. The frame that asked for the texture counts as the
  // first, and decoding may add more, so the count below is a minimum.
  for (; !texture->ready(); ++frames) banded.beginFrame();
  EXPECT_GE(frames, 4);  // 200 rows in bands of 64.

  const auto whole = renderer.load("tall.png", kTall);
  const auto frameOf = [&](Renderer& drawing, engine::Texture& shown) {
    list.begin(kTall, 1);
    list.add(shown, {}, {0, 0, 4, 200}, {}, engine::kWhite, 1);
    return drawing.capture(list);
  };
  const Pixels expected = frameOf(renderer, *whole);
  const Pixels got = frameOf(banded, *texture);
  // Compared exactly with the texture of the ordinary renderer, so a seam at row 64, 128 or 192
  // would fail.
  EXPECT_EQ(got.data, expected.data);
  EXPECT_THAT(got.at(1, 150), IsColour(150, 60, 200));
}

template <class Function>
Function* openGl(const char* name) {
  // Looked up at each call, since the address can belong to the OpenGL context that is current.
  return reinterpret_cast<Function*>(SDL_GL_GetProcAddress(name));
}

/// A picture that stays where it was decoded, as the browser's page keeps one, and sends its rows
/// from there: noting which.
class RowsHeldElsewhere final : public HeldPicture {
 public:
  explicit RowsHeldElsewhere(Pixels pixels) : pixels_(std::move(pixels)) {}
  engine::Size size() const override { return pixels_.size; }
  void sendRows(int first, int count) const override {
    // Changed from a const method, hence `mutable` below: sending doesn't alter the picture, only
    // the test's record of it.
    sent.emplace_back(first, count);
    // Writes into whichever texture is bound, so the caller has to bind the target first. The
    // source starts `first` whole rows into the pixels, and the same number is the row it lands
    // on.
    openGl<decltype(glTexSubImage2D)>("glTexSubImage2D")(
        GL_TEXTURE_2D, 0, 0, first, pixels_.size.width, count, GL_BGRA, GL_UNSIGNED_BYTE,
        pixels_.data.data() + static_cast<std::size_t>(first) * pixels_.size.width);
  }

  mutable std::vector<std::pair<int, int>> sent;

 private:
  Pixels pixels_;
};

/// What the texture holds, in the byte order of the pixels that went up.
std::vector<Rgba> texels(SDL_Texture& texture, engine::Size size) {
  std::vector<Rgba> held(static_cast<std::size_t>(size.width) * size.height);
  EXPECT_EQ(SDL_GL_BindTexture(&texture, nullptr, nullptr), 0);
  // OpenGL writes the whole of the bound texture and knows nothing of the vector's length, so
  // `size` has to be the texture's own.
  openGl<decltype(glGetTexImage)>("glGetTexImage")(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                                                   held.data());
  SDL_GL_UnbindTexture(&texture);
  return held;
}

TEST_F(ContextTest, APictureHeldElsewhereGoesUpBandByBandFromItsOwnRows) {
  constexpr engine::Size kTall{4, 200};
  const RowsHeldElsewhere held(stripes(kTall));
  const auto second = own(SDL_CreateWindow("", 0, 0, 8, 8, SDL_WINDOW_OPENGL), "no window");
  const auto context = own(SDL_CreateRenderer(second.get(), -1, SDL_RENDERER_ACCELERATED), "none");
  HeldClock clock;
  UploadAllowance allowance({}, std::size_t{64} * kTall.width * 4, clock.reader());
  Upload upload(*context, &held, "no texture");
  int frames = 1;
  // With no share at all, each frame sends one band; without beginFrame the loop would never end.
  // Nothing is decoded here, so the count is exact: three bands of 64 rows and one of 8.
  for (; !upload.more(allowance); ++frames) allowance.beginFrame();
  EXPECT_EQ(frames, 4);
  EXPECT_EQ(held.sent, (std::vector<std::pair<int, int>>{{0, 64}, {64, 64}, {128, 64}, {192, 8}}));
  EXPECT_EQ(texels(*upload.take(), kTall), stripes(kTall).data);

  // Waited for, with a share of the frame that its bands, of no time on this clock, never use up.
  UploadAllowance waitedFor({.waited = std::chrono::milliseconds(1)},
                            std::size_t{64} * kTall.width * 4, clock.reader());
  Upload waited(*context, &held, "no texture");
  EXPECT_TRUE(waited.more(waitedFor, true));
  EXPECT_EQ(texels(*waited.take(), kTall), stripes(kTall).data);
}

TEST_F(ContextTest, AFrameIsPresentedOnlyWhenItsPictureWouldChange) {
  auto white = renderer.load("white.png", {4, 4});
  const auto glass = renderer.load("glass.png", {4, 4});
  SDL_Rect viewport{0, 0, 8, 8};
  engine::Size stage{8, 8};
  engine::Texture* top = white.get();
  engine::Rect quad{0, 0, 4, 4};
  engine::Colour colour = engine::kWhite;
  double alpha = 1;
  bool shown = true;
  // Builds the whole list again from the variables above, so each change shows up only through
  // what is drawn.
  const auto frame = [&] {
    list.begin(stage, 1);
    list.add(*glass, {}, {0, 0, 8, 8}, {}, engine::kWhite, 1);
    if (shown) list.add(*top, {}, quad, {}, colour, alpha);
  };
  frame();
  EXPECT_TRUE(renderer.present(list, viewport)) << "the first frame";

  // The changes pile up: each starts from the state the one before it left, so their order
  // matters.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"nothing", [] {}},
      {"moved", [&] { quad.x = 0.5; }},
      {"tinted", [&] { colour = 0xFF0000; }},
      {"faded", [&] { alpha = 0.5; }},
      {"hidden", [&] { shown = false; }},
      {"shown", [&] { shown = true; }},
      {"another texture", [&] { top = glass.get(); }},
      {"a texture that has just come, maybe where another lay",
       [&] {
         // Released before the new one is loaded, so the new texture may get the old one's
         // address; telling textures apart by address alone would miss the change.
         white.reset();
         white = renderer.load("white.png", {4, 4});
         top = white.get();
       }},
      {"another stage",
       [&] {
         stage = {16, 8};
       }},
      {"another viewport",
       [&] {
         viewport = {2, 0, 4, 8};
       }},
      {"another window", [&] { SDL_SetWindowSize(window.get(), 16, 8); }},
      {"a lost picture", [&] { renderer.forgetShown(); }},
      {"a lost context", [&] { renderer.recover(); }},
  };
  for (const auto& [what, change] : changes) {
    change();
    frame();
    // `what` is a C string, so the comparison goes through std::string to compare letters, not
    // addresses. The second call shows that the first one recorded the frame it presented.
    EXPECT_EQ(renderer.present(list, viewport), what != std::string("nothing")) << what;
    EXPECT_FALSE(renderer.present(list, viewport)) << what << ", and then nothing";
  }
}

TEST_F(ContextTest, ABadPngIsAnErrorThatNamesIt) {
  paint("cut.png", {});
  // The first 33 bytes of a PNG are its signature and header, so this one still states its size
  // and fails further on.
  std::filesystem::resize_file(folder.path / "cut.png", 60);
  paint("empty.png", {});
  std::filesystem::resize_file(folder.path / "empty.png", 0);
  for (const auto& [path, side] :
       {std::pair{"absent.png", 4}, {"cut.png", 4}, {"empty.png", 4}, {"white.png", 5}}) {
    // Loading never throws here, not even for the absent file: the error comes out of ready(). The
    // last case is a sound picture of 4 by 4 asked for as 5 by 5.
    const auto texture = renderer.load(path, {side, side});
    const auto wait = [&] {
      while (!texture->ready()) std::this_thread::yield();
    };
    EXPECT_THAT(wait, testing::ThrowsMessage<engine::AssetError>(testing::HasSubstr(path)));
  }
}

TEST_F(RendererTest, SdlsSoftwareRendererIsRefusedAsTheCause) {
  DiskApplicationFolder files{folder.path};
  const SdlSubsystem video{SDL_INIT_VIDEO, "no video"};
  const auto window = own(SDL_CreateWindow("", 0, 0, 8, 8, 0), "no window");
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
  EXPECT_THAT([&] { Renderer(*window, files); },
              testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("software renderer")));
  // Hints last for the whole process; left set, this one would have the renderers of later tests
  // refused too.
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, nullptr, SDL_HINT_OVERRIDE);
}

}  // namespace
}  // namespace isles::host
