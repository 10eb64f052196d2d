// A large block the program frees goes back to the system at once.
#include "runtime/FreedMemory.h"
#include "runtime/Jobs.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
// A sanitizer's allocator keeps freed blocks in a quarantine until this is called.
extern "C" void __sanitizer_purge_allocator();
#endif

namespace {

// The bytes of the process in memory.
long long resident()
{
    long long size = 0, pages = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%lld %lld", &size, &pages) != 2)
            pages = 0;
        std::fclose(f);
    }
    return pages * sysconf(_SC_PAGESIZE);
}

// On a thread that reads pictures, a block of 24 MB (a decoded bitmap) is freed twice over:
// each time it goes back to the system, not into that thread's heap.
TEST(FreedMemoryTest, ALargeBlockFreedGoesBackToTheSystemEveryTime)
{
    rt::freedMemoryGoesBack();   // as every program does as it starts
    constexpr size_t kSize = 24 * 1024 * 1024;
    long long given[2] = {0, 0};
    rt::runOnPool([&] {
        for (long long& back : given) {
            void* volatile block = std::malloc(kSize);   // volatile: the block is really taken
            ASSERT_NE(block, nullptr);
            std::memset(block, 1, kSize);
            const long long held = resident();
            std::free(block);
#if defined(__SANITIZE_ADDRESS__)
            __sanitizer_purge_allocator();
#endif
            back = held - resident();
        }
    });
    for (const long long back : given)
        EXPECT_GT(back, (long long)(kSize / 2));
}

} // namespace
