// The walk's contrast check measures each text's letters against the pixels around them: a line
// straddling the edge of a panel is caught on the side where it fades, one wholly on the panel
// passes, grey or disabled text is judged by the tone it is drawn in, and a text over a picture
// or a gradient is judged on the picture's own pixels round its letters. A line of another
// control drawn across a text's letters is found in the same pixels.
#include "testkit/Captions.h"
#include "testkit/Contrast.h"
#include "testkit/Exercises.h"
#include "testkit/TestKit.h"

#include "runtime/ContrastRatio.h"
#include "runtime/Controls.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

using namespace rt;

namespace {

using ContrastCheck = tk::ScreenTest;

constexpr OleColor kLavender = 0xFFC0C0;
constexpr OleColor kPanel = 0xD46A6A;

// A lavender window with a blue panel whose top edge lies at 600 twips, and a label over it.
class Trial : public Form {
public:
    Trial() : Form("frmContrastTrial")
    {
        setClientSize(9000, 4000);
        setBackColor(kLavender);
        Shape1.Move(0, 600, 9000, 3400);
        Shape1.setBackStyle(1);
        Shape1.setBackColor(kPanel);
        Shape1.setFillStyle(1);
        Shape1.setBorderStyle(0);
        Image1.Move(0, 0, 9000, 600);
        Image1.setStretch(true);
        Label1.setBackStyle(0);
        Label1.setFont(font("Arial", 14, true));
        Label1.setCaption("Drag each item to the one it matches.");
    }
    Shape Shape1{this, "Shape1"};
    Image Image1{this, "Image1"};
    Label Label1{this, "Label1"};
};

// A photograph's grain, from the grey `from` on the left to `to` on the right.
QImage grain(int from, int to)
{
    return tk::grain(QSize(600, 40), [=](int x, int) { return from + (to - from) * x / 599; });
}

// A sky: a smooth gradient from top to bottom.
QImage sky(QColor top, QColor bottom)
{
    QImage image(600, 40, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, image.height());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(image.rect(), g);
    return image;
}

TEST_F(ContrastCheck, ALineIsJudgedOnEveryBackgroundItsLettersStandOn)
{
    struct Case {
        const char* what;
        double top;
        OleColor fore, back;   // back: the label's own, or -1 for none
        bool enabled;
        bool faint;
        QImage picture = {};   // in the top strip, under the label
    } cases[] = {
        {"white across the panel's top edge", 480, vbWhite, -1, true, true},
        {"white wholly on the panel", 1200, vbWhite, -1, true, false},
        {"black on lavender above the panel", 120, vbBlack, -1, true, false},
        {"mid grey on white", 1200, 0x808080, vbWhite, true, true},
        {"a darker grey on white", 1200, 0x525252, vbWhite, true, false},
        {"disabled on white", 1200, vbBlack, vbWhite, false, false},
        {"disabled on pink", 1200, vbBlack, 0xC0C0FF, false, false},
        {"disabled on lavender", 1200, vbBlack, 0xFFC0C0, false, false},
        {"disabled on black", 1200, vbWhite, vbBlack, false, false},
        {"white on the same white", 1200, vbWhite, vbWhite, true, true},
        // Over a picture, the letters are measured on the picture's own pixels round them.
        {"black on a light photograph", 120, vbBlack, -1, true, false, grain(200, 255)},
        {"white on a light photograph", 120, vbWhite, -1, true, true, grain(200, 255)},
        {"white on a photograph dark on the left and light on the right", 120, vbWhite, -1, true, true, grain(0, 255)},
        {"white on a dark photograph", 120, vbWhite, -1, true, false, grain(0, 60)},
        {"white on a light photograph, on a dark backing", 120, vbWhite, 0x400000, true, false, grain(200, 255)},
        {"dark red on a sky pale at the bottom", 120, 0x00008E, -1, true, true,
         sky(QColor(38, 70, 128), QColor(200, 220, 240))},
        {"dark red on a pale sky", 120, 0x00008E, -1, true, false, sky(QColor(236, 214, 160), QColor(250, 240, 220))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Trial f;
        f.Show();
        if (!c.picture.isNull())
            f.Image1.setPicture(Picture::fromImage(c.picture));
        f.Label1.Move(240, c.top, 8000, 375);
        f.Label1.setForeColor(c.fore);
        if (c.back != OleColor(-1)) {
            f.Label1.setBackStyle(1);
            f.Label1.setBackColor(c.back);
        }
        f.Label1.setEnabled(c.enabled);
        const QStringList faults = tk::contrastFaults(f);
        EXPECT_EQ(faults.size(), c.faint ? 1 : 0) << faults.join(u'\n').toStdString();
    }
}

// A line of another control drawn across a text is found in what the window shows, whichever
// control draws it and whether it lies under the label or over it; letters alone, a text's own
// underline, a line clear of the letters and the edge of a panel under a text are none.
class Crossed : public Form {
public:
    Crossed() : Form("frmCrossedTrial")
    {
        setClientSize(9000, 4000);
        setBackColor(kLavender);
        Shape1.Move(0, 2400, 9000, 1600);
        Shape1.setBackStyle(1);
        Shape1.setBackColor(kPanel);
        Shape1.setFillStyle(1);
        Shape1.setBorderStyle(0);
        Line1.setBorderColor(0x000080);
        for (Label* l : {&Label1, &Label2}) {
            l->setBackStyle(0);
            l->setWordWrap(true);
            l->setForeColor(0x000080);
            l->setFont(font("Arial", 9, true));
            l->Move(240, 1200, 6000, 900);
        }
        Label1.setCaption("Read the question and choose the right answer. Use the arrows to move between "
                          "the questions, quickly, happily and gladly.");
        Label2.setVisible(false);
    }
    Shape Shape1{this, "Shape1"};
    Label Label2{this, "Label2"};   // under the line
    rt::Line Line1{this, "Line1"};
    Label Label1{this, "Label1"};   // over the line
};

TEST_F(ContrastCheck, ALineDrawnAcrossALinesLettersIsFoundInThePixels)
{
    struct Case {
        const char* what;
        QLineF line;
        bool over = false;
        bool underline = false;
        double labelTop = 1200;
        bool found = true;
    } cases[] = {
        {"a rule through the first line", QLineF(120, 1290, 8880, 1290)},
        {"a rule through the second line", QLineF(120, 1560, 8880, 1560)},
        {"a rule drawn over the letters", QLineF(120, 1290, 8880, 1290), true},
        {"a short rule across three words", QLineF(1000, 1300, 2000, 1300)},
        {"an upright line through both lines", QLineF(2000, 1000, 2000, 2200)},
        {"letters alone", QLineF(), false, false, 1200, false},
        {"a rule a pixel above the letters", QLineF(120, 1185, 8880, 1185), false, false, 1200, false},
        {"a rule below the last line", QLineF(120, 2040, 8880, 2040), false, false, 1200, false},
        {"the text's own underline", QLineF(), false, true, 1200, false},
        {"a text across the edge of the panel under it", QLineF(), false, false, 2250, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Crossed f;
        f.Show();
        f.Line1.setPoints(c.line.x1(), c.line.y1(), c.line.x2(), c.line.y2());
        Label& text = c.over ? f.Label2 : f.Label1;
        if (c.over) {
            f.Label2.setCaption(f.Label1.Caption());
            f.Label1.setVisible(false);
            f.Label2.setVisible(true);
        }
        text.setFontUnderline(c.underline);
        text.setTop(c.labelTop);
        const QStringList faults = tk::crossedTextFaults(f);
        EXPECT_EQ(faults.size(), c.found ? 1 : 0) << faults.join(u'\n').toStdString();
        if (c.found && !faults.isEmpty()) {
            EXPECT_TRUE(faults[0].startsWith(QStringLiteral("frmCrossedTrial %1: ").arg(text.Name()))) << faults[0].toStdString();
        }
    }
}

// The white instructions and letters of the sound screens stand on their panel, as drawn, at
// 5:1 or more: room to spare over 4.5:1 for letters as small and smoothed as a long
// instruction's.
TEST_F(ContrastCheck, TheSoundScreensPanelLeavesWhiteLettersRoomToSpare)
{
    tk::everyExerciseKind();
    for (const char* name : {"frmSepSoundOut", "frmSoundMatchOut"}) {
        SCOPED_TRACE(name);
        Form& f = Forms::get(name);
        f.Show();
        const Shape* panel = f.find<Shape>("Shape1", -1);
        ASSERT_NE(panel, nullptr);
        const QImage shot = f.capture();
        const QColor drawn = shot.pixelColor(int(px(panel->Left() + 30)), int(px(panel->Top() + 30)));
        EXPECT_GE(contrastRatio(Qt::white, drawn), 5.0) << drawn.name().toStdString();
        EXPECT_TRUE(tk::contrastFaults(f).isEmpty()) << tk::contrastFaults(f).join(u'\n').toStdString();
        f.Unload();
    }
}

// The tails of g, p and q cut off by the bottom edge of their own label are found by drawing the
// text as the label does with nothing to stop it; a label with room for them has none cut.
TEST_F(ContrastCheck, TailsCutOffAtTheBottomOfTheirLabelAreFoundInThePixels)
{
    Crossed f;
    f.Show();
    f.Label1.setCaption("quip gypsy quip");
    f.Label1.setWordWrap(false);
    f.Label1.setAutoSize(false);
    const QFontMetricsF fm(f.Label1.Font().toQFont(), &measureDevice());
    for (const auto& [height, cut] : {std::pair{twips(fm.ascent() + 1), true}, std::pair{twips(fm.height() + 2), false}}) {
        f.Label1.setHeight(height);
        EXPECT_EQ(tk::clippedLetterFaults(f).size(), cut ? 1 : 0) << height << " " << tk::clippedLetterFaults(f).join(u'\n').toStdString();
    }
}

} // namespace
