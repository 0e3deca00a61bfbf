#include "units/info_location.h"

namespace isles::units {
namespace {

// clang-format off
constexpr OneBased<InfoLocation, shell::kIsles> kIslands{{{
    // Region 1
    {"Tautra",       5, 3, { 1,  2,  3}, 1100,  1, 2},
    {"Brekstad",     5, 3, { 1,  2,  3}, 1195,  1, 2},
    {"Durham",       5, 3, { 8,  9, 10}, 1290,  1, 4},
    {"Helston",      5, 4, { 8,  9, 10}, 1385,  2, 4},
    {"Bones",        5, 4, { 1,  2,  3}, 1480,  2, 2},
    {"Deanwy",       5, 4, { 8,  9, 11}, 1575,  3, 4},
    {"Kvasheim",     5, 3, { 1,  2,  4}, 1670,  3, 2},
    {"Aldbourne",    5, 4, { 8, 11, 10}, 1765,  4, 4},
    {"Westminster",  5, 4, {11,  9, 10}, 2240,  6, 4},
    {"Lonestranda",  5, 4, { 1,  4,  3}, 2335,  7, 2},
    // Region 2
    {"Stonehaven",   6, 4, { 4,  2,  3}, 2050,  5, 2},
    {"Ciocanul",     5, 3, {15, 16, 17}, 2145,  6, 5},
    {"Croitori",     6, 4, {15, 16, 17}, 2240,  6, 5},
    {"Tomintoul",    5, 4, { 4,  2,  5}, 2335,  7, 2},
    {"Frazerburgh",  6, 4, { 3,  2,  5}, 2430,  7, 2},
    {"Satucul",      6, 4, {15, 16, 18}, 2525,  8, 5},
    {"Cupar",        6, 5, { 1,  3,  5}, 2620,  8, 2},
    {"Dunnet Head",  6, 4, { 4,  3,  5}, 2715,  9, 2},
    {"Zahanaua",     6, 5, {15, 18, 17}, 3190, 11, 5},
    {"Tileagd",      6, 5, {18, 16, 17}, 3285, 12, 5},
    // Region 3
    {"Crucsior",     7, 5, {16, 17, 18}, 3000, 10, 5},
    {"Acsuva",       7, 5, {17, 18, 19}, 3095, 11, 5},
    {"Kakanse",      6, 5, {22, 23, 24}, 3190, 11, 6},
    {"Itunda",       7, 5, {22, 23, 24}, 3285, 12, 6},
    {"Mamboleo",     6, 4, {22, 23, 24}, 3380, 12, 6},
    {"Urzica",       7, 5, {19, 18, 16}, 3475, 13, 5},
    {"Romanesti",    6, 4, {18, 19, 17}, 3570, 13, 5},
    {"Ngunichile",   7, 6, {23, 24, 25}, 3665, 14, 6},
    {"Ciritei",      7, 5, {16, 17, 19}, 4140, 16, 5},
    {"Kuwani",       7, 6, {22, 25, 24}, 4235, 17, 6},
    // Region 4
    {"Konsvik",      8, 6, { 4,  5,  6}, 3950, 15, 2},
    {"Homborstad",   7, 6, { 4,  5,  6}, 4045, 16, 2},
    {"Lochearnhead", 8, 7, {29, 30, 31}, 4140, 16, 3},
    {"Acharacle",    7, 5, {29, 30, 31}, 4235, 17, 3},
    {"Aakre",        8, 6, { 5,  6,  7}, 4330, 17, 2},
    {"Rivarbukt",    7, 5, { 7,  6,  5}, 5850, 25, 2},
    {"Nyksund",      8, 5, { 7,  6,  5}, 6800, 30, 2},
    {"Galloway",     8, 6, {29, 32, 31}, 4615, 19, 3},
    {"Berwick",      7, 5, {32, 30, 31}, 4710, 19, 3},
    {"Dornach",      8, 7, {29, 30, 32}, 4805, 20, 3},
    // Region 5
    {"Crowland",     8, 7, {10, 11, 12}, 4900, 20, 4},
    {"Brettnes",     8, 6, {30, 31, 32}, 4995, 21, 3},
    {"Welbeck",      7, 5, { 9, 11, 12}, 5090, 21, 4},
    {"Eiane",        8, 6, {30, 31, 32}, 5185, 22, 3},
    {"Southampt",    8, 7, {10,  9, 12}, 5280, 22, 4},
    {"Penshurst",    8, 6, {10, 11,  9}, 5375, 23, 4},
    {"Skorstad",     7, 5, {31, 32, 33}, 5470, 23, 3},
    {"Hawarden",     8, 7, {11, 12, 13}, 5565, 24, 4},
    {"Ugelstad",     8, 5, {33, 34, 35}, 9840, 46, 3},
    {"Austgulen",    7, 6, {31, 33, 34}, 8700, 40, 3},
    // Region 6
    {"Barton",       8, 7, {11, 12, 13}, 5850, 25, 4},
    {"Bordesly",     7, 6, {12, 11, 14}, 5945, 26, 4},
    {"Depoko",       8, 5, {36, 37, 38}, 6040, 26, 1},
    {"Kongobira",    8, 6, {36, 37, 38}, 6135, 27, 1},
    {"Ashingdon",    7, 6, {11, 13, 14}, 6230, 27, 4},
    {"Thysville",    8, 7, {36, 39, 38}, 6325, 28, 1},
    {"Mosa",         8, 7, {37, 38, 39}, 6420, 28, 1},
    {"Gastonbury",   8, 6, {12, 13, 14}, 7750, 35, 4},
    {"Lichfield",    7, 5, {12, 13, 14}, 8225, 38, 4},
    {"Sakundumu",    8, 7, {36, 38, 39}, 6705, 30, 1},
    // Region 7
    {"Korgen",       8, 6, {33, 32, 35}, 6800, 30, 3},
    {"Hjelmo",       7, 6, {33, 31, 35}, 6895, 31, 3},
    {"Doeran",       8, 6, {21, 18, 20}, 6990, 31, 5},
    {"Boul",         8, 7, {20, 21, 17}, 7085, 32, 5},
    {"Odde",         7, 5, {30, 32, 35}, 7180, 32, 3},
    {"Spildo",       8, 7, {29, 30, 35}, 7275, 33, 3},
    {"Caciamac",     8, 6, {19, 20, 21}, 8225, 38, 5},
    {"Calica",       7, 6, {19, 20, 21}, 8700, 40, 5},
    {"Heilevong",    8, 6, {33, 34, 35}, 7560, 34, 3},
    {"Otomani",      8, 7, {21, 20, 15}, 7655, 35, 5},
    // Region 8
    {"Mugango",      8, 6, {23, 24, 25}, 7750, 35, 6},
    {"Pande",        7, 5, {23, 24, 26}, 7845, 36, 6},
    {"Kibweni",      8, 7, {26, 25, 24}, 7940, 36, 6},
    {"Kienga",       8, 6, {38, 39, 40}, 8035, 37, 1},
    {"Daudi",        7, 5, {39, 40, 41}, 8130, 37, 1},
    {"Kampungu",     8, 6, {40, 41, 42}, 9175, 43, 1},
    {"Mobambo",      7, 5, {40, 41, 42}, 9650, 45, 1},
    {"Weani",        8, 6, {25, 26, 27}, 8415, 39, 6},
    {"Luhomero",     8, 7, {24, 26, 27}, 8510, 39, 6},
    {"Wagbolo",      7, 6, {39, 37, 41}, 8605, 40, 1},
    // Region 9
    {"Wendje",       8, 7, {40, 37, 37}, 8700, 40, 1},
    {"Tendeza",      7, 5, {26, 27, 28}, 8795, 41, 6},
    {"Bobola",       7, 6, {40, 41, 42}, 8890, 41, 1},
    {"Kibemba",      8, 7, {38, 41, 42}, 8985, 42, 1},
    {"Karehe",       8, 6, {26, 27, 28}, 9080, 42, 6},
    {"Kibinzi",      8, 7, {40, 39, 42}, 9175, 43, 1},
    {"Yelembo",      7, 6, {40, 41, 42}, 9270, 43, 1},
    {"Msumbiji",     8, 6, {26, 25, 28}, 9365, 44, 6},
    {"Kihanga",      8, 7, {26, 27, 28}, 9650, 45, 6},
    {"Bagamojo",     7, 6, {24, 27, 28}, 9460, 44, 6},
}}};
// clang-format on

constexpr InfoLocation kNoIsland{"1", 1, 1, {1, 1, 1}, 1, 1, 1};

constexpr OneBased<int, shell::kRegions> kFoodByRegion{
    {10, 30, 70, 130, 250, 400, 700, 1000, 1500}};
constexpr int kFoodBeyondTheMap = 40;

bool isIsland(int location) {
  return location >= 1 && location <= shell::kIsles;
}

}  // namespace

const InfoLocation& infoLocation(int location) {
  return isIsland(location) ? kIslands[location] : kNoIsland;
}

int got_price(int location, const shell::Record& record) {
  const int base = location > shell::kIsles ? kFoodBeyondTheMap
                                            : kFoodByRegion[shell::regionOf(std::max(location, 1))];
  return whole(base * record.bonus(shell::WeekCard::departurePrice));
}

int got_awards(int location) {
  return isIsland(location) ? whole(std::round(240 * std::pow(1.05, location - 1))) : 1;
}

}  // namespace isles::units
