// What the program frees goes back to the system, except while a document is written.
#include "runtime/FreedMemory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// The C library's allocator (a sanitizer's own allocator keeps no such thresholds).
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
// Whether a block of 24 MB (a decoded bitmap, a page's buffer) is mapped by itself, and so goes
// back to the system as it is freed.
bool aLargeBlockIsMappedByItself()
{
    constexpr size_t size = 24 * 1024 * 1024;
    const size_t before = mallinfo2().hblkhd;
    void* volatile block = std::malloc(size);   // volatile: the block is really taken
    const bool mapped = mallinfo2().hblkhd >= before + size;
    std::free(block);
    return mapped;
}

TEST(FreedMemoryTest, ABlockGoesBackExceptWhileMemoryIsKept)
{
    rt::freedMemoryGoesBack();
    EXPECT_TRUE(aLargeBlockIsMappedByItself());
    {
        const rt::FreedMemoryKept kept;
        EXPECT_FALSE(aLargeBlockIsMappedByItself());
    }
    EXPECT_TRUE(aLargeBlockIsMappedByItself());
}
#endif

} // namespace
