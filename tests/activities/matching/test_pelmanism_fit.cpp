// Fitting a text to a card face: the largest size at which it shows whole on each of the five
// kinds of face (Arial measures as Liberation Sans), and the 6-point floor with its "…".
#include "testkit/TestKit.h"

#include "activities/matching/CardFit.h"

using namespace rt;

namespace {

// A plain window holding the face a test fits.
class FaceTrial : public Form {
public:
    FaceTrial() : Form("frmFaceTrial") { setClientSize(11880, 8205); }
    Label Label1{this, "Label1"};
};

class CardFitTest : public tk::ScreenTest {
protected:
    Label& face()
    {
        form_ = std::make_unique<FaceTrial>();
        form_->Label1.Move(240, 240);
        form_->Label1.setBorderStyle(1);
        return form_->Label1;
    }
    void TearDown() override
    {
        form_.reset();
        ScreenTest::TearDown();
    }
    std::unique_ptr<FaceTrial> form_;
};

const cardfit::CardFitting* const kSets[] = {&cardfit::kText, &cardfit::kPicture1, &cardfit::kPicture2,
                                             &cardfit::kSound1, &cardfit::kSound2};
const char* const kSetNames[] = {"text", "picture 1", "picture 2", "sound 1", "sound 2"};

// Whether `text` in the face's font, broken at blanks, lies within the face less its border.
bool showsWhole(const Label& f, const QString& text, double size, bool bold)
{
    const QFontMetricsF fm(font("Arial", size, bold).toQFont(), &measureDevice());
    const QRectF r = fm.boundingRect(QRectF(0, 0, px(f.Width() - 60), 1e6), Qt::TextWordWrap, text);
    return r.width() <= px(f.Width() - 60) && twips(r.height()) <= f.Height() - 60;
}

TEST_F(CardFitTest, EachKindOfFaceTakesTheLargestSizeAtWhichItsTextShowsWholeBoldBelowFifteen)
{
    struct Case {
        const char* why;
        QString text;
        double sizes[5];   // text, picture 1, picture 2, sound 1, sound 2
    } cases[] = {
        {"a short word keeps the start size", "cat", {24, 20, 24, 20, 24}},
        {"a little too wide: a point at a time", "a cup of tea", {22, 20, 23, 20, 23}},
        {"several words take two lines at a size the old line rules never reached", "the red bicycle",
         {18, 18, 19, 19, 19}},
        {"two lines shrink until the whole fits", "the small brown dog under the table", {12, 12, 13, 15, 13}},
        {"a long word goes on down, bold below 15", "Donaudampfschifffahrt", {10, 10, 11, 11, 11}},
    };
    for (const Case& c : cases) {
        for (int s = 0; s < 5; ++s) {
            const cardfit::CardFitting& set = *kSets[s];
            const std::string what = std::string(c.why) + " / " + kSetNames[s];
            Label& f = face();
            const auto fitted = cardfit::fitFace(f, c.text, set);
            EXPECT_EQ(fitted.size, c.sizes[s]) << what;
            EXPECT_TRUE(fitted.fits) << what;
            EXPECT_EQ(f.FontSize(), fitted.size) << what;
            EXPECT_EQ(f.FontBold(), fitted.size < 15) << what;
            EXPECT_EQ(f.Font().Name, "Arial") << what;
            EXPECT_EQ(f.Caption(), c.text) << what;
            EXPECT_TRUE(f.ToolTipText().isEmpty()) << what;
            EXPECT_EQ(f.Width(), set.faceWidth) << what;
            EXPECT_EQ(f.Height(), set.faceHeight) << what;
            EXPECT_EQ(f.Left(), 240) << what;
            // The largest: a point more would not show whole.
            EXPECT_TRUE(showsWhole(f, c.text, fitted.size, fitted.size < 15)) << what;
            if (fitted.size < set.start) {
                EXPECT_FALSE(showsWhole(f, c.text, fitted.size + 1, fitted.size + 1 < 15)) << what;
            }
        }
    }
}

TEST_F(CardFitTest, TextTooLongEvenAtSixPointsEndsInAnEllipsisAndShowsWholeAsTheTooltip)
{
    const QString word = "Donaudampfschifffahrtsgesellschaftskapitaensmuetzenabzeichen";
    for (int s = 0; s < 5; ++s) {
        Label& f = face();
        const auto fitted = cardfit::fitFace(f, word, *kSets[s]);
        EXPECT_EQ(fitted.size, 6) << kSetNames[s];
        EXPECT_FALSE(fitted.fits) << kSetNames[s];
        EXPECT_TRUE(f.Caption().endsWith(QChar(0x2026))) << kSetNames[s];
        EXPECT_TRUE(word.startsWith(f.Caption().chopped(1))) << kSetNames[s];
        EXPECT_EQ(f.ToolTipText(), word) << kSetNames[s];
        EXPECT_TRUE(showsWhole(f, f.Caption(), 6, true)) << kSetNames[s];
    }
    // Many short words that break over several lines show whole at the size they fit.
    QString many;
    for (int i = 0; i < 3; ++i)
        many += "a b c d e f g h i j k l m n o p q r s t u v w x y z ";
    many = many.trimmed();
    Label& f = face();
    EXPECT_EQ(cardfit::fitFace(f, many, cardfit::kText).size, 7);
    EXPECT_EQ(f.Caption(), many);
    EXPECT_TRUE(f.ToolTipText().isEmpty());
}

} // namespace
