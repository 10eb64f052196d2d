// The kinds of a worksheet window read as rows: each description starts level with its kind's
// name, and its last line ends before the next kind's row and inside the box of kinds.
#include "SheetFixture.h"

#include <QFontMetricsF>

using namespace rt;

namespace {

using KindRowsTest = sheets::SheetTest;

// The height of a label's text as it wraps in the label's width (twips).
double wrappedHeight(Label& l)
{
    const QFontMetricsF fm(l.Font().toQFont(), &measureDevice());
    return twips(fm.boundingRect(QRectF(0, 0, px(l.Width()), 1e6), Qt::TextWordWrap, l.Caption()).height());
}

TEST_F(KindRowsTest, EachDescriptionStartsLevelWithItsNameAndEndsBeforeTheNextKindAndInsideTheBox)
{
    tk::matchPairs({"a", "b", "c"}, {"d", "e", "f"});
    for (const char* name : {"frmTextWS", "frmPicWS", "frmDialWS", "frmMagWS"}) {
        SCOPED_TRACE(name);
        auto& f = static_cast<KindChoiceForm&>(Forms::get(name));
        f.Show();
        // The box's bottom: the first line across below the first kind.
        double boxBottom = 1e9;
        for (auto& line : f.Line1)
            if (line.Y1() == line.Y2() && line.Y1() > f.Option1(0).Top())
                boxBottom = std::min(boxBottom, line.Y1());
        const int kinds = f.Option1.Count();
        for (int k = 0; k < kinds; ++k) {
            OptionButton& o = f.Option1(k);
            Label& d = f.Label1(k);
            const double nameTop = o.Top() + (o.Height() - textHeightTwips(o.Font())) / 2;
            EXPECT_NEAR(d.Top(), nameTop, kTwipsPerPixel) << k;
            const double end = d.Top() + wrappedHeight(d);
            if (k + 1 < kinds) {
                const OptionButton& next = f.Option1(k + 1);
                const double nextName = next.Top() + (next.Height() - textHeightTwips(next.Font())) / 2;
                EXPECT_LE(end, std::min(nextName, f.Label1(k + 1).Top())) << d.Caption().toStdString();
            }
            EXPECT_LE(end, boxBottom) << d.Caption().toStdString();
        }
        f.Hide();
    }
}

} // namespace
