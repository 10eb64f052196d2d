// Pictures on paper: a photo goes at no more than 300 pixels to the inch of its printed size,
// a metafile's bitmap in its own colours, and the window shows it is busy while a sheet is
// made.
#include "SheetFixture.h"

#include "testkit/Exercises.h"
#include "testkit/Metafiles.h"

#include "runtime/Services.h"
#include "shell/RORozoModule.h"
#include "worksheets/frmPicWS.h"

#include <QImage>

using namespace rt;

namespace {

// A printer double that notes the pointer while the document is made and the size of each
// picture it is given.
class WatchingPrinter : public tk::FakePrinter {
public:
    void paintPicture(const Picture& picture, double x, double y, double w, double h) override
    {
        pictureSizes.push_back(picture.size());
        pointers.push_back(screenMousePointer());
        FakePrinter::paintPicture(picture, x, y, w, h);
    }
    void endDoc() override
    {
        pointers.push_back(screenMousePointer());
        FakePrinter::endDoc();
    }
    std::vector<QSize> pictureSizes;
    std::vector<int> pointers;
};

// A photo of 1600 x 1200 (a gradient, so that it is no flat colour), as a JPEG under media.
QString photo(const QString& name)
{
    QImage img(1600, 1200, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    const QString path = tk::mediaPath(name);
    EXPECT_TRUE(img.save(path, "JPEG", 90));
    return path;
}

// Picture Match of three: a photo, a metafile whose bitmap of 2 x 2 pixels is yellow above
// blue over its whole frame, and a plain picture.
void photoAndDrawing()
{
    tk::pictureMatch({"photo", "drawing", "plain"});
    RORozoModule.PicturePaths[0] = photo("photo.jpg");
    const QRgb yellow = qRgb(255, 255, 0), blue = qRgb(0, 0, 255);
    const QString wmf = tk::mediaPath("yellow.wmf");
    tk::putFileBytes(wmf, tk::metafileOf(tk::stretchedBitmap(0, 0, 200, 100, 2, 2, 24, {yellow, yellow, blue, blue}), 0));
    RORozoModule.PicturePaths[1] = wmf;
    RORozoModule.ExerciseFileName = "Photos.QXP";
}

using PrintPicturesTest = sheets::SheetTest;

// The photo reaches the printer read at about its printed size, not whole, and the pointer
// is busy from the confirmation until the document is done, then back as it was.
TEST_F(PrintPicturesTest, APhotoIsReadForItsPrintedSizeWhileThePointerShowsTheProgramBusy)
{
    photoAndDrawing();
    auto owned = std::make_unique<WatchingPrinter>();
    WatchingPrinter& watching = *owned;
    services().printer = std::move(owned);
    print(F<frmPicWS>(), 0);   // Matching: pictures of 1800 twips (1.25 inches)
    ASSERT_EQ(watching.pictureSizes.size(), 3u);
    // 375 pixels to the side at 300 to the inch: the photo is read at the halving of its size
    // that still fills that (800 x 600), not at 1600 x 1200.
    EXPECT_LE(watching.pictureSizes[0].width(), 800);
    EXPECT_GE(watching.pictureSizes[0].height(), 375);
    ASSERT_FALSE(watching.pointers.empty());
    for (int pointer : watching.pointers)
        EXPECT_EQ(pointer, vbHourglass);
    EXPECT_EQ(screenMousePointer(), 0);
}

using PrintedPdfTest = sheets::PdfSheetTest;

// In the PDF the photo is an image of at most 300 pixels to the inch (and not much less),
// and the metafile's bitmap keeps its yellow and blue (no lossy copy of the drawing).
TEST_F(PrintedPdfTest, PhotosGoAtMost300PixelsToTheInchAndBitmapsInTheirOwnColours)
{
    photoAndDrawing();
    print(F<frmPicWS>(), 0);
    ASSERT_TRUE(QFileInfo::exists(pdf_));

    // pdfimages -list: page num type width height color comp bpc enc interp object ID x-ppi y-ppi ...
    const QStringList lines = run("pdfimages", {"-list", pdf_}).split('\n', Qt::SkipEmptyParts);
    int largest = 0;
    for (const QString& line : lines.mid(2)) {
        const QStringList f = line.simplified().split(' ');
        ASSERT_GE(f.size(), 14) << line.toStdString();
        if (f[2] != "image")
            continue;
        EXPECT_LE(f[12].toInt(), 301) << line.toStdString();
        EXPECT_LE(f[13].toInt(), 301) << line.toStdString();
        largest = std::max(largest, f[3].toInt());
    }
    EXPECT_GE(largest, 370);   // the photo, about 300 to the inch over 1.25 inches

    // The page at 72 dots to the inch, a dot to a point; picture 2 lies 3500-5300 twips across
    // and 2000-3800 down from the printable area's corner, 360 twips in from the page's.
    const QString png = dir_.filePath("page");
    run("pdftoppm", {"-r", "72", "-png", "-singlefile", pdf_, png});
    const QImage page(png + ".png");
    ASSERT_FALSE(page.isNull());
    const auto at = [&](double xTwips, double yTwips) { return page.pixelColor(int((xTwips + 360) / 20), int((yTwips + 360) / 20)); };
    // The drawing is scaled to its printed size, which may take a flat colour a step down.
    const auto near = [](const QColor& a, const QColor& b) {
        return qAbs(a.red() - b.red()) <= 1 && qAbs(a.green() - b.green()) <= 1 && qAbs(a.blue() - b.blue()) <= 1;
    };
    EXPECT_TRUE(near(at(4400, 2450), QColor(255, 255, 0))) << at(4400, 2450).name().toStdString();
    EXPECT_TRUE(near(at(4400, 3350), QColor(0, 0, 255))) << at(4400, 3350).name().toStdString();
}

} // namespace
