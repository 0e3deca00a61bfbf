#pragma once

#include "battle/game.h"
#include "support/player.h"

namespace isles::test {

/// Fills the deck with `size` vikings of all types in turn, and gives every type these stats.
void putCrewOnDeck(shell::Record& record, int size, int attack, int hp);
/// Gives the boat all its weapons, and each rune skill this many charges.
void armBoat(shell::Record& record, int charges);

enum class Errand { capture, riot, raid };

/// Opens the battle as the departure screen would, with whoever is on deck.
battle::Game& setSail(Player& player, int location, Errand errand = Errand::capture);
/// The battle must be open.
battle::Game& currentBattle(Player& player);

/// Taps every skill button that is ready.
void useSkills(Player& player);
/// Plays on until the result panel is up, with `tactics` called a few times a second in a fight.
/// The usual ones follow any hint. True for a victory.
bool fightToTheEnd(Player& player, const std::function<void(Player&)>& tactics = useSkills);
/// Taps through the panels after a battle, watching no video, until the next scene is open.
void leaveBattle(Player& player);
void giveUp(Player& player);

}  // namespace isles::test
