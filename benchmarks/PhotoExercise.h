#pragma once
// A Picture Match exercise of sixteen phone photos (4000 x 3000 JPEG files), written once
// per run into a folder of its own, for bench_photo_match and the photo_player program.
#include <QString>

namespace photos {

// The exercise file (photos.QXP beside its media folder photos_pics), written on the first
// call; the folder goes when the program ends.
QString exercise();
// Writes one photo-like picture of `width` x `height` as a JPEG (gradients, shapes and the
// fine grain of a camera, so that the file is of a usual size for its pixels).
void writePhoto(const QString& path, int width, int height, int seed);

} // namespace photos
