#pragma once
// What becomes of a large block the program frees: it goes back to the system at once.

namespace rt {

// Blocks above 128 KiB are mapped by themselves, and so go back to the system as they are
// freed, for the program's life. Left to itself the C library raises that size to the largest
// block freed, and each thread that reads pictures then keeps room in its heap for the largest
// it decoded: a Click & Match screen of sixteen costly metafiles peaks at 180-200 MB instead
// of 130-150 MB. Set once as the program starts (App::init).
void freedMemoryGoesBack();

} // namespace rt
