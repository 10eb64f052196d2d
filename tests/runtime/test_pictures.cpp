// Pictures read from files (bitmaps and metafiles) and drawn at the size of their box.
#include "testkit/Exercises.h"
#include "testkit/Metafiles.h"
#include "testkit/TestKit.h"

#include "runtime/Errors.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <sys/stat.h>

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
    void SetUp() override
    {
        ScreenTest::SetUp();
        wmf2svg_ = metafileConverter();
    }
    void TearDown() override
    {
        setMetafileConverter(wmf2svg_);
        ScreenTest::TearDown();
    }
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
    // A shell script standing in for the converter.
    QString converter(const QString& name, const QString& body)
    {
        const QString path = scripts_.filePath(name);
        tk::putFileBytes(path, ("#!/bin/sh\n" + body + "\n").toUtf8());
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    static bool red(const QColor& c) { return c.red() > 230 && c.green() < 30 && c.blue() < 30; }
    static bool white(const QColor& c) { return c.red() > 230 && c.green() > 230 && c.blue() > 230; }
    static QColor at(const QImage& image, int x, int y) { return image.pixelColor(x, y); }
    static QColor colourOf(OleColor c) { return toQColor(c); }

    MetafileConverter wmf2svg_;
    QTemporaryDir scripts_;
};

TEST_F(PictureTest, MetafilesAreReadAsDrawingsAndDamagedOnesAreRefused)
{
    ASSERT_FALSE(metafileConverter().program.isEmpty()) << "wmf2svg missing (scripts/setup.sh installs it)";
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

TEST_F(PictureTest, ADrawingIsDrawnAfreshAtTheSizeOfItsBox)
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

// A picture shown much smaller than its file reads as it does on paper: every pixel counts.
TEST_F(PictureTest, AShrunkPictureAveragesAllItsPixels)
{
    // A black line every fourth row of a white 160 x 160 picture, shown 40 x 40: three parts
    // white to one black everywhere, not the colour of the rows a sampling lands on.
    QImage lines(160, 160, QImage::Format_RGB32);
    lines.fill(Qt::white);
    for (int y = 0; y < 160; y += 4)
        for (int x = 0; x < 160; ++x)
            lines.setPixelColor(x, y, Qt::black);
    const QString path = tk::mediaPath("lines.bmp");
    ASSERT_TRUE(lines.save(path, "BMP"));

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

TEST_F(PictureTest, AMetafileIsConvertedOnceAndRefusedWhenTheConverterFails)
{
    // Each run of this converter leaves a file behind, then converts.
    QDir runs(scripts_.filePath("runs"));
    ASSERT_TRUE(runs.mkpath("."));
    const QString counting = converter("counting", "/usr/bin/touch " + runs.filePath("run.$$") + "\nexec " +
                                                       wmf2svg_.program + " \"$@\"");
    setMetafileConverter({counting, 2500});
    const QString a = tk::writeMetafile("a.wmf", tk::Metafile::RedRectangle);
    const QString b = tk::writeMetafile("b.wmf", tk::Metafile::RedRectangle);
    EXPECT_TRUE(LoadPicture(a).isDrawing());
    EXPECT_TRUE(LoadPicture(b).isDrawing());
    EXPECT_TRUE(LoadPicture(a).isDrawing());
    EXPECT_EQ(runs.entryList(QDir::Files).size(), 1);

    const MetafileConverter failing[] = {
        {scripts_.filePath("missing"), 2500},
        {converter("hangs", "exec /bin/sleep 30"), 1},   // past its limit at once: killed, refused
        {converter("floods", "exec /bin/cat /dev/zero"), 2500},
        {converter("fails", "echo '<svg/>'; exit 1"), 2500},
        {converter("outside", "echo '<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">"
                              "<image xlink:href=\"/etc/passwd\" width=\"9\" height=\"9\"/></svg>'"), 2500},
    };
    for (const MetafileConverter& c : failing) {
        setMetafileConverter(c);
        EXPECT_EQ(loadError(a), err::UnexpectedError) << c.program.toStdString();
    }
}

} // namespace
