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

namespace {
int g_roomsHeld = 0;   // on the screen's thread only
}

RoomForALongLayout::RoomForALongLayout(bool needed)
{
    if (!needed)
        return;
    held_ = true;
    if (g_roomsHeld++ > 0)
        return;
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, int(kMappedFrom));
    mallopt(M_TRIM_THRESHOLD, int(kKeptFree));
#endif
}

RoomForALongLayout::~RoomForALongLayout()
{
    if (!held_ || --g_roomsHeld > 0)
        return;
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, int(rt::kMappedFrom));
    mallopt(M_TRIM_THRESHOLD, int(rt::kKeptFree));
#endif
}

} // namespace rt
