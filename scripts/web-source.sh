#!/usr/bin/env bash
# Unpacks a Debian source package, of the version given, for the web edition's build to build.
# usage: scripts/web-source.sh PACKAGE=VERSION APT_FOLDER DESTINATION
# apt-get runs with source lists and package lists of its own in APT_FOLDER, so that the system's
# settings are left as they are.
set -euo pipefail
package=${1%%=*} version=${1#*=} apt=$2 destination=$3

web_apt() {
  apt-get -o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts="$apt/sources.list.d" \
    -o Dir::State::Lists="$apt/lists" -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache= \
    -o APT::Sandbox::User=root "$@"
}

# The system's own package sources, each turned into the source of its source packages.
source_lists() {
  local file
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

download=$apt/downloads/$package
dsc=$download/${package}_${version#*:}.dsc
# A mirror may lack the upstream author's detached signature of a tarball, which unpacking does not
# need: every other file that the package lists is enough.
fetched() {
  [[ -f $dsc ]] || return 1
  local file
  while read -r file; do
    [[ $file == *.asc || -f $download/$file ]] || return 1
  done < <(sed -n '/^Files:/,/^[^ ]/s/^ [0-9a-f]* [0-9]* //p' "$dsc")
}
fetch() {
  (cd "$download" && web_apt source -qq --download-only "$1") || fetched
}

rm -rf "$download" "$destination"
mkdir -p "$download" "$apt"
# One at a time on the lists, as the build fetches its packages side by side.
exec 9>"$apt/fetching"
flock 9
[[ -d $apt/lists ]] || source_lists
if ! fetch "$1" 2>/dev/null; then
  source_lists # The lists may be older than the archive.
  fetch "$1"
fi
# apt has checked each file that it kept against the archive's signed index.
dpkg-source --no-check -x "$dsc" "$destination" >/dev/null
