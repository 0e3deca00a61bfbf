// Stands in for a file system that can neither rename without replacing nor make a link, as FAT
// and exFAT through FUSE cannot, for the program that loads it first.

#include <cerrno>

#include <fcntl.h>
#include <stdio.h>

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to,
                         unsigned int flags) {
  if (flags != 0) {
    errno = EINVAL;
    return -1;
  }
  return ::renameat(fromFolder, from, toFolder, to);
}

extern "C" int link(const char* /*from*/, const char* /*to*/) {
  errno = EPERM;
  return -1;
}
