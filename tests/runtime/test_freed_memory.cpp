// A large block the program frees goes back to the system at once.
#include "runtime/FreedMemory.h"
#include "runtime/Jobs.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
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

#if !defined(__SANITIZE_ADDRESS__)
// The pages the process has had the system hand it so far.
long pagesHanded()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// What a key in a box at its longest takes and frees again (the line control's shapes of its
// 32,767 letters, about 1.5 MB), on the screen's thread: taken again, it takes no new pages
// from the system. (A sanitizer's allocator keeps freed blocks aside: this holds for the C
// library's own.)
TEST(FreedMemoryTest, TheRoomAKeyTakesAndFreesStaysForTheNextKey)
{
    rt::freedMemoryGoesBack();
    constexpr size_t kSize = 1536 * 1024;
    long handed[3] = {0, 0, 0};
    for (long& pages : handed) {
        const long before = pagesHanded();
        char* volatile block = static_cast<char*>(std::malloc(kSize));
        ASSERT_NE(block, nullptr);
        std::memset(block, 1, kSize);
        std::free(block);
        pages = pagesHanded() - before;
    }
    // The first time the heap grows; then the same room serves (a page or two of other work).
    EXPECT_LT(handed[1], 16);
    EXPECT_LT(handed[2], 16);
}
#endif

} // namespace
