#pragma once

#include "crew/arrival.h"
#include "crew/bob.h"
#include "crew/crew_panel.h"
#include "crew/deck_crew.h"
#include "crew/fare.h"
#include "crew/horn.h"
#include "crew/sky.h"
#include "shell/advert_wait.h"
#include "shell/scene.h"

namespace isles::crew {

class BoatTutorial;

/// The voyage as it departs: with the landscape of its battle.
shell::Handover departing(shell::Handover voyage);

/// The departure screen, between home and the battle that App's handover describes. Recruits
/// arrive, and the player picks a crew and sails or turns back. It never stores the record.
class Boat : public shell::Scene {
 public:
  Boat(shell::App& app, units::PoseLibrary& poses);

  /// Recruits are arriving, and a tap will only cut that short.
  bool addNewMode() const { return arrival_ != nullptr; }
  const CrewPanel& crewPanel() const { return crewPanel_; }
  const DeckCrew& crew() const { return *crew_; }
  const Fare& fare() const { return fare_; }
  shell::Any_button& backButton() const { return *arr_buttons.front(); }
  /// Null outside the tutorial.
  const BoatTutorial* tutorial() const { return tutorial_; }

  /// Puts a viking on deck, if its pool and the deck allow.
  void addV(int type);
  /// Pays the fare, or as much of it as there is, and sails. Without a crew, nothing happens.
  /// The battle opens once the frame of the save has been shown; meanwhile the screen stands as
  /// it is, and takes no taps.
  void toPlay();
  /// The fare is paid, and the battle is about to open.
  bool sailing() const { return onSailing_.attached(); }
  void goHome();

 private:
  void makeDeck(units::PoseLibrary& poses);
  void makePanel();
  void offerVideo();
  void setHorn(units::PoseLibrary& poses);
  void finishHorn();

  void game_f();
  void touch_end_f(engine::Point point);
  void tapFare();
  void tapButton(shell::CallName action);
  void watchVideo();
  void sail_f();
  void openHouse();

  Sky& sky_;
  engine::Container& zone_desk;
  CrewPanel& crewPanel_;
  Fare& fare_;
  engine::TextField* foodCount_ = nullptr;
  Horn* horn_ = nullptr;
  DeckCrew* crew_ = nullptr;
  Arrival* arrival_ = nullptr;
  BoatTutorial* tutorial_ = nullptr;
  Bob bob_;
  bool houseRemoved = false;  ///< Some of home's atlases have made room for a video.
  int paidInTurn_ = 0;        ///< The host's turn of the save before sailing.

  shell::AdvertWait advert_;
  engine::FrameHandler onFrame_;
  engine::FrameHandler onHouseLoading_;
  engine::FrameHandler onSailing_;
  shell::TapHandler onTap_;
};

}  // namespace isles::crew
