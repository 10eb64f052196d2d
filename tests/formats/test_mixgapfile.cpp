// The Mix & Gap exercise file: its lines, its gap block, its optional language line and
// what a read leaves in the shared exercise state.
#include "formats/MixGapFile.h"
#include "runtime/TextFile.h"
#include "shell/ExerciseState.h"
#include "shell/RORozoModule.h"

#include <gtest/gtest.h>

namespace {

const QString kMixgapfileMedia = QStringLiteral("/m/");

// Builds an 11-word text with three gaps. Positions count words from 1: Look!=1, A=2, big=3,
// fat=4, cat=5, has=6, sat=7, on=8, mat=9, number=10, nine.=11. So the three gaps are words 5, 7
// and 9.
MixGapExercise catOnTheMat()
{
    MixGapExercise ex;
    ex.words = QStringLiteral("Look! A big fat cat has sat on mat number nine.").split(u' ');
    ex.tileInstructions = "Put the pieces in order.";
    ex.mixInstructions = "Put the words in order.";
    ex.gaps = {{"cat", 5}, {"sat", 7}, {"mat", 9}};
    // The CRLF inside the gap instructions is what the first test expects to see written as a
    // single space.
    ex.gapInstructions = "a\r\nb";
    ex.languageOffset = 300;
    return ex;
}

// Produces the bytes a file on disk would hold. Lines are joined with CRLF, the last line is also
// ended with CRLF, and the text is encoded by rt::toCp1252.
QByteArray bytesOf(const QStringList& lines)
{
    return rt::toCp1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

TEST(MixGapFileTest, ThreeGapsAreQuotedLinesFollowedByTheGapInstructionsOnOneLineAndTheLanguage)
{
    const MixGapExercise ex = catOnTheMat();
    // The expected layout is the word count, one word per line, the two instruction lines, an
    // empty line and the gap count. Then come one quoted word and position per gap, the gap
    // instructions on one line, and the language padded by one space each side.
    QStringList expected{"11"};
    expected << ex.words;
    expected << "Put the pieces in order." << "Put the words in order." << "" << "3"
             << "\"cat\",5" << "\"sat\",7" << "\"mat\",9" << "a b" << " 300 ";
    EXPECT_EQ(MixGapFile::lines(ex), expected);

    // Reading the written bytes back gives "a b", not the CRLF the exercise started with. This is
    // why writing the read fields again at the end gives exactly the expected lines.
    const MixGapFile::Read back = MixGapFile::parse(bytesOf(expected), kMixgapfileMedia);
    EXPECT_EQ(back.fields.words, ex.words);
    EXPECT_EQ(back.fields.gaps, ex.gaps);
    EXPECT_EQ(back.fields.gapInstructions, "a b");
    EXPECT_EQ(back.fields.languageOffset, 300);
    EXPECT_TRUE(back.fields.soundPath.isEmpty()) << "no clip named";
    EXPECT_EQ(MixGapFile::lines(back.fields), expected);
}

TEST(MixGapFileTest, WithoutGapsTheCountLineIsZeroAndNoInstructionsAreWrittenOrRead)
{
    MixGapExercise ex = catOnTheMat();
    // Stale gap instructions are kept on purpose: with no gaps they must be neither written nor
    // read back.
    ex.gaps.clear();
    ex.gapInstructions = "left from an earlier exercise";
    ex.languageOffset = 0;
    const QStringList lines = MixGapFile::lines(ex);
    // 17 lines: the count line, 11 words, the two instruction lines and the empty line, the gap
    // count "0", and the language line. No instruction line follows a gap count of 0.
    EXPECT_EQ(lines.size(), 1 + 11 + 3 + 1 + 1);
    EXPECT_EQ(lines.mid(lines.size() - 2), QStringList({"0", " 0 "}));

    const MixGapFile::Read back = MixGapFile::parse(bytesOf(lines), kMixgapfileMedia);
    EXPECT_TRUE(back.fields.gaps.empty());
    EXPECT_TRUE(back.fields.gapInstructions.isEmpty());
}

TEST(MixGapFileTest, TheLanguageLineIsOptionalAndKeptAsRead)
{
    // Two words, instruction lines "t" and "m", an empty line, one gap on word 2 ("there.") and
    // gap instructions "g", with no language line. An LF copy is made below so both line ends are
    // tried.
    const QByteArray body = "2\r\nHello\r\nthere.\r\nt\r\nm\r\n\r\n1\r\n\"there.\",2\r\ng\r\n";
    QByteArray lfBody = body;
    lfBody.replace("\r\n", "\n");
    struct Case {
        QByteArray bytes;
        int language;
    } cases[] = {
        {body, 0},
        {body + " 300 \r\n", 300},
        {body + " 600 \r\n", 600},
        {body + " 300 \r\nlater lines\r\n", 300},
        {lfBody, 0},
        {lfBody + " 300 \n", 300},
        {lfBody + " 300 \n\n \n", 300},   // blank lines after the last field are none
        {lfBody + " 300 \nmore\n", 0},     // more than one field after the gap block
    };
    // Whatever follows the gap block, every case must read the same words, gap and instructions;
    // only the expected language differs between cases.
    for (const Case& c : cases) {
        const MixGapFile::Read r = MixGapFile::parse(c.bytes, kMixgapfileMedia);
        EXPECT_EQ(r.fields.languageOffset, c.language) << c.bytes.constData();
        EXPECT_EQ(r.fields.words, QStringList({"Hello", "there."}));
        EXPECT_EQ(r.fields.gaps, std::vector<MixGapExercise::Gap>({{"there.", 2}}));
        EXPECT_EQ(r.fields.gapInstructions, "g");
    }
}

TEST(MixGapFileTest, GapLinesKeepTheirPunctuationAndTheirPositionsAsWritten)
{
    struct Case {
        QByteArray line;
        QString word;
        int position;
    } cases[] = {
        {"\"mat.\",9", "mat.", 9},
        {"\"Hello,\",0", "Hello,", 0},   // the gap editor drops positions outside the text
        {"\"x\",  12 ", "x", 12},
        {"cat,5", "cat", 5},
        {"\"open", "open", 0},
    };
    for (const Case& c : cases) {
        for (const QByteArray& lineEnd : {QByteArray("\r\n"), QByteArray("\n")}) {
            // Two words "a" and "b", two empty instruction lines and the empty line, a gap count
            // of 1, the case's gap line, and an empty gap-instruction line.
            QByteArray file = "2\r\na\r\nb\r\n\r\n\r\n\r\n1\r\n" + c.line + "\r\n\r\n";
            file.replace("\r\n", lineEnd);
            const MixGapFile::Read r = MixGapFile::parse(file, kMixgapfileMedia);
            // ASSERT rather than EXPECT, so that gaps[0] below is never read from an empty vector.
            ASSERT_EQ(r.fields.gaps.size(), 1u) << c.line.constData();
            EXPECT_EQ(r.fields.gaps[0].word, c.word) << c.line.constData();
            EXPECT_EQ(r.fields.gaps[0].position, c.position) << c.line.constData();
        }
    }
}

TEST(MixGapFileTest, StoringFillsTheWordsFromOneAndEmptiesWhatAnEarlierExerciseLeft)
{
    RORozoModule_t m;
    MixGapExercise first = catOnTheMat();
    // Adds gaps on the first and last words, making five in all.
    first.gaps.insert(first.gaps.end(), {{"Look!", 1}, {"nine.", 11}});
    first.soundName = "clip.wav";
    first.soundPath = "/m/clip.wav";
    ExerciseState::store(first, m);
    EXPECT_EQ(m.GapCount, 5);
    // Gap slots count from 1, so the fifth gap, "nine.", lands in GapWords[5].
    EXPECT_EQ(m.GapWords[5], "nine.");

    MixGapExercise second;
    second.words = {"Short", "text."};
    ExerciseState::store(second, m);
    EXPECT_EQ(m.WordCount, 2);
    // TextWords keeps slot 0 empty and the words from slot 1, so two words give a size of 3.
    // WordLengths[2] is the length of "text.", 5.
    ASSERT_EQ(m.TextWords.size(), 3);
    EXPECT_EQ(m.TextWords[0], "");
    EXPECT_EQ(m.TextWords[2], "text.");
    EXPECT_EQ(m.WordLengths[2], 5);
    EXPECT_EQ(m.GapCount, 0);
    // Slots 1 through 60 are checked, so no gap, word or position of the first exercise survives
    // the second store.
    for (int i = 1; i <= 60; ++i) {
        EXPECT_TRUE(m.GapWords[i].isEmpty()) << i;
        EXPECT_EQ(m.GapPositions[i], 0) << i;
    }
    EXPECT_TRUE(m.GapInstructions.isEmpty()) << "a file without gaps leaves no instructions behind";
    EXPECT_TRUE(m.MixGapSoundName.isEmpty());
    EXPECT_TRUE(m.MixGapSoundPath.isEmpty());

    ExerciseState::store(first, m);
    // Storing the first exercise again and rebuilding it from the state must give the same lines.
    // So the state holds everything lines() writes.
    EXPECT_EQ(MixGapFile::lines(ExerciseState::mixGapOf(m)), MixGapFile::lines(first));
}

} // namespace
