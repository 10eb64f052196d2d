// The Dialogue exercise file: its lines, its two optional closing lines, a damaged file's
// partial fields and what a read leaves in the shared exercise state.
#include "formats/DialogueFile.h"
#include "runtime/TextFile.h"
#include "shell/ExerciseState.h"
#include "shell/RORozoModule.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "testkit/TestKit.h"

namespace {

// The reader prefixes clip names with this folder, so "talk.wav" reads as "/m/talk.wav".
const QString kMedia = QStringLiteral("/m/");

// The four instruction texts "one" to "four" make the order of the written lines easy to see.
DialogueExercise dialogueOf(int a, int b)
{
    DialogueExercise ex;
    for (int k = 1; k <= a; ++k)
        ex.speakerA << QStringLiteral("A line %1").arg(k);
    for (int k = 1; k <= b; ++k)
        ex.speakerB << QStringLiteral("B line %1").arg(k);
    ex.lineJumbleInstructions = "one";
    ex.halfLinesInstructions = "two";
    ex.wordJumbleInstructions = "three";
    ex.gapDialogueInstructions = "four";
    return ex;
}

// Speakers alternate by turn number until the shorter one runs out, and the other then finishes. A
// negative count gives no turns.
TEST(DialogueFileTest, TheSpeakersTakeTurnsAndTheOneWithMoreLinesFinishes)
{
    const auto names = [](int a, int b) {
        QStringList out;
        for (const DialogueTurn& t : DialogueFile::speakingOrder(a, b))
            out << t.name();
        return out;
    };
    EXPECT_EQ(names(2, 2), QStringList({"1 A", "1 B", "2 A", "2 B"}));
    EXPECT_EQ(names(3, 1), QStringList({"1 A", "1 B", "2 A", "3 A"}));
    EXPECT_EQ(names(1, 3), QStringList({"1 A", "1 B", "2 B", "3 B"}));
    EXPECT_EQ(names(0, 2), QStringList({"1 B", "2 B"}));
    EXPECT_EQ(names(-1, 0), QStringList());
    // Each speaker is capped at DialogueFile::kMaxLines, so 99 and 99 give twice that many turns.
    EXPECT_EQ(DialogueFile::speakingOrder(99, 99).size(), size_t(2 * DialogueFile::kMaxLines));
}

// The layout is two counts from rt::printNumber (" 2 "), four instructions, the A lines, the B
// lines, the language and the clip. That is 8 + a + b lines, for example 4 + 3 gives 15.
TEST(DialogueFileTest, TheLinesGoCountsFirstThenAllALinesThenAllBLinesThenLanguageAndClip)
{
    EXPECT_EQ(DialogueFile::lines(dialogueOf(2, 1)),
              QStringList({" 2 ", " 1 ", "one", "two", "three", "four", "A line 1", "A line 2", "B line 1", " 0 ", ""}));
    struct Case {
        int a, b;
        qsizetype lines;
    } cases[] = {{1, 0, 9}, {7, 7, 22}, {4, 3, 15}};
    for (const Case& c : cases) {
        const QStringList lines = DialogueFile::lines(dialogueOf(c.a, c.b));
        EXPECT_EQ(lines.size(), c.lines) << c.a << "+" << c.b;
        EXPECT_EQ(lines[0], rt::printNumber(c.a));
        EXPECT_EQ(lines[1], rt::printNumber(c.b));
    }
}

// Commas, quotes, surrounding blanks and non-ASCII letters must come back unchanged, and writing
// the read fields again must give identical bytes.
TEST(DialogueFileTest, LinesWithCommasQuotesAndBlanksReadBackUnchangedAndWriteTheSameBytes)
{
    QTemporaryDir dir;
    DialogueExercise ex = dialogueOf(2, 2);
    ex.speakerB[0] = "He said, \"No, thanks,\" and left.";
    ex.speakerA[1] = "  blanks around  ";
    ex.speakerB[1] = QString::fromUtf8("caf\u00e9, \u20ac2");
    ex.languageOffset = 300;
    ex.soundName = "talk.wav";
    DialogueFile::write(dir.filePath("a.QXD"), ex);

    const DialogueFile::Read back = DialogueFile::read(dir.filePath("a.QXD"), kMedia);
    EXPECT_EQ(back.fields.speakerA, ex.speakerA);
    EXPECT_EQ(back.fields.speakerB, ex.speakerB);
    EXPECT_EQ(back.fields.languageOffset, 300);
    EXPECT_EQ(back.fields.soundPath, "/m/talk.wav");
    DialogueFile::write(dir.filePath("b.QXD"), back.fields);
    EXPECT_EQ(tk::fileBytes(dir.filePath("b.QXD")), tk::fileBytes(dir.filePath("a.QXD")));
}

// Each tail is read both as CR LF and as an LF-only copy. The LF copy keeps the clip name but gets
// no path, and records one dropped medium.
TEST(DialogueFileTest, TheLanguageAndClipLinesAreOptionalAndLaterLinesAreIgnored)
{
    const QByteArray body = " 1 \r\n 1 \r\ni\r\ni\r\ni\r\ni\r\nHello.\r\nHi, Sam.\r\n";
    struct Case {
        QByteArray tail;
        int language;
        QString clip, path;
    } cases[] = {
        {"", 0, "", ""},
        {" 300 \r\n", 300, "", ""},
        {" 600 \r\n", 600, "", ""},
        {" 300 \r\nhi.wav\r\n", 300, "hi.wav", "/m/hi.wav"},
        {" 0 \r\nhi.wav\r\nmore\r\nlines\r\n", 0, "hi.wav", "/m/hi.wav"},
    };
    for (const Case& c : cases) {
        for (const bool lf : {false, true}) {
            QByteArray file = body + c.tail;
            if (lf)
                file.replace("\r\n", "\n");
            const DialogueFile::Read r = DialogueFile::parse(file, kMedia);
            EXPECT_EQ(r.fields.speakerB, QStringList{"Hi, Sam."});
            EXPECT_EQ(r.fields.languageOffset, c.language) << c.tail.constData();
            EXPECT_EQ(r.fields.soundName, c.clip) << c.tail.constData();
            EXPECT_EQ(r.fields.soundPath, lf ? QString() : c.path) << c.tail.constData();
            EXPECT_EQ(r.dropped.size(), lf && !c.clip.isEmpty() ? 1u : 0u) << c.tail.constData();
        }
    }
}

// Three A lines are declared but only two are given. Both line-end styles must throw
// InputPastEndOfFile and carry the fields read so far.
TEST(DialogueFileTest, AFileThatEndsEarlyCarriesTheLinesReadSoFar)
{
    const QByteArray cut = " 3 \r\n 2 \r\njumble\r\nhalves\r\nwords\r\ngaps\r\nA one\r\nA two\r\n";
    for (const bool lf : {false, true}) {
        QByteArray file = cut;
        if (lf)
            file.replace("\r\n", "\n");
        try {
            DialogueFile::parse(file, kMedia);
            ADD_FAILURE() << "read";
        } catch (const DialogueFile::Damaged& e) {
            EXPECT_EQ(e.number(), rt::err::InputPastEndOfFile);
            // The description names the line that was missing.
            EXPECT_TRUE(e.description().contains("line 3 of 3 of speaker A")) << e.what();
            EXPECT_EQ(e.partial().speakerA, QStringList({"A one", "A two"}));
            EXPECT_TRUE(e.partial().speakerB.isEmpty());
            EXPECT_EQ(e.partial().gapDialogueInstructions, "gaps");
        }
    }
}

TEST(DialogueFileTest, StoringEmptiesTheSlotsBeyondTheCounts)
{
    RORozoModule_t m;
    // Filling all seven slots first makes any text left beyond the counts visible.
    for (int k = 0; k < 7; ++k) {
        m.SpeakerALines[k] = "old A";
        m.SpeakerBLines[k] = "old B";
    }
    DialogueExercise ex = dialogueOf(4, 3);
    ex.languageOffset = 300;
    ex.soundName = "s.wav";
    ex.soundPath = "/m/s.wav";
    ExerciseState::store(ex, m);
    EXPECT_EQ(m.SpeakerACount, 4);
    EXPECT_EQ(m.SpeakerBCount, 3);
    EXPECT_EQ(m.SpeakerALines[3], "A line 4");
    EXPECT_EQ(m.SpeakerBLines[2], "B line 3");
    for (int k = 4; k < 7; ++k)
        EXPECT_TRUE(m.SpeakerALines[k].isEmpty()) << k;
    for (int k = 3; k < 7; ++k)
        EXPECT_TRUE(m.SpeakerBLines[k].isEmpty()) << k;
    EXPECT_EQ(m.GapDialogueInstructions, "four");
    EXPECT_EQ(m.LanguageOffset, 300);
    EXPECT_EQ(m.DialogueSoundPath, "/m/s.wav");
    // Rebuilding the exercise from the module gives the same file lines as the original.
    EXPECT_EQ(DialogueFile::lines(ExerciseState::dialogueOf(m)), DialogueFile::lines(ex));
}

} // namespace
