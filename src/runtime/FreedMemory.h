#pragma once
// What becomes of a block the program frees: a large one goes back to the system at once, the
// room a key's work takes and gives back stays for the next key.
#include <cstddef>

namespace rt {

// Blocks of 2 MiB and more are mapped by themselves, and so go back to the system as they are
// freed, for the program's life. Left to itself the C library raises that size to the largest
// block freed, and each thread that reads pictures then keeps room in its heap for the largest
// it decoded: a Click & Match screen of sixteen costly metafiles peaks at 180-200 MB instead
// of 130-150 MB.
inline constexpr std::size_t kMappedFrom = 2 * 1024 * 1024;
// Free room up to 4 MiB at the top of a heap stays with it. A key in a box of 32,767
// characters has the line control lay out the whole text, taking and freeing some 1.5 MB (the
// letters' shapes and places) several times over: mapped by itself, or given back from the top
// of the heap (the library's 128 KiB once the mapping size is fixed), and taken again page by
// page, a key cost 45-73 ms on a quiet machine, 80-140 ms on a busy one, where it now costs
// 11-12 ms. The screens of sixteen metafiles peak 1.5-4 MB higher (130-131 MB, 75 MB).
inline constexpr std::size_t kKeptFree = 4 * 1024 * 1024;

// Sets both, once as the program starts (App::init).
void freedMemoryGoesBack();

// While one lives, blocks of up to 4 MiB come from the heap too, and up to 8 MiB of free room
// stays at its top. A multi-line box holds one while it handles an event and holds more than
// 32,767 characters: laid out, a paragraph of 65,535 characters takes some 2.3 MB for its
// letters' shapes and places and frees it at the next change. Mapped by itself each time, its
// pages handed over afresh by the system, a key there cost 22-26 ms; from the heap, 8-9 ms.
// The C library's thresholds belong to the whole program: while one is held (around each event
// such a box handles, a menu's or a message box's own loop inside that event included) the
// threads that read pictures keep blocks of that size too, and a screen of sixteen photographs
// read meanwhile would peak some 50 MB higher; so one is held only for such an event, never
// for long. Made on the screen's thread only; one inside another changes nothing.
class RoomForALongLayout {
public:
    static constexpr std::size_t kMappedFrom = 4 * 1024 * 1024;
    static constexpr std::size_t kKeptFree = 8 * 1024 * 1024;

    explicit RoomForALongLayout(bool needed);
    ~RoomForALongLayout();
    RoomForALongLayout(const RoomForALongLayout&) = delete;
    RoomForALongLayout& operator=(const RoomForALongLayout&) = delete;

private:
    bool held_ = false;
};

} // namespace rt
