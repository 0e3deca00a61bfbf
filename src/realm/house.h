#pragma once

#include <optional>

#include "realm/card_day.h"
#include "realm/got_resource.h"
#include "realm/home_tutorial.h"
#include "realm/info_panel.h"
#include "realm/management.h"
#include "realm/map.h"
#include "realm/riot_messages.h"
#include "realm/side_panel.h"
#include "shell/advert_wait.h"
#include "shell/scene.h"

namespace isles::realm {

enum class SubScreen { map, upgV, upgB };

/// The home screen: the side panel and one sub-screen, with everything that lies over them. It
/// decides who gets a tap, and is the go-between of its parts.
class House final : public shell::Scene, public Home {
 public:
  explicit House(shell::App& app);
  /// The voyage that the home would start: the first island not yet taken.
  static shell::Handover likelyVoyage(const shell::App& app);

  void delete_f() override;
  void settle() override;

  void update_res() override { side_->update_res(); }
  void initTuto() override { tutorial_->initTuto(); }
  bool busy() const override { return week_->loadNewCardRun() || awaitedScreen_; }
  bool manageMode() const override { return manage_ != nullptr; }
  void choseRegion(int number) override;
  void addTax(int number, engine::Point from) override;
  void updatePorts() override;
  void loadInfo(int target) override;
  void closeInfo() override;
  std::optional<int> choseId() const override { return info_->choseId(); }
  void startVoyage() override;

  /// An upgrade screen appears once its pictures are loaded; until then the map stays up.
  void open(SubScreen screen);
  void addManage();
  void removeManage() { engine::discard(manage_); }

  const SidePanel& sidePanel() const { return *side_; }
  const InfoPanel& infoPanel() const { return *info_; }
  const CardDay& week() const { return *week_; }
  bool taxesInTheAir() const { return !flights_->empty(); }
  /// Each is null unless it is open.
  Region* region() const { return map_ ? map_->region() : nullptr; }
  Management* management() const { return manage_; }

 private:
  void makeLayers();
  void resumeAfterVoyage();
  void showInterstitial();
  void showUpgrades(SubScreen screen);
  void free();

  void game_f();
  void touch_end_f(engine::Point point);
  bool opensCards(engine::Point point) const;
  void closeCards();
  void tapInfoPanel(engine::Point point);
  void tapSidePanel(engine::Point point);
  void goBack();

  // From the bottom up.
  engine::Container* zoneBg_;
  engine::Container* zoneManag_;
  SidePanel* side_;
  InfoPanel* info_;
  engine::Container* zoneUpg_;
  TaxFlights* flights_;
  CardDay* week_;
  HomeTutorial* tutorial_;
  RiotMessages* riots_;

  SubScreen ex_scene = SubScreen::map;
  std::optional<SubScreen> awaitedScreen_;
  Map* map_ = nullptr;
  Management* manage_ = nullptr;
  shell::AdvertWait advert_;
  engine::FrameHandler onFrame_;
  shell::TapHandler onTap_;
};

}  // namespace isles::realm
