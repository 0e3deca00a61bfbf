#pragma once

// Whether the host may start threads. A page that is served without special headers has only the
// one, and the host then does every job on it.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define ISLES_THREADS 0
#else
#define ISLES_THREADS 1
#endif
