/*
 * Tests the shared `RORozoModule` state object and its helpers. A number line written to a file
 * and read back into `ItemCount` compares as a number but keeps its text. `PicSoundItemCount`
 * counts the leading run where both a picture and a sound path are set, up to 16. The fixed arrays
 * keep their sizes, and `ResetRORozoModule` empties every kind of field.
 */
#include <gtest/gtest.h>

#include "runtime/TextFile.h"
#include "shell/RORozoModule.h"
#include "testkit/TestKit.h"

#include <QTemporaryDir>

namespace {

class RORozoModuleTest : public ::testing::Test {
protected:
    // Reset before and after each test because `RORozoModule` is one shared object; without this,
    // values set in one test would reach the next.
    void SetUp() override { ResetRORozoModule(); }
    void TearDown() override { ResetRORozoModule(); }
};

}  // namespace

TEST_F(RORozoModuleTest, ItemCountReadFromAFileLineComparesAsANumber)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("ex.QXL");
    rt::writeTextFile(file, {rt::printNumber(12), "Match them"});
    const QStringList lines = tk::readTextLines(file);

    auto& m = RORozoModule;
    // `ItemCount` takes the line as text: it compares as 12 against numbers yet still gives back
    // the padded " 12 " that `printNumber` wrote.
    m.ItemCount = lines[0];
    EXPECT_TRUE(m.ItemCount < 15);
    EXPECT_TRUE(m.ItemCount == 12);
    EXPECT_EQ(m.ItemCount.toInt() - 1, 11);
    EXPECT_EQ(m.ItemCount.toString(), QStringLiteral(" 12 "));  // written back the same
}

TEST_F(RORozoModuleTest, PicSoundItemCountIsTheSmallerLeadingCount)
{
    auto& m = RORozoModule;
    for (int i = 0; i < 5; ++i)
        m.PSPicturePaths[i] = QStringLiteral("/ex_files/p%1.jpg").arg(i);
    for (int i = 0; i < 4; ++i)
        m.PSSoundPaths[i] = QStringLiteral("/ex_files/s%1.wav").arg(i);
    // Five pictures but four sounds: the count is the smaller run, 4.
    EXPECT_EQ(PicSoundItemCount(), 4);

    m.PSPicturePaths[2].clear();  // counting stops at the first empty entry
    EXPECT_EQ(PicSoundItemCount(), 2);

    // Filling indices 0 to 16 sets all 17 picture entries, yet the count stops at 16.
    for (int i = 0; i <= 16; ++i) {
        m.PSPicturePaths[i] = QStringLiteral("p");
        m.PSSoundPaths[i] = QStringLiteral("s");
    }
    EXPECT_EQ(PicSoundItemCount(), 16);  // entry 16 is no item
}

TEST_F(RORozoModuleTest, FixedArraysHaveTheirBounds)
{
    const auto& m = RORozoModule;
    EXPECT_EQ(m.PictureNames.size(), 16u);
    EXPECT_EQ(m.SoundPaths.size(), 16u);
    EXPECT_EQ(m.PSPicturePaths.size(), 17u);
    EXPECT_EQ(m.Tile3x3Parts.size(), 9u);
    EXPECT_EQ(m.Tile4x4Shuffled.size(), 16u);
    EXPECT_EQ(m.Tile5x5Order.size(), 25u);
    EXPECT_EQ(m.GapWords.size(), 61u);
    EXPECT_EQ(m.SpeakerALines.size(), 7u);
    EXPECT_EQ(m.QuestionTexts.size(), 101u);
    EXPECT_EQ(m.AnswerTexts.size(), 101u);
    // `AnswerTexts` has 101 rows, and its last row has 11 entries; `AnswerCorrect` matches that.
    EXPECT_EQ(m.AnswerTexts[100].size(), 11u);
    EXPECT_EQ(m.AnswerCorrect[100].size(), 11u);
    EXPECT_EQ(m.AskedFlags.size(), 17u);
    EXPECT_EQ(m.TeacherPasswords.size(), 11u);
    EXPECT_TRUE(m.FixedItems.isEmpty());  // dynamic: nothing until re-dimensioned
}

TEST_F(RORozoModuleTest, ResetEmptiesEverything)
{
    auto& m = RORozoModule;
    m.AudienceMode = "teacher";
    m.LanguageOffset = 300;
    m.ItemCount = 3;
    m.FixedItems.resize(4);
    m.FixedItems[0] = "cat";
    m.PSSoundPaths[0] = "x.wav";
    m.AnswerTexts[5][2] = "b";
    m.AnswerFlags[100][10] = -1;
    m.GapPositions[60] = 7;
    m.ChosenTile = 4;
    m.SingleGameCode = "_pel_";

    // The fields below are set at their last indices (100/10, 60) so that the reset is shown to
    // reach the far ends of the arrays.
    ResetRORozoModule();
    EXPECT_TRUE(m.AudienceMode.isEmpty());
    EXPECT_TRUE(m.LanguageOffset == 0);
    EXPECT_TRUE(m.ItemCount.isEmpty());
    EXPECT_TRUE(m.FixedItems.isEmpty());
    EXPECT_TRUE(m.PSSoundPaths[0].isEmpty());
    EXPECT_TRUE(m.AnswerTexts[5][2].isEmpty());
    EXPECT_EQ(m.AnswerFlags[100][10], 0);
    EXPECT_EQ(m.GapPositions[60], 0);
    EXPECT_EQ(m.ChosenTile, 0);
    EXPECT_TRUE(m.SingleGameCode.isEmpty());
    // With sound entry 0 now empty, the leading run is 0.
    EXPECT_EQ(PicSoundItemCount(), 0);
}
