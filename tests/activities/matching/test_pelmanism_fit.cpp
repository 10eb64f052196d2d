// Fitting a text to a pelmanism card face: the sizes the five kinds of face reach (Arial
// measures as Liberation Sans), the two-line rules, and the 6-point floor with its "…".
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

TEST_F(CardFitTest, EachKindOfFaceReachesItsSizeByTheOneLineAndTwoLineRules)
{
    struct Case {
        const char* why;
        QString text;
        double sizes[5];   // text, picture 1, picture 2, sound 1, sound 2
    } cases[] = {
        {"a short word keeps the start size", "cat", {24, 20, 24, 20, 24}},
        {"a little too wide: a point at a time on one line", "a cup of tea", {22, 20, 22, 20, 22}},
        {"a word wider than the step width loses a point a step", "wheelbarrow", {20, 20, 20, 20, 20}},
        {"a long word goes on down, bold below 15", "Donaudampfschifffahrt", {10, 10, 10, 11, 10}},
        {"several words start again at 15 on two lines", "the red bicycle", {15, 15, 15, 19, 15}},
        {"text cards: wider than 2299 at 14 points ends at 13", "the small brown dog", {13, 15, 15, 15, 15}},
        {"two lines shrink until the whole fits", "the small brown dog under the table", {11, 11, 11, 11, 11}},
        {"a very long word reaches the floor", "Rindfleischetikettierungsueberwachung", {6, 6, 6, 7, 6}},
    };
    for (const Case& c : cases) {
        for (int s = 0; s < 5; ++s) {
            const cardfit::CardFitting& set = *kSets[s];
            const std::string what = std::string(c.why) + " / " + kSetNames[s];
            EXPECT_EQ(cardfit::fitSize(c.text, set).size, c.sizes[s]) << what;
            Label& f = face();
            const auto fitted = cardfit::fitFace(f, c.text, set);
            EXPECT_EQ(fitted.size, c.sizes[s]) << what;
            EXPECT_EQ(f.FontSize(), c.sizes[s]) << what;
            EXPECT_EQ(f.FontBold(), c.sizes[s] < 15) << what;
            EXPECT_EQ(f.Font().Name, "Arial") << what;
            EXPECT_EQ(f.Caption(), c.text) << what;
            EXPECT_TRUE(f.ToolTipText().isEmpty()) << what;
            EXPECT_EQ(f.Width(), set.faceWidth) << what;
            EXPECT_EQ(f.Height(), set.faceHeight) << what;
            EXPECT_EQ(f.Left(), 240) << what;
        }
    }
}

TEST_F(CardFitTest, AFaceWhoseWordsWouldWrapOntoAThirdLineShrinksUntilTheTextShowsWhole)
{
    // At 13 points no two of the words share a line of the card, and three lines overrun it.
    const QString text = "strawberry raspberry blueberry";
    EXPECT_EQ(cardfit::fitSize(text, cardfit::kText).size, 13);
    Label& f = face();
    EXPECT_EQ(cardfit::fitFace(f, text, cardfit::kText).size, 12);
    EXPECT_EQ(f.Caption(), text);
    const QRectF lines = QFontMetricsF(f.Font().toQFont(), &measureDevice())
                             .boundingRect(QRectF(0, 0, px(f.Width() - 30), 1e6), Qt::TextWordWrap, text);
    EXPECT_LE(twips(lines.height()), f.Height() - 30);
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
        EXPECT_LE(textWidthTwips(f.Font(), f.Caption()), kSets[s]->faceWidth - 30) << kSetNames[s];
    }
    // Many short words that break over several lines at 6 points show whole.
    QString many;
    for (int i = 0; i < 3; ++i)
        many += "a b c d e f g h i j k l m n o p q r s t u v w x y z ";
    many = many.trimmed();
    Label& f = face();
    EXPECT_EQ(cardfit::fitFace(f, many, cardfit::kText).size, 6);
    EXPECT_EQ(f.Caption(), many);
    EXPECT_TRUE(f.ToolTipText().isEmpty());
}

} // namespace
