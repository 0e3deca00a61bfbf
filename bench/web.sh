#!/usr/bin/env bash
# Gives the web edition's figures of docs/performance.md. First, side by side in turns, the logic
# and draw list of a frame in the heaviest fight on the desktop and built for the browser under
# Node; then the page in headless Chromium. Leave the machine alone meanwhile.
set -euo pipefail
root=$(dirname "$(dirname "$(readlink -f "$0")")")
source "$root/scripts/setup.sh"

install_packages play check web
configure release BUILD_TESTING=ON
cmake --build --preset release --target frame-speed
configure web ISLES_WEB=ON
cmake --build --preset web

heading() { printf '\n%s (load %s on %s cores)\n' "$1" "$(cut -d' ' -f1 /proc/loadavg)" "$(nproc)"; }
ms() { sed -n 's/^\([0-9.]*\) ms a frame.*/\1/p'; }

heading "Logic and draw list of a frame in the heaviest fight"
for round in 1 2 3; do
  desktop=$("$root/build/release/frame-speed")
  browser=$(node "$root/build/web/game/frame-speed.js")
  echo "round $round: desktop $desktop"
  echo "round $round: browser $browser"
  awk -v r="$round" -v b="$(ms <<<"$browser")" -v d="$(ms <<<"$desktop")" \
    'BEGIN { printf "round %d: the browser build takes %.2f times as long\n", r, b / d }'
done

heading "The page in headless Chromium at 1280x720"
node "$root/bench/web_speed.mjs" "$root/build/web/site"

heading "Processor time of the page and of the GPU on still screens and in the heaviest fight"
node "$root/bench/still_page.mjs" "$root/build/web/site"
