#include "crew/boat_tutorial.h"

#include "crew/boat.h"
#include "crew/roster.h"
#include "shell/tuto_step.h"
#include "shell/tutorial.h"

namespace isles::crew {
namespace {

using engine::Point;

constexpr double kTextSize = 25;

Point shifted(Point point, double dx, double dy) {
  return {point.x + dx, point.y + dy};
}

}  // namespace

std::optional<BoatTutorial::Lesson> BoatTutorial::lessonDue(const shell::Record& record) {
  if (record.tuto3 == shell::tuto::kSecondVoyage) return Lesson::useTheFist;
  if (!recruitsDue(record)) return std::nullopt;
  if (record.tuto1 == 1) return Lesson::gatherCrew;
  if (record.tuto2 == 1) return Lesson::meetRecruits;
  return std::nullopt;
}

BoatTutorial::BoatTutorial(Boat& boat, Lesson lesson)
    : DataF(boat._app), boat_(boat), back_(boat.backButton()) {
  touchable = false;
  infoLine_ = &_tx(*this,
                   {.width = 372,
                    .height = 150,
                    .size = kTextSize,
                    .colour = shell::Tutorial::kGreen,
                    .valign = engine::VAlign::top},
                   {}, shell::xy(_app.constants().CenterX, 91));
  back_.visible = lesson == Lesson::meetRecruits;
  switch (lesson) {
    case Lesson::gatherCrew:
      step_ = Step::addSwordsmen;
      say("Gather your team! \n Tap the cards to add Vikings. \n You can only have a limited "
          "number of each type of Viking");
      break;
    case Lesson::meetRecruits:
      step_ = Step::watchArrival;
      say("Before each departure, new Vikings join your team");
      break;
    case Lesson::useTheFist:
      _app.record().tuto3 = shell::tuto::kOpenManagement;
      step_ = Step::addArchers;
      say("Add Vikings to your team");
      pointAtCard(kArcher);
      break;
  }
}

void BoatTutorial::recruitsArrived() {
  if (step_ == Step::addSwordsmen) pointAtCard(kSwordsman);
  if (step_ != Step::watchArrival) return;
  step_ = Step::seeFist;
  // From over the card to its left, the finger reaches the corner of the archer's.
  showHand(false, shifted(boat_.crewPanel().card(kArcher - 1).position(), -65, 40), true);
  engine::discard(infoLine_);
  infoLine_ = &_tx(*this, {450, 100, kTextSize, shell::Tutorial::kGreen}, {},
                   shell::xy(_app.constants().CenterX, 96));
  say("fist icon indicates that the viking is more effective against enemies on this island");
}

void BoatTutorial::tap(Point point) {
  const shell::Record& record = _app.record();
  switch (step_) {
    case Step::addSwordsmen:
      addFromCard(point, kSwordsman);
      if (record.army < 2) return;
      step_ = Step::fillDeck;
      return pointAtCard(kArcher);
    case Step::fillDeck:
      addFromCard(point, std::nullopt);
      if (record.army < record.maxArmy) return;
      return askToDepart("It costs 10 food to depart. Tap the food icon");
    case Step::addArchers:
      addFromCard(point, kArcher);
      if (record.army < record.maxArmy) return;
      infoLine_->x += 59;
      return askToDepart("tap to go");
    case Step::depart:
      if (boat_.fare().spot().contains(point)) boat_.toPlay();
      return;
    case Step::watchArrival: return;
    case Step::seeFist:
      step_ = Step::goBack;
      showHand(false, shifted(back_.zone().centre(), 70, 4), false, -52);
      return say("Let’s improve our fighting skills");
    case Step::goBack:
      if (back_.contains(point)) boat_.goHome();
      return;
  }
}

void BoatTutorial::addFromCard(Point point, std::optional<int> onlyType) {
  const std::optional<int> type = boat_.crewPanel().typeAt(point);
  if (type && (!onlyType || type == onlyType)) boat_.addV(*type);
}

void BoatTutorial::askToDepart(std::string_view text) {
  step_ = Step::depart;
  say(text);
  showHand(true, shifted(boat_.fare().spot().centre(), -70, -4), true, 52);
}

void BoatTutorial::say(std::string_view text) {
  infoLine_->setText(text);
  engine::discard(shade_);
  shade_ = &shell::shadeText(*this, *infoLine_);
}

void BoatTutorial::pointAtCard(int type) {
  showHand(true, shifted(boat_.crewPanel().card(type).position(), -70, 50));
}

void BoatTutorial::showHand(bool tapping, Point at, bool mirrored, double degrees) {
  engine::discard(hand_);
  hand_ = tapping ? &_an(*this, "Hand_", 2, at) : &_sp(*this, "Hand_0001", at);
  if (mirrored) hand_->scaleX = -1;
  hand_->rotation = toRadians(degrees);
}

std::optional<Point> BoatTutorial::fingertip() const {
  if (!hand_) return std::nullopt;
  return shell::fingertipOf(*hand_);
}

}  // namespace isles::crew
