#include "engine/platform/free_memory.h"

// A standard header first: it says which C library this is (__GLIBC__).
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void give_back_free_memory() {
#if defined(__GLIBC__)
  // Every arena, not only the top of the main one: the renderer's threads allocate in arenas
  // of their own.
  malloc_trim(0);
#endif
}

}  // namespace engine
