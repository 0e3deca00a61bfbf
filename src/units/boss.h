#pragma once

#include <deque>

#include "units/enemy.h"

namespace isles::units {

constexpr int kBosses = 6;

/// One of the six bosses, with the props of its attacks. It waits off the stage to the right, and
/// its own fight drives it rather than the normal fight loop.
class Boss : public Foe {
 public:
  Boss(shell::App& app, PoseLibrary& poses, int number);

  /// A boss plays only idle, run, shot and dead; it ignores the rest.
  void set_ani(Ani ani) override;

  /// The totem's shot, as the `missile`, from face 0 (the lowest), 1 or 2.
  void add_magic(int face);
  /// The glow on the face that is about to shoot.
  void addPreMagic(int face);
  /// The glow of a summoning.
  void addPreMagic2();
  void remove_Premagic() { engine::discard(preM_); }

  /// One more block of ice, nearer to the vikings than the last.
  void addIce();
  /// Removes the oldest block. True if none is left.
  bool removeOneIce();

  void remove_all() override;

  int totemHead = 1;  ///< The totem's stage, 1..3. It sinks once it is past the first.

 private:
  double faceHeight(int face) const;

  engine::Clip* preM_ = nullptr;
  std::deque<engine::Image*> arrIce_;
};

}  // namespace isles::units
