// Build tool: writes a picture's pixels unpacked, so a program shows it without decoding it.
//
// Usage: corvandel_pack_picture <picture> <output>
// The output starts with a 32-byte header (see src/shell/TilePictures.cpp, which reads it):
// "CVPX", then width, height, QImage format and bytes per line as little-endian 32-bit numbers,
// then twelve zero bytes; the rows follow. Opaque pictures are kept as RGB32, others as
// premultiplied ARGB32: the formats a window draws from, so a program can show the linked-in
// bytes as they are, without converting or even copying them.
#include <QFile>
#include <QImage>
#include <QtEndian>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <picture> <output>\n", argv[0]);
        return 2;
    }
    QImage image(QString::fromLocal8Bit(argv[1]));
    if (image.isNull()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                          : QImage::Format_RGB32);
    QByteArray out(32, '\0');
    out.replace(0, 4, "CVPX");
    const quint32 fields[4] = {quint32(image.width()), quint32(image.height()),
                               quint32(image.format()), quint32(image.bytesPerLine())};
    for (int k = 0; k < 4; ++k)
        qToLittleEndian(fields[k], out.data() + 4 + 4 * k);
    out.append(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());

    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size()) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
