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

# configure PRESET [NAME=VALUE]: does nothing if that build exists, with that setting.
configure() {
  local folder=$root/build/$1 setting=${2:-}
  if [[ -e $folder/build.ninja ]] && grep -q "^${setting/=/:.*=}" "$folder/CMakeCache.txt"; then
    return
  fi
  cmake -S "$root" --preset "$1" --log-level=WARNING ${setting:+"-D$setting"}
}

# build PRESET [TARGET...]
build() {
  cmake --build "$root/build/$1" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" -- "${@:2}"
}

# run_tests PRESET [CTEST OPTION...]
run_tests() {
  ctest --test-dir "$root/build/$1" --parallel "${CTEST_PARALLEL_LEVEL:-$(nproc)}" \
    --output-on-failure --no-tests=error "${@:2}"
}

# The Node packages of the browser test, as web/package-lock.json pins them.
node_packages() {
  [[ $root/web/node_modules/.package-lock.json -nt $root/web/package-lock.json ]] && return
  command -v npm >/dev/null || install_packages npm
  (cd "$root/web" && npm ci --no-audit --no-fund --loglevel=error)
}
