// What becomes of a block the program frees (the C library's thresholds for mapping a block by
// itself and for giving the top of the heap back).
#include "runtime/FreedMemory.h"

#include <cstdlib>   // says whether this is the GNU C library (__GLIBC__)
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace rt {

void freedMemoryGoesBack()
{
#if defined(__GLIBC__)
    // Both fixed: set, neither is raised any more.
    mallopt(M_MMAP_THRESHOLD, int(kMappedFrom));
    mallopt(M_TRIM_THRESHOLD, int(kKeptFree));
#endif
}

} // namespace rt
