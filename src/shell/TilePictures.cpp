#include "shell/TilePictures.h"

#include "shell/PackedTiles.h"

#include "runtime/FileAccess.h"
#include "runtime/Form.h"

#include <QImage>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace tilepictures {

namespace {

const QString kTileFolder = QStringLiteral(":/tiles/");

// The picture packed at build time for a resource path under :/tiles/, or a null image.
// The image shares the linked-in bytes; nothing is decoded, and as the bytes are already in
// the window's own format, the pixmap made from it shares them too.
QImage packed(const QString& path)
{
    if (!path.startsWith(kTileFolder))
        return {};
    const QByteArray name = path.mid(kTileFolder.size()).toUtf8();
    for (const PackedTile* t = kPackedTiles; t->name; ++t) {
        if (name != t->name)
            continue;
        const qsizetype size = t->end - t->begin;
        if (size < 32 || std::memcmp(t->begin, "CVPX", 4) != 0)
            return {};
        const auto field = [&](int k) { return qFromLittleEndian<quint32>(t->begin + 4 + 4 * k); };
        const quint32 width = field(0), height = field(1), format = field(2), bytesPerLine = field(3);
        const int depth = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied ? 4 : 0;
        if (depth == 0 || width == 0 || height == 0 || width > 8192 || height > 8192
            || bytesPerLine < width * depth || qsizetype(bytesPerLine) * height > size - 32)
            return {};
        return QImage(t->begin + 32, int(width), int(height), qsizetype(bytesPerLine), QImage::Format(format));
    }
    return {};
}

} // namespace

std::vector<QPixmap> load(const QStringList& paths)
{
    const int n = int(paths.size());
    std::vector<QImage> images(size_t(std::max(n, 0)));
    std::vector<int> toDecode;
    for (int k = 0; k < n; ++k) {
        images[size_t(k)] = packed(paths[k]);
        if (images[size_t(k)].isNull())
            toDecode.push_back(k);
    }

    // Any picture not packed is decoded from its resource's bytes on the pool's threads while
    // the windows draw.
    // QImage (unlike QPixmap) may be made on any thread.
    rt::runWhileDrawing(toDecode.size(), [&] {
        return [&](size_t j) { images[size_t(toDecode[j])] = QImage::fromData(rt::resourceBytes(paths[toDecode[j]])); };
    });

    std::vector<QPixmap> pictures;
    pictures.reserve(images.size());
    for (const QImage& image : images)
        pictures.push_back(QPixmap::fromImage(image));
    return pictures;
}

} // namespace tilepictures
