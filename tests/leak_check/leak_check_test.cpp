// Ends under the address sanitizer's leak check with a loaded library's thread-local block where
// its runtime takes such a block for one of the glibc of 2014: 16 bytes into a page.
// Usage: leak_check_test LIBRARY [lose]. With "lose" it also loses a block, of 4321 bytes, and
// keeps one of 1234 bytes in the library's thread-local block alone, which the check must find.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <dlfcn.h>

namespace {

constexpr std::uintptr_t kPage = 4096;
constexpr std::uintptr_t kSuspect = 16;

/// Blocks of the size of the library's, so that the next one that the heap gives begins 16 bytes
/// into a page. They are kept, here, so that none of them is lost.
void* taken[4096];

bool lineUpTheNextBlock(std::size_t size) {
  taken[0] = std::malloc(size);
  taken[1] = std::malloc(size);
  const auto step =
      reinterpret_cast<std::uintptr_t>(taken[1]) - reinterpret_cast<std::uintptr_t>(taken[0]);
  for (std::size_t count = 2; count < std::size(taken); ++count) {
    const auto last = reinterpret_cast<std::uintptr_t>(taken[count - 1]);
    if ((last + step) % kPage == kSuspect) return true;
    taken[count] = std::malloc(size);
  }
  return false;
}

/// Where the lost block was, for a moment.
void* volatile once = nullptr;

[[gnu::noinline]] void loseABlock() {
  once = std::malloc(4321);
  once = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  void* library = ::dlopen(argv[1], RTLD_NOW);
  if (!library) {
    std::fprintf(stderr, "%s\n", ::dlerror());
    return 2;
  }
  const auto threadBlock = reinterpret_cast<void** (*)()>(::dlsym(library, "isles_thread_block"));
  if (!threadBlock || !lineUpTheNextBlock(3 * sizeof(void*))) return 2;
  void** block = threadBlock();  // glibc allocates this thread's block now.
  if (reinterpret_cast<std::uintptr_t>(block) % kPage != kSuspect) {
    std::fprintf(stderr, "the library's block is at %p, not 16 bytes into a page\n",
                 static_cast<void*>(block));
    return 2;
  }
  if (argc > 2 && std::string_view(argv[2]) == "lose") {
    block[0] = std::malloc(1234);
    loseABlock();
  }
  return 0;
}
