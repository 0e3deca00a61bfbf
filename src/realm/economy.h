#pragma once

#include <array>

#include "engine/device.h"
#include "shell/record.h"

namespace isles::realm {

using shell::Resource;

/// What islands pay in, and the home screen counts.
inline constexpr std::array<Resource, 3> kTaxKinds{Resource::gold, Resource::stuff, Resource::food};

/// One value for each of kTaxKinds.
template <class T>
struct ByKind {
  OneBased<T, 3> values;

  T& operator[](Resource kind) { return values[static_cast<int>(kind)]; }
  const T& operator[](Resource kind) const { return values[static_cast<int>(kind)]; }
};

using Income = ByKind<int>;

/// Gold, stuff, food, and round again.
Resource nextKind(Resource kind);

/// Raises what the player holds to `least`, if it is lower.
void topUp(shell::Record& record, Resource kind, int least);

/// What one collection in the region would bring now.
Income incomeOf(const shell::Record& record, int region);
/// Whole seconds until the region's interval runs out. The tax is due once they are below 0.
int secondsToTax(const shell::RegionRecord& region, double now);
/// Starts the region's next interval. Crediting the income is left to the caller.
Income collectTax(shell::Record& record, int region, double now);

struct IslePrice {
  int food = 0;
  int stuff = 0;
};

/// Of the next level of an island that is below the top.
IslePrice levelPrice(const shell::Record& record, int location);
/// Whether the island can be raised a level, and the player can pay for it.
bool toUpdate(const shell::Record& record, int location);
/// Only when toUpdate allows it.
void levelUp(shell::Record& record, int location);

struct Find {
  Resource kind;
  int amount;
};

/// Takes the chest out of the sea and credits what was in it.
Find openSeaChest(shell::Record& record, int region, int slot, engine::Random& random);

}  // namespace isles::realm
