// A library with thread-local storage of its own, which glibc allocates for each thread that first
// reaches it after the library is loaded, as Mesa's shader compiler is in the game.

extern "C" __attribute__((visibility("default"))) void** isles_thread_block();

namespace {
thread_local void* block[3];
}

extern "C" void** isles_thread_block() {
  return block;
}
