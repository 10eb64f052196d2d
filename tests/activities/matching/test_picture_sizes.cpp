// Photos on a match screen are read at about the size of their tiles, once for the exercise.
#include "MatchFixture.h"

#include "activities/matching/frmNewPicOut.h"
#include "testkit/Metafiles.h"

#include <QImage>

using namespace rt;
using namespace matchtest;

namespace {

// A 1600 x 1200 JPEG photo of one colour.
QString photo(const QString& name, const QColor& colour)
{
    QImage img(1600, 1200, QImage::Format_RGB32);
    img.fill(colour);
    const QString path = tk::mediaPath(name);
    EXPECT_TRUE(img.save(path, "JPEG", 90));
    return path;
}

using PictureSizeTest = tk::ScreenTest;

TEST_F(PictureSizeTest, ClickAndMatchReadsEachPhotoOnceAtAboutTheSizeOfItsTile)
{
    ensureFrontPage("frmPicFront");
    setMatchData({}, {"red", "green", "blue"}, {"blue", "red", "green"});
    RORozoModule.ExerciseFileName = "photos.QXP";
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
    for (int i = 0; i < 3; ++i)
        RORozoModule.PicturePaths[i] = photo(QStringLiteral("photo%1.jpg").arg(i), colours[i]);

    const int before = bitmapDecodes();
    F<frmNewPicOut>().Show();
    for (int i = 0; i < 3; ++i) {
        const Image& tile = F<frmNewPicOut>().Image1(i);
        const QSize box = tile.pictureBox();
        const Picture& p = tile.Picture();
        EXPECT_EQ(p.fileSize(), QSize(1600, 1200)) << i;
        // It fills the tile, and half of it would not.
        EXPECT_GE(p.width(), box.width()) << i;
        EXPECT_GE(p.height(), box.height()) << i;
        EXPECT_TRUE(p.width() < 2 * box.width() || p.height() < 2 * box.height()) << i;
        const QColor centre = p.toImage().pixelColor(p.width() / 2, p.height() / 2);
        EXPECT_LT(qAbs(centre.red() - colours[i].red()) + qAbs(centre.green() - colours[i].green()) +
                      qAbs(centre.blue() - colours[i].blue()), 30) << i;
    }
    EXPECT_EQ(bitmapDecodes() - before, 3);

    // Played again: nothing is read again.
    tk::click(F<frmNewPicOut>().Command2);
    ASSERT_TRUE(F<frmNewPicOut>().Visible());
    EXPECT_EQ(bitmapDecodes() - before, 3);

    // Another exercise reads its pictures afresh.
    RORozoModule.ExerciseFileName = "more photos.QXP";
    tk::click(F<frmNewPicOut>().Command2);
    EXPECT_EQ(bitmapDecodes() - before, 6);
}

// The pictures of a screen are read side by side: a metafile among the photos is drawn, a
// damaged file and a missing one leave their tiles empty, and the rest still show.
TEST_F(PictureSizeTest, ClickAndMatchShowsEveryKindOfPictureReadSideBySide)
{
    ensureFrontPage("frmPicFront");
    setMatchData({}, {"red", "drawing", "damaged", "missing", "text"}, {"text", "missing", "damaged", "drawing", "red"});
    RORozoModule.ExerciseFileName = "mixed.QXP";
    RORozoModule.PicturePaths[0] = photo("red.jpg", Qt::red);
    RORozoModule.PicturePaths[1] = tk::writeMetafile("drawing.wmf", tk::Metafile::RedRectangle);
    RORozoModule.PicturePaths[2] = tk::writeMetafile("damaged.wmf", tk::Metafile::Truncated);
    RORozoModule.PicturePaths[3] = tk::mediaPath("missing.jpg");
    // Its fonts are used where the screen draws it, after the reading is done.
    RORozoModule.PicturePaths[4] = tk::writeMetafile("text.wmf", tk::Metafile::Accents);

    for (int round = 0; round < 2; ++round) {
        // Each screen names what it cannot show, once: the one played again too.
        tk::msgBox().answer(vbOK, "damaged.wmf cannot be shown: it is not a picture that can be shown.\r"
                                  "missing.jpg cannot be shown: the file is not there.");
        if (round == 0)
            F<frmNewPicOut>().Show();
        else
            tk::click(F<frmNewPicOut>().Command2);   // played again: the same from what is kept
        frmNewPicOut& f = F<frmNewPicOut>();
        EXPECT_EQ(f.Image1(0).Picture().fileSize(), QSize(1600, 1200)) << round;
        EXPECT_TRUE(f.Image1(1).Picture().isDrawing()) << round;
        EXPECT_TRUE(tk::showsRedRectangle(f, f.Image1(1))) << round;
        EXPECT_TRUE(f.Image1(2).Picture().isNull()) << round;
        EXPECT_TRUE(f.Image1(3).Picture().isNull()) << round;
        EXPECT_TRUE(f.Image1(4).Picture().isDrawing()) << round;
        EXPECT_FALSE(f.capture().isNull()) << round;
    }
}

} // namespace
