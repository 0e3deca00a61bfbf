/*
 * Draws a good and a bad card of different types for a new week, applies them, and later puts them
 * into words. Most types set a multiplier in dayBonus that lasts until the next draw, while the
 * giving types change the player's stocks at once. The record keeps each card's type and strength,
 * and the text functions work from those alone, so asking for a text draws nothing and changes
 * nothing.
 */
#include "realm/week.h"

#include <algorithm>
#include <string_view>

#include "shell/rnd.h"

namespace isles::realm {
namespace {

/// What the good card of a type does; the bad one does the opposite.
enum class Effect { raises, lowers, gives };
using enum Effect;

/// In a body, "#" stands for the card's strength and "~" for its sign.
struct CardType {
  // A row's place in kTypes is the type number that the record stores and that indexes dayBonus,
  // so moving rows would change what a stored card means.
  Effect effect;
  std::string_view goodTitle;
  std::string_view badTitle;
  std::string_view goodBody;
  // Rows that leave this out use one body for both cards, and then "~" has to tell good from bad.
  std::string_view badBody = goodBody;
};

// clang-format off
constexpr OneBased<CardType, shell::kWeekCardTypes> kTypes{{{
    {raises, "\tForestry production\t", "\tInterference in the work\t",
     "Income stuff from captured islands ~#%"},
    {raises, "\tGood harvest\t", "\tDrought\t",
     "Income food from captured islands ~#%"},
    {raises, "\tThe new gold mine\t", "\tThugs on the road\t",
     "Income gold from captured islands ~#%"},
    {lowers, "\tSkilled shipmen\t", "\tProblems in the shipyards\t",
     "Discount on upgrade boat #%", "Increase prices on upgrade boat #%"},
    {lowers, "\tGood students\t", "\tLazy students\t",
     "Discount on upgrade vikings #%", "Increase prices on upgrade vikings #%"},
    {raises, "\tExcellent manager\t", "\tDissatisfaction ",
     "Income from captured islands ~#%"},
    {raises, "\tGlory in hikes\t", "\tBad omens\t",
     "Inflow new vikings  ~#%"},
    {raises, "\tThe blessing of Thor\t", "\tThe intrigues of Loki\t",
     "Power of vikings  ~#%"},
    {raises, "\tRevenge of the Fallen\t", "\tForgotten feud\t",
     "Critical damage from vikings to special nation  ~#%"},
    {lowers, "\tlightning fighters\t", "\tGreat hangover\t",
     "Speed recharging skills of vikings  ~#%"},
    {lowers, "\tGood captain\t", "\tUnskilful cover\t",
     "Speed recharging skills of boat  ~#%"},
    {raises, "\tLuck in wealth\t", "\tBad luck with gold\t",
     "Income from gold during the run ~#%"},
    {lowers, "\tNimble tax collector\t", "\tUnhappy with feudals\t",
     "Speed recharging islands time ~#%"},
    {lowers, "\tLight battle\t", "\tStrong enemies\t",
     "The weakening of the enemies on #%", "Power of enemies +#%"},
    {lowers, "\tHost of sea\t", "\tPirates attack\t",
     "The weakening of the pirates on #%", "Power of pirates +#%"},
    {lowers, "\tBuilding Boom\t", "\tLoss builders\t",
     "Discount on upgrade islands #%", "Increase prices on upgrade islands #%"},
    {raises, "\tMercy of Njord\t", "\tDiscontent of Njord\t",
     "Income from treasures in the sea ~#%"},
    {raises, "\tSuccessful hunters\t", "\tBad hunting\t",
     "Income from food during the run ~#%"},
    {raises, "\tLuck in warehouses\t", "\tSpoiled tools\t",
     "Income from stuff during the run ~#%"},
    {lowers, "\tFavourable wind\t", "\tCalm in sea\t",
     "Discount on departure #%", "Increase price on departure #%"},
    {gives, "\tFinding treasure\t", "\tStealing from the treasury\t",
     "You found # gold", "Somebody robbed you on  # gold"},
    {gives, "\tFound tools\t", "\tPlundered warehouse\t",
     "You found # stuff", "Somebody robbed you on  # stuff"},
    {gives, "\tFound stocks\t", "\tThe rats in warehouses\t",
     "You found # food", "Somebody robbed you on  # food"},
}}};
// clang-format on

/// The types after it give gold, stuff and food.
constexpr int kLastMultiplier = static_cast<int>(shell::WeekCard::departurePrice);

/// Gives or takes a sum that grows with the realm, and returns it.
int drawSum(shell::Record& record, int type, Omen omen, engine::Random& random) {
  // A good card gives 10 to 59 for each island, a bad one takes 5 to 54. With a roll of 20 and 12
  // islands that makes 100 + 30 * 12 = 460 gained, or 100 + 25 * 12 = 400 lost. Without any
  // islands the sum is 100.
  const int perIsland = shell::rnd(random, 50) + (omen == Omen::good ? 10 : 5);
  const int sum = 100 + perIsland * record.capturedIslands;
  // The first type after kLastMultiplier becomes resource 1, the next 2, and so on. The giving
  // rows must therefore stand last in the table, in the order of Resource.
  const auto kind = static_cast<shell::Resource>(type - kLastMultiplier);
  if (omen == Omen::good) {
    record.earn(kind, sum);
  } else {
    record.spend(kind, sum);
  }
  // The sum is positive for both omens; the card's wording says whether it was found or stolen.
  return sum;
}

/// Sets the type's multiplier, and returns its percentage: negative for a bad card.
int drawMultiplier(shell::Record& record, int type, Omen omen, engine::Random& random) {
  // The 1 is added so that the strongest card can be drawn as well.
  const int strengths = shell::kStrongestCard - shell::kWeakestCard + 1;
  const int percent =
      (shell::kWeakestCard + shell::rnd(random, strengths)) * (omen == Omen::good ? 1 : -1);
  // loweredBy expects a reduction. For a type that lowers, a good card of 10 passes 10 and a bad
  // one -10; for a type that raises, the signs are turned round, so the good card passes -10 and
  // the value goes up.
  record.dayBonus[type] = shell::loweredBy(kTypes[type].effect == lowers ? percent : -percent);
  return percent;
}

int drawStrength(shell::Record& record, int type, Omen omen, engine::Random& random) {
  return kTypes[type].effect == gives ? drawSum(record, type, omen, random)
                                      : drawMultiplier(record, type, omen, random);
}

}  // namespace

void addNewDayInfo(shell::Record& record, engine::Random& random) {
  record.day = 1;
  record.dayType1 = 1 + shell::rnd(random, shell::kWeekCardTypes);
  // The second card is drawn from one type fewer and then steps over the first, which keeps the
  // two different and all the other types equally likely. If the first is 5, a roll of 4 stays 4,
  // while 5 becomes 6.
  record.dayType2 = 1 + shell::rnd(random, shell::kWeekCardTypes - 1);
  if (record.dayType2 >= record.dayType1) ++record.dayType2;
  // This ends last week's multipliers, and must come before the two draws or it would wipe what
  // they set. As the types differ, neither card overwrites the other's entry.
  std::ranges::fill(record.dayBonus, 1.0);
  record.dayN1 = drawStrength(record, record.dayType1, Omen::good, random);
  record.dayN2 = drawStrength(record, record.dayType2, Omen::bad, random);
}

std::string gotTitleDay(const shell::Record& record, Omen omen) {
  return std::string(omen == Omen::good ? kTypes[record.dayType1].goodTitle
                                        : kTypes[record.dayType2].badTitle);
}

std::string gotInfoDay(const shell::Record& record, Omen omen) {
  const bool good = omen == Omen::good;
  std::string body(good ? kTypes[record.dayType1].goodBody : kTypes[record.dayType2].badBody);
  std::ranges::replace(body, '~', good ? '+' : '-');
  // A bad multiplier is stored as a negative number, but its sign has already gone in for "~". A
  // drought stored as -15 thus reads "-15%" and not "--15%".
  const int strength = whole(std::fabs(good ? record.dayN1 : record.dayN2));
  // Each body needs a "#"; if one had none, find would return npos and replace would throw.
  return body.replace(body.find('#'), 1, std::to_string(strength));
}

}  // namespace isles::realm
