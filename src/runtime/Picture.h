#pragma once
// A picture held by Image, PictureBox, graphical buttons and the printer: a bitmap, or a
// drawing (a Windows metafile), shown at any size from the one image made of it as it was
// read (Metafile::read). A bitmap
// read for a box smaller than the file remembers its file, and reads it again when it is
// drawn bigger or printed.
#include <QImage>
#include <QPixmap>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QPainter;

namespace rt {

class Metafile;

class Picture : public QPixmap {
public:
    using QPixmap::QPixmap;
    Picture() = default;
    Picture(const QPixmap& p) : QPixmap(p) {}
    static Picture fromImage(const QImage& image) { return Picture(QPixmap::fromImage(image)); }
    bool isDrawing() const;
    // The size of the picture in its file: bigger than size() for a bitmap read smaller
    // than its file (LoadPicture with the size of the box that shows it); a drawing's is the
    // size of the image made of it; else size().
    QSize fileSize() const;
    // The picture at exactly `size` pixels: a drawing's image, or a bitmap, shrunk by
    // averaging all the pixels each pixel of the result covers, or enlarged smoothly (one
    // read smaller than its file is first read again at the size needed, up to the file's
    // own). The last few sizes asked for are kept, so a picture shown again is not scaled
    // again.
    QImage scaledTo(QSize size) const;
    // Draws the picture over `target` (in the painter's coordinates). On a raster painter
    // without rotation the box is filled with scaledTo() pixel for pixel; on a printer a
    // drawing goes as its image, a bitmap as it is (the printer scales them), one read
    // smaller than its file read again at the size it is printed, up to the file's own.
    void draw(QPainter& p, const QRectF& target) const;

private:
    struct Shared;
    Shared& shared() const;
    // The bitmap read again for a box of `box` device pixels; null when it is not one read
    // smaller than its file, the file changed or went, or it is no bigger than this one.
    QImage reread(QSize box, bool keep) const;
    friend struct PictureReading;   // the readers of files
    mutable std::shared_ptr<Shared> shared_;
};

// A bitmap whose file says it has more pixels than this is refused unread (as one that cannot
// be read): far above any photo (a 48-megapixel phone photo is 8000 x 6000). Below it, a
// bitmap is decoded at no more pixels than its box needs (a JPEG down to an eighth of its
// size, a PNG row by row at any size, one of a colour table whole), turned upright as its file
// says. A bitmap of a colour table is made smaller in true colour, keeping the transparency its
// table gives.
constexpr qint64 kMaxPicturePixels = 100'000'000;
// A bitmap whose decoder goes through all its pixels whatever size it is shown at (a BMP, a
// GIF, a PNG) or keeps all of it until the end (a progressive JPEG) is refused unread above
// this many pixels (about 5800 x 4300), so that reading one takes well under a second and
// never more than about 100 MB.
constexpr qint64 kMaxWholeDecodePixels = 25'000'000;

// LoadPicture: "" gives no picture; a missing file, or anything but a regular file (a
// folder, a FIFO, a device), is error 53; a file that is no picture this program reads is
// 50003. Reads BMP, JPEG, GIF, PNG and Windows metafiles (placeable or not), told apart by
// their content.
// A JPEG is shown, measured and printed the way its file says it is to be seen (its Exif
// orientation: turned, mirrored or both); its size is the upright one.
// `shownAt`, the size in pixels of the box that shows the picture stretched to it: a bitmap
// that fills the box at a half, a quarter, ... of its size is read at the smallest of these
// sizes that still fills it (a JPEG is scaled while it is decoded, at a fraction of the cost
// of the whole). The picture remembers its file, to be read again when it is drawn bigger
// or printed. Without `shownAt` the whole bitmap is read.
Picture LoadPicture(const QString& path, QSize shownAt);

// Pictures read from files are kept for the exercise that shows them, by file (its path and
// identity: device, inode, size and time of change) and, for a bitmap, the size read, so
// that a picture shown again, or in another box that the same size fills, is not read
// again. What is kept is bounded in memory; the pictures read last stay. Naming another
// exercise forgets them.
void keepPicturesFor(const QString& exercise);
// Reads the pictures a screen is about to show, each (file, shownAt) as LoadPicture would,
// side by side on the processor's cores (as many at once as their decoding memory allows:
// about 48 MB together; one that needs more is read alone), and keeps the bitmaps and the
// refusals as above, and the metafiles' drawings with them, so that the screen's own
// LoadPicture calls find them read and drawn. A failure of any kind while one is read
// refuses that picture only.
void readPicturesAhead(const std::vector<std::pair<QString, QSize>>& pictures);
// Reads the one picture of `path` for a box of `shownAt` as readPicturesAhead does, its file
// looked at on the job layer (runOnFiles, runtime/FileAccess.h) while the windows draw: true
// once LoadPicture(path, shownAt) finds it read, or refused, or a file that is not there;
// false when the file did not come within the safety net, and LoadPicture would wait for it.
bool readPictureAhead(const QString& path, QSize shownAt);
void forgetPictures();
// How many bitmaps were decoded from files since the program started (tests).
int bitmapDecodes();
// The most pixels a decoder made for one bitmap since this was last asked (tests).
qint64 largestBitmapDecode();
// Tests: `hook` runs just before each bitmap is decoded, with the size its header gives, on
// the thread that decodes it (an exception it throws is a failure of that decode); none:
// nothing.
void setBeforeDecode(std::function<void(QSize)> hook);

} // namespace rt
