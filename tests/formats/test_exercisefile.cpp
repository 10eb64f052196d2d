// The save-name rule, the media folder's base name and the Windows-1252 check that every
// exercise editor shares.
#include "editors/ExerciseSaving.h"
#include "formats/ExerciseFile.h"
#include "runtime/Form.h"
#include "runtime/TextFile.h"
#include "shell/ExerciseMedia.h"
#include "shell/RORozoModule.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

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
        EXPECT_EQ(ExerciseSaving::listRows("Row", "Rows", c.rows), c.listed);
}

// The one rule every program follows before it opens a picture or a clip of an exercise:
// a teacher's links are followed; what they lead to must be a regular file.
TEST(ExerciseFileTest, AMediumOpensWhenItLeadsToARegularFileAlsoThroughTheTeachersLinks)
{
    QTemporaryDir dir;
    const QString d = dir.path() + "/";
    QDir(d).mkpath("quiz_files/sub");
    QDir(d).mkpath("pictures");
    for (const char* name : {"quiz_files/cat.png", "pictures/dog.png", "pictures/inside.png"})
        rt::writeTextFile(d + name, {"x"});
    ASSERT_EQ(::mkfifo(QFile::encodeName(d + "quiz_files/pipe.png").constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(d + "pictures/pipe.png").constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(d + "pictures/dog.png", d + "quiz_files/out.png"));
    ASSERT_TRUE(QFile::link(d + "quiz_files/cat.png", d + "quiz_files/in.png"));
    ASSERT_TRUE(QFile::link(d + "pictures", d + "linked_files"));
    ASSERT_TRUE(QFile::link(d + "pictures/dog.png", d + "pictures/link.png"));
    ASSERT_TRUE(QFile::link(d + "pictures/pipe.png", d + "quiz_files/to_pipe.png"));
    ASSERT_TRUE(QFile::link(d + "pictures", d + "quiz_files/to_folder.png"));
    ASSERT_TRUE(QFile::link(d + "pictures/gone.png", d + "quiz_files/dangling.png"));
    ASSERT_TRUE(QFile::link("/dev/zero", d + "quiz_files/to_device.png"));

    auto& m = RORozoModule;
    m.ExerciseFolder = d;
    m.ExerciseFileName = "quiz.QXM";
    EXPECT_EQ(ExerciseMedia::currentMediaFolder(), d + "quiz_files/");
    struct Case {
        QString path;
        bool opened;   // by mediaFile(path); editorMediaFile(path) names it unlooked at
    } cases[] = {
        {"quiz_files/cat.png", true},
        {"quiz_files/in.png", true},        // a link within the folder
        {"quiz_files/out.png", true},       // a link to a picture kept elsewhere
        {"linked_files/dog.png", true},     // a media folder that is a link to a shared folder
        {"pictures/dog.png", true},         // the teacher's file, not yet copied
        {"pictures/link.png", true},
        {"quiz_files/pipe.png", false},
        {"quiz_files/to_pipe.png", false},  // judged on what the link leads to
        {"quiz_files/to_folder.png", false},
        {"quiz_files/to_device.png", false},
        {"quiz_files/dangling.png", false},
        {"quiz_files/sub", false},
        {"quiz_files/gone.png", false},
        {"pictures/pipe.png", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QString path = c.path.isEmpty() ? QString() : d + c.path;
        EXPECT_EQ(ExerciseFile::mediaFile(path), c.opened ? path : QString());
        // The reader that opens it on the job layer takes what is no regular file as missing.
        EXPECT_EQ(ExerciseMedia::editorMediaFile(path), path);
    }
    // A name in an exercise file is a bare file name, or nothing is opened.
    for (const char* name : {"../pictures/dog.png", "sub/x.png", "..", ""})
        EXPECT_EQ(ExerciseFile::mediaPath(d + "quiz_files/", name), QString()) << name;
    EXPECT_EQ(ExerciseFile::mediaPath(d + "linked_files", "dog.png"), d + "linked_files/dog.png");
    // A screen opens by the player's rule in the player and by the editors' in the authoring
    // program, where an exercise not saved yet is tried with the teacher's files.
    rt::App::setProgram(rt::App::Program::Play);
    EXPECT_EQ(ExerciseMedia::fileToOpen(d + "linked_files/dog.png"), d + "linked_files/dog.png");
    // Named unlooked at: its reader takes what is no regular file as missing.
    EXPECT_EQ(ExerciseMedia::fileToOpen(d + "quiz_files/to_pipe.png"), d + "quiz_files/to_pipe.png");
    rt::App::setProgram(rt::App::Program::Create);
    EXPECT_EQ(ExerciseMedia::fileToOpen(d + "quiz_files/out.png"), d + "quiz_files/out.png");
    m.ExerciseFileName.clear();   // a new exercise has no media folder yet
    EXPECT_EQ(ExerciseMedia::currentMediaFolder(), QString());
    EXPECT_EQ(ExerciseMedia::editorMediaFile(d + "quiz_files/to_folder.png"), d + "quiz_files/to_folder.png");
    ResetRORozoModule();
}

} // namespace
