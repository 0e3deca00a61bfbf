#!/usr/bin/env bash
# Encodes baked pictures in each way that the site could serve them, decodes them again as the
# browser would, and says for each how large it is and how far its worst tile strays from the
# baked one (build/release/picture-quality). The worst tile of each is written side by side with
# the baked one, to look at: OUT/<tier>_<name>.<way>.png.
# usage: [WAYS="near20 near0"] scripts/picture-encodings.sh OUT PICTURE.png...
#        (pictures inside build/release; WAYS picks some of the ways below)
# Prints: picture  way  bytes  worst tile.
set -euo pipefail
root=$(dirname "$(dirname "$(readlink -f "$0")")")
app=$root/build/release
out=${1:?usage: scripts/picture-encodings.sh OUT PICTURE.png...}
shift
mkdir -p "$out"

# The ways, as cwebp's options. Near-lossless keeps full colour and moves values only where
# neighbours differ; lossy halves the colour's resolution.
declare -A ways=(
  [lossless]="-lossless -z 9"
  [near80]="-lossless -z 9 -near_lossless 80"
  [near60]="-lossless -z 9 -near_lossless 60"
  [near40]="-lossless -z 9 -near_lossless 40"
  [near20]="-lossless -z 9 -near_lossless 20"
  [near0]="-lossless -z 9 -near_lossless 0"
  [lossy90]="-q 90 -m 6 -sharp_yuv -alpha_q 100"
)

one() {
  set -euo pipefail
  local picture=$1 way=$2 options=$3 stem
  stem=$out/$(dirname "$picture" | tr / _)_$(basename "$picture" .png).$way
  # shellcheck disable=SC2086 # The options are words.
  cwebp -quiet $options "$app/$picture" -o "$stem.webp"
  dwebp -quiet "$stem.webp" -o "$stem.decoded.png"
  printf '%s\t%s\t%s\t%s\n' "$picture" "$way" "$(stat -c %s "$stem.webp")" \
    "$("$app/picture-quality" "$app/$picture" "$stem.decoded.png" "$stem.png")"
  rm "$stem.decoded.png"
}
export -f one
export app out

for picture in "$@"; do
  for way in ${WAYS:-${!ways[@]}}; do
    printf '%s\0%s\0%s\0' "$picture" "$way" "${ways[$way]}"
  done
done | xargs -0 -n 3 -P "${JOBS:-4}" bash -c 'one "$@"' one | sort
