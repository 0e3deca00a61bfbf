#pragma once

#include <string_view>

#include "engine/atlas.h"
#include "engine/container.h"
#include "engine/image.h"
#include "engine/text_field.h"

namespace isles::host {

/// What covers the stage in place of an advert: a longship on its way to an island.
class AdvertCard {
 public:
  enum class Kind {
    video,         ///< Runs for five seconds, unless its button closes it.
    interstitial,  ///< Stays until it is tapped anywhere.
  };
  enum class State { showing, watched, closed };

  static constexpr int kVideoFrames = 5 * engine::kFramesPerSecond;

  AdvertCard(Kind kind, const engine::ApplicationFolder& files, engine::Graphics& graphics,
             engine::Size stage);

  Kind kind() const { return kind_; }
  State state() const { return state_; }

  void step();
  void touch(const engine::Touch& touch);
  void draw(engine::DrawList& list) const { root_.draw(list, root_.transform(), 1); }

 private:
  engine::Image& addImage(std::string_view name, engine::Point at);
  engine::TextField& addText(const engine::Font& font, const engine::TextStyle& style,
                             std::string_view text, engine::Point at);
  void animate();

  Kind kind_;
  State state_ = State::showing;
  int frames_ = 0;
  bool pressed_ = false;

  std::shared_ptr<const engine::Atlas> atlas_;
  engine::Font bodyFont_;
  engine::Font titleFont_;
  engine::Container root_;  ///< Its origin is the middle of the stage.
  engine::Image* ship_ = nullptr;
  engine::TextField* prompt_ = nullptr;
  const engine::Node* closer_ = nullptr;  ///< A tap on it closes the card.
};

}  // namespace isles::host
