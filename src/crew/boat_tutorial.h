#pragma once

#include <optional>

#include "shell/any_button.h"
#include "shell/hint_text.h"
#include "shell/record.h"

namespace isles::crew {

class Boat;

/// Leads through one of the first three visits to the departure screen. It gets all the taps of
/// the visit, and accepts only the one that its hand and its text ask for.
class BoatTutorial : public shell::DataF {
 public:
  enum class Lesson { gatherCrew, meetRecruits, useTheFist };

  /// The lesson of the visit that is about to begin, if it has one.
  static std::optional<Lesson> lessonDue(const shell::Record& record);

  BoatTutorial(Boat& boat, Lesson lesson);

  void recruitsArrived();
  void tap(engine::Point point);

  /// The place on the stage that the hand points at, while it shows.
  std::optional<engine::Point> fingertip() const;

 private:
  struct Gesture;
  enum class Step { addSwordsmen, fillDeck, addArchers, depart, watchArrival, seeFist, goBack };

  void addFromCard(engine::Point point, std::optional<int> onlyType);
  void askToDepart(std::string_view text);
  void say(std::string_view text);
  void pointAtCard(int type);
  void showHand(const Gesture& gesture, engine::Point target);

  Boat& boat_;
  shell::Any_button& back_;
  Step step_ = Step::addSwordsmen;
  shell::HintText* infoLine_ = nullptr;
  engine::Node* hand_ = nullptr;
};

}  // namespace isles::crew
