// Stands in for a file system that has no locks, as some network homes have none, for the program
// that loads it first.

#include <cerrno>

extern "C" int flock(int /*descriptor*/, int /*operation*/) {
  errno = ENOLCK;
  return -1;
}
