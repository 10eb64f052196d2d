// What becomes of a large block the program frees (the C library's threshold for mapping one).
#include "runtime/FreedMemory.h"

#include <cstdlib>   // says whether this is the GNU C library (__GLIBC__)
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace rt {

void freedMemoryGoesBack()
{
#if defined(__GLIBC__)
    // The library's own default, fixed: set, it is no longer raised.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

} // namespace rt
