#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/draw_list.h"
#include "host/pixels.h"
#include "host/sdl.h"
#include "host/upload.h"

namespace isles::host {

/// Loads textures and draws lists of them on the GPU. Each picture is decoded as the device can
/// (see picture_decoding.h) and kept only as a texture, which it is not ready until it is whole: it
/// goes up as `allowance` lets, in bands over several frames where that is short. The renderer must
/// outlive its textures.
class Renderer final : public engine::Graphics {
 public:
  Renderer(SDL_Window& window, engine::ApplicationFolder& files,
           UploadAllowance allowance = UploadAllowance::unlimited());

  using engine::Graphics::load;
  std::shared_ptr<engine::Texture> load(const std::string& path, engine::Size size,
                                        engine::Need need) override;
  /// Takes the png at whatever size it has.
  std::shared_ptr<engine::Texture> load(const std::string& path);
  std::shared_ptr<const void> expect(const std::string& path, engine::Need need) override;
  void setStarting(bool starting) override { allowance_.setStarting(starting); }
  /// A pass of the main loop begins: the uploads have a frame's shares again.
  void beginFrame() { allowance_.beginFrame(); }

  /// Shows the list's stage stretched over `viewport`, in the window's pixels, with black around
  /// it, unless the window shows that very picture already: gives whether it presented. A texture
  /// that is still loading is waited for.
  bool present(const engine::DrawList& list, const SDL_Rect& viewport);
  /// What the window shows is lost or spoilt, as when it is exposed, resized or restored: the next
  /// list is presented, whatever it is.
  void forgetShown() { shown_.reset(); }
  /// What the window holds: on a window off screen, what was last presented.
  Pixels read();
  /// Draws the list off screen, at its own pixel scale.
  Pixels capture(const engine::DrawList& list);

  /// Starts afresh after the graphics context was lost, and loads every living texture again.
  void recover();

 private:
  class Texture;

  std::shared_ptr<Texture> track(std::shared_ptr<Texture> texture);
  void createContext();
  void draw(const engine::DrawList& list, const SDL_Rect& viewport);
  void indexQuads(int count);

  /// All that decides the window's picture: the list, where it lies, the window's size in pixels
  /// and each batch's texture as it stood (`Texture::revision`).
  struct Shown {
    engine::DrawList list;
    SDL_Rect viewport{};
    engine::Size output;
    std::vector<std::uint64_t> revisions;
  };
  bool showing(const engine::DrawList& list, const SDL_Rect& viewport, engine::Size output) const;
  void remember(const engine::DrawList& list, const SDL_Rect& viewport, engine::Size output);
  std::optional<engine::Size> outputSize() const;

  SDL_Window& window_;
  engine::ApplicationFolder& files_;
  UploadAllowance allowance_;
  SdlPtr<SDL_Renderer> context_;
  std::vector<std::weak_ptr<Texture>> textures_;
  std::vector<int> indices_;  ///< Two triangles to a quad; every batch uses the same ones.
  std::uint64_t lastRevision_ = 0;
  /// What the window was last given, unless it may have lost it since.
  std::optional<Shown> shown_;
};

}  // namespace isles::host
