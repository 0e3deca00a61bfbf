#!/usr/bin/env bash
# Fuzzes the readers of the record, the atlas and font descriptors and the pose files, side by side,
# as `ctest --preset fuzz` does but for longer, keeping what they find in build/fuzz/tests/fuzz/corpus.
# usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
root=$(dirname "$(dirname "$(readlink -f "$0")")")
source "$root/scripts/setup.sh"

install_packages play check fuzz
configure fuzz
cmake --build --preset fuzz
cd "$root"
ISLES_FUZZ_SECONDS=${1:-180} ctest --preset fuzz
