#pragma once
// Picture Match exercises of sixteen phone photos, written once per run into a folder of their
// own, for bench_photo_match and the photo_player program.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace photos {

// The pictures of an exercise.
enum class Mix {
    Baseline,   // 16 baseline JPEGs of 4000 x 3000
    Mixed,      // the same with one progressive and one CMYK JPEG, and three portrait photos
                // stored on their side with an Exif orientation of 6
    Png,        // 16 PNGs of 3000 x 2000
};
const char* nameOf(Mix mix);

// The exercise file of the mix (photos.QXP beside its media folder photos_pics, in a folder
// of its own), written on the first call; the folders go when the program ends.
QString exercise(Mix mix = Mix::Baseline);
// A photo-like picture of `width` x `height`: gradients, shapes and the fine grain of a
// camera, so that its files are of a usual size for their pixels.
QImage photo(int width, int height, int seed);
// Writes one photo-like picture of `width` x `height` as a baseline JPEG.
void writePhoto(const QString& path, int width, int height, int seed);
// `jpeg` with an Exif segment giving the orientation (1-8) it is to be seen in.
QByteArray withOrientation(const QByteArray& jpeg, int orientation);
// `image` as a CMYK JPEG (as print shops and some scanners write them); empty when it
// cannot be written.
QByteArray cmykJpeg(const QImage& image, int quality);

} // namespace photos
