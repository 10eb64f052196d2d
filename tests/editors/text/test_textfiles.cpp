// What the Mix & Gap, Dialogue and Multi-Choice files share: LF-only copies, damaged and
// hostile files, atomic writes, media copies, and the examples read onto the front pages.
#include "formats/DialogueFile.h"
#include "formats/MixGapFile.h"
#include "formats/MultiChoiceFile.h"
#include "runtime/TextFile.h"
#include "shell/ExerciseState.h"
#include "shell/RORozoModule.h"
#include "shell/frmDialFront2.h"
#include "shell/frmExampPupStart.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

#include "testkit/TestKit.h"

using textfmt::DroppedMedium;

namespace {

// Every parse in this file is given this media folder, and each path it rebuilds must start with
// it.
const QString kMedia = QStringLiteral("/m/");

MixGapExercise mixGapExample()
{
    MixGapExercise ex;
    ex.words = QStringLiteral("Every morning the little cat sat on the old mat by the kitchen door and waited "
                              "for her milk.")
                   .split(u' ');
    ex.tileInstructions = "Put the pieces of the text in order.";
    ex.mixInstructions = "Put the words back in order.";
    ex.soundName = "story.wav";
    // Gap positions count words from 1: "cat" is the fifth word, "sat" the sixth and "mat" the
    // tenth.
    ex.gaps = {{"cat", 5}, {"sat", 6}, {"mat", 10}};
    ex.gapInstructions = "Type the missing words.";
    ex.languageOffset = 300;
    return ex;
}

// Speaker A has one line more than speaker B, so the two lists have different counts.
DialogueExercise dialogueExample()
{
    DialogueExercise ex;
    ex.speakerA = {"Good morning! Can I help you?", "Which size would you like?",
                   "Here you are. That's two euros fifty."};
    // The quoted word checks that double quotes inside a line survive the write and the read.
    ex.speakerB = {"Yes, I'd like a loaf of bread, please.", "A \"large\" one, please."};
    ex.lineJumbleInstructions = "Put the lines in order.";
    ex.halfLinesInstructions = "Match the halves.";
    ex.wordJumbleInstructions = "Put the words in order.";
    ex.gapDialogueInstructions = "Fill the gaps.";
    ex.soundName = "bakery.wav";
    return ex;
}

// The quiz sound, the first question's sound and the second question's picture make the three
// media names the Multi-Choice format expects, in that order.
MultiChoiceQuiz quizExample()
{
    MultiChoiceQuiz quiz;
    quiz.title = "Capitals and animals";
    quiz.instructions = "Click on the right answer.";
    quiz.questions = {
        {"What is the capital of Wales?",
         {{"Cardiff", "Well done!", "True"}, {"Swansea", "", "False"}, {"Bangor", "No, try again.", "False"}},
         "q1.wav", "", "", ""},
        {"Which animal says miaow?", {{"a cat", "", "True"}, {"a dog", "", "False"}}, "", "", "cat.png", ""},
    };
    quiz.soundName = "intro.wav";
    quiz.languageOffset = 600;
    return quiz;
}

// Every line, the last one included, ends in CR LF before the text goes through rt::toCp1252; for
// example {"a", "b"} gives "a\r\nb\r\n".
QByteArray crlfOf(const QStringList& lines)
{
    return rt::toCp1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// The bytes are taken by value, so replacing each CR LF with a bare LF changes only this copy.
QByteArray lfOf(QByteArray crlf)
{
    return crlf.replace("\r\n", "\n");
}

// A parse result from any of the three formats, brought to the same shape so one test can check
// them all.
struct Parsed {
    QStringList lines;   // the fields as the writer puts them
    bool lfOnly = false;
    // Media names the reader refused to turn into paths.
    std::vector<DroppedMedium> dropped;
    QStringList paths;   // the media paths rebuilt
};

// One exercise file format, seen through what all three share.
struct Format {
    QString name;
    QStringList example;        // lines of the example
    int requiredLines;          // lines of the example that every reading needs (not the
                                // language, the media after the questions or the clip)
    std::vector<DroppedMedium> media;   // the example's media names, in file order
    std::function<Parsed(const QByteArray&)> parse;   // media folder kMedia
    std::function<void(const QString& path, bool second)> write;   // the example, or a second one
};

// Parses with the format's own reader under kMedia. It then gathers the media paths through
// pathsOf and drops the empty ones, so a field with no medium adds nothing. Finally it turns the
// fields back into lines with File::lines, so all formats compare as QStringList.
template <class File, class Fields>
Parsed parsedWith(const QByteArray& bytes, const std::function<QStringList(const Fields&)>& pathsOf)
{
    const auto read = File::parse(bytes, kMedia);
    QStringList paths = pathsOf(read.fields);
    paths.removeAll(QString());
    return {File::lines(read.fields), read.lfOnly, read.dropped, paths};
}

// The required count is the example's line count minus its optional closing lines: one for Mix &
// Gap, two for Dialogue and six for Multi-Choice. Each write lambda holds its own copy of the
// example.
std::vector<Format> formats()
{
    std::vector<Format> out;
    {
        const MixGapExercise ex = mixGapExample();
        std::function<QStringList(const MixGapExercise&)> paths = [](const MixGapExercise& e) {
            return QStringList{e.soundPath};
        };
        out.push_back({"Mix & Gap", MixGapFile::lines(ex), int(MixGapFile::lines(ex).size()) - 1,
                       {{DroppedMedium::Sound, "story.wav"}},
                       [paths](const QByteArray& b) { return parsedWith<MixGapFile>(b, paths); },
                       [ex](const QString& p, bool second) {
                           MixGapExercise e = ex;
                           // The second version differs in content and size from the first, so a
                           // half-written file cannot pass for either of them.
                           if (second)
                               e.words = QStringList{"Two", "words"}, e.gaps.clear();
                           MixGapFile::write(p, e);
                       }});
    }
    {
        const DialogueExercise ex = dialogueExample();
        std::function<QStringList(const DialogueExercise&)> paths = [](const DialogueExercise& e) {
            return QStringList{e.soundPath};
        };
        out.push_back({"Dialogue", DialogueFile::lines(ex), int(DialogueFile::lines(ex).size()) - 2, {{DroppedMedium::Sound, "bakery.wav"}},
                       [paths](const QByteArray& b) { return parsedWith<DialogueFile>(b, paths); },
                       [ex](const QString& p, bool second) {
                           DialogueExercise e = ex;
                           // One line fewer for speaker A and one more for speaker B.
                           if (second)
                               e.speakerA.removeLast(), e.speakerB.append("A new line.");
                           DialogueFile::write(p, e);
                       }});
    }
    {
        const MultiChoiceQuiz quiz = quizExample();
        // The quiz sound comes first, then each question's sound and picture; parsedWith removes
        // the empty ones.
        std::function<QStringList(const MultiChoiceQuiz&)> paths = [](const MultiChoiceQuiz& q) {
            QStringList p{q.soundPath};
            for (const auto& question : q.questions)
                p << question.soundPath << question.picturePath;
            return p;
        };
        out.push_back({"Multi-Choice", MultiChoiceFile::lines(quiz), int(MultiChoiceFile::lines(quiz).size()) - 6,
                       {{DroppedMedium::Sound, "intro.wav"},
                        {DroppedMedium::Sound, "q1.wav"},
                        {DroppedMedium::Picture, "cat.png"}},
                       [paths](const QByteArray& b) { return parsedWith<MultiChoiceFile>(b, paths); },
                       [quiz](const QString& p, bool second) {
                           MultiChoiceQuiz q = quiz;
                           // Dropping the last question and shortening the title gives a second
                           // file different from the first.
                           if (second)
                               q.questions.pop_back(), q.title = "Capitals";
                           MultiChoiceFile::write(p, q);
                       }});
    }
    return out;
}

// Byte offset where line `line` (0-based) of the file starts.
qsizetype lineStart(const QByteArray& bytes, const QByteArray& lineEnd, int line)
{
    qsizetype at = 0;
    for (int i = 0; i < line; ++i)
        at = bytes.indexOf(lineEnd, at) + lineEnd.size();
    return at;
}

// The CR LF copy resolves every medium under kMedia. The LF-only copy reads the same lines and is
// flagged, keeps no path at all, and lists each media name as dropped, in file order.
TEST(TextFilesTest, LfOnlyCopiesReadToTheSameFieldsAndDropTheirMediaNamesInFileOrder)
{
    for (const Format& f : formats()) {
        const QByteArray crlf = crlfOf(f.example);
        const Parsed normal = f.parse(crlf);
        EXPECT_EQ(normal.lines, f.example) << f.name.toStdString();
        EXPECT_FALSE(normal.lfOnly);
        EXPECT_TRUE(normal.dropped.empty());
        // Each media name of the example yields exactly one path.
        EXPECT_EQ(normal.paths.size(), qsizetype(f.media.size()));
        for (const QString& p : normal.paths)
            EXPECT_TRUE(p.startsWith(kMedia)) << p.toStdString();

        const Parsed lf = f.parse(lfOf(crlf));
        EXPECT_EQ(lf.lines, f.example) << f.name.toStdString() << ": the names stay";
        EXPECT_TRUE(lf.lfOnly);
        EXPECT_EQ(lf.dropped, f.media) << f.name.toStdString();
        EXPECT_TRUE(lf.paths.isEmpty()) << f.name.toStdString();
    }
}

TEST(TextFilesTest, EveryTruncationIsDamagedUnlessEveryCountedLineIsThere)
{
    for (const Format& f : formats()) {
        for (const QByteArray& lineEnd : {QByteArray("\r\n"), QByteArray("\n")}) {
            const QByteArray full = lineEnd == "\n" ? lfOf(crlfOf(f.example)) : crlfOf(f.example);
            // A cut inside the last counted line still leaves that line: a CR LF file's last line
            // may lack its line end, and so may an LF-only file's.
            const qsizetype needed = lineStart(full, lineEnd, f.requiredLines - 1);
            int accepted = 0;
            // n stops one short of the full size, so each prefix lacks at least the final byte.
            for (qsizetype n = 0; n < full.size(); ++n) {
                try {
                    const Parsed p = f.parse(full.left(n));
                    ++accepted;
                    EXPECT_GE(n, needed) << f.name.toStdString() << " cut at " << n;
                    // Only the lines before the last required one are compared, because the cut
                    // may have shortened that line.
                    EXPECT_EQ(p.lines.mid(0, f.requiredLines - 1), f.example.mid(0, f.requiredLines - 1))
                        << f.name.toStdString() << " cut at " << n;
                } catch (const textfmt::DamagedFile& e) {
                    EXPECT_FALSE(e.description().isEmpty());
                }
            }
            // The prefixes that lose only the optional closing lines must read.
            EXPECT_GT(accepted, 0) << f.name.toStdString() << ": the optional last lines may go";
        }
    }
}

// Each malformed case must throw DamagedFile with its own error number. Each case that reads must
// drop exactly the one medium whose name points outside the media folder.
TEST(TextFilesTest, CountsBeyondTheirBoundsAndNamesOutsideTheMediaFolderAreCaught)
{
    const Format mixGap = formats()[0], dialogue = formats()[1], quiz = formats()[2];
    // The two lines after the words, an empty clip line and a gap count of zero; the clip cases
    // below put their name in place of the empty line.
    const QByteArray mgTail = "t\r\nm\r\n\r\n0\r\n";
    // The four instruction lines that follow a Dialogue file's two counts.
    const QByteArray dlHead = "i\r\ni\r\ni\r\ni\r\n";
    // One question with a single answer: the question text, the count 1, the answer, an empty
    // reply and "True".
    const QByteArray mcQuestion = "q\r\n 1 \r\na\r\n\r\nTrue\r\n";
    // In the table, 251 words, a single word, 61 gaps, 8 lines for one speaker, 101 questions and
    // 11 answers are all out of range. A gap position of 40000 overflows.
    struct Case {
        const char* what;
        const Format& format;
        QByteArray bytes;
        int error;              // the damaged file's number, or 0
        QString dropped = {};   // otherwise the medium name dropped
    } cases[] = {
        {"251 words", mixGap, "251\r\n" + QByteArray("w\r\n").repeated(251) + mgTail, rt::err::SubscriptOutOfRange},
        {"1 word", mixGap, "1\r\nw\r\n" + mgTail, rt::err::SubscriptOutOfRange},
        {"a word count beyond any integer", mixGap, "99999999999999999999\r\nw\r\nw\r\n" + mgTail,
         rt::err::SubscriptOutOfRange},
        {"61 gaps", mixGap, "2\r\na\r\nb\r\nt\r\nm\r\n\r\n61\r\n" + QByteArray("\"a\",1\r\n").repeated(61) + "g\r\n",
         rt::err::SubscriptOutOfRange},
        {"a gap position beyond 16 bits", mixGap, "2\r\na\r\nb\r\nt\r\nm\r\n\r\n1\r\n\"a\",40000\r\ng\r\n",
         rt::err::Overflow},
        {"8 lines for speaker A", dialogue, " 8 \r\n 0 \r\n" + dlHead + QByteArray("l\r\n").repeated(8),
         rt::err::SubscriptOutOfRange},
        {"8 lines for speaker B", dialogue, " 0 \r\n 8 \r\n" + dlHead + QByteArray("l\r\n").repeated(8),
         rt::err::SubscriptOutOfRange},
        {"a count that is not a number", dialogue, "two\r\n 1 \r\n" + dlHead + "l\r\n", rt::err::TypeMismatch},
        {"a count line left blank", quiz, "t\r\ni\r\n \r\n", rt::err::TypeMismatch},
        {"a negative count", dialogue, "-1 \r\n 1 \r\n" + dlHead + "l\r\n", rt::err::SubscriptOutOfRange},
        {"101 questions", quiz, "t\r\ni\r\n 101 \r\n" + mcQuestion.repeated(101), rt::err::SubscriptOutOfRange},
        {"11 answers", quiz, "t\r\ni\r\n 1 \r\nq\r\n 11 \r\n" + QByteArray("a\r\n\r\nFalse\r\n").repeated(11),
         rt::err::SubscriptOutOfRange},
        {"an empty file", quiz, "", rt::err::InputPastEndOfFile},
        {"a clip up a folder", mixGap, "2\r\na\r\nb\r\nt\r\nm\r\n../x.wav\r\n0\r\n", 0, "../x.wav"},
        {"a clip by full path", mixGap, "2\r\na\r\nb\r\nt\r\nm\r\n/etc/x\r\n0\r\n", 0, "/etc/x"},
        {"a dialogue clip up a folder", dialogue, " 1 \r\n 0 \r\n" + dlHead + "l\r\n 0 \r\n../x.wav\r\n", 0, "../x.wav"},
        {"a dialogue clip by full path", dialogue, " 1 \r\n 0 \r\n" + dlHead + "l\r\n 0 \r\n/etc/x\r\n", 0, "/etc/x"},
        {"a quiz sound up a folder", quiz, "t\r\ni\r\n 1 \r\n" + mcQuestion + "../x.wav\r\n\r\n\r\n 0 \r\n", 0,
         "../x.wav"},
        {"a question picture by full path", quiz, "t\r\ni\r\n 1 \r\n" + mcQuestion + "\r\n\r\n/etc/x\r\n 0 \r\n", 0,
         "/etc/x"},
        {"a Windows path in an LF-only file", quiz, "t\ni\n 1 \nq\n 1 \na\n\nTrue\n\nC:\\x.wav\n\n 0 \n", 0,
         "C:\\x.wav"},
    };
    // A case that reads must expect no error and must drop exactly its named medium. A case that
    // throws must throw its expected number, so a read where an error was expected fails, and so
    // does the reverse.
    for (const Case& c : cases) {
        try {
            const Parsed p = c.format.parse(c.bytes);
            EXPECT_EQ(c.error, 0) << c.what << ": read";
            ASSERT_EQ(p.dropped.size(), 1u) << c.what;
            EXPECT_EQ(p.dropped[0].name, c.dropped) << c.what;
            EXPECT_TRUE(p.paths.isEmpty()) << c.what << ": no path leaves the media folder";
            // File::lines does not write the dropped name back either.
            EXPECT_FALSE(p.lines.contains(c.dropped)) << c.what << ": the name is not kept";
        } catch (const textfmt::DamagedFile& e) {
            EXPECT_EQ(e.number(), c.error) << c.what << ": " << e.what();
        }
    }
}

TEST(TextFilesTest, AWriteFailingAtAnyByteLeavesTheOldFileAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("exercise");
    for (const Format& f : formats()) {
        // The first version is the old file. The second is also written beside it as ".new", to
        // learn its size and its expected bytes.
        f.write(path, false);
        const QByteArray old = tk::fileBytes(path);
        f.write(path + ".new", true);
        const qsizetype size = tk::fileBytes(path + ".new").size();
        for (qsizetype at = 0; at < size; ++at) {
            // A failure is armed at each byte offset of the new file in turn. It is cleared before
            // the comparison, so the next write starts unarmed.
            rt::setWriteFailure(at);
            EXPECT_THROW(f.write(path, true), rt::RuntimeError) << f.name.toStdString() << " at " << at;
            rt::clearWriteFailure();
            ASSERT_EQ(tk::fileBytes(path), old) << f.name.toStdString() << " at " << at;
        }
        // QDir::Hidden is included so that a leftover dot-named temporary file would also be
        // counted; only "exercise" and "exercise.new" may remain.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no temporary file stays";
        // With no failure armed, the write replaces the file, which must now equal the ".new"
        // copy.
        f.write(path, true);
        EXPECT_EQ(tk::fileBytes(path), tk::fileBytes(path + ".new"));
    }
}

// A folder, a FIFO, a missing file, a file in a missing folder, and a file one byte over
// textfmt::kMaxFileBytes each give their own error number.
TEST(TextFilesTest, OnlyARegularFileOfAnExercisesSizeIsRead)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe.QXD");
    // mkfifo from sys/stat.h returns 0 once the named pipe exists.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QFile big(dir.filePath("big.QXM"));
    // QFile::resize pads the empty file with zero bytes up to one byte past the limit.
    ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(textfmt::kMaxFileBytes + 1));
    big.close();
    struct Case {
        QString path;
        int error;
    } cases[] = {
        {dir.path(), rt::err::PathFileAccessError},
        {fifo, rt::err::PathFileAccessError},   // refused, not waited on
        {dir.filePath("gone.QTX"), rt::err::FileNotFound},
        {dir.filePath("gone/x.QTX"), rt::err::PathNotFound},
        {big.fileName(), rt::err::Overflow},
    };
    for (const Case& c : cases) {
        try {
            DialogueFile::read(c.path, kMedia);
            ADD_FAILURE() << c.path.toStdString() << " was read";
        } catch (const rt::RuntimeError& e) {
            EXPECT_EQ(e.number(), c.error) << c.path.toStdString();
        }
    }
    // The Multi-Choice reader reports the oversized file as Damaged, with a partial quiz that
    // holds no questions.
    try {
        MultiChoiceFile::read(big.fileName(), kMedia);
        ADD_FAILURE() << "the large file was read";
    } catch (const MultiChoiceFile::Damaged& e) {
        EXPECT_TRUE(e.partial().questions.empty());
    }
}

// ---- Saving with media ----------------------------------------------------------------------

TEST(TextFilesTest, SavingCopiesTheClipIntoTheMediaFolderOnceAndTheFileNamesTheCopy)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("in");
    const QString source = dir.filePath("in/clip.wav");
    tk::putFileBytes(source, "RIFF");
    const QString folder = dir.path() + "/";

    MixGapExercise mg = mixGapExample();
    // The expected copy name is "clip.wav", taken from the source file, not the name that climbs
    // out of the folder.
    mg.soundName = "../clip.wav";   // never a way out of the folder
    mg.soundPath = source;
    DialogueExercise dl = dialogueExample();
    dl.soundName = "talk.wav";
    dl.soundPath = source;
    struct Case {
        QString file, media, name;
        // save returns one result per medium; [0] is the clip.
        std::function<MatchMedia::Result()> save;
    } cases[] = {
        {"story.QTX", MixGapFile::mediaFolder(folder, "story.QTX"), "clip.wav",
         [&] { return MixGapFile::save(folder + "story.QTX", MixGapFile::mediaFolder(folder, "story.QTX"), mg)[0]; }},
        {"talk.QXD", DialogueFile::mediaFolder(folder, "talk.QXD"), "talk.wav",
         [&] { return DialogueFile::save(folder + "talk.QXD", DialogueFile::mediaFolder(folder, "talk.QXD"), dl)[0]; }},
    };
    // The media folder is the exercise file's stem plus "_sounds/" for Mix & Gap; Dialogue uses
    // "_dialsound/" and Multi-Choice "_files/".
    EXPECT_EQ(cases[0].media, folder + "story_sounds/");
    EXPECT_EQ(cases[1].media, folder + "talk_dialsound/");
    // Each save copies the clip into the media folder under the expected name, and the exercise
    // file holds that bare name on a line of its own.
    for (Case& c : cases) {
        const MatchMedia::Result r = c.save();
        EXPECT_EQ(r.name, c.name);
        EXPECT_EQ(r.path, c.media + c.name);
        EXPECT_EQ(tk::fileBytes(c.media + c.name), "RIFF");
        EXPECT_TRUE(tk::fileBytes(folder + c.file).contains("\r\n" + c.name.toLatin1() + "\r\n"));
        // Saving again takes the copy from where it lies.
        const MatchMedia::Result again = c.save();
        EXPECT_EQ(again.path, c.media + c.name);
        EXPECT_FALSE(again.missing);
    }
    // The lambdas capture the exercises by reference, so save rewrites their soundPath to the
    // copy; this is why the second save finds it in place.
    EXPECT_EQ(mg.soundPath, cases[0].media + "clip.wav");
    EXPECT_EQ(dl.soundPath, cases[1].media + "talk.wav");
    // "../clip.wav" taken from the media folder would land here, so no copy may exist beside the
    // exercise files.
    EXPECT_FALSE(QFile::exists(folder + "clip.wav"));
    EXPECT_EQ(MultiChoiceFile::mediaFolder(folder, "quiz.QXM"), folder + "quiz_files/");
}

// ---- The examples on the front pages --------------------------------------------------------

class ExamplesOnFrontPagesTest : public tk::ScreenTest {
protected:
    // Each test gets a fresh temporary folder, and folder() is its path with a trailing slash.
    QTemporaryDir dir;
    QString folder() const { return dir.path() + "/"; }
};

// Both examples are written as CR LF files and as LF-only copies, read, stored into the module and
// shown on their front pages.
TEST_F(ExamplesOnFrontPagesTest, TheExamplesAndTheirLfOnlyCopiesShowOnTheirFrontPages)
{
    auto& m = RORozoModule;
    m.CaptionBanner = "Corvandel";
    for (const bool lf : {false, true}) {
        // The suffix keeps the two copies and their media folders apart in the same temporary
        // folder.
        const QString suffix = lf ? "_lf" : "";

        // Mix & Gap, with its clip in the media folder.
        const QString story = "story" + suffix + ".QTX";
        const QByteArray mgBytes = crlfOf(MixGapFile::lines(mixGapExample()));
        tk::putFileBytes(folder() + story, lf ? lfOf(mgBytes) : mgBytes);
        // The clip is put in place for both copies; only the CR LF read attaches it.
        QDir(dir.path()).mkpath("story" + suffix + "_sounds");
        tk::putFileBytes(MixGapFile::mediaFolder(folder(), story) + "story.wav", "RIFF");
        const MixGapFile::Read mg = MixGapFile::read(folder() + story, MixGapFile::mediaFolder(folder(), story));
        // ExerciseState::store puts the read fields into the module, which the page reads when it
        // is shown.
        ExerciseState::store(mg.fields, m);
        m.ExerciseFileName = story;
        frmExampPupStart& mixPage = rt::F<frmExampPupStart>();
        mixPage.Show();
        // The text box shows the words joined by blanks, with one trailing blank.
        EXPECT_EQ(mixPage.Text1.Text(), mixGapExample().words.join(u' ') + u' ');
        EXPECT_TRUE(mixPage.Image1(4).Visible()) << "the gap fill is offered";
        EXPECT_EQ(mixPage.MediaPlayer1.Enabled(), !lf) << "an LF-only file attaches no clip";
        tk::saveCapture(mixPage, "textfiles_mixgap" + suffix);
        // Each page is unloaded before the next one is shown.
        mixPage.Unload();

        // Dialogue.
        const QString talk = "bakery" + suffix + ".QXD";
        const QByteArray dlBytes = crlfOf(DialogueFile::lines(dialogueExample()));
        tk::putFileBytes(folder() + talk, lf ? lfOf(dlBytes) : dlBytes);
        QDir(dir.path()).mkpath("bakery" + suffix + "_dialsound");
        tk::putFileBytes(DialogueFile::mediaFolder(folder(), talk) + "bakery.wav", "RIFF");
        const DialogueFile::Read dl = DialogueFile::read(folder() + talk, DialogueFile::mediaFolder(folder(), talk));
        ExerciseState::store(dl.fields, m);
        m.ExerciseFileName = talk;
        frmDialFront2& dialPage = rt::F<frmDialFront2>();
        dialPage.Show();
        const DialogueExercise ex = dialogueExample();
        // Both speakers have seven label slots. QStringList::value returns an empty string past
        // the end, so every slot without a line must be empty.
        for (int k = 0; k < 7; ++k) {
            EXPECT_EQ(dialPage.Label1(k).Caption(), ex.speakerA.value(k)) << k;
            EXPECT_EQ(dialPage.Label2(k).Caption(), ex.speakerB.value(k)) << k;
        }
        // The LF-only copy leaves the player with no file name.
        EXPECT_EQ(dialPage.MediaPlayer1.FileName(), lf ? QString() : DialogueFile::mediaFolder(folder(), talk) + "bakery.wav");
        tk::saveCapture(dialPage, "textfiles_dialogue" + suffix);
        dialPage.Unload();
    }
}

} // namespace
