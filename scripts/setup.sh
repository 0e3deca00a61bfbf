# shellcheck shell=bash
# What ./play, ./check and .ci/run share. It is sourced with $root set to the project's folder.
: "${root:?}"

# The packages under the given headings of packages.txt.
packages() {
  local heading
  for heading; do
    awk -v wanted="[$heading]" '/^\[/ { on = $0 == wanted; next } on && !/^#/' \
      "$root/scripts/packages.txt"
  done | xargs -n 1
}

# Installs those of them that are missing.
install_packages() {
  local wanted missing sudo=()
  mapfile -t wanted < <(packages "$@" | sort)
  if ! command -v apt-get >/dev/null; then
    if [[ ! -e $root/build/release/build.ninja ]]; then
      echo "This system has no apt. The build needs its equivalents of: ${wanted[*]}" >&2
    fi
    return
  fi

  mapfile -t missing < <(comm -23 <(printf '%s\n' "${wanted[@]}") <(
    dpkg-query -W -f '${db:Status-Status} ${Package}\n' "${wanted[@]}" 2>/dev/null |
      sed -n 's/^installed //p' | sort))
  ((${#missing[@]} > 0)) || return 0

  if ((EUID != 0)); then
    if ! command -v sudo >/dev/null; then
      echo "Packages are missing. As root, run: apt-get install ${missing[*]}" >&2
      return 1
    fi
    sudo=(sudo)
  fi
  echo "Installing ${missing[*]}"
  "${sudo[@]}" apt-get update -qq || echo "Going on with the package lists as they are." >&2
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# configure PRESET [NAME=VALUE]: configures that preset's build, unless it exists with that setting.
# A build that lacks the setting altogether was made by an older form of the preset, and is made
# afresh. The builds and tests themselves are the presets' (CMakePresets.json).
configure() {
  local folder=$root/build/$1 setting=${2:-} fresh=()
  if [[ -e $folder/build.ninja ]]; then
    grep -q "^${setting/=/:.*=}" "$folder/CMakeCache.txt" && return
    grep -q "^${setting%%=*}:" "$folder/CMakeCache.txt" || fresh=(--fresh)
  fi
  cmake -S "$root" --preset "$1" "${fresh[@]}" --log-level=WARNING ${setting:+"-D$setting"}
}
