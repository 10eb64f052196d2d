#pragma once
// A picture held by Image, PictureBox, graphical buttons and the printer: a bitmap, or a
// drawing (a Windows metafile) that is drawn afresh at whatever size it is shown.
#include <QImage>
#include <QPixmap>
#include <QRectF>
#include <QSize>
#include <QString>

#include <memory>

class QPainter;

namespace rt {

class Metafile;

class Picture : public QPixmap {
public:
    using QPixmap::QPixmap;
    Picture() = default;
    Picture(const QPixmap& p) : QPixmap(p) {}
    static Picture fromImage(const QImage& image) { return Picture(QPixmap::fromImage(image)); }
    // A drawing (a metafile read), as big as its own size where it is shown at that size; a
    // null picture for no drawing.
    static Picture fromDrawing(std::shared_ptr<const Metafile> drawing);

    bool isDrawing() const;
    // The picture at exactly `size` pixels: a drawing drawn at that size; a bitmap shrunk by
    // averaging all the pixels each pixel of the result covers, or enlarged smoothly. The
    // last few sizes asked for are kept, so a picture shown again is not scaled again.
    QImage scaledTo(QSize size) const;
    // Draws the picture over `target` (in the painter's coordinates). On a raster painter
    // without rotation the box is filled with scaledTo() pixel for pixel; on a printer a
    // drawing goes as lines and shapes, a bitmap as it is (the printer scales it).
    void draw(QPainter& p, const QRectF& target) const;

private:
    struct Shared;
    Shared& shared() const;
    mutable std::shared_ptr<Shared> shared_;
};

// LoadPicture: "" gives no picture; a missing file, or anything but a regular file (a
// folder, a FIFO, a device), is error 53; a file that is no picture this program reads is
// 50003. Reads BMP, JPEG, GIF, PNG and Windows metafiles (placeable or not), told apart by
// their content. `largest` > 0: a bitmap bigger than that is shrunk to it while it is read.
Picture LoadPicture(const QString& path, QSize largest);

} // namespace rt
