#pragma once

#include <optional>

#include "shell/handover.h"
#include "shell/record.h"

namespace isles::crew {

/// Neither recruits nor vikings who leave the deck fill a pool beyond this.
constexpr int kFullPool = 99;

int vikingsInPools(const shell::Record& record);
/// Moves a viking from its pool to the lowest empty slot, if there is a viking and a slot.
std::optional<int> embark(shell::Record& record, int type);
/// Sends the viking on a slot back to its pool. If that is full, the viking is lost.
void disembark(shell::Record& record, int slot);

/// The type that is strong against the voyage's island. There is none against pirates.
std::optional<int> fistType(const shell::Handover& voyage);

}  // namespace isles::crew
