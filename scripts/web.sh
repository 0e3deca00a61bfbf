# shellcheck shell=bash
# The web edition: the browser build of the game, and the libraries that it links, built from
# Debian's source packages. It is sourced with setup.sh, and leaves the site in build/web/site/.
: "${root:?}"

web_folder=$root/build/web

# The libraries' source packages, at the versions that Debian ships: SDL2 with its browser back
# end for the window, input, WebGL and audio, and pugixml. Each line gives the package, then
# options for its CMake.
web_libraries=(
  "libsdl2=2.26.5+dfsg-1 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF"
  "pugixml=1.13-0.2 -DBUILD_SHARED_LIBS=OFF -DPUGIXML_BUILD_TESTS=OFF -DCMAKE_CXX_FLAGS=-fexceptions"
)

# apt-get with source lists and package lists of its own, in build/web/apt, so that the system's
# settings are left as they are.
web_apt() {
  local apt=$web_folder/apt
  apt-get -o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts="$apt/sources.list.d" \
    -o Dir::State::Lists="$apt/lists" -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache= \
    -o APT::Sandbox::User=root "$@"
}

# The system's own package sources, each turned into the source of its source packages.
web_source_lists() {
  local apt=$web_folder/apt file
  rm -rf "$apt/sources.list.d"
  mkdir -p "$apt/sources.list.d" "$apt/lists/partial"
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $file ]] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file"
  done >"$apt/sources.list"
  for file in /etc/apt/sources.list.d/*.sources; do
    [[ -f $file ]] && sed 's/^Types:.*/Types: deb-src/' "$file" >"$apt/sources.list.d/${file##*/}"
  done
  web_apt update -qq
}

# web_source PACKAGE=VERSION: unpacks that source package into build/web/sources/PACKAGE.
web_source() {
  local package=${1%%=*} version=${1#*=} sources=$web_folder/sources
  rm -rf "${sources:?}/$package" && mkdir -p "$sources"
  [[ -d $web_folder/apt/lists ]] || web_source_lists
  if ! (cd "$sources" && web_apt source -qq --download-only "$1" 2>/dev/null); then
    web_source_lists  # The lists may be older than the archive.
    (cd "$sources" && web_apt source -qq --download-only "$1")
  fi
  # apt has checked the files against the archive's signed index.
  dpkg-source --no-check -x "$sources/${package}_${version#*:}.dsc" "$sources/$package" >/dev/null
}

# web_library PACKAGE=VERSION [CMAKE OPTION...]: builds and installs it into build/web/libraries,
# unless it is there already, of that version and with those options.
web_library() {
  local package=${1%%=*} version=${1#*=} libraries=$web_folder/libraries
  local stamp=$libraries/$package.built
  [[ -e $stamp && $(<"$stamp") == "$*" ]] && return
  local build=$web_folder/library-builds/$package
  # The answers to a library's configure checks, each a run of the compiler, are kept in
  # scripts/web-checks for the versions on their first line: copy build/web/library-builds/*/
  # checks.cmake there when one changes.
  local key kept=$root/scripts/web-checks/$package.cmake seed=()
  key="# $package=$version emscripten=$(emcc -dumpversion)"
  [[ -e $kept && $(head -n 1 "$kept") == "$key" ]] && seed=(-C "$kept")
  echo "Building $package $version for the browser"
  web_source "$1"
  mkdir -p "$build"
  if ! {
    emcmake cmake "${seed[@]}" -S "$web_folder/sources/$package" -B "$build" -G Ninja \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$libraries" "${@:2}" &&
      cmake --build "$build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" &&
      cmake --install "$build"
  } >"$build/log" 2>&1; then
    tail -n 40 "$build/log" >&2
    echo "Building $package for the browser failed: see $build/log" >&2
    return 1
  fi
  {
    echo "$key"
    echo "# What emscripten answered to the configure checks of that version: see scripts/web.sh."
    sed -n 's/^\(HAVE_[A-Za-z0-9_]*\|LIBC_IS_GLIBC\|STDC_HEADERS\):INTERNAL=\(.*\)$/set(\1 "\2" CACHE INTERNAL "")/p' \
      "$build/CMakeCache.txt"
  } >"$build/checks.cmake"
  echo "$*" >"$stamp"
}

# Installs what is missing, builds what has changed, and leaves the site in build/web/site/.
build_web() {
  install_packages play web
  # The site carries the pictures, fonts and sounds that the desktop build bakes.
  [[ -e $root/build/release/build.ninja ]] || configure release BUILD_TESTING=OFF
  build release assets
  # Emscripten's tools are Node programs whose modules Debian keeps here.
  local -x NODE_PATH=/usr/share/nodejs
  local library
  for library in "${web_libraries[@]}"; do
    # shellcheck disable=SC2086 # The options are words.
    web_library $library
  done
  configure web
  build_in_web site
}

# build_in_web TARGET...: builds targets of the web preset.
build_in_web() {
  # Emscripten's tools are Node programs whose modules Debian keeps here.
  local -x NODE_PATH=/usr/share/nodejs
  build web "$@"
}
