// How long a field of an exercise file may be: every reader refuses a field one character
// longer than its limit as a damaged file and reads it at the limit, so that no screen is
// handed a text that takes its layout minutes.
#include "formats/DialogueFile.h"
#include "formats/MixGapFile.h"
#include "formats/MultiChoiceFile.h"
#include "formats/PicSoundFile.h"
#include "formats/PictureMatchFile.h"
#include "formats/SoundMatchFile.h"
#include "formats/TextMatchFile.h"
#include "runtime/TextFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int kName = ExerciseFile::kMaxNameChars;
constexpr int kNumber = ExerciseFile::kMaxNumberChars;

// The field at `size` characters: a number grows by blanks after it, a quoted gap word
// ("cat",2) by letters inside its quotes (`size` is then the word's length), any other
// text by letters at its end.
QString grown(const QString& field, int size)
{
    const QString trimmed = field.trimmed();
    bool number = false;
    trimmed.toInt(&number);
    if (number)
        return field + QString(size - field.size(), u' ');
    if (field.startsWith(u'"')) {
        const qsizetype close = field.indexOf(u'"', 1);
        return field.left(close) + QString(size - (close - 1), u'x') + field.mid(close);
    }
    return field + QString(size - field.size(), u'x');
}

QByteArray crlf(const QStringList& lines)
{
    return rt::toCp1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

struct Format {
    const char* name;
    QStringList lines;
    // Reads the bytes; true when they are refused as a damaged file.
    std::function<bool(const QByteArray&)> refuses;
};

template <class Text>
bool textRefuses(const QByteArray& bytes)
{
    try {
        Text::parse(bytes, QStringLiteral("/m/"));
        return false;
    } catch (const textfmt::DamagedFile&) {
        return true;
    }
}

template <class Parse>
bool matchRefuses(Parse parse, const QByteArray& bytes)
{
    try {
        parse(bytes);
        return false;
    } catch (const rt::RuntimeError& e) {
        return e.number() == rt::err::TypeMismatch;
    }
}

QStringList picSoundLines()
{
    QStringList lines{"Listen and look."};
    for (int i = 0; i < PicSoundExercise::kRows; ++i)
        lines << QStringLiteral("s%1.wav").arg(i) << QStringLiteral("p%1.png").arg(i);
    return lines << "12" << " 300 ";
}

const Format kMixGap{"Mix & Gap",
                     {"3", "The", "cat", "sat", "Tiles.", "Mix.", "clip.wav", "1", "\"cat\",2", "Fill the gap.", " 0 "},
                     textRefuses<MixGapFile>};
const Format kDialogue{"Dialogue",
                       {" 1 ", " 1 ", "Order.", "Halves.", "Words.", "Gaps.", "Hello.", "Hi there.", " 0 ", "clip.wav"},
                       textRefuses<DialogueFile>};
const Format kMultiChoice{"Multi-Choice",
                          {"Quiz", "Choose.", " 1 ", "Which?", " 2 ", "this", "Yes!", "True", "that", "", "False",
                           "quiz.wav", "q1.wav", "q1.png", " 0 "},
                          textRefuses<MultiChoiceFile>};
const Format kTextMatch{"Text Match",
                        {" 2 ", "Match them.", "cat", "dog", "chat", "chien", "image", "1", "clip.wav", " 0 "},
                        [](const QByteArray& b) { return matchRefuses([](const QByteArray& x) { TextMatchFile::parse(x); }, b); }};
const Format kPictureMatch{"Picture Match",
                           {" 2 ", "Name them.", "p1.png", "p2.png", "cat", "dog", "image", " 0 "},
                           [](const QByteArray& b) { return matchRefuses(&PictureMatchFile::parse, b); }};
const Format kSoundMatch{"Sound Match",
                         {" 2 ", "Listen.", "c1.wav", "c2.wav", "one", "two", "image", "1", "4", " 0 "},
                         [](const QByteArray& b) { return matchRefuses(&SoundMatchFile::parse, b); }};
const Format kPicSound{"Pic-Sound", picSoundLines(), [](const QByteArray& b) { return matchRefuses(&PicSoundFile::parse, b); }};

TEST(FieldLimitsTest, EachFieldIsReadAtItsLimitAndRefusedOneCharacterBeyond)
{
    const struct {
        const Format& format;
        int line;   // 0-based
        int limit;
        const char* field;
    } cases[] = {
        {kMixGap, 0, kNumber, "word count"},
        {kMixGap, 2, MixGapFile::kMaxWordChars, "word"},
        {kMixGap, 4, MixGapFile::kMaxInstructionChars, "tile instructions"},
        {kMixGap, 5, MixGapFile::kMaxInstructionChars, "mix instructions"},
        {kMixGap, 6, kName, "clip"},
        {kMixGap, 7, kNumber, "gap count"},
        {kMixGap, 8, MixGapFile::kMaxWordChars, "gap word"},
        {kMixGap, 9, MixGapFile::kMaxInstructionChars, "gap instructions"},
        {kMixGap, 10, kNumber, "language"},
        {kDialogue, 1, kNumber, "speaker B's count"},
        {kDialogue, 2, DialogueFile::kMaxInstructionChars, "Line Jumble instructions"},
        {kDialogue, 5, DialogueFile::kMaxInstructionChars, "Gap Dialogue instructions"},
        {kDialogue, 6, DialogueFile::kMaxLineChars, "speaker A's line"},
        {kDialogue, 7, DialogueFile::kMaxLineChars, "speaker B's line"},
        {kDialogue, 8, kNumber, "language"},
        {kDialogue, 9, kName, "clip"},
        {kMultiChoice, 0, MultiChoiceFile::kMaxTitleChars, "title"},
        {kMultiChoice, 1, MultiChoiceFile::kMaxTextChars, "instructions"},
        {kMultiChoice, 2, kNumber, "question count"},
        {kMultiChoice, 3, MultiChoiceFile::kMaxTextChars, "question"},
        {kMultiChoice, 4, kNumber, "answer count"},
        {kMultiChoice, 5, MultiChoiceFile::kMaxAnswerChars, "answer"},
        {kMultiChoice, 6, MultiChoiceFile::kMaxTextChars, "response"},
        {kMultiChoice, 7, MultiChoiceFile::kMaxMarkChars, "mark"},
        {kMultiChoice, 11, kName, "quiz sound"},
        {kMultiChoice, 12, kName, "question sound"},
        {kMultiChoice, 13, kName, "question picture"},
        {kMultiChoice, 14, kNumber, "language"},
        {kTextMatch, 0, kNumber, "count"},
        {kTextMatch, 1, TextMatchFile::kMaxInstructionChars, "instructions"},
        {kTextMatch, 3, TextMatchFile::kMaxItemChars, "first column"},
        {kTextMatch, 5, TextMatchFile::kMaxItemChars, "second column"},
        {kTextMatch, 6, TextMatchFile::kMaxImageChars, "exercise image"},
        {kTextMatch, 7, kNumber, "flag"},
        {kTextMatch, 8, kName, "clip"},
        {kTextMatch, 9, kNumber, "language"},
        {kPictureMatch, 0, kNumber, "count"},
        {kPictureMatch, 1, PictureMatchFile::kMaxInstructionChars, "instructions"},
        {kPictureMatch, 3, kName, "picture"},
        {kPictureMatch, 4, PictureMatchFile::kMaxTextChars, "text"},
        {kPictureMatch, 6, PictureMatchFile::kMaxImageChars, "exercise image"},
        {kPictureMatch, 7, kNumber, "language"},
        {kSoundMatch, 0, kNumber, "count"},
        {kSoundMatch, 1, SoundMatchFile::kMaxInstructionChars, "instructions"},
        {kSoundMatch, 2, kName, "clip"},
        {kSoundMatch, 5, SoundMatchFile::kMaxTextChars, "text"},
        {kSoundMatch, 6, SoundMatchFile::kMaxImageChars, "exercise image"},
        {kSoundMatch, 7, kNumber, "flag"},
        {kSoundMatch, 8, kNumber, "seconds"},
        {kSoundMatch, 9, kNumber, "language"},
        {kPicSound, 0, PicSoundFile::kMaxInstructionChars, "instructions"},
        {kPicSound, 1, kName, "clip"},
        {kPicSound, 32, kName, "picture"},
        {kPicSound, 33, kNumber, "seconds"},
        {kPicSound, 34, kNumber, "language"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format.name) + ": " + c.field);
        ASSERT_FALSE(c.format.refuses(crlf(c.format.lines))) << "the example itself";
        QStringList lines = c.format.lines;
        const QString field = lines[c.line];
        lines[c.line] = grown(field, c.limit);
        EXPECT_FALSE(c.format.refuses(crlf(lines))) << "at the limit";
        lines[c.line] = grown(field, c.limit + 1);
        EXPECT_TRUE(c.format.refuses(crlf(lines))) << "one beyond";
    }
}

TEST(FieldLimitsTest, AFileOfOneHugeWordOrLineIsDamagedAndTheMessageNamesTheField)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("huge.QTX");
    // The largest file read at all, nearly all of it one word.
    QByteArray bytes = "2\r\nThe\r\n" + QByteArray(textfmt::kMaxFileBytes - 32, 'w') + "\r\nT\r\nM\r\n\r\n0\r\n";
    ASSERT_LE(bytes.size(), textfmt::kMaxFileBytes);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    try {
        MixGapFile::read(path, QString());
        ADD_FAILURE() << "read";
    } catch (const MixGapFile::Damaged& e) {
        EXPECT_EQ(e.description(), "This exercise file is damaged: word 2 of 2 is longer than 100 characters.");
        EXPECT_EQ(e.partial().words, QStringList{"The"});
    }
    // A quiz whose only question is one huge line, cut at LF alone.
    bytes = "Quiz\nChoose.\n1\n" + QByteArray(4 * 1024 * 1024, 'q') + "\n0\n";
    try {
        MultiChoiceFile::parse(bytes, QString());
        ADD_FAILURE() << "parse";
    } catch (const MultiChoiceFile::Damaged& e) {
        EXPECT_EQ(e.description(), "This exercise file is damaged: question 1 of 1 is longer than 1000 characters.");
        EXPECT_EQ(e.partial().title, "Quiz");
    }
}

} // namespace
