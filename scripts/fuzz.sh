#!/usr/bin/env bash
# Fuzzes the readers of the record, the atlas and font descriptors and the pose files, side by side.
# usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
root=$(dirname "$(dirname "$(readlink -f "$0")")")
source "$root/scripts/setup.sh"

install_packages play check fuzz
configure fuzz
cmake --build --preset fuzz

cd "$root/build/fuzz"
mkdir -p corpus/{record,atlas,poses}
echo '"army":1,"slot_viking_2":3,"dayType1":4,"dayType2":5,"region_time_2":1.5e12' >corpus/record/changes
echo '{"game_ex":0}' >corpus/record/erased
cp ../release/head/sd/atlas_{loader,menu}.xml ../release/fonts/font1.xml corpus/atlas
cp "$root"/assets/poses/{stun_stars,boss1,enemy5}.pose corpus/poses

jobs=()
for reader in record atlas poses; do
  "./fuzz-$reader" -max_total_time="${1:-180}" "corpus/$reader" >"$reader.log" 2>&1 &
  jobs+=($!)
done
status=0
for job in "${jobs[@]}"; do wait "$job" || status=1; done
tail -n 2 {record,atlas,poses}.log
exit "$status"
