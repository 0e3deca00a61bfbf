# Writes what emscripten answered to a library's configure checks, each a run of the compiler, as
# an initial cache that the next build of that version can start from: copy it to
# scripts/web-checks/ when a library or emscripten changes. Run as a script, with CACHE the
# library's CMakeCache.txt, KEY the first line that names the versions, and OUTPUT the file.
file(STRINGS ${CACHE} lines REGEX "^(HAVE_[A-Za-z0-9_]*|LIBC_IS_GLIBC|STDC_HEADERS):INTERNAL=")
set(text "${KEY}\n# What emscripten answered to the configure checks of that version: see cmake/WebEdition.cmake.\n")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^([A-Za-z0-9_]*):INTERNAL=(.*)$" "set(\\1 \"\\2\" CACHE INTERNAL \"\")" line
    "${line}")
  string(APPEND text "${line}\n")
endforeach()
file(WRITE ${OUTPUT} "${text}")
