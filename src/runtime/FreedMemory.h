#pragma once
// What becomes of the memory the program frees: given back to the system at once, or kept
// for the next use while a document is written page by page.

namespace rt {

// Blocks above 128 KiB are mapped by themselves and the free top of a heap above 128 KiB goes
// back to the system, and both stay there. Left to itself the C library raises both to the
// largest block freed, and each reading thread's heap then keeps room for the largest
// pictures it decoded (a metafile's bitmap of 16 MB and its copy, on each of eight threads)
// for the program's life.
void freedMemoryGoesBack();

// Gives what the heaps hold free back to the system now. Each thread that reads pictures has
// a heap of its own, which keeps the small blocks its pictures freed (a drawing's points,
// paths and outlines) for its next use.
void giveFreedMemoryBack();

// While one lives, freed memory stays with the program (blocks up to 32 MiB come from the
// heap, up to 64 MiB of its free top is kept): a document's writer takes and gives back a
// page's buffers page by page, and mapping them afresh each time (page faults and all) is
// half of the writing of a long sheet. When it ends, freed memory goes back again, with what
// was kept.
class FreedMemoryKept {
public:
    FreedMemoryKept();
    ~FreedMemoryKept();
    FreedMemoryKept(const FreedMemoryKept&) = delete;
    FreedMemoryKept& operator=(const FreedMemoryKept&) = delete;
};

} // namespace rt
