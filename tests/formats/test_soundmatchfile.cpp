// The Sound Match exercise file: its lines, reading back, damaged files and the state a
// read puts in place.
#include "formats/SoundMatchFile.h"
#include "runtime/Errors.h"
#include "shell/ExerciseState.h"
#include "shell/RORozoModule.h"

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "testkit/TestKit.h"

namespace {

// Builds n rows named clip1.wav, clip2.wav, … with texts "text 1", "text 2", …, plus 37 sound
// seconds and language 0. Row i holds clip i+1, so the expected bytes below can be written out by
// hand.
SoundMatchExercise exerciseOfSoundmatchfile(int n)
{
    SoundMatchExercise ex;
    ex.instructions = "Listen and match.";
    for (int i = 0; i < n; ++i) {
        ex.soundNames << QStringLiteral("clip%1.wav").arg(i + 1);
        ex.texts << QStringLiteral("text %1").arg(i + 1);
    }
    ex.soundSeconds = 37;
    ex.languageOffset = 0;
    return ex;
}

class SoundMatchFileTest : public ::testing::Test {
protected:
    // Each test gets its own scratch folder, which goes away with the fixture, so files written by
    // one test never meet another.
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
};

// The expected layout has 2N+6 lines: the count, the instructions, N clip names, N texts, the
// picture, the flag, the seconds and the language. Numbers are written with a space on each side,
// as " 2 " and " 0 ".
TEST_F(SoundMatchFileTest, WritesTwoNPlusSixCrLfLinesInWindows1252)
{
    SoundMatchExercise two = exerciseOfSoundmatchfile(2);
    // In the expected bytes, é and € each become a single Windows-1252 byte, 0xE9 and 0x80.
    two.texts[1] = QString::fromUtf8("caf\u00e9 \u20ac5");
    two.jumbledWordsAvailable = 1;
    SoundMatchFile::write(path("a.QXS"), two);
    EXPECT_EQ(tk::fileBytes(path("a.QXS")), QByteArray(" 2 \r\nListen and match.\r\nclip1.wav\r\nclip2.wav\r\n"
                                                       "text 1\r\ncaf\xE9 \x80"
                                                       "5\r\n\r\n1\r\n37\r\n 0 \r\n"));

    SoundMatchFile::write(path("b.QXS"), exerciseOfSoundmatchfile(16));
    const QByteArray data = tk::fileBytes(path("b.QXS"));
    // Sixteen rows give 2*16+6 = 38 line ends. Equal counts of CRLF and LF show that no LF stands
    // alone.
    EXPECT_EQ(data.count("\r\n"), 38);
    EXPECT_EQ(data.count('\n'), 38) << "no LF without its CR";
    EXPECT_TRUE(data.startsWith(" 16 \r\n"));
}

TEST_F(SoundMatchFileTest, ASixteenRowExerciseReadsBackAndWritesTheSameBytes)
{
    SoundMatchExercise ex = exerciseOfSoundmatchfile(16);
    // Spaces at both ends, inner quotes, an empty text, a picture, the flag and a language of 300
    // must all survive a read. Writing the read exercise again must then give the first file's
    // bytes.
    ex.instructions = "  Hear, then \"drop\"  ";
    ex.texts[3] = " leading and trailing ";
    ex.texts[7] = QString();
    ex.exerciseImage = "cover.bmp";
    ex.jumbledWordsAvailable = 1;
    ex.languageOffset = 300;
    SoundMatchFile::write(path("a.QXS"), ex);

    const SoundMatchExercise back = SoundMatchFile::read(path("a.QXS"));
    EXPECT_EQ(back.itemCount(), 16);
    EXPECT_EQ(back.instructions, ex.instructions);
    EXPECT_EQ(back.soundNames, ex.soundNames);
    EXPECT_EQ(back.texts, ex.texts);
    EXPECT_EQ(back.exerciseImage.toString(), "cover.bmp");
    EXPECT_EQ(back.jumbledWordsAvailable, 1);
    EXPECT_EQ(back.soundSeconds, 37);
    EXPECT_EQ(back.languageOffset, 300);
    SoundMatchFile::write(path("b.QXS"), back);
    EXPECT_EQ(tk::fileBytes(path("b.QXS")), tk::fileBytes(path("a.QXS")));
}

TEST_F(SoundMatchFileTest, TheLanguageLineIsOptionalAndKeepsItsText)
{
    // Nine lines, 2N+5 for N = 2, end at the seconds line. Each case adds nothing, a language
    // line, or a language line followed by an extra line that is ignored.
    const QByteArray body = " 2 \r\ni\r\na.wav\r\nb.wav\r\nA\r\nB\r\n\r\n0\r\n5\r\n";
    const struct {
        QByteArray tail;
        double offset;
        QString text;
    } cases[] = {{"", 0, ""}, {" 600 \r\n", 600, " 600 "}, {" 300 \r\nextra\r\n", 300, " 300 "}};
    for (const auto& c : cases) {
        const SoundMatchExercise ex = SoundMatchFile::parse(body + c.tail);
        EXPECT_EQ(ex.languageOffset, c.offset) << c.tail.constData();
        // When the language line is absent there is no text to compare, so only the value 0 is
        // checked.
        if (!c.text.isEmpty()) {
            EXPECT_EQ(ex.languageOffset.toString(), c.text);
        }
        EXPECT_EQ(ex.soundSeconds, 5);
    }
}

TEST_F(SoundMatchFileTest, ALineOneThatIsNoNumberReadsNoRows)
{
    // A count that is no number gives zero rows. The next lines are then taken at once as the
    // instructions, picture, flag and seconds.
    const SoundMatchExercise ex = SoundMatchFile::parse("many\r\nhello\r\nimage\r\n1\r\n12\r\n");
    EXPECT_EQ(ex.itemCount(), 0);
    EXPECT_EQ(ex.instructions, "hello");
    EXPECT_EQ(ex.exerciseImage.toString(), "image");
    EXPECT_EQ(ex.jumbledWordsAvailable, 1);
    EXPECT_EQ(ex.soundSeconds, 12);
}

TEST_F(SoundMatchFileTest, OneLineFilesAreRefusedAsAlteredAndDamagedFilesFailWithTheirNumbers)
{
    SoundMatchFile::write(path("good.QXS"), exerciseOfSoundmatchfile(3));
    QByteArray lfOnly = tk::fileBytes(path("good.QXS"));
    lfOnly.replace("\r\n", "\n");
    // An LF-only copy, or a file of one line only, does not throw: parse returns with
    // arrivedAsOneLine set.
    EXPECT_TRUE(SoundMatchFile::parse(lfOnly).arrivedAsOneLine);
    EXPECT_TRUE(SoundMatchFile::parse(" 3 \r\n").arrivedAsOneLine);

    const QByteArray tail = "\r\ni\r\na.wav\r\nb.wav\r\nA\r\nB\r\n\r\n0\r\n5\r\n";
    // More than 16 rows, a negative count or a fractional count is out of range. A clip name with
    // a path or none at all, a flag that is no number, and seconds of 40000 or -3 are type
    // mismatches. An empty file, or one without its seconds line, runs past the end.
    const struct {
        QByteArray bytes;
        int number;
    } damaged[] = {
        {"", rt::err::InputPastEndOfFile},
        {" 2 \r\ni\r\na.wav\r\nb.wav\r\nA\r\nB\r\n\r\n0\r\n", rt::err::InputPastEndOfFile},
        {" 17 " + tail, rt::err::SubscriptOutOfRange},
        {"-1" + tail, rt::err::SubscriptOutOfRange},
        {" 2.5 " + tail, rt::err::SubscriptOutOfRange},
        {" 2 \r\ni\r\n../x.wav\r\nb.wav\r\nA\r\nB\r\n\r\n0\r\n5\r\n", rt::err::TypeMismatch},
        {" 2 \r\ni\r\na.wav\r\n\r\nA\r\nB\r\n\r\n0\r\n5\r\n", rt::err::TypeMismatch},
        {" 2 \r\ni\r\na.wav\r\nb.wav\r\nA\r\nB\r\n\r\nyes\r\n5\r\n", rt::err::TypeMismatch},
        {" 2 \r\ni\r\na.wav\r\nb.wav\r\nA\r\nB\r\n\r\n0\r\n40000\r\n", rt::err::TypeMismatch},
        {" 2 \r\ni\r\na.wav\r\nb.wav\r\nA\r\nB\r\n\r\n0\r\n-3\r\n", rt::err::TypeMismatch},
    };
    // A parse that returns counts as a failure. The message says whether it came back flagged as
    // altered or as an ordinary read.
    for (const auto& d : damaged) {
        try {
            const bool altered = SoundMatchFile::parse(d.bytes).arrivedAsOneLine;
            ADD_FAILURE() << (altered ? "taken as altered: " : "read: ") << d.bytes.constData();
        } catch (const rt::RuntimeError& e) {
            EXPECT_EQ(e.number(), d.number) << d.bytes.constData();
        }
    }
}

TEST_F(SoundMatchFileTest, OnlyAPlainFileIsRead)
{
    // A pipe named like an exercise would keep the reader waiting for ever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.QXS")).constData(), 0600), 0);
    try {
        SoundMatchFile::read(path("pipe.QXS"));
        ADD_FAILURE() << "a pipe was read";
    } catch (const rt::RuntimeError& e) {
        // A pipe is refused with PathFileAccessError instead of being opened.
        EXPECT_EQ(e.number(), rt::err::PathFileAccessError);
    }
}

TEST_F(SoundMatchFileTest, AReadPutsTheClipsInTheMediaFolderAndEmptiesTheOtherRows)
{
    // RORozoModule is shared program state. Every row is first filled with old values, so the test
    // can see which rows the store clears.
    auto& m = RORozoModule;
    for (int i = 0; i < 16; ++i) {
        m.SoundNames[i] = "old.wav";
        m.SoundPaths[i] = "/old/old.wav";
    }
    SoundMatchExercise ex = exerciseOfSoundmatchfile(3);
    ex.languageOffset = " 600 ";
    // For birds.QXS under /w/ the media folder is /w/birds_sounds/. Each clip path is that folder
    // plus the clip's bare name.
    ExerciseState::store(ex, SoundMatchFile::mediaFolder("/w/", "birds.QXS"), m);
    EXPECT_EQ(m.ItemCount, 3);
    EXPECT_EQ(m.SoundPaths[2], "/w/birds_sounds/clip3.wav");
    EXPECT_EQ(m.SoundNames[2], "clip3.wav");
    // Rows past the item count, here 3 to 15, are emptied rather than keeping the old names.
    EXPECT_TRUE(m.SoundNames[3].isEmpty());
    EXPECT_TRUE(m.SoundPaths[15].isEmpty());
    EXPECT_EQ(m.JumbledItems.size(), 4);
    EXPECT_EQ(m.JumbledItems[1].toString(), "text 2");
    EXPECT_EQ(m.FixedItems.size(), 4);
    EXPECT_EQ(m.SoundSeconds, 37);
    // The language is kept as the text " 600 ", spaces included, not only as a number.
    EXPECT_EQ(m.LanguageOffset.toString(), " 600 ") << "the player keeps the language as read";
    // EXPECT failures do not stop the test, so this reset is always reached and later tests find
    // the module reset.
    ResetRORozoModule();
}

} // namespace
