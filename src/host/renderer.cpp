#include "host/renderer.h"

#include <cmath>
#include <utility>

#include "host/picture_decoding.h"
#include "host/upload.h"

namespace isles::host {
namespace {

constexpr int kVerticesPerQuad = 4;
constexpr int kIndicesPerQuad = 6;

}  // namespace

class Renderer::Texture final : public engine::Texture {
 public:
  Texture(Renderer& renderer, std::string path, std::optional<engine::Size> size, engine::Need need)
      : renderer_(renderer), path_(std::move(path)), size_(size) {
    revise();
    decoding_ = decodePicture(renderer_.files_, path_, size_, need);
  }

  const std::string& path() const override { return path_; }

  /// Changes whenever the pixels may have, as the texture is uploaded or lost, and is never that of
  /// another texture of the renderer's, even one made where this one lay in memory.
  std::uint64_t revision() const { return revision_; }

  bool ready() override {
    if (!decoding_) return true;
    if (!decoding_->ready()) return false;
    return upload(renderer_.allowance_);
  }

  void waitedFor() override {
    if (!waited_ && decoding_) decoding_->waitedFor();
    waited_ = true;
  }

  bool fetched() override { return !decoding_ || decoding_->fetched(); }

  /// Waits for the decoder if it must, and uploads whatever is left at once.
  SDL_Texture* handle() {
    if (decoding_) {
      UploadAllowance whole = UploadAllowance::unlimited();
      upload(whole);
    }
    return uploaded_.get();
  }

  /// After the context was lost: whatever showed it is waited for.
  void reload() {
    upload_.reset();
    uploaded_.reset();
    revise();
    if (!decoding_) decoding_ = decodePicture(renderer_.files_, path_, size_, engine::Need::waited);
  }

 private:
  /// True once the whole picture is in the texture.
  bool upload(UploadAllowance& allowance) {
    if (!upload_) {
      upload_.emplace(*renderer_.context_, decoding_->prepared(),
                      "cannot make a texture of " + path_);
    }
    if (!upload_->more(allowance, waited_)) return false;
    uploaded_ = upload_->take();
    upload_.reset();
    decoding_.reset();
    revise();
    return true;
  }

  void revise() { revision_ = ++renderer_.lastRevision_; }

  Renderer& renderer_;
  std::string path_;
  std::optional<engine::Size> size_;
  std::optional<Upload> upload_;  ///< On its way from the decoding into `uploaded_`.
  SdlPtr<SDL_Texture> uploaded_;
  std::unique_ptr<PictureDecoding> decoding_;
  bool waited_ = false;  ///< Whether a scene waits for it.
  std::uint64_t revision_ = 0;
};

Renderer::Renderer(SDL_Window& window, engine::ApplicationFolder& files, UploadAllowance allowance)
    : window_(window), files_(files), allowance_(std::move(allowance)) {
  createContext();
}

std::shared_ptr<engine::Texture> Renderer::load(const std::string& path, engine::Size size,
                                                engine::Need need) {
  return track(std::make_shared<Texture>(*this, path, size, need));
}

std::shared_ptr<engine::Texture> Renderer::load(const std::string& path) {
  return track(std::make_shared<Texture>(*this, path, std::nullopt, engine::Need::waited));
}

std::shared_ptr<const void> Renderer::expect(const std::string& path, engine::Need need) {
  return fetchAhead(files_, path, need);
}

bool Renderer::present(const engine::DrawList& list, const SDL_Rect& viewport) {
  const std::optional<engine::Size> output = outputSize();
  if (output && showing(list, viewport, *output)) return false;
  draw(list, viewport);
  SDL_RenderPresent(context_.get());
  // After drawing, which uploads what was still loading.
  if (output) {
    remember(list, viewport, *output);
  } else {
    shown_.reset();
  }
  return true;
}

Pixels Renderer::capture(const engine::DrawList& list) {
  const auto scaled = [&](int units) {
    return static_cast<int>(std::lround(units * list.pixelScale()));
  };
  Pixels pixels({scaled(list.stage().width), scaled(list.stage().height)});
  const auto [width, height] = pixels.size;
  const std::string failure = "cannot draw off screen";
  // Destroying the target turns the context back to the window.
  const auto target = own(SDL_CreateTexture(context_.get(), SDL_PIXELFORMAT_RGBA32,
                                            SDL_TEXTUREACCESS_TARGET, width, height),
                          failure);
  if (SDL_SetRenderTarget(context_.get(), target.get()) != 0) throw SdlError(failure);
  draw(list, {0, 0, width, height});
  if (SDL_RenderReadPixels(context_.get(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data.data(),
                           pixels.bytesPerRow()) != 0) {
    throw SdlError(failure);
  }
  return pixels;
}

bool Renderer::showing(const engine::DrawList& list, const SDL_Rect& viewport,
                       engine::Size output) const {
  if (!shown_ || shown_->output != output || !SDL_RectEquals(&shown_->viewport, &viewport) ||
      shown_->list != list) {
    return false;
  }
  const auto batches = list.batches();
  for (std::size_t batch = 0; batch < batches.size(); ++batch) {
    if (dynamic_cast<const Texture&>(*batches[batch].texture).revision() !=
        shown_->revisions[batch]) {
      return false;
    }
  }
  return true;
}

void Renderer::remember(const engine::DrawList& list, const SDL_Rect& viewport,
                        engine::Size output) {
  if (!shown_) shown_ = Shown{};
  shown_->list = list;
  shown_->viewport = viewport;
  shown_->output = output;
  shown_->revisions.clear();
  for (const engine::DrawList::Batch& batch : list.batches()) {
    shown_->revisions.push_back(dynamic_cast<const Texture&>(*batch.texture).revision());
  }
}

std::optional<engine::Size> Renderer::outputSize() const {
  engine::Size output;
  if (SDL_GetRendererOutputSize(context_.get(), &output.width, &output.height) != 0) {
    return std::nullopt;
  }
  return output;
}

Pixels Renderer::read() {
  const std::string failure = "cannot read the window";
  const std::optional<engine::Size> output = outputSize();
  if (!output) throw SdlError(failure);
  Pixels pixels(*output);
  SDL_RenderSetScale(context_.get(), 1, 1);
  SDL_RenderSetViewport(context_.get(), nullptr);
  if (SDL_RenderReadPixels(context_.get(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data.data(),
                           pixels.bytesPerRow()) != 0) {
    throw SdlError(failure);
  }
  return pixels;
}

void Renderer::recover() {
  shown_.reset();
  for (const auto& entry : textures_) {
    if (const auto texture = entry.lock()) texture->reload();
  }
  context_.reset();
  createContext();
}

std::shared_ptr<Renderer::Texture> Renderer::track(std::shared_ptr<Texture> texture) {
  std::erase_if(textures_, [](const auto& entry) { return entry.expired(); });
  textures_.push_back(texture);
  return texture;
}

void Renderer::createContext() {
  // SDL's own software renderer cannot blend premultiplied colours; Mesa's counts as accelerated.
  context_ =
      own(SDL_CreateRenderer(&window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC),
          "cannot draw with OpenGL");
  // SDL_RENDER_DRIVER=software gets it despite the flag, and the first texture would then fail
  // with a message that blames the picture.
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(context_.get(), &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) {
    context_.reset();
    throw std::runtime_error(
        "cannot draw with SDL's software renderer, which SDL_RENDER_DRIVER asks for: it cannot "
        "blend premultiplied colours");
  }
}

void Renderer::draw(const engine::DrawList& list, const SDL_Rect& viewport) {
  SDL_Renderer* context = context_.get();
  SDL_SetRenderDrawColor(context, 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(context);
  if (list.batches().empty()) return;

  SDL_RenderSetScale(context, 1, 1);  // SDL takes the viewport in scaled units.
  SDL_RenderSetViewport(context, &viewport);
  SDL_RenderSetScale(context,
                     static_cast<float>(viewport.w) / static_cast<float>(list.stage().width),
                     static_cast<float>(viewport.h) / static_cast<float>(list.stage().height));
  for (const auto& [texture, firstQuad, quadCount] : list.batches()) {
    indexQuads(quadCount);
    const auto& first = list.vertices()[static_cast<std::size_t>(firstQuad) * kVerticesPerQuad];
    constexpr int kStride = sizeof first;
    SDL_RenderGeometryRaw(context, dynamic_cast<Texture&>(*texture).handle(), &first.x, kStride,
                          reinterpret_cast<const SDL_Color*>(&first.r), kStride, &first.u, kStride,
                          quadCount * kVerticesPerQuad, indices_.data(),
                          quadCount * kIndicesPerQuad, sizeof(int));
  }
}

void Renderer::indexQuads(int count) {
  for (int quad = static_cast<int>(indices_.size()) / kIndicesPerQuad; quad < count; ++quad) {
    for (const int corner : {0, 1, 2, 1, 3, 2})
      indices_.push_back(quad * kVerticesPerQuad + corner);
  }
}

}  // namespace isles::host

#ifdef __SANITIZE_ADDRESS__
// SDL unloads the graphics driver at the end, and all that the driver's own globals pointed to
// would then be reported as leaked. Keeping it loaded leaves the leak check on for our code.
extern "C" int dlclose(void* /*library*/) {
  return 0;
}
#endif
