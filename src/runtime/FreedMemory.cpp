// What becomes of the memory the program frees (the C library's thresholds).
#include "runtime/FreedMemory.h"

#include <cstdlib>   // says whether this is the GNU C library (__GLIBC__)
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace rt {

namespace {

// The C library's own defaults, fixed (setting them stops it raising them itself).
constexpr int kGoesBack = 128 * 1024;

void thresholds([[maybe_unused]] int mappedAbove, [[maybe_unused]] int trimmedAbove)
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, mappedAbove);
    mallopt(M_TRIM_THRESHOLD, trimmedAbove);
#endif
}

} // namespace

void freedMemoryGoesBack() { thresholds(kGoesBack, kGoesBack); }

void giveFreedMemoryBack()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

FreedMemoryKept::FreedMemoryKept() { thresholds(32 * 1024 * 1024, 64 * 1024 * 1024); }

FreedMemoryKept::~FreedMemoryKept()
{
    freedMemoryGoesBack();
    giveFreedMemoryBack();
}

} // namespace rt
