// The two-stage fit: one point at a time near the one-line limit, the height estimate from
// the restart size for longer texts of several words, the bold rule of each stage, the floor.
#include "testkit/TestKit.h"

#include "shell/TextFit.h"

#include <cmath>

using namespace rt;

namespace {

using TwoStageFitTest = tk::ScreenTest;

double width(const QString& text, double size, bool bold = true)
{
    return std::nearbyint(textWidthTwips(font("Arial", size, bold), text));
}

// The three-by-three tile's limits.
const textfit::TwoStage kTile{.oneLine = 3150, .nearLimit = 3200, .wordLimit = 3150, .wrapWidth = 2500,
                              .heightLimit = 2100};

TEST_F(TwoStageFitTest, ATextJustOverTheOneLineLimitLosesOnePointAndStaysOnOneLine)
{
    for (const QString& text : {QStringLiteral("Bonjour"), QStringLiteral("le chat noir")}) {
        const double w20 = width(text, 20);
        const textfit::TwoStage near{.oneLine = w20 - 1, .nearLimit = w20 + 1, .wordLimit = 1,
                                     .wrapWidth = 1, .heightLimit = 1};
        ASSERT_LT(width(text, 19), w20 - 1);
        EXPECT_EQ(textfit::twoStageSize(text, near), 19) << text.toStdString();
    }
    EXPECT_EQ(textfit::twoStageSize(" short", kTile), 20);
}

TEST_F(TwoStageFitTest, ALongTextOfSeveralWordsTakesTheLargestSizeFromTheRestartThatTheEstimateAllows)
{
    QString text;
    for (int i = 1; i <= 32; ++i)
        text += QStringLiteral(" word%1").arg(i);
    ASSERT_GE(width(text, 20), kTile.nearLimit);
    const double size = textfit::twoStageSize(text, kTile);
    auto fits = [&](double s) {
        return s * 30 * (std::floor(width(text, s) / kTile.wrapWidth) + 1) <= kTile.heightLimit;
    };
    EXPECT_LE(size, 18);
    EXPECT_GT(size, 6);
    EXPECT_TRUE(fits(size));
    EXPECT_FALSE(fits(size + 1));
}

TEST_F(TwoStageFitTest, StageOneMeasuresBoldOnlyBelowItsThreshold)
{
    // Words added until the regular text nearly fills the line; bold, it would not fit.
    const textfit::TwoStage mix{.oneLine = 11000, .nearLimit = 11200, .wordLimit = 11000, .wrapWidth = 10000,
                                .heightLimit = 2500, .boldBelow = 14};
    QString text;
    while (width(text + "ab ", 20, false) < 11000)
        text += "ab ";
    ASSERT_GE(width(text, 20, true), 11000);
    EXPECT_EQ(textfit::twoStageSize(text, mix), 20);
    textfit::TwoStage alwaysBold = mix;
    alwaysBold.boldBelow = 1000;
    EXPECT_LT(textfit::twoStageSize(text, alwaysBold), 20);
}

TEST_F(TwoStageFitTest, AWordTooLongForAnyLineStopsAtTheFloor)
{
    EXPECT_EQ(textfit::twoStageSize(" " + QString(70, u'm'), kTile), 6);
    EXPECT_EQ(textfit::twoStageSize(" " + QString(70, u'm') + " and more", kTile), 6);
}

} // namespace
