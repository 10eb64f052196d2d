// The File menu every editor shares, over all seven editors: an Open that refuses a file
// leaves the editor as it was, the save-changes question comes only for a changed exercise,
// and a save keeps every letter the teacher typed.
#include "editors/match/EditorFixture.h"
#include "testkit/Accounts.h"
#include "editors/match/MatchEditorFrame.h"
#include "editors/match/frmPicMatchIn.h"
#include "editors/match/frmPicSoundIn.h"
#include "editors/match/frmSepSoundIn.h"
#include "editors/match/frmSoundMatchIn.h"
#include "editors/text/TextEditorFrame.h"
#include "editors/text/frmDialogueIn.h"
#include "editors/text/frmLongTextIn.h"
#include "editors/text/frmMultiInput.h"
#include "formats/DialogueFile.h"
#include "formats/MixGapFile.h"
#include "formats/MultiChoiceFile.h"
#include "formats/TextMatchFile.h"
#include "runtime/TextFile.h"
#include "shell/RORozoModule.h"
#include "worksheets/WorksheetForm.h"

#include <QDir>
#include <QDirIterator>

#include <cerrno>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <ostream>

using namespace rt;

namespace {

// One editor with a good file of its type and a file damaged after good lines.
struct EditorCase {
    const char* form;
    const char* extension;
    // Writes good.<extension> and its media into the folder (a path with a trailing "/").
    std::function<void(const QString& folder)> writeGood;
    QByteArray damaged;
    QString saveNotice;                             // a message every save of the editor shows
    std::function<TextBox&(Form&)> box;             // a box that holds part of the content
    std::function<QString()> state;                // what the exercise state holds of that box
    std::function<void(Form&)> view;                // views the exercise and comes back
};

QByteArray lines(const QStringList& l) { return rt::toCp1252(l.join("\r\n") + "\r\n"); }

void writeLines(const QString& path, const QStringList& l) { tk::putFileBytes(path, lines(l)); }

// View Exercises and back through the front page's Edit.
void viewFront(Form& editor, Menu& view, const QString& front)
{
    tk::clickMenu(view);
    ASSERT_FALSE(editor.Visible());
    tk::click(*Forms::get(front).find<CommandButton>("Command1"));
    ASSERT_TRUE(editor.Visible());
}

// Tests are named after the editor, and so are their parameters.
void PrintTo(const EditorCase& c, std::ostream* os) { *os << c.form; }

template <class Editor> Editor& as(Form& f) { return static_cast<Editor&>(f); }

std::vector<EditorCase> editorCases()
{
    std::vector<EditorCase> cases;
    cases.push_back({"frmSoundMatchIn", ".QXL",
                     [](const QString& d) {
                         writeLines(d + "good.QXL", {" 3 ", "Match them.", "one", "two", "three", "1", "2", "3", "",
                                                     "0", "", " 0 "});
                     },
                     lines({" 5 ", "Match them.", "one", "two", "three", "1", "2", "3"}), QString(),
                     [](Form& f) -> TextBox& { return as<frmSoundMatchIn>(f).Text1(1); },
                     [] { return RORozoModule.FixedItems.value(1).toString(); },
                     [](Form& f) {
                         auto& e = as<frmSoundMatchIn>(f);
                         viewFront(e, e.mnuView, "frmTextFront");
                         // A worksheet printed, and back.
                         tk::clickMenu(e.mnuWorksheets);
                         auto& sheet = static_cast<KindChoiceForm&>(Forms::get("frmTextWS"));
                         tk::click(sheet.Option1(0));
                         tk::msgBox().answer(vbOK, "Printing ");
                         tk::click(sheet.Command1);
                         // Printing closes the sheet; close the one that may still be open.
                         if (Form& open = Forms::get("frmTextWS"); open.loaded())
                             open.Unload();
                         ASSERT_TRUE(e.Visible());
                     }});
    cases.push_back({"frmPicMatchIn", ".QXP",
                     [](const QString& d) {
                         tk::writePicture(d + "good_pics/a.png", Qt::red);
                         tk::writePicture(d + "good_pics/b.png", Qt::blue);
                         writeLines(d + "good.QXP", {" 2 ", "Match them.", "a.png", "b.png", "red", "blue", "", " 0 "});
                     },
                     lines({" 3 ", "Match them.", "a.png", "b.png", "c.png", "red"}), QString(),
                     [](Form& f) -> TextBox& { return as<frmPicMatchIn>(f).Text1(0); },
                     [] { return RORozoModule.JumbledItems.value(0).toString(); },
                     [](Form& f) { viewFront(f, as<frmPicMatchIn>(f).mnuView, "frmPicFront"); }});
    cases.push_back({"frmSepSoundIn", ".QXS",
                     [](const QString& d) {
                         tk::writeClip(d + "good_sounds/a.wav");
                         tk::writeClip(d + "good_sounds/b.wav");
                         writeLines(d + "good.QXS",
                                    {" 2 ", "Match them.", "a.wav", "b.wav", "first", "second", "", "0", "0", " 0 "});
                     },
                     // The second clip is named outside the media folder.
                     lines({" 2 ", "Match them.", "a.wav", "../b.wav", "first", "second", "", "0", "0", " 0 "}),
                     frmSepSoundIn::kDelayNotice, [](Form& f) -> TextBox& { return as<frmSepSoundIn>(f).Text1(0); },
                     [] { return RORozoModule.JumbledItems.value(0).toString(); },
                     [](Form& f) { viewFront(f, as<frmSepSoundIn>(f).mnuView, "frmSoundFront"); }});
    cases.push_back({"frmPicSoundIn", ".QSS",
                     [](const QString& d) {
                         QStringList l{"Listen and click."};
                         for (int i = 0; i < 16; ++i) {
                             const QString n = i < 2 ? QString(QChar(u'a' + i)) : QString();
                             l << (n.isEmpty() ? n : n + ".wav") << (n.isEmpty() ? n : n + ".png");
                             if (!n.isEmpty()) {
                                 tk::writeClip(d + "good_files/" + n + ".wav");
                                 tk::writePicture(d + "good_files/" + n + ".png", tk::itemColour(i));
                             }
                         }
                         writeLines(d + "good.QSS", l << "0" << " 0 ");
                     },
                     lines({"Listen and click.", "a.wav", "a.png", "b.wav", "b.png", "", "", ""}),
                     frmPicSoundIn::kDelayNotice, [](Form& f) -> TextBox& { return as<frmPicSoundIn>(f).Text1; },
                     [] { return RORozoModule.PSInstructions; },
                     [](Form& f) { viewFront(f, as<frmPicSoundIn>(f).mnuView, "frmPSFront"); }});
    cases.push_back({"frmLongTextIn", ".QTX",
                     [](const QString& d) {
                         MixGapExercise ex;
                         ex.words = QStringList{"The", "cat", "sat", "down."};
                         ex.tileInstructions = "Tiles.";
                         ex.mixInstructions = "Mix.";
                         MixGapFile::write(d + "good.QTX", ex);
                     },
                     lines({"5", "The", "cat", "sat"}), QString(),
                     [](Form& f) -> TextBox& { return as<frmLongTextIn>(f).Text1; },
                     [] { return RORozoModule.TextWords.value(RORozoModule.WordCount); },
                     [](Form& f) {
                         tk::click(as<frmLongTextIn>(f).Command1);
                         ASSERT_FALSE(f.Visible());
                         tk::click(*Forms::get("frmExampPupStart").find<CommandButton>("Command1"));
                         ASSERT_TRUE(f.Visible());
                     }});
    cases.push_back({"frmDialogueIn", ".QXD",
                     [](const QString& d) {
                         DialogueExercise ex;
                         ex.speakerA = QStringList{"Hello.", "Fine, thanks."};
                         ex.speakerB = QStringList{"Hi. How are you?", "Good."};
                         ex.lineJumbleInstructions = "Put the lines in order.";
                         ex.halfLinesInstructions = "Join the halves.";
                         ex.wordJumbleInstructions = "Put the words in order.";
                         ex.gapDialogueInstructions = "Fill the gaps.";
                         DialogueFile::write(d + "good.QXD", ex);
                     },
                     // Five good lines but for A2, which is one character over the limit.
                     [] {
                         DialogueExercise ex;
                         ex.speakerA = QStringList{"Hello.", QString(DialogueFile::kMaxLineChars + 1, u'x'), "Bye."};
                         ex.speakerB = QStringList{"Hi. How are you?", "See you."};
                         ex.lineJumbleInstructions = "Put the lines in order.";
                         return lines(DialogueFile::lines(ex));
                     }(),
                     QString(), [](Form& f) -> TextBox& { return as<frmDialogueIn>(f).Text1(0); },
                     [] { return RORozoModule.SpeakerALines[0]; },
                     [](Form& f) { viewFront(f, as<frmDialogueIn>(f).mnuView, "frmDialFront2"); }});
    cases.push_back({"frmMultiInput", ".QXM",
                     [](const QString& d) {
                         MultiChoiceQuiz quiz;
                         quiz.title = "Colours";
                         quiz.instructions = "Choose one.";
                         MultiChoiceQuiz::Question grass, sky;
                         grass.text = "Grass is";
                         grass.answers = {{"green", "Yes.", "True"}, {"red", "No.", "False"}};
                         sky.text = "The sky is";
                         sky.answers = {{"blue", "", "True"}};
                         quiz.questions = {grass, sky};
                         MultiChoiceFile::write(d + "good.QXM", quiz);
                     },
                     // The answer count of question 2 is no number.
                     lines({"Colours", "Choose one.", " 2 ", "Grass is", " 1 ", "green", "Yes.", "True", "The sky is",
                            " x "}),
                     QString(), [](Form& f) -> TextBox& { return as<frmMultiInput>(f).Text1; },
                     [] { return RORozoModule.QuestionTexts[0]; },
                     [](Form& f) {
                         auto& e = as<frmMultiInput>(f);
                         tk::click(e.Command4);   // the quiz, and back through its Edit
                         ASSERT_FALSE(e.Visible());
                         tk::click(*Forms::get("frmMultiOutput").find<CommandButton>("Command2"));
                         ASSERT_TRUE(e.Visible());
                         tk::clickMenu(e.mnuWorksheet);
                         Forms::get("frmMChWS").Unload();
                         ASSERT_TRUE(e.Visible());
                     }});
    return cases;
}

class FileCommandsTest : public EditorFolderTest, public ::testing::WithParamInterface<EditorCase> {
protected:
    void SetUp() override
    {
        EditorFolderTest::SetUp();
        GetParam().writeGood(dir.path() + "/");
        tk::putFileBytes(file("damaged"), GetParam().damaged);
    }
    // The file of the editor's type with that name.
    QString file(const QString& stem) const { return path(stem + GetParam().extension); }
    Form& editor() { return Forms::get(GetParam().form); }
    Menu& item(const char* name)
    {
        Form& f = editor();
        if (auto* m = dynamic_cast<MatchEditorFrame*>(&f))
            return name == QLatin1String("open") ? m->mnuOpenItem : name == QLatin1String("save") ? m->mnuSaveItem : m->mnuReturnItem;
        auto& t = dynamic_cast<TextEditorFrame&>(f);
        return name == QLatin1String("open") ? t.mnuOpenItem : name == QLatin1String("save") ? t.mnuSaveItem : t.mnuReturnItem;
    }
    void open(const QString& file)
    {
        tk::fileDialog().answer(file);
        tk::clickMenu(item("open"));
    }
    void save()
    {
        if (!GetParam().saveNotice.isEmpty())
            tk::msgBox().answer(vbOK, GetParam().saveNotice);
        tk::clickMenu(item("save"));
    }
    // The editor with the good file open, saved once so that the file holds what the editor
    // writes.
    void openGood()
    {
        editor().Show();
        open(file("good"));
        ASSERT_EQ(RORozoModule.ExercisePath.toString(), file("good"));
        save();
    }
};

TEST_P(FileCommandsTest, AnOpenThatRefusesAFileLeavesTheEditorAsItWasAndNoSaveWritesOverThatFile)
{
    openGood();
    const QByteArray good = tk::fileBytes(file("good"));
    const QString caption = editor().Caption();
    const QString boxText = GetParam().box(editor()).Text();

    tk::msgBox().answer(vbOK, QStringLiteral("damaged%1 could not be opened.").arg(GetParam().extension));
    open(file("damaged"));
    EXPECT_EQ(tk::msgBox().history.back().title, std::optional<QString>("Cannot open exercise."));
    EXPECT_EQ(editor().Caption(), caption);
    EXPECT_EQ(RORozoModule.ExercisePath.toString(), file("good"));
    EXPECT_EQ(GetParam().box(editor()).Text(), boxText);

    save();
    EXPECT_EQ(tk::fileBytes(file("damaged")), GetParam().damaged);
    EXPECT_EQ(tk::fileBytes(file("good")), good);   // the same content, saved where it came from
}

TEST_P(FileCommandsTest, ASaveThatFailsSaysSoAndWhyAndKeepsTheFile)
{
    openGood();
    const QByteArray good = tk::fileBytes(file("good"));
    TextBox& box = GetParam().box(editor());
    box.setText(box.Text() + " more");
    const struct {
        int error;
        QString why;
    } failures[] = {{ENOSPC, "The disk is full."},
                    {ETXTBSY, "Another program is using it."},
                    {EROFS, "It is on a file system that is read-only, where nothing can be changed or made."}};
    for (const auto& f : failures) {
        rt::setWriteFailure(0, f.error);
        if (!GetParam().saveNotice.isEmpty())
            tk::msgBox().answer(vbOK, GetParam().saveNotice);
        tk::msgBox().answer(vbOK, QStringLiteral("good%1 could not be saved.\r\r%2").arg(GetParam().extension, f.why));
        tk::clickMenu(item("save"));
        rt::clearWriteFailure();
        EXPECT_EQ(tk::msgBox().history.back().title, std::optional<QString>("Cannot save exercise."));
        EXPECT_EQ(tk::fileBytes(file("good")), good);
    }
}

// An exercise the teachers share in a class folder by its group: where this account may not
// give the new file that group, the save names the file and the group and leaves the file as
// it was, group and all, for the other teachers; the editor keeps what was typed.
TEST_P(FileCommandsTest, ASaveThatCannotKeepTheFilesGroupSaysSoAndLeavesTheFile)
{
    openGood();
    const gid_t group = tk::otherGroup();
    const QByteArray native = QFile::encodeName(file("good"));
    ASSERT_EQ(::chown(native.constData(), uid_t(-1), group), 0);
    const struct group* named = ::getgrgid(group);
    const QString groupName = named ? QString::fromLocal8Bit(named->gr_name) : QString::number(group);
    const QByteArray good = tk::fileBytes(file("good"));
    TextBox& box = GetParam().box(editor());
    box.setText(box.Text() + " more");
    const QString typed = box.Text();

    rt::setGroupChangeRefused(true);
    if (!GetParam().saveNotice.isEmpty())
        tk::msgBox().answer(vbOK, GetParam().saveNotice);
    tk::msgBox().answer(vbOK, QStringLiteral("good%1 could not be saved.\r\r%2 belongs to the group %3, which this "
                                             "account may not give the file, so the other members of that group "
                                             "could no longer open it. It has been left as it was: please use Save "
                                             "As to save the exercise somewhere else.")
                                  .arg(GetParam().extension, QDir::toNativeSeparators(file("good")), groupName));
    tk::clickMenu(item("save"));
    rt::setGroupChangeRefused(false);
    EXPECT_EQ(tk::msgBox().history.back().title, std::optional<QString>("Cannot save exercise."));
    EXPECT_EQ(tk::fileBytes(file("good")), good);
    struct stat st;
    ASSERT_EQ(::stat(native.constData(), &st), 0);
    EXPECT_EQ(st.st_gid, group);
    EXPECT_EQ(GetParam().box(editor()).Text(), typed);
    EXPECT_TRUE(editor().Visible());
}

// A class folder set up without its default access list: the exercise another teacher saved
// there is that teacher's, 0644. This teacher's Save is refused with the file, whose it is and
// Save As as the way on; the file stays as it was and the editor keeps what was typed.
TEST_P(FileCommandsTest, ASaveOfAnotherTeachersFileNamesItsOwnerAndSaveAs)
{
    constexpr uid_t kFirst = 4301, kSecond = 4302;
    constexpr gid_t kTeachers = 4200;
    openGood();
    TextBox& box = GetParam().box(editor());
    box.setText(box.Text() + " more");
    const QString typed = box.Text();
    const QByteArray good = tk::fileBytes(file("good"));
    // Everything in the folder is the second teacher's but the exercise, the first one's.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 02775), 0);
    QDirIterator all(dir.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    for (QString p = dir.path(); !p.isEmpty(); p = all.hasNext() ? all.next() : QString())
        ASSERT_EQ(::chown(QFile::encodeName(p).constData(), kSecond, kTeachers), 0);
    const QByteArray native = QFile::encodeName(file("good"));
    ASSERT_EQ(::chown(native.constData(), kFirst, kTeachers), 0);
    ASSERT_EQ(::chmod(native.constData(), 0644), 0);

    {
        tk::AsAccount second(kSecond, kSecond, {kTeachers});
        if (!GetParam().saveNotice.isEmpty())
            tk::msgBox().answer(vbOK, GetParam().saveNotice);
        tk::msgBox().answer(vbOK, QStringLiteral("Cannot save to the specified location.\r\r%1 belongs to the account %2, "
                                                 "which has not let this account change it. It has been left as it "
                                                 "was: please use Save As to save the exercise somewhere else.")
                                      .arg(QDir::toNativeSeparators(file("good")), QString::number(kFirst)));
        tk::clickMenu(item("save"));
    }
    EXPECT_EQ(tk::msgBox().history.back().title, std::optional<QString>("Path/File Access Error"));
    EXPECT_EQ(tk::fileBytes(file("good")), good);
    struct stat st;
    ASSERT_EQ(::stat(native.constData(), &st), 0);
    EXPECT_EQ(st.st_uid, kFirst);
    EXPECT_EQ(GetParam().box(editor()).Text(), typed);
    EXPECT_TRUE(editor().Visible());
}

TEST_P(FileCommandsTest, TheSaveChangesQuestionComesOnlyWhenTheContentDiffersFromTheFile)
{
    openGood();
    // Opened and saved, then viewed (and printed): Close and Return asks nothing.
    GetParam().view(editor());
    tk::clickMenu(item("return"));
    EXPECT_FALSE(tk::isLoaded(GetParam().form));

    // Opened again: a changed box asks; the box changed back asks nothing.
    editor().Show();
    open(file("good"));
    TextBox& box = GetParam().box(editor());
    const QString text = box.Text();
    box.setText(text + " more");
    tk::msgBox().answer(vbCancel, "Do you want to save changes to good");
    tk::clickMenu(item("return"));
    ASSERT_TRUE(tk::isLoaded(GetParam().form));
    GetParam().box(editor()).setText(text);
    tk::clickMenu(item("return"));
    EXPECT_FALSE(tk::isLoaded(GetParam().form));
}

TEST_P(FileCommandsTest, ASaveKeepsWelshLettersAndTheReopenedFileHoldsThem)
{
    openGood();
    EXPECT_FALSE(tk::fileBytes(file("good")).startsWith("\xEF\xBB\xBF"));   // Windows-1252, as before
    TextBox& box = GetParam().box(editor());
    const QString welsh = box.Text() + QString::fromUtf8(" tŷ dŵr Ŵ Ŷ");   // no Windows-1252 letters
    box.setText(welsh);
    const size_t shown = tk::msgBox().history.size();
    save();
    EXPECT_EQ(tk::msgBox().history.size(), shown + (GetParam().saveNotice.isEmpty() ? 0 : 1));   // no warning
    EXPECT_TRUE(tk::fileBytes(file("good")).startsWith("\xEF\xBB\xBF"));   // UTF-8 behind the mark
    EXPECT_EQ(GetParam().box(editor()).Text(), welsh);
    // What the editor holds is what the file holds: nothing to ask.
    tk::clickMenu(item("return"));
    EXPECT_FALSE(tk::isLoaded(GetParam().form));
    editor().Show();
    open(file("good"));
    EXPECT_EQ(GetParam().box(editor()).Text(), welsh);
    EXPECT_TRUE(GetParam().state().endsWith(QString::fromUtf8("Ŷ"))) << GetParam().state().toStdString();
}

TEST_P(FileCommandsTest, AUtf8FileWithAStrayByteAfterItsLastLineOpensWithItsLettersAndASaveKeepsThem)
{
    openGood();
    TextBox& box = GetParam().box(editor());
    const QString welsh = box.Text() + QString::fromUtf8(" Bore da é ŵ!");
    box.setText(welsh);
    save();
    const QByteArray saved = tk::fileBytes(file("good"));
    ASSERT_TRUE(saved.startsWith("\xEF\xBB\xBF"));
    // As a Linux text editor leaves it: no mark, and a note or a stray byte after the last line.
    for (const QByteArray& after : {QByteArray("note: caf\xE9\r\n"), QByteArray("\xFF")}) {
        tk::putFileBytes(file("good"), saved.sliced(3) + after);
        open(file("good"));
        EXPECT_EQ(GetParam().box(editor()).Text(), welsh) << after.toHex().toStdString();
        save();
        EXPECT_EQ(tk::fileBytes(file("good")), saved) << after.toHex().toStdString();
    }
}

// One stray Windows-1252 byte in a UTF-8 file without the mark garbles no other line: Open
// shows every Welsh letter and names the line read as Windows-1252 for the teacher to check.
TEST_P(FileCommandsTest, AStrayByteInOneLineOfAUtf8FileIsNamedAndTheOtherLinesKeepTheirLetters)
{
    openGood();
    TextBox& box = GetParam().box(editor());
    const QString welsh = box.Text() + QString::fromUtf8(" Bore da é ŵ!");
    box.setText(welsh);
    save();
    QList<QByteArray> fileLines = tk::fileBytes(file("good")).sliced(3).split('\n');
    // A line of words that is not the one just typed (nor a media name) takes the byte.
    int stray = 0;
    for (int i = 0; i < fileLines.size() && !stray; ++i) {
        const QByteArray& l = fileLines[i];
        if (std::any_of(l.begin(), l.end(), [](char c) { return c >= 'a' && c <= 'z'; }) && !l.contains("\xC5\xB5") &&
            !l.contains(".wav") && !l.contains(".png"))
            stray = i + 1;
    }
    if (!stray) {
        // The typed line is the editor's only line of words: with the byte in it no line is
        // UTF-8 beyond ASCII, and the file reads as Windows-1252 with nothing to name.
        for (QByteArray& l : fileLines)
            if (l.contains("\xC5\xB5"))
                l.insert(l.size() - 1, '\xE9');
        tk::putFileBytes(file("good"), fileLines.join('\n'));
        const size_t shown = tk::msgBox().history.size();
        open(file("good"));
        EXPECT_EQ(tk::msgBox().history.size(), shown);
        EXPECT_TRUE(GetParam().box(editor()).Text().contains(QString::fromUtf8("Ã© Åµ!é")));
        return;
    }
    fileLines[stray - 1].insert(fileLines[stray - 1].size() - 1, '\xE9');   // before its CR
    tk::putFileBytes(file("good"), fileLines.join('\n'));
    tk::msgBox().answer(vbOK, QStringLiteral("Line %1 of good%2 is not in the UTF-8 form").arg(stray).arg(GetParam().extension));
    open(file("good"));
    EXPECT_TRUE(tk::msgBox().answers.empty());
    EXPECT_TRUE(tk::msgBox().failures.empty());
    // The typed letters read whole (the Mix & Gap text holds the stray word too).
    EXPECT_TRUE(GetParam().box(editor()).Text().endsWith(QString::fromUtf8(" Bore da é ŵ!")))
        << GetParam().box(editor()).Text().toStdString();
}

TEST(FileCommandsMessages, TheLinesReadAsWindows1252AreNamedInOneSentence)
{
    const struct {
        std::vector<int> lines;
        const char* message;
    } messages[] = {
        {{3}, "Line 3 of unit 1.QXL is not in the UTF-8 form of the file's other lines, and was read as "
              "Windows-1252 text. Please check that its letters are right before you save."},
        {{3, 6}, "Lines 3, 6 of unit 1.QXL are not in the UTF-8 form of the file's other lines, and were read as "
                 "Windows-1252 text. Please check that their letters are right before you save."},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, "Lines 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 and 2 more of unit 1.QXL are"},
    };
    for (const auto& m : messages)
        EXPECT_TRUE(FileCommands::windowsLinesMessage("unit 1.QXL", m.lines).startsWith(QString::fromUtf8(m.message)))
            << FileCommands::windowsLinesMessage("unit 1.QXL", m.lines).toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryEditor, FileCommandsTest, ::testing::ValuesIn(editorCases()),
                         [](const ::testing::TestParamInfo<EditorCase>& info) { return std::string(info.param.form); });

} // namespace
