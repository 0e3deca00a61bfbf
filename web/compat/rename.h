#pragma once

// Linux's renameat2, which this emscripten's C library lacks, for the one use that the game makes
// of it: a rename that never replaces. The page runs on one thread, so nothing can come between
// the look and the rename. Only names from the working folder are taken.

#include <cerrno>
#include <cstdio>

#include <sys/stat.h>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE 1

inline int renameat2(int /*fromFolder*/, const char* from, int /*toFolder*/, const char* to,
                     unsigned int flags) {
  struct stat existing {};
  if ((flags & RENAME_NOREPLACE) != 0 && ::stat(to, &existing) == 0) {
    errno = EEXIST;
    return -1;
  }
  return std::rename(from, to);
}
#endif
