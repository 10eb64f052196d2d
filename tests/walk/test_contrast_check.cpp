// The walk's contrast check measures each text's letters against the pixels around them: a line
// straddling the edge of a panel is caught on the side where it fades, one wholly on the panel
// passes, grey or disabled text is judged by the tone it is drawn in, and a text over a picture
// or a gradient is judged on the picture's own pixels round its letters.
#include "testkit/Contrast.h"
#include "testkit/Exercises.h"
#include "testkit/TestKit.h"

#include "runtime/Controls.h"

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

} // namespace
