#pragma once

namespace isles::units {

/// The balance values of one kind of enemy, at level 1.
struct InfoEnemy {
  int attack;
  int hp;
  int price;     ///< In a battle's enemy budget.
  int gold;      ///< Paid for a kill.
  int skin;      ///< Names its pictures and selects its pose set.
  int weakness;  ///< The viking type whose hits on it are critical, or 0.
};

/// A kind outside 1..54 has 1 for every value.
const InfoEnemy& infoEnemy(int kind);

}  // namespace isles::units
