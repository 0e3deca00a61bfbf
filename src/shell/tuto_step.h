#pragma once

/// The values of `Record::tuto3`, in the order of the chain. Each is named for the step that runs
/// next. A step moves the counter on as it shows its hint, so while the player reads a hint the
/// record already holds the step after it.
namespace isles::shell::tuto {

// The first voyage.
constexpr int kViewMap = 1;
constexpr int kOpenRegion = 2;
constexpr int kFirstPort = 3;
constexpr int kFirstCapture = 4;
constexpr int kFirstVoyage = 5;
constexpr int kCollectTaxes = 6;

// The boat.
constexpr int kOpenBoatUpgrades = 7;
constexpr int kChooseCrewSize = 8;
constexpr int kBuyCrewSize = 9;
constexpr int kLeaveBoatUpgrades = 10;

// The second island.
constexpr int kBackInRegion = 11;
constexpr int kSecondPort = 110;
constexpr int kSecondCapture = 12;

// The vikings, and the second voyage.
constexpr int kOpenVikingUpgrades = 13;
constexpr int kChooseViking = 14;
constexpr int kChooseHealth = 15;
constexpr int kBuyHealth = 16;
constexpr int kChoosePower = 17;
constexpr int kBuyPower = 18;
constexpr int kVikingUpgraded = 19;
constexpr int kLeaveVikingUpgrades = 20;
constexpr int kSecondVoyage = 21;

// Island management.
constexpr int kOpenManagement = 22;
constexpr int kChangeResource = 23;
constexpr int kImproveIsland = 24;
constexpr int kTaxTimer = 25;
constexpr int kIslandsManaged = 26;
constexpr int kLeaveManagement = 27;
constexpr int kOver = 28;

}  // namespace isles::shell::tuto
