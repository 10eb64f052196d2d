// What the player's command line names: the type by its ending, single games and their
// companion files, the file read, the name taken and the media folder.
#include "player/CommandLine.h"

#include <QDir>

#include <gtest/gtest.h>

TEST(PlayerCommandLine, NamesTheFileTypeSingleGameCompanionAndMediaFolderOfEachPath)
{
    // mediaFolder ends with the native separator, while every other expected path uses '/'.
    const QString sep = QDir::separator();
    // In each case the media folder is the read file's folder, plus the base of the name after
    // reading, plus the type's suffix. XP, SS and XS single games read their companion. XL and XD
    // games read the game file and take the companion's name after reading. The XM game keeps its
    // own name throughout.
    const struct {
        QString line;
        const char* code;           // null: nothing is opened
        QString singleGame = {};
        QString nameBeforeReading = {};
        QString fileRead = {};
        QString nameAfterReading = {};
        QString media = {};
    } cases[] = {
        {"", nullptr},
        {"/a.Q", nullptr},                       // under five characters
        {"/units/Unit1.QXB", nullptr},
        {"/units/unit1.qxl", "XL", "", "unit1.qxl", "/units/unit1.qxl", "unit1.qxl", "/units/unit1_sounds"},
        {"/units/_3ir_unit1._xp", "XP", "_3ir_", "unit1.qxp", "/units/unit1.qxp", "unit1.qxp", "/units/unit1_pics"},
        {"\"/units/Unit1.QXL\"", nullptr},      // a quoted path ends in a quote
        {"/units/Unit1.QXL", "XL", "", "Unit1.QXL", "/units/Unit1.QXL", "Unit1.QXL", "/units/Unit1_sounds"},
        {"/units/My Units/Unit 1.QTX", "TX", "", "Unit 1.QTX", "/units/My Units/Unit 1.QTX", "Unit 1.QTX",
         "/units/My Units/Unit 1_sounds"},
        {"/units/_3ir_Unit1._XL", "XL", "_3ir_", "_3ir_Unit1._XL", "/units/_3ir_Unit1._XL", "Unit1.QXL",
         "/units/Unit1_sounds"},
        {"/units/_3ir_Unit1._XP", "XP", "_3ir_", "Unit1.QXP", "/units/Unit1.QXP", "Unit1.QXP", "/units/Unit1_pics"},
        {"/units/Unit1._XP", "XP", "", "Unit1._XP", "/units/Unit1._XP", "Unit1._XP", "/units/Unit1_pics"},
        {"/units/_abc_Unit1.QXL", "XL", "", "_abc_Unit1.QXL", "/units/_abc_Unit1.QXL", "_abc_Unit1.QXL",
         "/units/_abc_Unit1_sounds"},
        {"/units/_mul_Quiz._XM", "XM", "_mul_", "_mul_Quiz._XM", "/units/_mul_Quiz._XM", "_mul_Quiz._XM",
         "/units/_mul_Quiz_files"},
        {"/units/_pl1_Unit1._SS", "SS", "_pl1_", "Unit1.QSS", "/units/Unit1.QSS", "Unit1.QSS", "/units/Unit1_files"},
        {"/units/_tj1_Talk._XD", "XD", "_tj1_", "_tj1_Talk._XD", "/units/_tj1_Talk._XD", "Talk.QXD",
         "/units/Talk_dialsound"},
        {"/units/_pol_Unit1._XS", "XS", "_pol_", "Unit1.QXS", "/units/Unit1.QXS", "Unit1.QXS", "/units/Unit1_sounds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        // "_abc_Unit1.QXL" is no single game because its ending has no underscore. "Unit1._XP" has
        // the ending but no prefix, so it is read as it stands.
        const CommandLineFile f = CommandLine::parse(c.line);
        if (!c.code) {
            EXPECT_EQ(f.type, nullptr);
            continue;
        }
        ASSERT_NE(f.type, nullptr);
        EXPECT_STREQ(f.type->code, c.code);
        EXPECT_EQ(f.singleGameCode, c.singleGame);
        // The folder is the read path up to and including its last '/'.
        EXPECT_EQ(f.exerciseFolder, c.fileRead.left(c.fileRead.lastIndexOf(u'/') + 1));
        EXPECT_EQ(f.exerciseFileName, c.nameBeforeReading);
        EXPECT_EQ(f.exercisePath(), f.exerciseFolder + c.nameBeforeReading);
        EXPECT_EQ(f.fileToRead, c.fileRead);
        EXPECT_EQ(f.nameAfterReading(), c.nameAfterReading);
        EXPECT_EQ(f.mediaFolder(), c.media + sep);
    }
}

TEST(PlayerCommandLine, ASingleGameNeedsUnderscoresAtItsFirstFifthAndThirdFromLastCharacters)
{
    // The characters at 0, at 4 and at length minus 3 must be '_'. In "_a___" these are positions
    // 0, 4 and 2, while "_ab_" has no fifth character.
    EXPECT_TRUE(CommandLine::isSingleGame("_3ir_Unit1._XL"));
    EXPECT_TRUE(CommandLine::isSingleGame("_a___"));
    EXPECT_FALSE(CommandLine::isSingleGame("_ab_"));
    EXPECT_FALSE(CommandLine::isSingleGame("_3ir_Unit1.QXL"));
    EXPECT_FALSE(CommandLine::isSingleGame("x3ir_Unit1._XL"));
    EXPECT_FALSE(CommandLine::isSingleGame("_3irxUnit1._XL"));
    // The companion drops the five-character prefix and turns the underscore of the ending into Q.
    EXPECT_EQ(CommandLine::companionOf("_3ir_Unit1._XL"), "Unit1.QXL");
    EXPECT_EQ(CommandLine::companionOf("_pl1_Unit1._SS"), "Unit1.QSS");
}
