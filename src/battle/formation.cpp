/*
 * Holds the fixed standing places of both sides as offsets from a middle x, and pairs a table with
 * that x when a formation is asked for. A formation only views its table, so the tables are
 * constants that outlive it. Slots count from 1 and must not go beyond size().
 */
#include "battle/formation.h"

#include <array>

namespace isles::battle {
namespace {

using engine::Point;

// Each x counts from the middle of the stage.
constexpr auto kVikingSlots = std::to_array<Point>({
    {-22, 221},  {-49, 236},  {-51, 202},  {-82, 219},  {-96, 243},  {-77, 194},  {-69, 253},
    {-109, 200}, {-117, 252}, {-125, 224}, {-97, 173},  {-97, 272},  {-134, 175}, {-152, 209},
    {-158, 239}, {-135, 262}, {-150, 282}, {-170, 185}, {-179, 263}, {-180, 218}, {-190, 281},
    {-205, 240}, {-203, 179}, {-205, 199}, {-219, 260}, {-220, 296}, {-232, 210}, {-232, 168},
    {-238, 234}, {-248, 273}, {-255, 183}, {-265, 206}, {-269, 237}, {-251, 294}, {-278, 264},
    {-269, 163}, {-266, 311}, {-278, 291}, {-283, 190}, {-296, 222},
});

// Offsets here are positive and the vikings' are negative, so the two sides face each other across
// the same centre. With a centre of 320, enemy slot 1 is at x 344 and viking slot 1 at x 298, both
// at y 221.
constexpr auto kEnemySlots = std::to_array<Point>({
    {24, 221},  {51, 236},  {52, 202},  {84, 219},  {97, 243},  {78, 194},  {71, 253},  {111, 200},
    {118, 252}, {127, 224}, {98, 173},  {99, 272},  {135, 175}, {154, 209}, {159, 239}, {137, 262},
    {151, 282}, {171, 185}, {181, 263}, {182, 218}, {191, 281}, {206, 240}, {205, 179}, {207, 199},
    {220, 261}, {221, 297}, {233, 210}, {234, 168}, {240, 234}, {250, 274}, {257, 183}, {267, 206},
    {271, 238}, {252, 294}, {279, 264}, {271, 164}, {268, 311}, {279, 291}, {285, 191}, {298, 222},
});

constexpr auto kEscortSlots = std::to_array<Point>(
    {{101, 252}, {120, 212}, {139, 176}, {158, 252}, {174, 212}, {191, 176}, {248, 207}});

}  // namespace

Formation Formation::ofVikings(int centreX) {
  return {kVikingSlots, centreX};
}

Formation Formation::ofEnemies(int centreX) {
  return {kEnemySlots, centreX};
}

Formation Formation::ofEscort(int centreX) {
  return {kEscortSlots, centreX};
}

}  // namespace isles::battle
