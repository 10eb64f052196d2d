// The Picture Match exercise file and the pictures of its media folder.
#include "formats/PictureMatchFile.h"
#include "runtime/Errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "testkit/TestKit.h"

namespace {

// n items, pictures p0.jpg onward paired with texts "text 0" onward, and language offset 0.
PictureMatchExercise exerciseOf(int n)
{
    PictureMatchExercise ex;
    ex.instructions = "Match the pictures with the text by clicking on them in any order.";
    for (int i = 0; i < n; ++i) {
        ex.pictureNames << QStringLiteral("p%1.jpg").arg(i);
        ex.texts << QStringLiteral("text %1").arg(i);
    }
    ex.languageOffset = 0;
    return ex;
}

// Each test gets its own temporary folder. parse() forwards to the static PictureMatchFile::parse.
class PictureMatchFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    PictureMatchExercise parse(const QByteArray& bytes) { return PictureMatchFile::parse(bytes); }
};

TEST_F(PictureMatchFileTest, TheTwoItemExampleIsWrittenLineForLine)
{
    PictureMatchExercise ex;
    ex.instructions = "Match the pictures with the text by clicking on them in any order.";
    ex.pictureNames = {"cat.jpg", "dog.jpg"};
    ex.texts = {"the cat", "the dog"};
    ex.languageOffset = 0;
    PictureMatchFile::write(path("a.QXP"), ex);
    // The layout is the padded count, the instructions, all picture names, all texts, the exercise
    // image line (empty here), and the language.
    EXPECT_EQ(tk::fileBytes(path("a.QXP")),
              " 2 \r\nMatch the pictures with the text by clicking on them in any order.\r\ncat.jpg\r\ndog.jpg\r\n"
              "the cat\r\nthe dog\r\n\r\n 0 \r\n");
}

TEST_F(PictureMatchFileTest, SixteenItemsReadBackAndWriteTheSameBytesInWindows1252)
{
    PictureMatchExercise ex = exerciseOf(16);
    ex.instructions = "  Click, then \"match\"  ";
    ex.pictureNames[2] = QString::fromUtf8("caf\u00e9.jpg");
    ex.texts[3] = QString::fromUtf8("\u20ac5, ja");
    ex.texts[4] = "";
    ex.exerciseImage = "cover.bmp";
    ex.languageOffset = 300;
    PictureMatchFile::write(path("a.QXP"), ex);
    const QByteArray data = tk::fileBytes(path("a.QXP"));
    // 36 lines: count, instructions, 16 pictures, 16 texts, image and language. Equal counts of
    // CRLF and LF mean no bare LF was written.
    EXPECT_EQ(data.count("\r\n"), 36);
    EXPECT_EQ(data.count('\n'), 36);
    // é is written as the single Windows-1252 byte E9.
    EXPECT_TRUE(data.contains("\r\ncaf\xE9.jpg\r\n"));
    EXPECT_TRUE(data.endsWith("\r\ncover.bmp\r\n 300 \r\n"));

    const PictureMatchExercise back = PictureMatchFile::read(path("a.QXP"));
    EXPECT_FALSE(back.arrivedAsOneLine);
    EXPECT_EQ(back.instructions, ex.instructions);
    EXPECT_EQ(back.pictureNames, ex.pictureNames);
    EXPECT_EQ(back.texts, ex.texts);
    EXPECT_EQ(back.exerciseImage.toString(), "cover.bmp");
    EXPECT_EQ(back.languageOffset.toString(), " 300 ");
    PictureMatchFile::write(path("b.QXP"), back);
    // Writing the exercise read back gives byte-for-byte the file it was read from.
    EXPECT_EQ(tk::fileBytes(path("b.QXP")), data);
}

TEST_F(PictureMatchFileTest, TheLanguageLineIsOptionalAndKeptAsRead)
{
    struct Case {
        QByteArray tail;
        QString language;
    } cases[] = {
        {"", "0"},                                // ends after the exercise image
        {" 600 \r\n", " 600 "},
        {" 300 \r\nextra\r\nlines\r\n", " 300 "},   // nothing after it is read
        {"300\r\n", "300"},
        {" 150 \r\n", " 150 "},
        {"900 and more\r\n", "900 and more"},
        {"Welsh\r\n", "Welsh"},
    };
    for (const Case& c : cases) {
        // Count 2, instructions "i", two pictures, texts "A" and "", then the image "img". The
        // case's tail follows.
        const PictureMatchExercise ex = parse(" 2 \r\ni\r\na.jpg\r\nb.jpg\r\nA\r\n\r\nimg\r\n" + c.tail);
        EXPECT_EQ(ex.languageOffset.toString(), c.language) << c.tail.constData();
        EXPECT_EQ(ex.pictureNames, QStringList({"a.jpg", "b.jpg"}));
        EXPECT_EQ(ex.texts, QStringList({"A", ""}));
        EXPECT_EQ(ex.exerciseImage.toString(), "img");
    }
}

TEST_F(PictureMatchFileTest, AFileEndingAfterItsFirstLineIsRefusedWithoutBeingRead)
{
    QByteArray lf = PictureMatchFile::lines(exerciseOf(3)).join("\n").toLatin1() + "\n";
    for (const QByteArray& data : {lf, QByteArray(" 2 \r\n"), QByteArray(" 2 ")}) {
        // An LF-only file and a file of just the count both end after their first line, so no
        // picture is read.
        const PictureMatchExercise ex = parse(data);
        EXPECT_TRUE(ex.arrivedAsOneLine) << data.constData();
        EXPECT_TRUE(ex.pictureNames.isEmpty());
    }
}

TEST_F(PictureMatchFileTest, ACountIsReadAsTheNumberItStartsWithAndDamagedFilesFailWithTheirNumbers)
{
    // "5" takes 11 lines after the instructions (5 pictures, 5 texts, image). "3 items" reads as 3
    // with 7 lines. "none" reads as 0, leaving only the image line.
    EXPECT_EQ(parse("5\r\ni\r\n" + QByteArray("x\r\n").repeated(11)).pictureNames.size(), 5);
    EXPECT_EQ(parse("3 items\r\ni\r\n" + QByteArray("x\r\n").repeated(7)).pictureNames.size(), 3);
    EXPECT_EQ(parse("none\r\ni\r\n\r\n").pictureNames.size(), 0);

    struct Case {
        QByteArray data;
        int error;
    } cases[] = {
        {"", rt::err::InputPastEndOfFile},
        {" 2 \r\ni\r\na.jpg\r\nb.jpg\r\nA\r\nB\r\n", rt::err::InputPastEndOfFile},   // no image line
        {" 17 \r\n" + QByteArray("x\r\n").repeated(40), rt::err::SubscriptOutOfRange},
        {" 600 \r\n" + QByteArray("x\r\n").repeated(40), rt::err::SubscriptOutOfRange},
        {"-1 \r\ni\r\n\r\n", rt::err::SubscriptOutOfRange},
        {" 2.5 \r\n" + QByteArray("x\r\n").repeated(10), rt::err::SubscriptOutOfRange},
    };
    // Counts of 17, 600, -1 and 2.5 are all refused as out of range. A file missing its image line
    // runs past the end.
    for (const Case& c : cases) {
        try {
            parse(c.data);
            ADD_FAILURE() << "read " << c.data.left(20).constData();
        } catch (const rt::RuntimeError& e) {
            EXPECT_EQ(e.number(), c.error) << c.data.left(20).constData();
        }
    }
}

TEST_F(PictureMatchFileTest, OnlyARegularFileOfSensibleSizeIsRead)
{
    QDir(dir.path()).mkpath("folder.QXP");
    // The count line plus kMaxBytes bytes puts this file over the limit.
    tk::putFileBytes(path("huge.QXP"), " 2 \r\n" + QByteArray(PictureMatchFile::kMaxBytes, 'x'));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.QXP")).constData(), 0600), 0);
    struct Case {
        QString name;
        int error;
    } cases[] = {
        {"nowhere.QXP", rt::err::FileNotFound},
        {"folder.QXP", rt::err::TypeMismatch},
        {"huge.QXP", rt::err::TypeMismatch},
        {"pipe.QXP", rt::err::TypeMismatch},
    };
    for (const Case& c : cases) {
        try {
            PictureMatchFile::read(path(c.name));
            ADD_FAILURE() << "read " << c.name.toStdString();
        } catch (const rt::RuntimeError& e) {
            EXPECT_EQ(e.number(), c.error) << c.name.toStdString();
        }
    }
}

TEST_F(PictureMatchFileTest, PicturesAreReadFromTheMediaFolderThroughLinksAndNoNameLeadsOutOfIt)
{
    // The picture folder is the exercise's folder plus the base name and "_pics/".
    const QString media = PictureMatchFile::mediaFolder(dir.path() + "/", "lesson.QXP");
    EXPECT_EQ(media, path("lesson_pics") + "/");
    QDir(dir.path()).mkpath("lesson_pics/sub");
    tk::putFileBytes(path("lesson_pics/cat.jpg"), "JPEG");
    tk::putFileBytes(path("outside.jpg"), "JPEG");
    QFile::link(path("outside.jpg"), path("lesson_pics/out.jpg"));
    QFile::link(path("lesson_pics/cat.jpg"), path("lesson_pics/in.jpg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("lesson_pics/pipe.jpg")).constData(), 0600), 0);

    struct Case {
        QString name;
        QString path;
        bool mayRead;
    } cases[] = {
        {"cat.jpg", "lesson_pics/cat.jpg", true},
        {"in.jpg", "lesson_pics/in.jpg", true},
        {"out.jpg", "lesson_pics/out.jpg", true},   // the teacher's link to a picture kept elsewhere
        {"pipe.jpg", "lesson_pics/pipe.jpg", false},
        {"sub", "lesson_pics/sub", false},
        {"gone.jpg", "lesson_pics/gone.jpg", false},
        {"../outside.jpg", "lesson_pics/outside.jpg", false},
        {"..\\outside.jpg", "lesson_pics/..\\outside.jpg", false},   // a backslash is a letter: no such file
        {"/etc/passwd", "lesson_pics/passwd", false},
        {"..", "lesson_pics/", false},
    };
    // picturePath keeps only what follows the last slash, so "../outside.jpg" and "/etc/passwd"
    // stay inside the folder. mayRead is true only for a regular file found by that name, reached
    // through links as well.
    for (const Case& c : cases) {
        EXPECT_EQ(PictureMatchFile::picturePath(media, c.name), path(c.path)) << c.name.toStdString();
        EXPECT_EQ(PictureMatchFile::mayRead(media, c.name), c.mayRead) << c.name.toStdString();
    }
}

} // namespace
