#pragma once

#include <functional>
#include <vector>

#include "battle/basics.h"

namespace isles::battle {

/// A damage number: it pops up, shrinks, and stays for half a second.
class DamageText : public engine::TextField {
 public:
  DamageText(const engine::Font& font, double slant);

  void init(int number, Point at, engine::Colour colour);
  void action();

 private:
  int time_ = 0;
};

/// The battle's short-lived sights. None of them has a bearing on its course.
class Effects {
 public:
  /// `ground` lies under the figures and `air` above them.
  Effects(shell::DataF& scene, units::PoseLibrary& poses, engine::Container& ground,
          engine::Container& air);

  /// `marked` is a critical hit on an enemy, or one that armour softened on a viking.
  void addDamageText(int number, const UnitBase& unit, bool marked);
  void addAwardText(int amount, Point at, Resource kind);
  /// The sign of a viking type's passive, rising over a viking.
  void addPassiveIcon(const Viking& viking, int type);
  /// The padlock of a cage flies off.
  void addLockFly(Point at);

  /// The spear, axe or arrow of a viking type that has missed.
  units::MoveBase& addWeaponInField(int vikingType, Point at);
  void addRuneArrowInField(Point at);
  void addEnemyArrowInField(const Enemy& archer, Point at);

  void add_lightning(Point at);
  void addBurntMark(Point at);
  void addBoom(Point at) { addClip("boom", 50, at); }
  void addStoneToField(Point at) { addClip("stoneSmoke", 50, at); }
  void addShotAni(Point at) { addClip("shotAni", 30, {at.x - 30, at.y - 15}); }
  void addCannonShot(Point at) { addClip("cannon_shot", 30, {at.x - 135, at.y - 31}); }

  /// Ages everything by a frame.
  void upkeep();
  /// What belongs to the ground moves with it.
  void scroll();

 private:
  struct Effect {
    engine::Node* node;
    std::function<bool()> action;  ///< One frame. True when it is over.
  };

  /// A side's numbers are reused in turn, so the eighth replaces the oldest.
  struct Numbers {
    std::array<DamageText*, 7> texts{};
    std::size_t next = 0;
  };

  units::MoveBase& addInField(const std::string& figure, const std::string& picture, Point at);
  void _pool(const std::string& picture, Point at, int frames);
  void addClip(std::string_view prefix, int fps, Point at);

  shell::DataF& scene_;
  units::PoseLibrary& poses_;
  engine::Container& ground_;
  engine::Container& air_;
  engine::FrameSignal clock_;  ///< Of the clips, which thus stand still in a pause.
  std::vector<Effect> scrolling_;
  std::vector<Effect> floating_;
  Numbers dealt_;
  Numbers taken_;
};

}  // namespace isles::battle
