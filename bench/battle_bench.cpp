// The cost of a frame in the busiest fight. The budgets are 0.2 ms and 40 draw calls for
// `logicAndDrawList`, and a `ratio` of 1.15 for `wholeFrame`.

#include <chrono>
#include <map>

#include <benchmark/benchmark.h>

#include "host/renderer.h"
#include "support/melee.h"

namespace isles::bench {
namespace {

class Melee {
 public:
  Melee() { test::startMelee(player_); }

  const engine::DrawList& frame() {
    test::useSkills(player_);
    player_.run();
    return player_.drawList();
  }
  engine::ApplicationFolder& files() { return player_.host.files; }

 private:
  test::Player player_{{.record = test::afterTutorial(), .screen = test::kFullHd}};
};

void logicAndDrawList(benchmark::State& state) {
  Melee melee;
  std::size_t mostCalls = 0;
  std::size_t mostQuads = 0;
  for ([[maybe_unused]] auto _ : state) {
    const engine::DrawList& list = melee.frame();
    mostCalls = std::max(mostCalls, list.batches().size());
    mostQuads = std::max(mostQuads, list.vertices().size() / 4);
  }
  state.counters["most_draw_calls"] = static_cast<double>(mostCalls);
  state.counters["most_quads"] = static_cast<double>(mostQuads);
}
BENCHMARK(logicAndDrawList)->Iterations(20'000)->Unit(benchmark::kMillisecond);

/// One off-screen window, drawn on either by the game's renderer or by bare SDL calls.
class Screen {
 public:
  explicit Screen(engine::ApplicationFolder& files) : files_(files) {
    SDL_RenderSetVSync(context_, 0);
    for (int first = 0; first < kMostQuads * 4; first += 4) {
      for (const int corner : {0, 1, 2, 1, 3, 2}) indices_.push_back(first + corner);
    }
  }

  void drawByRenderer(const engine::DrawList& list) {
    real_ = list;
    real_.replaceTextures([this](const engine::Texture& given) -> engine::Texture& {
      return *texturesOf(given).ours;
    });
    renderer_.present(real_, {0, 0, test::kFullHd.width, test::kFullHd.height});
    finish();
  }

  /// The viewport and the scale are still those that the renderer set.
  void drawBySdl(const engine::DrawList& list) {
    SDL_RenderClear(context_);
    for (const auto& [texture, firstQuad, quadCount] : list.batches()) {
      const engine::Vertex& first = list.vertices()[static_cast<std::size_t>(firstQuad) * 4];
      constexpr int kStride = sizeof first;
      SDL_RenderGeometryRaw(context_, texturesOf(*texture).bare.get(), &first.x, kStride,
                            reinterpret_cast<const SDL_Color*>(&first.r), kStride, &first.u,
                            kStride, quadCount * 4, indices_.data(), quadCount * 6, sizeof(int));
    }
    SDL_RenderPresent(context_);
    finish();
  }

 private:
  static constexpr int kMostQuads = 10'000;

  struct Textures {
    std::shared_ptr<engine::Texture> ours;
    host::SdlPtr<SDL_Texture> bare;
  };

  const Textures& texturesOf(const engine::Texture& given) {
    Textures& both = textures_[given.path()];
    if (!both.ours) both = {renderer_.load(given.path()), upload(given.path())};
    return both;
  }

  host::SdlPtr<SDL_Texture> upload(const std::string& path) const {
    host::Pixels pixels = host::readPng(files_, path);
    pixels.premultiply();
    auto texture =
        host::own(SDL_CreateTexture(context_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                    pixels.size.width, pixels.size.height),
                  path);
    SDL_UpdateTexture(texture.get(), nullptr, pixels.data.data(), pixels.bytesPerRow());
    SDL_SetTextureBlendMode(texture.get(), host::premultipliedBlend());
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    return texture;
  }

  /// Reading a pixel back waits until the frame has really been drawn.
  void finish() const {
    const SDL_Rect corner{0, 0, 1, 1};
    host::Rgba pixel;
    SDL_RenderReadPixels(context_, &corner, SDL_PIXELFORMAT_RGBA32, &pixel, sizeof pixel);
  }

  engine::ApplicationFolder& files_;
  host::SdlSubsystem video_{SDL_INIT_VIDEO, "no video"};
  host::SdlPtr<SDL_Window> window_ = host::own(
      SDL_CreateWindow("", 0, 0, test::kFullHd.width, test::kFullHd.height, SDL_WINDOW_OPENGL),
      "no window");
  host::Renderer renderer_{*window_, files_};
  SDL_Renderer* context_ = SDL_GetRenderer(window_.get());
  std::map<std::string, Textures> textures_;
  std::vector<int> indices_;
  engine::DrawList real_;
};

/// Each frame is drawn both ways in turn, so that both meet the same load on the machine.
void wholeFrame(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  using Seconds = std::chrono::duration<double>;
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  Melee melee;
  Screen screen(melee.files());
  // By the end of these, every texture is on the card.
  for (int frame = 0; frame < 60; ++frame) screen.drawByRenderer(melee.frame());

  Seconds ours{};
  Seconds bare{};
  for ([[maybe_unused]] auto _ : state) {
    const auto start = Clock::now();
    const engine::DrawList& list = melee.frame();
    screen.drawByRenderer(list);
    const auto drawn = Clock::now();
    screen.drawBySdl(list);
    bare += Clock::now() - drawn;
    ours += drawn - start;
    state.SetIterationTime(Seconds(drawn - start).count());
  }
  state.counters["ratio"] = ours / bare;
}
BENCHMARK(wholeFrame)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace isles::bench
