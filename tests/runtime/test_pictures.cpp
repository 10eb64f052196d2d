// Pictures read from files (bitmaps and metafiles) and drawn at the size of their box.
#include "testkit/Exercises.h"
#include "testkit/CostlyMetafiles.h"
#include "testkit/Metafiles.h"
#include "testkit/TestKit.h"

#include "runtime/Errors.h"
#include "runtime/Metafile.h"
#include "runtime/Printer.h"
#include "runtime/Seam.h"
#include "runtime/Services.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <functional>
#include <new>
#include <stdexcept>

using namespace rt;

namespace {

class frmPictures : public Form {
    RT_FORM(frmPictures)
public:
    frmPictures() : Form(FormName)
    {
        setClientSize(9000, 6000);
        setBackColor(RGB(0, 0, 255));
        Image1.setStretch(true);
        Image1.Move(0, 0, 3000, 1500);        // 200 x 100 pixels
        Image2.setStretch(true);
        Image2.Move(4500, 0, 600, 600);       // 40 x 40 pixels
        Picture1.Move(4500, 1500, 1500, 1500);
        Picture1.setBorderStyle(0);
    }
    Image Image1{this, "Image1"};
    Image Image2{this, "Image2"};
    PictureBox Picture1{this, "Picture1"};
};
RT_REGISTER_FORM(frmPictures)

class PictureTest : public tk::ScreenTest {
protected:
    // The error number LoadPicture throws for the file; 0 when it reads it.
    static int loadError(const QString& path)
    {
        try {
            LoadPicture(path);
            return 0;
        } catch (const RuntimeError& e) {
            return e.number();
        }
    }
    static int loadError(const QString& name, const QByteArray& bytes)
    {
        const QString path = tk::mediaPath(name);
        tk::putFileBytes(path, bytes);
        return loadError(path);
    }
    static QImage drawn(tk::Metafile kind, QSize size = {})
    {
        const Picture p = LoadPicture(tk::writeMetafile("drawing.wmf", kind));
        return size.isValid() ? p.scaledTo(size) : p.toImage();
    }
    static bool red(const QColor& c) { return c.red() > 230 && c.green() < 30 && c.blue() < 30; }
    static bool white(const QColor& c) { return c.red() > 230 && c.green() > 230 && c.blue() > 230; }
    // A white 160 x 160 bitmap with a black line every fourth row.
    static QString linesPicture()
    {
        QImage lines(160, 160, QImage::Format_RGB32);
        lines.fill(Qt::white);
        for (int y = 0; y < 160; y += 4)
            for (int x = 0; x < 160; ++x)
                lines.setPixelColor(x, y, Qt::black);
        const QString path = tk::mediaPath("lines.bmp");
        EXPECT_TRUE(lines.save(path, "BMP"));
        return path;
    }
    static QColor at(const QImage& image, int x, int y) { return image.pixelColor(x, y); }
    static QColor colourOf(OleColor c) { return toQColor(c); }
    // The box around the pixels of the image that are near the colour.
    static QRect boxOf(const QImage& image, const QColor& colour)
    {
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green()) + qAbs(c.blue() - colour.blue()) < 60)
                    box |= QRect(x, y, 1, 1);
            }
        return box;
    }
};

TEST_F(PictureTest, MetafilesAreReadAsDrawingsAndDamagedOnesAreRefused)
{
    const Picture rect = LoadPicture(tk::writeMetafile("shape.wmf", tk::Metafile::RedRectangle));
    EXPECT_TRUE(rect.isDrawing());
    EXPECT_EQ(rect.size(), QSize(192, 96));   // two inches by one
    EXPECT_TRUE(red(rect.toImage().pixelColor(40, 48)));
    EXPECT_TRUE(white(rect.toImage().pixelColor(150, 48)));

    const Picture plain = LoadPicture(tk::writeMetafile("plain.WMF", tk::Metafile::Plain));
    ASSERT_TRUE(plain.isDrawing());
    EXPECT_TRUE(red(plain.scaledTo(QSize(100, 50)).pixelColor(20, 25)));
    EXPECT_TRUE(white(plain.scaledTo(QSize(100, 50)).pixelColor(80, 25)));

    // The text's capitals cover a good part of its middle band.
    const QImage text = LoadPicture(tk::writeMetafile("text.wmf", tk::Metafile::Text)).scaledTo(QSize(200, 100));
    int dark = 0;
    for (int x = 10; x < 190; ++x)
        dark += text.pixelColor(x, 50).lightness() < 100;
    EXPECT_GT(dark, 20);

    QByteArray noise;
    for (int i = 0; i < 400; ++i)
        noise.append(char((i * 131 + 7) % 256));
    const struct {
        const char* name;
        QByteArray bytes;
    } refused[] = {
        {"truncated.wmf", tk::metafileBytes(tk::Metafile::Truncated)},
        {"garbage.wmf", tk::metafileBytes(tk::Metafile::Garbage)},
        {"noise.wmf", noise},
        {"header.wmf", QByteArray::fromHex("d7cdc69a0000") + QByteArray(40, '\0')},
        // Drawings come only from metafiles: an SVG may name other files.
        {"drawing.bmp", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"9\" height=\"9\">"
                        "<rect width=\"9\" height=\"9\" fill=\"red\"/></svg>"},
    };
    for (const auto& r : refused) {
        const QString path = tk::mediaPath(r.name);
        tk::putFileBytes(path, r.bytes);
        EXPECT_EQ(loadError(path), err::UnexpectedError) << r.name;
    }
}

TEST_F(PictureTest, ADrawingFillsItsBoxWithSharpEdges)
{
    frmPictures& f = F<frmPictures>();
    f.Show();
    f.Image1.setPicture(LoadPicture(tk::writeMetafile("shape.wmf", tk::Metafile::RedRectangle)));
    // 200 pixels wide: red up to x = 100, white from there, with no blurred edge between.
    EXPECT_TRUE(red(colourOf(f.Point(15 * 98, 750))));
    EXPECT_TRUE(white(colourOf(f.Point(15 * 101, 750))));
    EXPECT_EQ(f.Image1.Picture().scaledTo(QSize(1000, 500)).pixelColor(498, 250), QColor(Qt::red));
    EXPECT_EQ(f.Image1.Picture().scaledTo(QSize(1000, 500)).pixelColor(501, 250), QColor(Qt::white));
    // Shown in a square box: squeezed into it, not cut.
    f.Image1.setWidth(1500);
    EXPECT_TRUE(red(colourOf(f.Point(15 * 45, 750))));
    EXPECT_TRUE(white(colourOf(f.Point(15 * 55, 750))));
    EXPECT_EQ(f.Point(15 * 150, 750), RGB(0, 0, 255));
}

// On a screen with more pixels than its coordinates say (a desktop scaled to 125 % or 200 %), a
// picture fills the same part of its window as on any other screen, no bigger and no further
// from the window's corner.
TEST_F(PictureTest, APictureKeepsItsPlaceAndSizeOnAScaledScreen)
{
    frmPictures& f = F<frmPictures>();
    f.Show();
    f.Image1.Move(1500, 750, 3000, 1500);   // at 100, 50: 200 x 100 pixels, its left half red
    f.Image1.setPicture(LoadPicture(tk::writeMetafile("shape.wmf", tk::Metafile::RedRectangle)));
    QWidget* window = Seam::window(f);
    ASSERT_NE(window, nullptr);
    // Where the red is in the window drawn at `ratio` device pixels to a pixel.
    const auto redBox = [window](qreal ratio) {
        QImage image((QSizeF(window->size()) * ratio).toSize(), QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::black);
        window->render(&image);
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (red(image.pixelColor(x, y)))
                    box |= QRect(x, y, 1, 1);
        return box;
    };
    const QRect plain = redBox(1);
    ASSERT_EQ(plain.size(), QSize(100, 100));
    for (const qreal ratio : {1.25, 2.0}) {
        const QRect scaled = redBox(ratio);
        EXPECT_NEAR(scaled.left(), plain.left() * ratio, 2) << ratio;
        EXPECT_NEAR(scaled.top(), plain.top() * ratio, 2) << ratio;
        EXPECT_NEAR(scaled.width(), plain.width() * ratio, 2) << ratio;
        EXPECT_NEAR(scaled.height(), plain.height() * ratio, 2) << ratio;
    }
}

// A picture shown much smaller than its file reads as it does on paper: every pixel counts.
TEST_F(PictureTest, AShrunkPictureAveragesAllItsPixels)
{
    // A black line every fourth row of a white 160 x 160 picture, shown 40 x 40: three parts
    // white to one black everywhere, not the colour of the rows a sampling lands on.
    const QString path = linesPicture();

    frmPictures& f = F<frmPictures>();
    f.Show();
    f.Image2.setPicture(LoadPicture(path));
    f.Picture1.PaintPicture(LoadPicture(path), 0, 0, 600, 600);
    for (int y : {1, 7, 22, 38})
        for (int x : {2, 20, 37}) {
            EXPECT_NEAR(colourOf(f.Point(4500 + 15 * x, 15 * y)).green(), 191, 10) << x << "," << y;
            EXPECT_NEAR(colourOf(f.Picture1.Point(15 * x, 15 * y)).green(), 191, 10) << x << "," << y;
        }
}

TEST_F(PictureTest, OnlyRegularFilesAreOpened)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe.bmp");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = dir.filePath("link.bmp");
    ASSERT_TRUE(QFile::link(fifo, link));
    // Opening the FIFO would wait for a writer for ever.
    for (const QString& path : {fifo, link, QStringLiteral("/dev/zero"), dir.path(), dir.filePath("missing.bmp")})
        EXPECT_EQ(loadError(path), err::FileNotFound) << path.toStdString();
}

// A metafile looks as its records draw it, whatever the background mode, the width of its
// pen or the frame it declares.
TEST_F(PictureTest, FillsAreSolidAndPolylinesOpen)
{
    // A solid fill after the background mode went transparent: pure red, not pink.
    EXPECT_EQ(drawn(tk::Metafile::Filled).pixelColor(96, 48), QColor(255, 0, 0));
    EXPECT_TRUE(white(drawn(tk::Metafile::Filled).pixelColor(20, 48)));
    // The zigzag's line is red, and the triangles it outlines stay as white as the frame.
    const QImage zigzag = drawn(tk::Metafile::Zigzag, QSize(200, 100));
    EXPECT_TRUE(red(zigzag.pixelColor(30, 50))) << zigzag.pixelColor(30, 50).name().toStdString();
    for (const QPoint at : {QPoint(50, 70), QPoint(90, 30), QPoint(130, 70)})
        EXPECT_TRUE(white(zigzag.pixelColor(at))) << at.x() << " " << zigzag.pixelColor(at).name().toStdString();
}

// At its own size (192 x 192) and bigger: the drawing every size is shown from draws it as
// many pixels wide as it is bigger than the picture's own size.
TEST_F(PictureTest, AZeroWidthPenDrawsALineOfAPixelAtItsOwnSizeAndBigger)
{
    for (const QSize size : {QSize(192, 192), QSize(400, 400), QSize(900, 900)}) {
        const QImage grid = drawn(tk::Metafile::Hairlines, size);
        const double step = size.width() / 20.0;
        // Between two lines of the other direction, each line darkens the pixels it crosses.
        const int across = int(step * 1.5);
        for (int k = 1; k < 20; ++k) {
            const int at = int(step * k);
            int down = 255, along = 255;
            for (int d = at - 1; d <= at + 1; ++d) {
                down = qMin(down, grid.pixelColor(qBound(0, d, size.width() - 1), across).lightness());
                along = qMin(along, grid.pixelColor(across, qBound(0, d, size.height() - 1)).lightness());
            }
            EXPECT_LT(down, 160) << size.width() << ": line " << k << " down";
            EXPECT_LT(along, 160) << size.width() << ": line " << k << " across";
        }
    }
}

TEST_F(PictureTest, ADrawingKeepsItsOwnShape)
{
    // A circle in a window of 4:3 inside a square frame stays a circle.
    const QRect circle = boxOf(drawn(tk::Metafile::Circle), Qt::blue);
    EXPECT_EQ(LoadPicture(tk::mediaPath("drawing.wmf")).size(), QSize(192, 192));
    EXPECT_GT(circle.width(), 60);
    EXPECT_LE(qAbs(circle.width() - circle.height()), 1) << circle.width() << " x " << circle.height();
    // A metafile without a frame of its own is as big as its window, 400 x 300.
    const QImage wide = drawn(tk::Metafile::Wide);
    EXPECT_EQ(wide.size(), QSize(400, 300));
    const QRect round = boxOf(wide, QColor(0, 160, 0));
    EXPECT_LE(qAbs(round.width() - 200), 2) << round.width();
    EXPECT_LE(qAbs(round.height() - 200), 2) << round.height();
}

TEST_F(PictureTest, MetafileTextIsWindows1252)
{
    for (const tk::Metafile kind : {tk::Metafile::Text, tk::Metafile::Accents}) {
        const QImage text = drawn(kind, QSize(200, 100));
        int dark = 0;
        for (int x = 10; x < 190; ++x)
            dark += text.pixelColor(x, 50).lightness() < 100;
        EXPECT_GT(dark, 20) << int(kind);
    }
}

TEST_F(PictureTest, BitmapsInAMetafileKeepTheirColours)
{
    const QImage stripes = drawn(tk::Metafile::Bitmaps, QSize(200, 100));
    for (int k = 0; k < 5; ++k) {
        const auto [top, bottom] = tk::bitmapColours(k);
        EXPECT_EQ(stripes.pixelColor(40 * k + 20, 25), top) << k;
        EXPECT_EQ(stripes.pixelColor(40 * k + 20, 75), bottom) << k;
    }
}

// A bitmap of 32 bits a pixel is drawn with the transparency its fourth byte gives (drawing
// programs write shadows and glows so), over a blue rectangle: opaque red, a pixel that lets
// the blue through, one half and half. A fourth byte of nought everywhere is opaque, as older
// files write it.
TEST(MetafileBitmapTest, TheFourthByteOfA32BitBitmapIsItsTransparency)
{
    const auto file = [](std::initializer_list<int> alphas) {
        QByteArray dib = tk::crafted::dibHeader(3, 1, 32, 0, 12, 0);
        for (const int alpha : alphas)
            dib += QByteArray(2, '\0') + char(255) + char(alpha);   // blue, green, red, transparency
        const QByteArray records = tk::metafileRecord(0x02FC, {0, 0, 0x00FF, 0}) + tk::metafileRecord(0x012D, {0}) +
                                   tk::metafileRecord(0x041B, {100, 200, 0, 0}) +
                                   tk::metafileRecord(0x0F43, {0x0020, 0x00CC, 0, 1, 3, 0, 0, 100, 200, 0, 0}, dib);
        return tk::metafileOf(records, 1, QSize(200, 100));
    };
    const struct {
        std::initializer_list<int> alphas;
        QRgb left, middle, right;
    } cases[] = {
        {{255, 0, 128}, qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(128, 0, 127)},
        {{0, 0, 0}, qRgb(255, 0, 0), qRgb(255, 0, 0), qRgb(255, 0, 0)},
    };
    for (const auto& c : cases) {
        QImage drawn;
        ASSERT_NE(Metafile::read(file(c.alphas), &drawn), nullptr);
        const QImage image = drawn.convertToFormat(QImage::Format_ARGB32);
        const auto near = [](QRgb a, QRgb b) {
            return qAbs(qRed(a) - qRed(b)) <= 2 && qAbs(qGreen(a) - qGreen(b)) <= 2 && qAbs(qBlue(a) - qBlue(b)) <= 2 && qAlpha(a) == 255;
        };
        const int y = image.height() / 2;
        EXPECT_TRUE(near(image.pixel(image.width() / 6, y), c.left)) << std::hex << image.pixel(image.width() / 6, y);
        EXPECT_TRUE(near(image.pixel(image.width() / 2, y), c.middle)) << std::hex << image.pixel(image.width() / 2, y);
        EXPECT_TRUE(near(image.pixel(image.width() * 5 / 6, y), c.right)) << std::hex << image.pixel(image.width() * 5 / 6, y);
    }
}

// A bitmap whose box runs right to left or bottom to top is drawn mirrored that way, at any
// size: a box under a pixel high too, at the picture's edge (the painter, asked to mirror such
// a row itself, read and wrote outside the pictures).
TEST(MetafileBitmapTest, ABoxRunningBackwardsMirrorsTheBitmap)
{
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255), green = qRgb(0, 255, 0), yellow = qRgb(255, 255, 0);
    const struct {
        const char* what;
        int x, y, w, h;   // the box
        QRgb topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {"as it stands", 0, 0, 200, 100, red, blue, green, yellow},
        {"right to left", 200, 0, -200, 100, blue, red, yellow, green},
        {"bottom to top", 0, 100, 200, -100, green, yellow, red, blue},
        {"both ways", 200, 100, -200, -100, yellow, green, blue, red},
    };
    // Of its own colours, or of a palette.
    for (const auto& c : cases)
        for (const int bits : {32, 8}) {
            QImage drawn;
            const auto drawing = Metafile::read(
                tk::metafileOf(tk::stretchedBitmap(c.x, c.y, c.w, c.h, 2, 2, bits, {red, blue, green, yellow}), 0, QSize(200, 100)), &drawn);
            ASSERT_NE(drawing, nullptr) << c.what;
            const QImage image = drawn.convertToFormat(QImage::Format_ARGB32);
            const auto at = [&](double fx, double fy) { return image.pixel(int(fx * image.width()), int(fy * image.height())); };
            EXPECT_EQ(at(0.25, 0.25), c.topLeft) << c.what << ", " << bits << " bits";
            EXPECT_EQ(at(0.75, 0.25), c.topRight) << c.what << ", " << bits << " bits";
            EXPECT_EQ(at(0.25, 0.75), c.bottomLeft) << c.what << ", " << bits << " bits";
            EXPECT_EQ(at(0.75, 0.75), c.bottomRight) << c.what << ", " << bits << " bits";
        }
    // Drawn in rows of a fraction of a pixel (a unit is a twentieth of one), at the edges of
    // the picture.
    for (int rows = 1; rows <= 4; ++rows)
        for (int y : {-1, 0, 1, 5'000, 9'998, 9'999}) {
            QImage drawn;
            const auto drawing = Metafile::read(tk::metafileOf(
                tk::stretchedBitmap(2'000, y + rows, 5'000, -rows, 2, 1, 32, {red, blue}), 0, QSize(20'000, 10'000)), &drawn);
            ASSERT_NE(drawing, nullptr);
            EXPECT_EQ(drawn.size(), QSize(1024, 512));
        }
}

// Each limit sits far above what real pictures hold; a file beyond one is refused unread
// past that point, one at the limit is drawn.
TEST_F(PictureTest, AMetafileBeyondALimitIsRefused)
{
    using M = Metafile;
    auto times = [](const QByteArray& r, qint64 n) { return r.repeated(n); };
    auto points = [](int n) {
        QByteArray xy(qsizetype(n) * 4, '\0');
        for (int i = 0; i < n; ++i)
            xy[4 * i] = char(i % 2);   // short steps, as real outlines take
        return xy;
    };
    const QByteArray save = tk::metafileRecord(0x001E, {});
    const QByteArray pen = tk::metafileRecord(0x02FA, {0, 0, 0, 0, 0});
    const QByteArray nullPen = tk::metafileRecord(0x02FA, {5, 0, 0, 0, 0}) + tk::metafileRecord(0x012D, {0});
    const QByteArray text = tk::metafileRecord(0x0521, {1}, QByteArray("x\0", 2) + QByteArray(4, '\0'));
    auto words = [](int n) {   // n letters (n even) in one text
        return tk::metafileRecord(0x0521, {n}, QByteArray("word ").repeated(n / 5 + 1).left(n) + QByteArray(4, '\0'));
    };
    const QByteArray clip = tk::metafileRecord(0x0416, {90, 190, 10, 10});
    const QByteArray hole = tk::metafileRecord(0x0415, {60, 120, 40, 80});
    const QByteArray polyline = tk::metafileRecord(0x0325, {M::kMaxPolygonPoints}, points(M::kMaxPolygonPoints));
    const int polylines = M::kMaxPoints / M::kMaxPolygonPoints;
    const QByteArray rest = tk::metafileRecord(0x0325, {M::kMaxPoints % M::kMaxPolygonPoints},
                                               points(M::kMaxPoints % M::kMaxPolygonPoints));
    // Bitmaps of 4096 pixels a row, at 1 bit a pixel.
    auto bitmap = [](qint64 rows) { return tk::stretchedBitmap(0, 0, 200, 100, 4096, int(rows), 1, {}); };
    const qint64 rows = M::kMaxBitmapPixels / 4096;
    const struct {
        const char* what;
        QByteArray atTheLimit, beyond;
        int objects = 0;
    } cases[] = {
        // The records after the window's two.
        {"records", times(tk::metafileRecord(0x0102, {1}), M::kMaxRecords - 2),
         times(tk::metafileRecord(0x0102, {1}), M::kMaxRecords - 1)},
        {"objects", times(pen, M::kMaxObjects), times(pen, M::kMaxObjects + 1), M::kMaxObjects},
        {"saved states", times(save, M::kMaxSavedStates), times(save, M::kMaxSavedStates + 1)},
        {"points of a polygon", polyline,
         tk::metafileRecord(0x0325, {M::kMaxPolygonPoints + 1}, points(M::kMaxPolygonPoints + 1))},
        // In a pen that draws nothing: the limit on points, not on the work of drawing them.
        {"points", nullPen + times(polyline, polylines) + rest,
         nullPen + times(polyline, polylines) + rest + tk::metafileRecord(0x0325, {1}, points(1)), 1},
        {"texts", times(text, M::kMaxTexts), times(text, M::kMaxTexts + 1)},
        {"characters", times(words(30'000), M::kMaxTextCharacters / 30'000) + words(M::kMaxTextCharacters % 30'000),
         times(words(30'000), M::kMaxTextCharacters / 30'000) + words(M::kMaxTextCharacters % 30'000 + 2)},
        {"clips", times(clip, M::kMaxClips), times(clip, M::kMaxClips + 1)},
        {"holes in the clip", times(hole, M::kMaxClipHoles), times(hole, M::kMaxClipHoles + 1)},
        {"pixels of a bitmap", bitmap(rows), bitmap(rows + 1)},
        {"pixels of all bitmaps", bitmap(rows / 2) + bitmap(rows / 2), bitmap(rows / 2) + bitmap(rows / 2 + 1)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(loadError("limit.wmf", tk::metafileOf(c.atTheLimit, c.objects)), 0) << c.what;
        EXPECT_EQ(loadError("beyond.wmf", tk::metafileOf(c.beyond, c.objects)), err::UnexpectedError) << c.what;
    }
    // A file bigger than any picture is refused before it is read.
    const QString huge = tk::mediaPath("huge.wmf");
    tk::putFileBytes(huge, tk::metafileBytes(tk::Metafile::RedRectangle));
    ASSERT_TRUE(QFile::resize(huge, M::kMaxFileBytes + 1));
    EXPECT_EQ(loadError(huge), err::UnexpectedError);
}

// A picture of `size`: red on the left, blue on the right, and a checkerboard of single
// pixels in its top left corner.
QString halves(const QString& name, QSize size, const char* format)
{
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            img.setPixel(x, y, x < 16 && y < 16 ? ((x + y) % 2 ? 0xFFFFFFu : 0xFF000000u)
                               : x < size.width() / 2 ? 0xFFFF0000u : 0xFF0000FFu);
    const QString path = tk::mediaPath(name);
    EXPECT_TRUE(img.save(path, format, 95)) << name.toStdString();
    return path;
}

TEST_F(PictureTest, ABitmapIsReadAtTheHalvingOfItsSizeThatStillFillsItsBox)
{
    const QString jpeg = halves("photo.jpg", QSize(1600, 1200), "JPEG");
    const QString png = halves("photo.png", QSize(1600, 1200), "PNG");
    const struct {
        QString path;
        QSize box;
        QSize read;
    } cases[] = {
        {jpeg, QSize(97, 97), QSize(200, 150)},     // an eighth: the decoder's own scale
        {jpeg, QSize(40, 40), QSize(100, 75)},      // a sixteenth: shrunk on from the eighth
        {jpeg, QSize(800, 600), QSize(800, 600)},
        {jpeg, QSize(2000, 300), QSize(1600, 1200)},   // wider than the file: all of it
        {jpeg, QSize(), QSize(1600, 1200)},
        {png, QSize(97, 97), QSize(200, 150)},      // read whole, then shrunk
    };
    for (const auto& c : cases) {
        forgetPictures();
        const Picture p = LoadPicture(c.path, c.box);
        const std::string what = QStringLiteral("%1 for %2 x %3").arg(QFileInfo(c.path).fileName()).arg(c.box.width()).arg(c.box.height()).toStdString();
        EXPECT_EQ(p.size(), c.read) << what;
        EXPECT_EQ(p.fileSize(), QSize(1600, 1200)) << what;
        EXPECT_TRUE(red(at(p.toImage(), p.width() / 4, p.height() / 2))) << what;
        EXPECT_EQ(at(p.toImage(), p.width() * 3 / 4, p.height() / 2).blue() > 200, true) << what;
    }

    // Shrunk far while it is read, every pixel still counts: a white picture with a black
    // line every fourth row reads three parts white to one black.
    const QString path = linesPicture();
    const QImage read = LoadPicture(path, QSize(10, 10)).toImage();
    ASSERT_EQ(read.size(), QSize(10, 10));
    for (int y : {0, 4, 9})
        EXPECT_NEAR(read.pixelColor(5, y).green(), 191, 10) << y;
}

TEST_F(PictureTest, ABitmapReadForASmallBoxIsReadAgainWhenShownBiggerOrPrinted)
{
    const QString path = halves("detail.png", QSize(1600, 1200), "PNG");
    const Picture tile = LoadPicture(path, QSize(40, 40));
    ASSERT_EQ(tile.size(), QSize(100, 75));
    // Shown at its file's size, its single pixels are there again.
    const int before = bitmapDecodes();
    const QImage whole = tile.scaledTo(QSize(1600, 1200));
    EXPECT_EQ(whole.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(whole.pixelColor(1, 0), QColor(Qt::white));
    EXPECT_EQ(bitmapDecodes() - before, 1);

    // Printed 2 inches wide, it goes at 300 pixels to the inch (from its file, not the tile).
    QTemporaryDir dir;
    const QString pdf = dir.filePath("printed.pdf");
    qputenv("CORVANDEL_PRINT_PDF", pdf.toUtf8());
    services().printer = makeRealPrinter();
    Printer().PaintPicture(tile, 0, 0, 2880, 2160);
    Printer().EndDoc();
    qunsetenv("CORVANDEL_PRINT_PDF");
    const QByteArray printed = tk::fileBytes(pdf);
    EXPECT_TRUE(printed.contains("/Width 600")) << "no image of 300 pixels to the inch in the PDF";
    EXPECT_TRUE(printed.contains("/Height 450"));
    EXPECT_FALSE(printed.contains("/Width 1600"));
}

TEST_F(PictureTest, EachBitmapIsReadOnceForAnExerciseUntilItsFileChanges)
{
    keepPicturesFor("one.QXP");
    const QString path = halves("kept.png", QSize(1600, 1200), "PNG");
    const int before = bitmapDecodes();
    const auto reads = [&] { return bitmapDecodes() - before; };
    EXPECT_EQ(LoadPicture(path, QSize(97, 97)).size(), QSize(200, 150));
    EXPECT_EQ(LoadPicture(path, QSize(97, 97)).size(), QSize(200, 150));
    EXPECT_EQ(LoadPicture(path, QSize(120, 85)).size(), QSize(200, 150));   // the same read fills it
    EXPECT_EQ(LoadPicture(path, QSize(40, 40)).size(), QSize(200, 150));    // and a smaller box
    EXPECT_EQ(reads(), 1);
    EXPECT_EQ(LoadPicture(path, QSize(300, 300)).size(), QSize(400, 300));
    EXPECT_EQ(reads(), 2);

    // The file replaced: read afresh.
    QImage green(800, 600, QImage::Format_RGB32);
    green.fill(Qt::green);
    ASSERT_TRUE(green.save(path, "PNG"));
    const Picture changed = LoadPicture(path, QSize(97, 97));
    EXPECT_EQ(changed.size(), QSize(200, 150));
    EXPECT_EQ(at(changed.toImage(), 100, 75), QColor(Qt::green));
    EXPECT_EQ(reads(), 3);

    keepPicturesFor("two.QXP");
    LoadPicture(path, QSize(97, 97));
    EXPECT_EQ(reads(), 4);
}

// ---- Photos turned as their files say, and pictures too big to read -------------------------

// `jpeg` with an Exif segment giving the orientation (1-8) it is to be seen in, as a phone
// writes it.
QByteArray withOrientation(const QByteArray& jpeg, int orientation)
{
    const char exif[] = {'\xFF', '\xE1', 0, 34, 'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8,
                         0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, char(orientation), 0, 0, 0, 0, 0, 0};
    return jpeg.left(2) + QByteArray(exif, sizeof exif) + jpeg.mid(2);
}

QByteArray jpegOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    return bytes;
}

// The pixel of the stored picture `s` that is seen at (x, y) of a picture of `seen` pixels
// in Exif orientation `o`: which side its first row and first column are seen on.
QPoint storedAt(int o, QSize seen, int x, int y)
{
    const int w = seen.width(), h = seen.height();
    switch (o) {
    case 2: return {w - 1 - x, y};
    case 3: return {w - 1 - x, h - 1 - y};
    case 4: return {x, h - 1 - y};
    case 5: return {y, x};
    case 6: return {y, w - 1 - x};
    case 7: return {h - 1 - y, w - 1 - x};
    case 8: return {h - 1 - y, x};
    default: return {x, y};
    }
}

TEST_F(PictureTest, APhotoIsShownMeasuredAndReadAgainTheWayItsFileSaysItIsSeen)
{
    // A stored picture of four coloured quarters, wider than it is high.
    QImage stored(320, 160, QImage::Format_RGB32);
    const QRgb quarters[2][2] = {{0xFFFF0000u, 0xFF00FF00u}, {0xFF0000FFu, 0xFFFFFF00u}};
    for (int y = 0; y < stored.height(); ++y)
        for (int x = 0; x < stored.width(); ++x)
            stored.setPixel(x, y, quarters[y * 2 / stored.height()][x * 2 / stored.width()]);
    const QByteArray plain = jpegOf(stored);
    const auto near = [](const QColor& a, const QColor& b) {
        return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) < 90;
    };
    for (int o = 1; o <= 8; ++o) {
        const QString path = tk::mediaPath(QStringLiteral("turned%1.jpg").arg(o));
        tk::putFileBytes(path, withOrientation(plain, o));
        const QSize seen = o >= 5 ? QSize(160, 320) : QSize(320, 160);
        // Whole, read for a box a quarter of its size (decoded small, then turned), and that
        // one read again at its file's size, as it is for printing or showing it bigger.
        forgetPictures();
        const Picture whole = LoadPicture(path);
        forgetPictures();
        const Picture small = LoadPicture(path, seen / 4);
        forgetPictures();
        const struct {
            const char* what;
            QImage image;
            QSize size;
        } reads[] = {
            {"whole", whole.toImage(), seen},
            {"for a small box", small.toImage(), seen / 4},
            {"read again", small.scaledTo(seen), seen},
        };
        EXPECT_EQ(whole.fileSize(), seen) << o;
        EXPECT_EQ(small.fileSize(), seen) << o;
        for (const auto& r : reads) {
            ASSERT_EQ(r.image.size(), r.size) << "orientation " << o << ", " << r.what;
            for (const auto& [fx, fy] : {std::pair{0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}}) {
                const QPoint s = storedAt(o, seen, int(fx * seen.width()), int(fy * seen.height()));
                const QColor want = QColor(stored.pixel(s));
                const QColor got = r.image.pixelColor(int(fx * r.size.width()), int(fy * r.size.height()));
                EXPECT_TRUE(near(got, want)) << "orientation " << o << ", " << r.what << " at " << fx << "," << fy
                                             << ": " << got.name().toStdString() << " for " << want.name().toStdString();
            }
        }
    }
}

// A PNG of `size` pixels, all black, 8-bit grey: a few hundred bytes for any size.
QByteArray blackPng(QSize size)
{
    const auto chunk = [](const char* type, const QByteArray& body) {
        QByteArray c;
        const auto be32 = [&](quint32 v) {
            for (int s = 24; s >= 0; s -= 8)
                c.append(char(v >> s));
        };
        be32(quint32(body.size()));
        const QByteArray typed = QByteArray(type) + body;
        c += typed;
        quint32 crc = 0xFFFFFFFFu;
        for (char b : typed) {
            crc ^= uchar(b);
            for (int k = 0; k < 8; ++k)
                crc = crc & 1 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
        }
        be32(~crc);
        return c;
    };
    QByteArray header;
    for (int v : {size.width(), size.height()})
        for (int s = 24; s >= 0; s -= 8)
            header.append(char(v >> s));
    header.append("\x08\x00\x00\x00\x00", 5);   // 8-bit grey, not interlaced
    const QByteArray rows(qsizetype(size.width() + 1) * size.height(), '\0');
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", qCompress(rows, 9).mid(4)) +
           chunk("IEND", {});
}

// A GIF of one frame (its left, top, width and height) on a screen of the size given, in
// black and white, its first pixel white.
QByteArray gifOf(QSize screen, QRect frame)
{
    QByteArray gif("GIF89a");
    const auto le16 = [&gif](int v) { gif.append(char(v & 255)).append(char(v >> 8)); };
    le16(screen.width());
    le16(screen.height());
    gif.append("\x80\x00\x00\x00\x00\x00\xff\xff\xff", 9);   // a table of two colours
    gif.append(',');
    for (int v : {frame.left(), frame.top(), frame.width(), frame.height()})
        le16(v);
    // Codes of 3 bits: clear, colour 1, end.
    gif.append("\x00\x02\x02\x4c\x01\x00;", 7);
    return gif;
}

TEST_F(PictureTest, APictureIsDecodedNoBiggerThanItsBoxAndOneTooBigIsRefusedUnread)
{
    // A JPEG whose header claims 30000 x 30000 (a few hundred bytes), a BMP whose header
    // claims 8192 x 8192, and a PNG of 8192 x 8192 in a few hundred KB (268 MB decoded):
    // refused before anything is decoded.
    QImage tiny(16, 16, QImage::Format_RGB32);
    tiny.fill(Qt::black);
    QByteArray jpeg = jpegOf(tiny);
    const qsizetype sof = jpeg.indexOf("\xFF\xC0");
    ASSERT_GT(sof, 0);
    jpeg[sof + 5] = char(30000 >> 8), jpeg[sof + 6] = char(30000 & 255);
    jpeg[sof + 7] = char(30000 >> 8), jpeg[sof + 8] = char(30000 & 255);
    QByteArray bmp;
    {
        QImage small(8, 8, QImage::Format_Indexed8);
        small.setColorTable({qRgb(0, 0, 0)});
        small.fill(0);
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(small.save(&buffer, "BMP"));
        for (int at : {18, 22})   // width and height, little-endian
            for (int k = 0; k < 4; ++k)
                bmp[at + k] = char((8192 >> (8 * k)) & 255);
    }
    const int before = bitmapDecodes();
    EXPECT_LT(jpeg.size(), 1000);
    EXPECT_EQ(loadError("claims.jpg", jpeg), err::UnexpectedError);
    EXPECT_EQ(loadError("claims.bmp", bmp), err::UnexpectedError);
    EXPECT_EQ(loadError("bomb.png", blackPng(QSize(8192, 8192))), err::UnexpectedError);
    EXPECT_EQ(bitmapDecodes(), before);

    // A PNG of 4096 x 4096 within the bounds: read row by row at the size its tile needs,
    // never whole nor at an eighth.
    const QString png = tk::mediaPath("big.png");
    tk::putFileBytes(png, blackPng(QSize(4096, 4096)));
    largestBitmapDecode();
    const Picture tile = LoadPicture(png, QSize(40, 40));
    EXPECT_EQ(tile.size(), QSize(64, 64));
    EXPECT_EQ(tile.fileSize(), QSize(4096, 4096));
    EXPECT_LE(largestBitmapDecode(), 64 * 64);
    EXPECT_EQ(tile.toImage().pixelColor(32, 32), QColor(Qt::black));
}

// A GIF is measured by the screen its frames are drawn on, which is what the decoder makes and
// fills: a frame of a pixel on a screen past the limit, or on a screen of no width that reaches
// to a frame far to the right, is refused unread; a frame smaller than its screen is shown on
// the whole screen, and one on a screen given as 0 x 0 at the size it reaches to.
TEST_F(PictureTest, AGifIsMeasuredByTheScreenItsFrameIsDrawnOn)
{
    const int before = bitmapDecodes();
    EXPECT_EQ(loadError("dot.gif", gifOf(QSize(6000, 5000), QRect(0, 0, 1, 1))), err::UnexpectedError);
    EXPECT_EQ(loadError("far.gif", gifOf(QSize(0, 5000), QRect(5999, 0, 1, 1))), err::UnexpectedError);
    EXPECT_EQ(bitmapDecodes(), before);
    const QString small = tk::mediaPath("small.gif");
    tk::putFileBytes(small, gifOf(QSize(40, 30), QRect(5, 5, 10, 10)));
    const Picture shown = LoadPicture(small);
    EXPECT_EQ(shown.size(), QSize(40, 30));
    EXPECT_EQ(shown.toImage().pixelColor(5, 5), QColor(Qt::white));
    const QString unsized = tk::mediaPath("unsized.gif");
    tk::putFileBytes(unsized, gifOf(QSize(0, 0), QRect(2, 3, 10, 10)));
    EXPECT_EQ(LoadPicture(unsized).size(), QSize(12, 13));
}

TEST_F(PictureTest, AFailureWhileAPictureIsReadRefusesThatPictureOnly)
{
    const struct {
        const char* what;
        void (*fail)();
    } failures[] = {
        {"out of memory", [] { throw std::bad_alloc(); }},
        {"a decoder's own failure", [] { throw std::runtime_error("broken"); }},
    };
    for (const auto& f : failures) {
        forgetPictures();
        std::vector<std::pair<QString, QSize>> screen;
        for (int i = 0; i < 4; ++i)
            screen.emplace_back(halves(QStringLiteral("ahead%1.png").arg(i), QSize(200 + 8 * i, 100), "PNG"), QSize(50, 25));
        // The third picture (216 pixels wide) fails, on whichever thread reads it.
        setBeforeDecode([&](QSize stored) {
            if (stored.width() == 216)
                f.fail();
        });
        readPicturesAhead(screen);
        setBeforeDecode(nullptr);
        const int before = bitmapDecodes();
        for (int i = 0; i < 4; ++i) {
            if (i == 2)
                EXPECT_EQ(loadError(screen[size_t(i)].first), err::UnexpectedError) << f.what;
            else
                EXPECT_FALSE(LoadPicture(screen[size_t(i)].first, QSize(50, 25)).isNull()) << f.what << " " << i;
        }
        EXPECT_EQ(bitmapDecodes(), before) << f.what << ": the others were read ahead";

        // Read by the screen itself, the same.
        forgetPictures();
        setBeforeDecode([&](QSize) { f.fail(); });
        EXPECT_EQ(loadError(screen[0].first), err::UnexpectedError) << f.what;
        setBeforeDecode(nullptr);
    }
}

TEST_F(PictureTest, FilesOfTheSameMetafileBytesAreOneDrawingAndAChangedFileIsReadAgain)
{
    // Sixteen files of one drawing on a screen, read ahead side by side or by the screen
    // itself: one picture (the same pixels), drawn once at the box's size.
    std::vector<std::pair<QString, QSize>> screen;
    for (int i = 0; i < 16; ++i)
        screen.emplace_back(tk::writeMetafile(QStringLiteral("same%1.wmf").arg(i), tk::Metafile::RedRectangle), QSize(50, 25));
    for (const bool ahead : {true, false}) {
        forgetPictures();
        if (ahead)
            readPicturesAhead(screen);
        const Picture first = LoadPicture(screen[0].first, screen[0].second);
        ASSERT_TRUE(first.isDrawing());
        const QImage tile = first.scaledTo(QSize(50, 25));
        for (const auto& [path, box] : screen) {
            const Picture p = LoadPicture(path, box);
            EXPECT_EQ(p.cacheKey(), first.cacheKey()) << path.toStdString() << (ahead ? " read ahead" : "");
            EXPECT_EQ(p.scaledTo(QSize(50, 25)).cacheKey(), tile.cacheKey()) << path.toStdString();
        }
    }

    // Forgotten, the drawing is read afresh even while a picture of it is still shown; a file
    // changed to another drawing is read again, and the others still share theirs.
    const Picture before = LoadPicture(screen[0].first, screen[0].second);
    forgetPictures();
    const Picture afresh = LoadPicture(screen[0].first, screen[0].second);
    EXPECT_NE(afresh.cacheKey(), before.cacheKey());
    tk::writeMetafile(screen[5].first, tk::Metafile::Text);
    const Picture changed = LoadPicture(screen[5].first, screen[5].second);
    ASSERT_TRUE(changed.isDrawing());
    EXPECT_NE(changed.cacheKey(), afresh.cacheKey());
    EXPECT_EQ(changed.size(), QSize(192, 96));
    EXPECT_EQ(LoadPicture(screen[6].first, screen[6].second).cacheKey(), afresh.cacheKey());
    // Changed back to the bytes the others hold, it is their drawing again.
    tk::writeMetafile(screen[5].first, tk::Metafile::RedRectangle);
    EXPECT_EQ(LoadPicture(screen[5].first, screen[5].second).cacheKey(), afresh.cacheKey());

    // Files of the same length that differ in a few bytes are two drawings, each its own.
    const auto filled = [](QRgb colour) {
        return tk::metafileOf(tk::stretchedBitmap(0, 0, 100, 100, 2, 2, 24, {colour, colour, colour, colour}), 0, QSize(100, 100));
    };
    const std::vector<std::pair<QString, QSize>> two = {{tk::mediaPath("red.wmf"), QSize(50, 50)}, {tk::mediaPath("green.wmf"), QSize(50, 50)}};
    tk::putFileBytes(two[0].first, filled(qRgb(255, 0, 0)));
    tk::putFileBytes(two[1].first, filled(qRgb(0, 255, 0)));
    for (const bool ahead : {true, false}) {
        forgetPictures();
        if (ahead)
            readPicturesAhead(two);
        EXPECT_EQ(QColor(LoadPicture(two[0].first).toImage().pixel(50, 50)), QColor(Qt::red)) << ahead;
        EXPECT_EQ(QColor(LoadPicture(two[1].first).toImage().pixel(50, 50)), QColor(Qt::green)) << ahead;
    }
}

// One large metafile (a photograph of 2048 x 2048 pixels, 12.6 MB) twice on a screen, under
// two names and at two sizes beside a bitmap, read side by side again and again: each
// reading ends (a reading that waits for another's result holds no share of the memory the
// readings may take meanwhile), and the screen shows the drawing in every box.
TEST_F(PictureTest, ALargeMetafileTwiceOnAScreenIsRead)
{
    const QByteArray photograph =
        tk::metafileOf(tk::stretchedBitmap(0, 0, 1024, 1024, 2048, 2048, 24, {}), 0, QSize(1024, 1024));
    const QString one = tk::mediaPath("photograph.wmf"), again = tk::mediaPath("photograph again.wmf");
    tk::putFileBytes(one, photograph);
    tk::putFileBytes(again, photograph);
    const QString bitmap = halves("beside.png", QSize(400, 200), "PNG");
    const std::vector<std::pair<QString, QSize>> screens[] = {
        {{one, QSize(120, 90)}, {again, QSize(120, 90)}, {bitmap, QSize(120, 90)}},
        {{one, QSize(120, 90)}, {one, QSize(200, 150)}, {bitmap, QSize(120, 90)}},
    };
    for (int i = 0; i < 10; ++i) {
        for (const auto& screen : screens) {
            forgetPictures();
            readPicturesAhead(screen);
            for (const auto& [path, box] : screen)
                EXPECT_FALSE(LoadPicture(path, box).scaledTo(box).isNull()) << path.toStdString() << " " << i;
        }
    }
}

} // namespace