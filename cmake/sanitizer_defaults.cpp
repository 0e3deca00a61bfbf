// Linked into every program of a build under the address sanitizer: its defaults there, which
// ASAN_OPTIONS overrides flag by flag.
//
// The runtime (GCC 12's, and Clang's before 17) watches each thread's first reach into the
// thread-local storage of a loaded library, and measures the block that glibc allocates for it
// only where the block begins 16 bytes into a page: it then reads the two words before it as the
// header that the glibc of 2014 put there. Today those words are the allocator's own header of the
// block, and the range that they make begins near address 0, so the leak check at the end, which
// scans it, dies ("Tracer caught signal 11"). Mesa's shader compiler has such a block in the
// game's main thread, somewhere else on each run. Not watching loses the check nothing: any other
// block the runtime leaves unmeasured, and glibc's blocks are the heap's, reached through the
// thread's own table of them (tests/leak_check).

extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options();

extern "C" const char* __asan_default_options() {
  return "intercept_tls_get_addr=0";
}
