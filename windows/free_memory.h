#pragma once
// Gives the heap's free pages back to the system after an action that held
// much memory for a while (a rescoring of the whole log, a long report): the
// allocator keeps them otherwise, and the program would go on holding what
// its largest moment took.
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quorva {

inline void GiveBackFreeMemory() {
#if defined(__GLIBC__)
  ::malloc_trim(0);
#endif
}

}  // namespace quorva
