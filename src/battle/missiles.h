#pragma once

#include <vector>

#include "battle/basics.h"

namespace isles::battle {

/// Something that comes flying in from beyond the edge of the stage.
class Missile : public engine::Image {
 public:
  using Image::Image;

  /// One frame of its flight. True when it has landed.
  virtual bool fly() = 0;
};

/// An arrow of a volley, aimed anywhere at one half of the field.
class AbyArrow : public Missile {
 public:
  enum class From { boat, enemy };

  AbyArrow(App& app, std::string_view picture, From side);
  bool fly() override;

 private:
  Point aim_;
  units::Velocity velocity_;
  int timeOfFly_ = 0;
};

/// A stone, a fire pot or a fish: it spins along an arc until it has passed an x.
class Lob : public Missile {
 public:
  struct Arc {
    double fromX;
    int toX;
    double speedX;
    double rise;  ///< Its upward speed at the start.
    double spin;
  };

  Lob(App& app, std::string_view picture, const Arc& arc);
  bool fly() override;

 private:
  Arc arc_;
  double downK_;  ///< The longer the throw, the flatter.
};

/// The missiles of one attack that are still in the air.
class Volley {
 public:
  explicit Volley(engine::Container& layer) : layer_(layer) {}

  template <class Kind, class... Args>
  void launch(Args&&... args) {
    flying_.push_back(&layer_.add<Kind>(std::forward<Args>(args)...));
  }
  /// Moves each, and calls `land` with the place of each that comes down.
  template <class Land>
  void fly(Land land) {
    for (Missile*& missile : flying_) {
      if (!missile->fly()) continue;
      land(missile->position());
      engine::discard(missile);
    }
    std::erase(flying_, nullptr);
  }
  void clear();
  int size() const { return static_cast<int>(flying_.size()); }
  bool empty() const { return flying_.empty(); }

 private:
  engine::Container& layer_;
  std::vector<Missile*> flying_;
};

}  // namespace isles::battle
