/*
 * Builds photo-like pictures and writes them as a Picture Match exercise of sixteen pictures, in
 * one of three mixes of file formats. `photo` makes the pixels. `writePhoto`, `jpegBytes`,
 * `cmykJpeg` and `withOrientation` turn them into the bytes of each picture file. `exercise`
 * writes the pictures and the exercise file into a temporary folder and remembers the result for
 * each mix. That folder stays in a static map, so it lives until the program ends.
 */
#include "PhotoExercise.h"

#include "formats/PictureMatchFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace photos {

const char* nameOf(Mix mix)
{
    switch (mix) {
    case Mix::Baseline: return "baseline JPEG 4000x3000";
    case Mix::Mixed: return "progressive+CMYK+3 rotated JPEG 4000x3000";
    case Mix::Png: return "PNG 3000x2000";
    }
    // Reached only for a value outside the three enumerators.
    return "";
}

QImage photo(int width, int height, int seed)
{
    QImage img(width, height, QImage::Format_RGB32);
    // The seed moves the generator's start, so each picture gets a grain of its own.
    quint32 grain = 2463534242u + quint32(seed) * 7919u;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < width; ++x) {
            grain ^= grain << 13;
            grain ^= grain >> 17;
            grain ^= grain << 5;
            // `grain & 15` is 0..15, so the noise runs from -8 to 7.
            const int noise = int(grain & 15) - 8;
            // Each channel is a gradient plus noise, clamped to 0..255. For example, with width
            // 4000, x = 2000 and seed 1, red is 2000*255/4000 + 40 = 167, plus the noise.
            line[x] = qRgb(qBound(0, (x * 255 / width + seed * 40) % 256 + noise, 255),
                           qBound(0, y * 255 / height + noise, 255),
                           qBound(0, ((x + y) * 255 / (width + height) + seed * 17) % 256 + noise, 255));
        }
    }
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    for (int k = 0; k < 24; ++k) {
        p.setBrush(QColor::fromHsv((seed * 37 + k * 17) % 360, 180, 220));
        // Positions and sizes are laid out for 640 x 480 and scaled to the picture; the `% width`
        // and `% height` keep each ellipse's corner inside it. For k = 0 and seed 0 the corner is
        // (0, 0).
        p.drawEllipse((k * 97 + seed * 13) * width / 640 % width, (k * 53 + seed * 29) * height / 480 % height,
                      (40 + k * 5) * width / 640, (30 + k * 3) * height / 480);
    }
    // Painting ends before the picture is returned.
    p.end();
    return img;
}

void writePhoto(const QString& path, int width, int height, int seed) { photo(width, height, seed).save(path, "JPEG", 90); }

QByteArray withOrientation(const QByteArray& jpeg, int orientation)
{
    // APP1: "Exif", a big-endian TIFF header and one IFD with the Orientation tag (0x0112).
    const char exif[] = {'\xFF', '\xE1', 0, 34, 'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8,
                         0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, char(orientation), 0, 0, 0, 0, 0, 0};
    // Inserted right after the two-byte start-of-image marker, so the APP1 segment comes first.
    return jpeg.left(2) + QByteArray(exif, sizeof exif) + jpeg.mid(2);
}

QByteArray cmykJpeg(const QImage& image, int quality)
{
    jpeg_compress_struct cinfo {};
    jpeg_error_mgr jerr {};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // libjpeg allocates `out` and sets `size` as it writes; the bytes are copied and then freed
    // with `std::free` at the end.
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = JDIMENSION(image.width());
    cinfo.image_height = JDIMENSION(image.height());
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    // TRUE keeps the quantization tables within baseline limits.
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // One row buffer is reused for every scanline.
    std::vector<JSAMPLE> row(size_t(image.width()) * 4);
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            // Inverted CMYK, as Adobe's programs write it.
            const int c = 255 - qRed(line[x]), m = 255 - qGreen(line[x]), yl = 255 - qBlue(line[x]);
            const int k = std::min({c, m, yl});
            // For pure red (255,0,0): c=0, m=255, yl=255, k=0, which stores 255, 0, 0, 255.
            row[size_t(x) * 4 + 0] = JSAMPLE(255 - (c - k));
            row[size_t(x) * 4 + 1] = JSAMPLE(255 - (m - k));
            row[size_t(x) * 4 + 2] = JSAMPLE(255 - (yl - k));
            row[size_t(x) * 4 + 3] = JSAMPLE(255 - k);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(size));
    std::free(out);
    return bytes;
}

namespace {

QByteArray jpegBytes(const QImage& image, bool progressive)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // `writer` writes into `bytes` through this buffer.
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A failed write is only reported on stderr; the exercise is still written.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

} // namespace

QString exercise(Mix mix)
{
    static std::map<Mix, std::pair<std::unique_ptr<QTemporaryDir>, QString>> made;
    // `operator[]` makes an empty entry on the first call, so an empty `file` means the mix is not
    // written yet.
    auto& [dir, file] = made[mix];
    if (!file.isEmpty())
        return file;
    dir = std::make_unique<QTemporaryDir>();
    QDir(dir->path()).mkpath(QStringLiteral("photos_pics"));
    PictureMatchExercise ex;
    ex.instructions = QStringLiteral("Match the pictures with the text by clicking on them in any order.");
    for (int i = 0; i < 16; ++i) {
        const QString name = QStringLiteral("photo%1.%2").arg(i).arg(mix == Mix::Png ? "png" : "jpg");
        const QString path = dir->filePath(QStringLiteral("photos_pics/") + name);
        if (mix == Mix::Png) {
            photo(3000, 2000, i).save(path, "PNG");
        } else if (mix == Mix::Baseline || i > 4) {
            writePhoto(path, 4000, 3000, i);
        } else {
            const QImage picture = photo(4000, 3000, i);
            put(path, i == 0   ? jpegBytes(picture, true)
                      : i == 1 ? cmykJpeg(picture, 90)
                               : withOrientation(jpegBytes(picture, false), 6));
        }
        ex.pictureNames << name;
        ex.texts << QStringLiteral("photograph number %1").arg(i + 1);
    }
    ex.languageOffset = 0;
    file = dir->filePath(QStringLiteral("photos.QXP"));
    PictureMatchFile::write(file, ex);
    return file;
}

} // namespace photos
