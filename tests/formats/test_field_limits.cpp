// How long a field of an exercise file may be, what a padded file costs and what a refusal
// says. Every reader takes a text field of 32,767 characters (what a teacher can type into
// any editor box) and refuses one character more as a damaged file; it reads no line after
// the last one its counts call for; and a damaged file is named in one form by all seven,
// quoting no more than 40 characters of the file's own text.
#include "formats/DialogueFile.h"
#include "formats/MixGapFile.h"
#include "formats/MultiChoiceFile.h"
#include "formats/PicSoundFile.h"
#include "formats/PictureMatchFile.h"
#include "formats/SoundMatchFile.h"
#include "formats/TextMatchFile.h"
#include "formats/TextFormat.h"
#include "runtime/TextFile.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int kText = ExerciseFile::kMaxTextChars;
constexpr int kName = ExerciseFile::kMaxNameChars;
constexpr int kNumber = ExerciseFile::kMaxNumberChars;

bool isNumberLine(const QString& field)
{
    bool number = false;
    field.trimmed().toInt(&number);
    return number;
}

// The field at `size` characters: a number grows by blanks before it (blanks after a field
// count only within its limit), a quoted gap word ("cat",2) by `letter`s inside its quotes
// (`size` is then the word's length), any other text by `letter`s at its end.
QString grown(const QString& field, int size, QChar letter = u'x')
{
    if (isNumberLine(field))
        return QString(size - field.trimmed().size(), u' ') + field.trimmed();
    if (field.startsWith(u'"')) {
        const qsizetype close = field.indexOf(u'"', 1);
        return field.left(close) + QString(size - (close - 1), letter) + field.mid(close);
    }
    return field + QString(size - field.size(), letter);
}

// The language a language line names, as the screens take it.
QString language(const rt::Variant& line) { return QString::number(ExerciseFile::outputLanguage(line)); }

// The file the programs write of `lines`: Windows-1252, or UTF-8 behind the byte-order mark.
QByteArray crlf(const QStringList& lines) { return textfmt::exerciseFileBytes(lines); }

// What a read gave, as one text to compare, or why it refused the file.
struct Outcome {
    bool refused = false;
    QString message;   // the refusal's description
    QStringList fields;
};

struct Format {
    const char* name;
    QStringList lines;
    std::function<QStringList(const QByteArray&)> read;   // throws what the reader throws
    qint64 maxBytes;
    std::function<QStringList(const QByteArray&)> rewrite;   // the lines the writer makes of what is read

    Outcome outcome(const QByteArray& bytes) const
    {
        Outcome o;
        try {
            o.fields = read(bytes);
        } catch (const textfmt::DamagedFile& e) {
            o.refused = true;
            o.message = e.description();
        }
        return o;
    }
};

QStringList picSoundLines()
{
    QStringList lines{"Listen and look."};
    for (int i = 0; i < PicSoundExercise::kRows; ++i)
        lines << QStringLiteral("s%1.wav").arg(i) << QStringLiteral("p%1.png").arg(i);
    return lines << "12" << " 300 ";
}

const Format kMixGap{"Mix & Gap",
                     {"3", "The", "cat", "sat", "Tiles.", "Mix.", "clip.wav", "1", "\"cat\",2", "Fill the gap.", " 300 "},
                     [](const QByteArray& b) {
                         const MixGapExercise ex = MixGapFile::parse(b, "/m/").fields;
                         QStringList out = ex.words;
                         out << ex.tileInstructions << ex.mixInstructions << ex.soundName;
                         for (const auto& gap : ex.gaps)
                             out << gap.word << QString::number(gap.position);
                         return out << ex.gapInstructions << language(ex.languageOffset);
                     },
                     textfmt::kMaxFileBytes,
                     [](const QByteArray& b) { return MixGapFile::lines(MixGapFile::parse(b, "/m/").fields); }};
const Format kDialogue{"Dialogue",
                       {" 1 ", " 1 ", "Order.", "Halves.", "Words.", "Gaps.", "Hello.", "Hi there.", " 300 ", "clip.wav"},
                       [](const QByteArray& b) {
                           const DialogueExercise ex = DialogueFile::parse(b, "/m/").fields;
                           return ex.speakerA + ex.speakerB +
                                  QStringList{ex.lineJumbleInstructions, ex.halfLinesInstructions,
                                              ex.wordJumbleInstructions, ex.gapDialogueInstructions,
                                              language(ex.languageOffset), ex.soundName};
                       },
                       textfmt::kMaxFileBytes,
                       [](const QByteArray& b) { return DialogueFile::lines(DialogueFile::parse(b, "/m/").fields); }};
const Format kMultiChoice{"Multi-Choice",
                          {"Quiz", "Choose.", " 1 ", "Which?", " 2 ", "this", "Yes!", "True", "that", "", "False",
                           "quiz.wav", "q1.wav", "q1.png", " 300 "},
                          [](const QByteArray& b) {
                              const MultiChoiceQuiz quiz = MultiChoiceFile::parse(b, "/m/").fields;
                              QStringList out{quiz.title, quiz.instructions, quiz.soundName};
                              for (const auto& q : quiz.questions) {
                                  out << q.text << q.soundName << q.pictureName;
                                  for (const auto& a : q.answers)
                                      out << a.text << a.feedback << a.correct;
                              }
                              return out << language(quiz.languageOffset)
                                         << QString::number(int(quiz.layout));
                          },
                          textfmt::kMaxFileBytes,
                          [](const QByteArray& b) { return MultiChoiceFile::lines(MultiChoiceFile::parse(b, "/m/").fields); }};
const Format kTextMatch{"Text Match",
                        {" 2 ", "Match them.", "cat", "dog", "chat", "chien", "image", "1", "clip.wav", " 300 "},
                        [](const QByteArray& b) {
                            const TextMatchExercise ex = TextMatchFile::parse(b);
                            return QStringList{ex.instructions} + ex.fixedItems + ex.jumbledItems +
                                   QStringList{ex.exerciseImage.toString(), QString::number(ex.jumbledWordsAvailable),
                                               ex.soundName, language(ex.languageOffset)};
                        },
                        textfmt::kMaxFileBytes,
                        [](const QByteArray& b) { return TextMatchFile::lines(TextMatchFile::parse(b)); }};
const Format kPictureMatch{"Picture Match",
                           {" 2 ", "Name them.", "p1.png", "p2.png", "cat", "dog", "image", " 300 "},
                           [](const QByteArray& b) {
                               const PictureMatchExercise ex = PictureMatchFile::parse(b);
                               return QStringList{ex.instructions} + ex.pictureNames + ex.texts +
                                      QStringList{ex.exerciseImage.toString(), language(ex.languageOffset)};
                           },
                           PictureMatchFile::kMaxBytes,
                           [](const QByteArray& b) { return PictureMatchFile::lines(PictureMatchFile::parse(b)); }};
const Format kSoundMatch{"Sound Match",
                         {" 2 ", "Listen.", "c1.wav", "c2.wav", "one", "two", "image", "1", "4", " 300 "},
                         [](const QByteArray& b) {
                             const SoundMatchExercise ex = SoundMatchFile::parse(b);
                             return QStringList{ex.instructions} + ex.soundNames + ex.texts +
                                    QStringList{ex.exerciseImage.toString(), QString::number(ex.jumbledWordsAvailable),
                                                QString::number(ex.soundSeconds), language(ex.languageOffset)};
                         },
                         textfmt::kMaxFileBytes,
                         [](const QByteArray& b) { return SoundMatchFile::lines(SoundMatchFile::parse(b)); }};
const Format kPicSound{"Pic-Sound", picSoundLines(),
                       [](const QByteArray& b) {
                           const PicSoundExercise ex = PicSoundFile::parse(b);
                           QStringList out{ex.instructions};
                           for (int i = 0; i < PicSoundExercise::kRows; ++i)
                               out << ex.soundNames[size_t(i)] << ex.pictureNames[size_t(i)];
                           return out << QString::number(ex.soundSeconds) << language(ex.languageOffset);
                       },
                       PicSoundFile::kMaxBytes,
                       [](const QByteArray& b) { return PicSoundFile::lines(PicSoundFile::parse(b)); }};

const Format* const kFormats[] = {&kMixGap, &kDialogue, &kMultiChoice, &kTextMatch, &kPictureMatch, &kSoundMatch, &kPicSound};

TEST(FieldLimitsTest, EachFieldIsReadAtItsLimitAndRefusedOneCharacterBeyond)
{
    const struct {
        const Format& format;
        int line;   // 0-based
        int limit;
        const char* field;
    } cases[] = {
        {kMixGap, 0, kNumber, "word count"},
        {kMixGap, 2, kText, "word"},
        {kMixGap, 4, kText, "tile instructions"},
        {kMixGap, 5, kText, "mix instructions"},
        {kMixGap, 6, kName, "clip"},
        {kMixGap, 7, kNumber, "gap count"},
        {kMixGap, 8, kText, "gap word"},
        {kMixGap, 9, kText, "gap instructions"},
        {kMixGap, 10, kNumber, "language"},
        {kDialogue, 1, kNumber, "speaker B's count"},
        {kDialogue, 2, kText, "Line Jumble instructions"},
        {kDialogue, 5, kText, "Gap Dialogue instructions"},
        {kDialogue, 6, kText, "speaker A's line"},
        {kDialogue, 7, kText, "speaker B's line"},
        {kDialogue, 8, kNumber, "language"},
        {kDialogue, 9, kName, "clip"},
        {kMultiChoice, 0, kText, "title"},
        {kMultiChoice, 1, kText, "instructions"},
        {kMultiChoice, 2, kNumber, "question count"},
        {kMultiChoice, 3, kText, "question"},
        {kMultiChoice, 4, kNumber, "answer count"},
        {kMultiChoice, 5, kText, "answer"},
        {kMultiChoice, 6, kText, "response"},
        {kMultiChoice, 7, MultiChoiceFile::kMaxMarkChars, "mark"},
        {kMultiChoice, 11, kName, "quiz sound"},
        {kMultiChoice, 12, kName, "question sound"},
        {kMultiChoice, 13, kName, "question picture"},
        {kMultiChoice, 14, kNumber, "language"},
        {kTextMatch, 0, kNumber, "count"},
        {kTextMatch, 1, kText, "instructions"},
        {kTextMatch, 3, kText, "first column"},
        {kTextMatch, 5, kText, "second column"},
        {kTextMatch, 6, kText, "exercise image"},
        {kTextMatch, 7, kNumber, "flag"},
        {kTextMatch, 8, kName, "clip"},
        {kTextMatch, 9, kNumber, "language"},
        {kPictureMatch, 0, kNumber, "count"},
        {kPictureMatch, 1, kText, "instructions"},
        {kPictureMatch, 3, kName, "picture"},
        {kPictureMatch, 4, kText, "text"},
        {kPictureMatch, 6, kText, "exercise image"},
        {kPictureMatch, 7, kNumber, "language"},
        {kSoundMatch, 0, kNumber, "count"},
        {kSoundMatch, 1, kText, "instructions"},
        {kSoundMatch, 2, kName, "clip"},
        {kSoundMatch, 5, kText, "text"},
        {kSoundMatch, 6, kText, "exercise image"},
        {kSoundMatch, 7, kNumber, "flag"},
        {kSoundMatch, 8, kNumber, "seconds"},
        {kSoundMatch, 9, kNumber, "language"},
        {kPicSound, 0, kText, "instructions"},
        {kPicSound, 1, kName, "clip"},
        {kPicSound, 32, kName, "picture"},
        {kPicSound, 33, kNumber, "seconds"},
        {kPicSound, 34, kNumber, "language"},
    };
    EXPECT_GE(kText, 32767);
    // Limits count characters: in a UTF-8 file ŵ, two bytes, is one character.
    for (const auto& c : cases)
        for (const QChar letter : {u'x', u'\u0175'}) {
            SCOPED_TRACE(std::string(c.format.name) + ": " + c.field + (letter == u'x' ? "" : " (UTF-8)"));
            ASSERT_FALSE(c.format.outcome(crlf(c.format.lines)).refused) << "the example itself";
            QStringList lines = c.format.lines;
            const QString field = lines[c.line];
            lines[c.line] = grown(field, c.limit, letter);
            const Outcome atLimit = c.format.outcome(crlf(lines));
            EXPECT_FALSE(atLimit.refused) << "at the limit: " << atLimit.message.toStdString();
            lines[c.line] = grown(field, c.limit + 1, letter);
            const Outcome beyond = c.format.outcome(crlf(lines));
            EXPECT_TRUE(beyond.refused) << "one beyond";
            // The name reads as a sentence: "the instructions are", "question 1 of 1 is".
            const QString name = QString::fromLatin1(c.field);
            const QString verb = name.endsWith(QLatin1String("instructions")) ? "are" : "is";
            EXPECT_TRUE(beyond.message.endsWith(
                QStringLiteral(" %1 longer than %2 characters.").arg(verb, QLocale(QLocale::English).toString(c.limit))))
                << beyond.message.toStdString();
            EXPECT_FALSE(beyond.message.contains(QLatin1String("instructions is"))) << beyond.message.toStdString();
        }
}

// Every reader takes a file in UTF-8 as the same exercise: each text and media name of it with
// its Welsh letters, each number as in Windows-1252. Without the byte-order mark (as a Linux
// text editor saves it) it is the same exercise as behind the mark, with LF line ends too.
TEST(FieldLimitsTest, EveryReaderReadsTheUtf8FormAsTheSameExerciseWithItsLetters)
{
    const QString w = QString::fromUtf8("ŵŷ");
    for (const Format* format : kFormats) {
        SCOPED_TRACE(format->name);
        QStringList welsh = format->lines;
        int texts = 0;
        for (QString& line : welsh) {
            if (isNumberLine(line) || line.startsWith(u'"') || line == "True" || line == "False")
                continue;
            line.prepend(w);
            ++texts;
        }
        const QByteArray bytes = crlf(welsh);
        ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
        const Outcome plain = format->outcome(crlf(format->lines));
        const Outcome read = format->outcome(bytes);
        ASSERT_FALSE(read.refused) << read.message.toStdString();
        EXPECT_EQ(read.fields.join(u'|').count(w), texts);
        EXPECT_EQ(read.fields.join(u'|').remove(w), plain.fields.join(u'|'));

        const QByteArray unmarked = bytes.sliced(3);
        const Outcome readUnmarked = format->outcome(unmarked);
        EXPECT_FALSE(readUnmarked.refused) << readUnmarked.message.toStdString();
        EXPECT_EQ(readUnmarked.fields, read.fields);
        // LF line ends: the text formats cut the one line at every LF, the others refuse it,
        // with the mark or without.
        const Outcome lf = format->outcome(QByteArray(bytes).replace("\r\n", "\n"));
        const Outcome lfUnmarked = format->outcome(QByteArray(unmarked).replace("\r\n", "\n"));
        EXPECT_EQ(lfUnmarked.refused, lf.refused);
        EXPECT_EQ(lfUnmarked.message, lf.message);
        EXPECT_EQ(lfUnmarked.fields, lf.fields);
    }
}

// Each line a reader takes is read in its own form: what follows them (a note a teacher added,
// a stray byte) is not looked at, and a byte that is no UTF-8 in a line read makes that line
// alone Windows-1252, every other line keeping its letters.
TEST(FieldLimitsTest, EachLineAReaderTakesIsReadInItsOwnForm)
{
    const QString w = QString::fromUtf8("éŵŷ");
    for (const Format* format : kFormats) {
        SCOPED_TRACE(format->name);
        QStringList welsh = format->lines;
        qsizetype lastText = -1;
        int texts = 0;
        for (qsizetype i = 0; i < welsh.size(); ++i) {
            QString& line = welsh[i];
            if (isNumberLine(line) || line.startsWith(u'"') || line == "True" || line == "False")
                continue;
            line.prepend(w);
            lastText = i;
            ++texts;
        }
        const QByteArray marked = crlf(welsh);
        const QByteArray unmarked = marked.sliced(3);
        const Outcome read = format->outcome(marked);
        ASSERT_FALSE(read.refused) << read.message.toStdString();
        for (const QByteArray& after : {QByteArray("note: caf\xE9\r\n"), QByteArray("\xFF"), QByteArray("\r\n\xFF\r\n")}) {
            const Outcome o = format->outcome(unmarked + after);
            EXPECT_FALSE(o.refused) << o.message.toStdString();
            EXPECT_EQ(o.fields, read.fields) << after.toHex().toStdString();
        }

        // A stray byte at the end of the last text line read.
        QByteArray stray = unmarked;
        qsizetype at = -1;
        for (qsizetype line = 0; line <= lastText; ++line)
            at = stray.indexOf("\r\n", at + 1);
        stray.insert(at, '\xE9');
        const Outcome mixed = format->outcome(stray);
        ASSERT_FALSE(mixed.refused) << mixed.message.toStdString();
        const QString fields = mixed.fields.join(u'|');
        EXPECT_EQ(fields.count(w), texts - 1) << fields.toStdString();
        EXPECT_EQ(fields.count(QString::fromUtf8("Ã©Åµ")), 1) << fields.toStdString();
    }
}

// A reader names the lines it read as Windows-1252 only in a file whose other lines were
// UTF-8: a file of one form, whichever, names none.
TEST(FieldLimitsTest, TheLinesReadAsWindows1252AreNamedInAMixedFileOnly)
{
    const auto windowsLines = [](const QStringList& lines) {
        return TextMatchFile::parse(lines.join("\r\n").toLatin1() + "\r\n").windowsLines;
    };
    // " 2 ", instructions, 2 + 2 items, image, flag, clip, language: lines 1 to 10.
    QStringList file{" 2 ", "Match them.", "cat", "dog", "chat", "chien", "image", "1", "clip.wav", " 300 "};
    EXPECT_EQ(windowsLines(file), std::vector<int>());
    file[2] = QString::fromLatin1("caf\xE9");   // Windows-1252 é
    EXPECT_EQ(windowsLines(file), std::vector<int>());
    file[1] = QString::fromLatin1(QString::fromUtf8("Dŵr.").toUtf8());   // its UTF-8 bytes
    EXPECT_EQ(windowsLines(file), std::vector<int>{3});
    file[5] = QString::fromLatin1("b\xEAte");
    EXPECT_EQ(windowsLines(file), (std::vector<int>{3, 6}));
    const TextMatchExercise read = TextMatchFile::parse(file.join("\r\n").toLatin1() + "\r\n");
    EXPECT_EQ(read.instructions, QString::fromUtf8("Dŵr."));
    EXPECT_EQ(read.fixedItems, (QStringList{QString::fromUtf8("café"), "dog"}));
    EXPECT_EQ(read.jumbledItems, (QStringList{"chat", QString::fromUtf8("bête")}));
}

// The writer takes Windows-1252 only where the reader, line by line, reads those bytes back as
// the same text; otherwise the whole file goes in UTF-8 behind the mark. Whatever it writes
// reads back as written and writes again as the same bytes.
TEST(FieldLimitsTest, AFileIsWrittenInWindows1252OnlyWhereEachLineReadsBackAsWritten)
{
    const auto u = [](const char* text) { return QString::fromUtf8(text); };
    struct Case {
        QStringList lines;
        QByteArray bytes;
        QStringList fields = {};   // the fields read, when not the lines
    };
    const std::vector<Case> cases{
        // Letters of Windows-1252 that make no UTF-8: byte for byte as always.
        {{u("café"), u("€ 5 œ « »"), " 300 "}, "caf\xE9\r\n\x80 5 \x9C \xAB \xBB\r\n 300 \r\n"},
        // Windows-1252 bytes that would be UTF-8 on their own line, though another line is not.
        {{u("café"), u("cafÃ©")}, "\xEF\xBB\xBF" "caf\xC3\xA9\r\ncaf\xC3\x83\xC2\xA9\r\n"},
        {{u("café"), u("ï»¿")}, "\xEF\xBB\xBF" "caf\xC3\xA9\r\n\xC3\xAF\xC2\xBB\xC2\xBF\r\n"},
        {{u("café"), u("ï»¿Bore")}, "\xEF\xBB\xBF" "caf\xC3\xA9\r\n\xC3\xAF\xC2\xBB\xC2\xBF" "Bore\r\n"},
        // A first line that begins as the mark makes the whole file UTF-8 to a reader.
        {{u("ï»¿2"), u("é")}, "\xEF\xBB\xBF\xC3\xAF\xC2\xBB\xC2\xBF" "2\r\n\xC3\xA9\r\n"},
        // Bytes beyond ASCII that are no UTF-8 on their line stay Windows-1252.
        {{u("ï»x"), u("Ãé")}, "\xEF\xBB" "x\r\n\xC3\xE9\r\n"},
        // A file of one line holding an LF is cut at it: each piece is read in its own form.
        {{u("café\nÃ©")}, "\xEF\xBB\xBF" "caf\xC3\xA9\n\xC3\x83\xC2\xA9\r\n", {u("café"), u("Ã©")}},
        // A text that begins with U+FEFF keeps it behind the file's own mark.
        {{QChar(0xFEFF) + u("tŷ"), "x"}, "\xEF\xBB\xBF\xEF\xBB\xBFt\xC5\xB7\r\nx\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.join(u'|').toStdString());
        const QByteArray written = textfmt::exerciseFileBytes(c.lines);
        EXPECT_EQ(written.toHex(' ').toStdString(), c.bytes.toHex(' ').toStdString());
        textfmt::FieldReader reader(written, textfmt::FieldReader::OneLine::Fields);
        QStringList read;
        while (!reader.atEnd())
            read << reader.next("a line", kText);
        EXPECT_EQ(read, c.fields.isEmpty() ? c.lines : c.fields);
        EXPECT_EQ(textfmt::exerciseFileBytes(read), c.fields.isEmpty() ? written : textfmt::exerciseFileBytes(c.fields));
    }
}

TEST(FieldLimitsTest, LongTextsTeachersWriteAreRead)
{
    // A 170-word reading passage as a quiz question, 1,244 characters.
    QString passage;
    while (passage.size() < 1244)
        passage += QStringLiteral("Read the passage carefully before you answer. ");
    passage.truncate(1243);
    passage += u'?';
    QStringList quiz = kMultiChoice.lines;
    quiz[3] = passage;
    const Outcome read = kMultiChoice.outcome(crlf(quiz));
    ASSERT_FALSE(read.refused) << read.message.toStdString();
    EXPECT_EQ(read.fields[3], passage);

    // A 520-character item of a Text Match file and a 520-character line of a dialogue.
    const QString long520 = QString(520, u'w');
    QStringList match = kTextMatch.lines;
    match[2] = long520;
    const Outcome matched = kTextMatch.outcome(crlf(match));
    ASSERT_FALSE(matched.refused) << matched.message.toStdString();
    EXPECT_EQ(matched.fields[1], long520);

    // Two words at their limit: a Mix & Gap text as long as it may be.
    QStringList text = kMixGap.lines;
    text[0] = "2";
    text[1] = QString(kText, u'a');
    text[2] = QString(kText, u'b');
    text.removeAt(3);
    const Outcome twoWords = kMixGap.outcome(crlf(text));
    ASSERT_FALSE(twoWords.refused) << twoWords.message.toStdString();
    EXPECT_EQ(twoWords.fields.mid(0, 2), text.mid(1, 2));

    QStringList dialogue = kDialogue.lines;
    dialogue[7] = long520;
    const Outcome spoken = kDialogue.outcome(crlf(dialogue));
    ASSERT_FALSE(spoken.refused) << spoken.message.toStdString();
    EXPECT_EQ(spoken.fields[1], long520);
}

TEST(FieldLimitsTest, AFilePaddedWithEmptyLinesUpToItsSizeCapIsReadAsTheSameExercise)
{
    for (const Format* format : kFormats) {
        SCOPED_TRACE(format->name);
        const QByteArray exercise = crlf(format->lines);
        const QStringList fields = format->read(exercise);
        // CR LF lines up to one byte short of the cap (an odd byte count: one lone CR at the end).
        const qint64 room = format->maxBytes - 1 - exercise.size();
        QByteArray padded = exercise + QByteArray("\r\n").repeated(room / 2);
        if (room % 2)
            padded += '\r';
        ASSERT_EQ(padded.size(), format->maxBytes - 1);
        const Outcome read = format->outcome(padded);
        ASSERT_FALSE(read.refused) << read.message.toStdString();
        EXPECT_EQ(read.fields, fields);
    }
    // The same with LF line ends: the three text readers cut it at every LF (Text Match too);
    // the other three refuse it (it came as one line).
    for (const Format* format : {&kMixGap, &kDialogue, &kMultiChoice, &kTextMatch}) {
        SCOPED_TRACE(std::string(format->name) + ", LF only");
        QByteArray lf = format->lines.join(u'\n').toLatin1() + '\n';
        const QStringList fields = format->read(lf);
        lf += QByteArray(textfmt::kMaxFileBytes - 1 - lf.size(), '\n');
        const Outcome read = format->outcome(lf);
        ASSERT_FALSE(read.refused) << read.message.toStdString();
        EXPECT_EQ(read.fields, fields);
    }
    EXPECT_TRUE(SoundMatchFile::parse(QByteArray(textfmt::kMaxFileBytes - 1, '\n')).arrivedAsOneLine);
    EXPECT_TRUE(PictureMatchFile::parse(QByteArray(PictureMatchFile::kMaxBytes - 1, '\n')).arrivedAsOneLine);
    EXPECT_TRUE(PicSoundFile::parse(QByteArray(PicSoundFile::kMaxBytes - 1, '\n')).arrivedAsOneLine);
}

// A file as a text editor leaves it reads as the file it was, and what is read writes a file
// that reads the same again: number and mark lines padded with blanks past their limit, lines
// of blanks after the last field, and an LF-only file without its last line break.
TEST(FieldLimitsTest, WhatATextEditorLeavesIsReadAsTheFileItWas)
{
    struct Rewrite {
        const Format& format;
        bool readsLfOnly;
    };
    const Rewrite formats[] = {{kMixGap, true},       {kDialogue, true},      {kMultiChoice, true}, {kTextMatch, true},
                               {kPictureMatch, false}, {kSoundMatch, false}, {kPicSound, false}};
    for (const Rewrite& f : formats) {
        const Format& format = f.format;
        const QStringList fields = format.read(crlf(format.lines));
        QStringList padded = format.lines;
        for (QString& line : padded)
            if (isNumberLine(line) || line == u"True" || line == u"False")
                line += QString(60, u' ');
        struct Case {
            const char* what;
            QByteArray bytes;
        };
        std::vector<Case> cases = {
            {"number and mark lines padded past their limit", crlf(padded)},
            {"blank lines after the last field", crlf(format.lines) + "\r\n  \r\n\t\r\n"},
            {"both", crlf(padded) + "\r\n\r\n"},
        };
        const QByteArray lf = format.lines.join(u'\n').toLatin1();
        if (f.readsLfOnly) {
            cases.push_back({"LF only, without its last line break", lf});
            cases.push_back({"LF only, with blank lines after the last field", lf + "\n\n \n"});
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(format.name) + ": " + c.what);
            const Outcome read = format.outcome(c.bytes);
            ASSERT_FALSE(read.refused) << read.message.toStdString();
            // An LF-only file reads as that file does with every line break.
            EXPECT_EQ(read.fields, QByteArray(c.bytes).contains('\r') ? fields : format.read(lf + '\n'));
            const QByteArray written = textfmt::exerciseFileBytes(format.rewrite(c.bytes));
            EXPECT_EQ(format.read(written), read.fields) << "read, write, read again";
        }
    }
}

// A line of nothing but blanks where a media name stands names no medium, and one where the
// language stands is no language (English, written as 0), also when lines the reader never
// reads follow it; what is read writes a file that reads the same again.
TEST(FieldLimitsTest, ALineOfBlanksNamesNoMediumAndNoLanguage)
{
    const struct {
        const Format& format;
        int line;           // the line of the example made blanks
        QString written;    // what the writer puts there
    } cases[] = {
        {kMixGap, 6, ""},          {kMixGap, 10, " 0 "},       {kDialogue, 8, " 0 "},     {kDialogue, 9, ""},
        {kMultiChoice, 11, ""},    {kMultiChoice, 12, ""},     {kMultiChoice, 13, ""},    {kMultiChoice, 14, " 0 "},
        {kTextMatch, 8, ""},       {kTextMatch, 9, " 0 "},     {kPictureMatch, 3, ""},    {kPictureMatch, 7, " 0 "},
        {kSoundMatch, 9, " 0 "},   {kPicSound, 1, ""},         {kPicSound, 2, ""},        {kPicSound, 34, " 0 "},
    };
    for (const auto& c : cases) {
        for (const QString& blanks : {QStringLiteral(" \t  "), QStringLiteral("\n")}) {
            QStringList lines = c.format.lines;
            lines[c.line] = blanks;
            for (const QByteArray& tail : {QByteArray(), QByteArray("more\r\n")}) {
                SCOPED_TRACE(std::string(c.format.name) + ", line " + std::to_string(c.line + 1) +
                             (blanks == u"\n" ? " (an LF)" : "") + (tail.isEmpty() ? "" : ", lines after it"));
                const QByteArray file = crlf(lines) + tail;
                const QStringList written = c.format.rewrite(file);
                ASSERT_EQ(written.size(), c.format.lines.size());
                EXPECT_EQ(written[c.line], c.written);
                EXPECT_EQ(c.format.rewrite(textfmt::exerciseFileBytes(written)), written) << "read, write, read again";
            }
        }
    }
    // Every row of a Sound Match exercise stands on its clip.
    QStringList clips = kSoundMatch.lines;
    clips[3] = "   ";
    EXPECT_EQ(kSoundMatch.outcome(crlf(clips)).message,
              "This exercise file is damaged: clip 2 of 2 names no file.");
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
        EXPECT_EQ(e.description(), "This exercise file is damaged: word 2 of 2 is longer than 32,767 characters.");
        EXPECT_EQ(e.partial().words, QStringList{"The"});
    }
    // A quiz whose only question is one huge line, cut at LF alone.
    bytes = "Quiz\nChoose.\n1\n" + QByteArray(4 * 1024 * 1024, 'q') + "\n0\n";
    try {
        MultiChoiceFile::parse(bytes, QString());
        ADD_FAILURE() << "parse";
    } catch (const MultiChoiceFile::Damaged& e) {
        EXPECT_EQ(e.description(), "This exercise file is damaged: question 1 of 1 is longer than 32,767 characters.");
        EXPECT_EQ(e.partial().title, "Quiz");
    }
}

TEST(FieldLimitsTest, EveryReaderNamesWhatIsDamagedQuotingAtMostFortyCharactersOfTheFile)
{
    // The first line of a system's user list, and a longer one.
    const QString users = "root:x:0:0:root:/root:/bin/bash";
    const QString longer = "daemon:x:1:1:daemon:/usr/sbin:/usr/sbin/nologin";
    auto with = [](QStringList lines, int at, const QString& text) {
        lines[at] = text;
        return lines;
    };
    const struct {
        const Format& format;
        QByteArray bytes;
        const char* says;
    } cases[] = {
        {kMixGap, crlf({users, longer}), "the word count is not a number (\"root:x:0:0:root:/root:/bin/bash\")."},
        {kMixGap, crlf(kMixGap.lines.mid(0, 3)), "it ends before word 3 of 3."},
        {kMixGap, crlf(with(with(kMixGap.lines, 1, QString(kText, u'a')), 2, QString(kText, u'b'))),
         "the text is longer than 65,535 characters at word 3 of 3."},
        {kDialogue, crlf(with(kDialogue.lines, 0, " 9 ")), "speaker A's line count is 9, but it must be 0 to 7."},
        {kMultiChoice, crlf(with(kMultiChoice.lines, 4, longer.left(40))),
         "the answer count of question 1 is not a number (\"daemon:x:1:1:daemon:/usr/sbin:/usr/sbin/\")."},
        {kTextMatch, crlf({users, longer}), "the item count is not a number (\"root:x:0:0:root:/root:/bin/bash\")."},
        {kTextMatch, crlf(kTextMatch.lines.mid(0, 5)), "it ends before item 2 of 2 of the second column."},
        {kTextMatch, crlf(with(kTextMatch.lines, 7, "yes")), "the jumbled-words flag is not a number (\"yes\")."},
        {kTextMatch, crlf(with(kTextMatch.lines, 0, " 17 ")),
         "the item count is \"17\", but it must be a whole number from 0 to 16."},
        {kPictureMatch, crlf(kPictureMatch.lines.mid(0, 6)), "it ends before the exercise image line."},
        {kPictureMatch, crlf(with(kPictureMatch.lines, 0, " 2.5 ")),
         "the item count is \"2.5\", but it must be a whole number from 0 to 16."},
        {kSoundMatch, crlf(with(kSoundMatch.lines, 3, "../" + longer)),
         "clip 2 of 2 is not a bare file name (\"../daemon:x:1:1:daemon:/usr/sbin:/usr/sb\"...)."},
        {kSoundMatch, crlf(with(kSoundMatch.lines, 3, "")), "clip 2 of 2 names no file."},
        {kSoundMatch, crlf(with(kSoundMatch.lines, 8, "40000")),
         "the clip length is \"40000\", but it must be 0 to 32767."},
        {kPicSound, crlf(kPicSound.lines.mid(0, 20)), "it ends before the picture of question 10 of 16."},
        {kPicSound, crlf(with(kPicSound.lines, 33, "soon")), "the clip length is not a number (\"soon\")."},
        {kPicSound, crlf(with(kPicSound.lines, 4, "/etc/" + longer)),
         "the picture of question 2 of 16 is not a bare file name (\"/etc/daemon:x:1:1:daemon:/usr/sbin:/usr/\"...)."},
    };
    const QRegularExpression quote(QStringLiteral("\"([^\"]*)\""));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format.name) + ": " + c.says);
        const Outcome read = c.format.outcome(c.bytes);
        ASSERT_TRUE(read.refused);
        EXPECT_EQ(read.message, "This exercise file is damaged: " + QString::fromUtf8(c.says));
        for (auto m = quote.globalMatch(read.message); m.hasNext();)
            EXPECT_LE(m.next().captured(1).size(), textfmt::kMaxQuotedChars);
    }
}

// A media name holding a line break (a lone LF inside a CR LF line, as a desktop allows in a
// file's name) or another control character is read as a name that cannot be kept, never as a
// missing file: dropped and told so, or, where every row stands on its medium, the file refused
// for that reason.
TEST(FieldLimitsTest, AMediaNameHoldingAControlCharacterIsReadAsOneThatCannotBeKept)
{
    const auto with = [](const Format& format, int at, const QString& name) {
        QStringList lines = format.lines;
        lines[at] = name;
        return crlf(lines);
    };
    for (const QString name : {"new\nline.wav", "tab\there.wav"}) {
        SCOPED_TRACE(name.toStdString());
        const textfmt::DroppedMedium unkept{textfmt::DroppedMedium::Sound, name, true};
        EXPECT_EQ(MixGapFile::parse(with(kMixGap, 6, name), "/m/").dropped, std::vector{unkept});
        EXPECT_EQ(DialogueFile::parse(with(kDialogue, 9, name), "/m/").dropped, std::vector{unkept});
        EXPECT_EQ(MultiChoiceFile::parse(with(kMultiChoice, 12, name), "/m/").dropped, std::vector{unkept});
        const TextMatchExercise textMatch = TextMatchFile::parse(with(kTextMatch, 8, name));
        EXPECT_TRUE(textMatch.soundNameRejected && textMatch.soundNameUnkept);
        const QString shown = ExerciseFile::shownName(name);
        EXPECT_EQ(kSoundMatch.outcome(with(kSoundMatch, 3, name)).message,
                  "This exercise file is damaged: clip 2 of 2 has a name holding a line break or another control "
                  "character, which an exercise file cannot keep (" + shown + ").");
        EXPECT_TRUE(kPicSound.outcome(with(kPicSound, 1, name)).message.contains("holding a line break"));
    }
    // A name that leads out of the media folder is no such name.
    EXPECT_FALSE(MixGapFile::parse(with(kMixGap, 6, "../x.wav"), "/m/").dropped.front().unkept);
    EXPECT_FALSE(TextMatchFile::parse(with(kTextMatch, 8, "../x.wav")).soundNameUnkept);
}

} // namespace
