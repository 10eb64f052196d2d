#pragma once
// The pictures of the tower scene: the play-safe cross, the rubble and the sun's face.
#include "runtime/Canvas.h"

namespace towerpictures {

// A red cross on a clear ground, laid over a spent face.
const rt::Picture& cross();
// A heap of broken storeys at the tower's foot.
const rt::Picture& rubble();
// Eyebrows, eyes and a smile on a clear ground, laid over the sun.
const rt::Picture& sunFace();

} // namespace towerpictures
