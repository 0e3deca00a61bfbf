#!/usr/bin/env bash
# Gives the desktop's figures of docs/performance.md, in about five minutes. Leave the machine alone meanwhile.
set -euo pipefail
root=$(dirname "$(dirname "$(readlink -f "$0")")")
source "$root/scripts/setup.sh"

install_packages play check
configure release BUILD_TESTING=ON
cmake --build --preset release --target game-bench battle-bench

work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
server=$!
trap 'kill "$server"; rm -rf "$work"' EXIT
until [[ -s $work/display ]]; do
  kill -0 "$server"
  sleep 0.1
done
DISPLAY=:$(<"$work/display")
export DISPLAY XDG_DATA_HOME=$work/data SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
export LIBGL_ALWAYS_SOFTWARE=1

heading() { printf '\n%s (load %s on %s cores)\n' "$1" "$(cut -d' ' -f1 /proc/loadavg)" "$(nproc)"; }

heading "Launches"
for _ in 1 2 3 4; do "$root/build/release/game-bench" launch; done

heading "The whole game"
"$root/build/release/game-bench"

heading "Processor time on the still title, the still world map and in the heaviest fight"
# A folder of its own: the load sets aside the whole game's late record, which is beyond what play
# reaches, and the notice that says so would move the still title.
XDG_DATA_HOME=$work/still "$root/build/release/game-bench" still

heading "A frame of the heaviest fight"
SDL_VIDEODRIVER=offscreen "$root/build/release/battle-bench" 2>/dev/null

heading "./play from a clean clone"
git clone --quiet "$root" "$work/clone"
TIMEFORMAT='%0R s (%0U + %0S s of processor time), at most 300'
time CCACHE_DISABLE=1 "$work/clone/play" --help >/dev/null
