/*
 * Leads a new player through the departure screen, one step at a time. The record decides which
 * lesson is due; the boat then passes on its taps, and each step lets through the ones that serve
 * it, acting through the boat's own addV, toPlay and goHome. Two lessons end with a full deck and
 * a tap on the fare, the third with the way back home. The text line and the pointing hand change
 * along with the step.
 */
#include "crew/boat_tutorial.h"

#include "crew/boat.h"
#include "crew/roster.h"
#include "shell/tuto_step.h"
#include "shell/tutorial.h"
#include "units/viking.h"

namespace isles::crew {
namespace {

using engine::Point;

constexpr double kTextSize = 25;
constexpr int kFirstSwordsmen = 2;

}  // namespace

/// How the hand stands to what it points at.
struct BoatTutorial::Gesture {
  // Added to the target's position to place the hand.
  Point offset;
  bool tapping = false;
  bool mirrored = false;
  // Turned into radians by showHand.
  double degrees = 0;
};

// The fist lesson comes first because it doesn't depend on recruits; the other two need some to be
// due. If both tuto1 and tuto2 are 1, gathering the crew wins.
std::optional<BoatTutorial::Lesson> BoatTutorial::lessonDue(const shell::Record& record) {
  if (record.tuto3 == shell::tuto::kSecondVoyage) return Lesson::useTheFist;
  if (!recruitsDue(record)) return std::nullopt;
  if (record.tuto1 == 1) return Lesson::gatherCrew;
  if (record.tuto2 == 1) return Lesson::meetRecruits;
  return std::nullopt;
}

BoatTutorial::BoatTutorial(Boat& boat, Lesson lesson)
    : DataF(boat._app), boat_(boat), back_(boat.backButton()) {
  // Taps come by way of Boat, which calls tap(), so this layer takes none itself.
  touchable = false;
  // Hidden in the lessons that end in sailing. In the third it is the goal of the last step.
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
      // Moved on as soon as the lesson is shown, so lessonDue won't choose it again from this
      // record, even if the player doesn't sail.
      _app.record().tuto3 = shell::tuto::kOpenManagement;
      step_ = Step::addArchers;
      say("Add Vikings to your team");
      pointAtCard(units::kArcher);
      break;
  }
}

// In the first lesson the hand appears only now, as taps during the arrival merely cut it short.
// The fist lesson has had its hand from the start, so its step passes through here unchanged.
void BoatTutorial::recruitsArrived() {
  if (step_ == Step::addSwordsmen) pointAtCard(units::kSwordsman);
  if (step_ != Step::watchArrival) return;
  step_ = Step::seeFist;
  // From over the card to its left, the finger points at the fist on the archer's, and stops at
  // its lower left so as not to hide it.
  const Point fist = boat_.crewPanel().card(units::kArcher).fistPlace();
  showHand({.mirrored = true}, fist);
  shell::aimHand(*hand_, {fist.x - 6, fist.y + 6});
  // The new line has a smaller box and stands higher than the one from say(), so it is replaced
  // instead of being given another text.
  engine::discard(infoLine_);
  infoLine_ = &add<shell::HintText>(
      _app, engine::TextStyle{450, 100, kTextSize},
      "fist icon indicates that the viking is more effective against enemies on this island",
      shell::xy(_app.constants().CenterX, 124));
}

void BoatTutorial::tap(Point point) {
  const shell::Record& record = _app.record();
  switch (step_) {
    case Step::addSwordsmen:
      addFromCard(point, units::kSwordsman);
      // record is a reference, so army already counts a viking added by this tap. With one on
      // deck, a tap that adds the second moves the lesson on at once.
      if (record.army < kFirstSwordsmen) return;
      step_ = Step::fillDeck;
      return pointAtCard(units::kArcher);
    case Step::fillDeck:
      addFromCard(point, std::nullopt);
      if (record.army < record.maxArmy) return;
      return askToDepart("It costs 10 food to depart. Tap the food icon");
    case Step::addArchers:
      addFromCard(point, units::kArcher);
      if (record.army < record.maxArmy) return;
      infoLine_->x += 59;
      return askToDepart("tap to go");
    case Step::depart:
      // Calls toPlay directly, without tapFare's test whether the fare is affordable, so a lack of
      // food can't hold up the lesson.
      if (boat_.fare().spot().contains(point)) boat_.toPlay();
      return;
    case Step::watchArrival: return;
    case Step::seeFist:
      // A tap anywhere will do here, since there is only a text to read.
      step_ = Step::goBack;
      showHand({.offset = {70, 4}, .degrees = -52}, back_.zone().centre());
      return infoLine_->setText("Let’s improve our fighting skills");
    case Step::goBack:
      if (back_.contains(point)) boat_.goHome();
      return;
  }
}

void BoatTutorial::addFromCard(Point point, std::optional<int> onlyType) {
  const std::optional<int> type = boat_.crewPanel().typeAt(point);
  // Without an onlyType each card counts. Taps beside the cards, or on a card of another type, are
  // ignored.
  if (type && (!onlyType || type == onlyType)) boat_.addV(*type);
}

void BoatTutorial::askToDepart(std::string_view text) {
  step_ = Step::depart;
  infoLine_->setText(text);
  showHand({.offset = {-70, -4}, .tapping = true, .mirrored = true, .degrees = 52},
           boat_.fare().spot().centre());
}

void BoatTutorial::say(std::string_view text) {
  const engine::TextStyle style{
      .width = 520, .height = 150, .size = kTextSize, .valign = engine::VAlign::top};
  infoLine_ = &add<shell::HintText>(_app, style, text, shell::xy(_app.constants().CenterX, 141));
}

void BoatTutorial::pointAtCard(int type) {
  showHand({.offset = {-70, 50}, .tapping = true}, boat_.crewPanel().card(type).position());
}

// The hand is made anew each time because the tapping one is an animation and the other a still
// picture. For the fare, with its centre at (800, 30), it is placed at (730, 26), mirrored and
// turned by 52 degrees.
void BoatTutorial::showHand(const Gesture& gesture, Point target) {
  const Point at{target.x + gesture.offset.x, target.y + gesture.offset.y};
  engine::discard(hand_);
  hand_ = gesture.tapping ? &_an(*this, "Hand_", 2, at) : &_sp(*this, "Hand_0001", at);
  if (gesture.mirrored) hand_->scaleX = -1;
  hand_->rotation = toRadians(gesture.degrees);
}

std::optional<Point> BoatTutorial::fingertip() const {
  // There is no hand while the first text waits for the recruits to arrive.
  if (!hand_) return std::nullopt;
  return shell::fingertipOf(*hand_);
}

}  // namespace isles::crew
