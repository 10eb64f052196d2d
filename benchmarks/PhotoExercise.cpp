#include "PhotoExercise.h"

#include "formats/PictureMatchFile.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace photos {

void writePhoto(const QString& path, int width, int height, int seed)
{
    QImage img(width, height, QImage::Format_RGB32);
    quint32 grain = 2463534242u + quint32(seed) * 7919u;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < width; ++x) {
            grain ^= grain << 13;
            grain ^= grain >> 17;
            grain ^= grain << 5;
            const int noise = int(grain & 15) - 8;
            line[x] = qRgb(qBound(0, (x * 255 / width + seed * 40) % 256 + noise, 255),
                           qBound(0, y * 255 / height + noise, 255),
                           qBound(0, ((x + y) * 255 / (width + height) + seed * 17) % 256 + noise, 255));
        }
    }
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    for (int k = 0; k < 24; ++k) {
        p.setBrush(QColor::fromHsv((seed * 37 + k * 17) % 360, 180, 220));
        p.drawEllipse((k * 97 + seed * 13) * width / 640 % width, (k * 53 + seed * 29) * height / 480 % height,
                      (40 + k * 5) * width / 640, (30 + k * 3) * height / 480);
    }
    p.end();
    img.save(path, "JPEG", 90);
}

QString exercise()
{
    static QTemporaryDir dir;
    static QString file;
    if (!file.isEmpty())
        return file;
    QDir(dir.path()).mkpath(QStringLiteral("photos_pics"));
    PictureMatchExercise ex;
    ex.instructions = QStringLiteral("Match the pictures with the text by clicking on them in any order.");
    for (int i = 0; i < 16; ++i) {
        const QString name = QStringLiteral("photo%1.jpg").arg(i);
        writePhoto(dir.filePath(QStringLiteral("photos_pics/") + name), 4000, 3000, i);
        ex.pictureNames << name;
        ex.texts << QStringLiteral("photograph number %1").arg(i + 1);
    }
    ex.languageOffset = 0;
    file = dir.filePath(QStringLiteral("photos.QXP"));
    PictureMatchFile::write(file, ex);
    return file;
}

} // namespace photos
