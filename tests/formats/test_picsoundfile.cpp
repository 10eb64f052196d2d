// The Pic-Sound exercise file: its 35 lines, what a read accepts and refuses, and the
// exercise state a read leaves.
#include "formats/PicSoundFile.h"
#include "runtime/Errors.h"
#include "runtime/TextFile.h"
#include "shell/ExerciseState.h"
#include "shell/RORozoModule.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Fills question slots 0 to 2 with sound and picture names and leaves the rest empty, with 7
// seconds and language offset 0.
PicSoundExercise threeQuestions()
{
    PicSoundExercise ex;
    ex.instructions = "Match the sounds.";
    for (int i = 0; i < 3; ++i) {
        ex.soundNames[i] = QStringLiteral("c%1.wav").arg(i);
        ex.pictureNames[i] = QStringLiteral("p%1.png").arg(i);
    }
    ex.soundSeconds = 7;
    ex.languageOffset = 0;
    return ex;
}

QByteArray fileOf(QStringList lines) { return rt::toCp1252(lines.join("\r\n") + "\r\n"); }

// Gives the runtime error number a parse throws, or 0 when the bytes parse.
int errorOf(const QByteArray& bytes)
{
    try {
        PicSoundFile::parse(bytes);
    } catch (const rt::RuntimeError& e) {
        return e.number();
    }
    return 0;
}

TEST(PicSoundFileTest, ThreeQuestionsWriteThirtyFiveLinesAndReadBackTheSame)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("birds.QSS");
    PicSoundFile::write(file, threeQuestions());

    // 35 lines: the instructions, then a sound name and a picture name for each of 16 questions
    // (33 text lines), then the seconds and the language. 7 named lines plus 26 empty ones make
    // the 33.
    QStringList expected{"Match the sounds.", "c0.wav", "p0.png", "c1.wav", "p1.png", "c2.wav", "p2.png"};
    for (int i = 0; i < 26; ++i)
        expected << QString();
    expected << "7" << " 0 ";
    EXPECT_EQ(rt::readFileBytes(file), fileOf(expected));

    const PicSoundExercise back = PicSoundFile::read(file);
    EXPECT_EQ(back.instructions, "Match the sounds.");
    EXPECT_EQ(back.soundNames, threeQuestions().soundNames);
    EXPECT_EQ(back.pictureNames, threeQuestions().pictureNames);
    EXPECT_EQ(back.soundSeconds, 7);
    EXPECT_EQ(PicSoundFile::lines(back), expected);
}

// The seconds and language lines as a read takes them, and how the language goes back.
TEST(PicSoundFileTest, SecondsAreHeldInRangeAndTheLanguageGoesBackAsRead)
{
    // Seconds are held between 0 and 32767, an empty line reads as 0, and " 2.5 " reads as 2.
    // Language lines that name none of the four read as English but are written back as read.
    struct Case {
        QStringList tail;   // the lines after the 33 text lines
        int seconds;
        int language;
        QString writtenBack;
    } cases[] = {
        {{"4"}, 4, 0, " 0 "},             // no language line: English
        {{"4", " 300 "}, 4, 300, " 300 "},
        {{"4", "300"}, 4, 300, "300"},
        {{"4", "French"}, 4, 0, "French"},   // no language of the four: English, kept as read
        {{"4", " 7 "}, 4, 0, " 7 "},
        {{"99999", " 0 "}, 32767, 0, " 0 "},
        {{"-5", " 0 "}, 0, 0, " 0 "},
        {{"", " 0 "}, 0, 0, " 0 "},
        {{" 2.5 ", " 0 "}, 2, 0, " 0 "},
    };
    for (const Case& c : cases) {
        // The instructions plus 32 empty name lines make the 33 text lines that come before each
        // tail.
        QStringList lines{"Listen."};
        for (int i = 0; i < 32; ++i)
            lines << QString();
        const PicSoundExercise ex = PicSoundFile::parse(fileOf(lines + c.tail));
        SCOPED_TRACE(c.tail.join('|').toStdString());
        EXPECT_EQ(ex.soundSeconds, c.seconds);
        EXPECT_EQ(ExerciseFile::outputLanguage(ex.languageOffset), c.language);
        EXPECT_EQ(PicSoundFile::lines(ex).last(), c.writtenBack);
    }
}

TEST(PicSoundFileTest, DamagedFilesAreRefusedWithTheirErrors)
{
    QStringList good{"Listen."};
    for (int i = 0; i < 32; ++i)
        good << QString();
    good << "4" << " 0 ";
    QStringList outside = good, seconds = good, folder = good;
    outside[1] = "../../secret.wav";
    folder[4] = "pics/a.png";
    seconds[33] = "four";

    EXPECT_EQ(errorOf(""), rt::err::InputPastEndOfFile);
    EXPECT_EQ(errorOf(fileOf(good.mid(0, 33))), rt::err::InputPastEndOfFile);   // ends before the seconds
    EXPECT_EQ(errorOf(fileOf(outside)), rt::err::TypeMismatch);
    EXPECT_EQ(errorOf(fileOf(folder)), rt::err::TypeMismatch);
    EXPECT_EQ(errorOf(fileOf(seconds)), rt::err::TypeMismatch);
    // One byte over kMaxBytes is refused as TypeMismatch, not read as past the end.
    EXPECT_EQ(errorOf(QByteArray(PicSoundFile::kMaxBytes + 1, '\r')), rt::err::TypeMismatch);
    EXPECT_EQ(errorOf(fileOf(good)), 0);

    // Line ends turned into LF: one line, refused without reading further.
    EXPECT_TRUE(PicSoundFile::parse(rt::toCp1252(good.join("\n"))).arrivedAsOneLine);
    EXPECT_TRUE(PicSoundFile::parse("Listen.\r\n").arrivedAsOneLine);
}

TEST(PicSoundFileTest, OnlyARegularFileIsRead)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe.QSS");
    // A FIFO and a folder named like an exercise are refused as TypeMismatch. A missing file is
    // FileNotFound.
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    QDir(dir.path()).mkdir("folder.QSS");
    const struct {
        QString path;
        int error;
    } cases[] = {{dir.filePath("gone.QSS"), rt::err::FileNotFound},
                 {fifo, rt::err::TypeMismatch},
                 {dir.filePath("folder.QSS"), rt::err::TypeMismatch}};
    for (const auto& c : cases) {
        try {
            PicSoundFile::read(c.path);
            ADD_FAILURE() << c.path.toStdString();
        } catch (const rt::RuntimeError& e) {
            EXPECT_EQ(e.number(), c.error) << c.path.toStdString();
        }
    }
}

TEST(PicSoundFileTest, AReadPutsEveryQuestionIntoTheStateWithPathsInTheMediaFolder)
{
    ResetRORozoModule();
    auto& m = RORozoModule;
    // Stale paths are written into slots 0 to 16 to show that a store overwrites each of them.
    for (int i = 0; i <= 16; ++i)
        m.PSSoundPaths[i] = m.PSPicturePaths[i] = "/old/stale";
    PicSoundExercise ex = threeQuestions();
    ex.soundNames[0] = "a.wav";
    ex.pictureNames[1].clear();
    ex.pictureNames[5] = "late.png";   // a question after a gap is kept
    // The offset is given as the text " 300 " and must reach the state as the number 300.
    ex.languageOffset = QStringLiteral(" 300 ");

    // The media folder is the exercise's folder plus the file's base name and "_files/".
    const QString folder = PicSoundFile::mediaFolder("/ex/", "birds.QSS");
    EXPECT_EQ(folder, "/ex/birds_files/");
    ExerciseState::store(ex, folder, m);

    EXPECT_EQ(m.PSInstructions, "Match the sounds.");
    EXPECT_EQ(m.PSSoundPaths[0], "/ex/birds_files/a.wav");
    EXPECT_EQ(m.PSSoundNames[0], "a.wav");
    EXPECT_EQ(m.PSPicturePaths[0], "/ex/birds_files/p0.png");
    // An empty picture name leaves an empty path, not the bare media folder.
    EXPECT_TRUE(m.PSPicturePaths[1].isEmpty());
    EXPECT_EQ(m.PSPicturePaths[5], "/ex/birds_files/late.png");
    for (int i : {3, 15, 16})
        EXPECT_TRUE(m.PSSoundPaths[i].isEmpty() && m.PSPicturePaths[i].isEmpty()) << i;
    EXPECT_EQ(m.SoundSeconds, 7);
    EXPECT_EQ(m.LanguageOffset, 300);
    EXPECT_EQ(PicSoundItemCount(), 1);
}

} // namespace
