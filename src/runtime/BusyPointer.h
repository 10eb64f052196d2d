#pragma once
// The busy pointer while a slow step runs on the window's thread.
#include "runtime/Form.h"
#include "runtime/Types.h"

namespace rt {

// Screen.MousePointer is the hourglass while it lives; the pointer before it comes back when
// it goes.
class BusyPointer {
public:
    BusyPointer() : before_(screenMousePointer()) { setScreenMousePointer(vbHourglass); }
    ~BusyPointer() { setScreenMousePointer(before_); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    int before_;
};

} // namespace rt
