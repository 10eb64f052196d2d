// The save-name rule, the media folder's base name and the Windows-1252 check that every
// exercise editor shares.
#include "formats/ExerciseFile.h"

#include <gtest/gtest.h>

namespace {

const QString kMatch = "Match Files (*.QXL)|*.QXL";

TEST(ExerciseFileTest, ASaveNameGetsTheFilterExtensionUnlessItAlreadyHasItInAnyCase)
{
    struct Case {
        QString typed, filter, saved;
    } cases[] = {
        {"/w/animals", kMatch, "/w/animals.QXL"},
        {"/w/animals.QXL", kMatch, "/w/animals.QXL"},
        {"/w/a.qxl", kMatch, "/w/a.qxl"},
        {"/w/notes.txt", kMatch, "/w/notes.txt.QXL"},
        {"/w/animals.", kMatch, "/w/animals.QXL"},
        {"/w.d/animals", kMatch, "/w.d/animals.QXL"},
        {"C:\\w\\animals", "Pic Match Files (*.QXP)|*.QXP", "C:\\w\\animals.QXP"},
        // No single extension named: the typed name stays.
        {"/w/clip", "Sounds|*.wav;*.mp3", "/w/clip"},
        {"/w/any", "All Files|*.*", "/w/any"},
        {"/w/any", "", "/w/any"},
        {"", kMatch, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExerciseFile::withSaveExtension(c.typed, c.filter), c.saved) << c.typed.toStdString();
    // The filter the dialog was left on counts.
    EXPECT_EQ(ExerciseFile::withSaveExtension("/w/x", "Text|*.QTX|Match|*.QXL", 2), "/w/x.QXL");
}

TEST(ExerciseFileTest, TheBaseNameDropsTheRealExtensionOnly)
{
    EXPECT_EQ(ExerciseFile::baseName("animals.QXL"), "animals");
    EXPECT_EQ(ExerciseFile::baseName("animals"), "animals");
    EXPECT_EQ(ExerciseFile::baseName("week 1.fruit.QXS"), "week 1.fruit");
    EXPECT_EQ(ExerciseFile::baseName("_tbq_fruit.QXL"), "_tbq_fruit");
}

TEST(ExerciseFileTest, UnkeptCharactersAreNamedOnceInOrderAndWindows1252OnesPass)
{
    EXPECT_EQ(ExerciseFile::unkeptCharacters({QString::fromUtf8("café €5 ß ¿ ñ “quoted”")}), QString());
    EXPECT_EQ(ExerciseFile::unkeptCharacters({QString::fromUtf8("Łódź"), QString::fromUtf8("szőlő Ł 😀")}),
              QString::fromUtf8("Łźő😀"));
}

TEST(ExerciseFileTest, LeftOutRowsAreListedWithRunsAsRanges)
{
    struct Case {
        QList<int> rows;
        QString listed;
    } cases[] = {
        {{}, ""},
        {{3}, "Row 3"},
        {{3, 5}, "Rows 3 and 5"},
        {{3, 4}, "Rows 3 and 4"},
        {{3, 4, 5, 6}, "Rows 3 to 6"},
        {{2, 4, 7, 8, 9}, "Rows 2, 4 and 7 to 9"},
        {{1, 2, 3, 5, 6, 7}, "Rows 1 to 3 and 5 to 7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExerciseFile::listRows("Row", "Rows", c.rows), c.listed);
}

} // namespace
