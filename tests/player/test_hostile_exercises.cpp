// Exercises that fight back. The pictures and clips the player opens: a regular file in its
// media folder shows, also through the teacher's links (a media folder that is a link to a
// shared folder, a medium that is a link to a file elsewhere); a pipe, or a link to a pipe or
// a folder, shows as missing, at once, on the front page the exercise opens on. A file of
// one huge word or line is refused as damaged before any screen lays it out.
#include "testkit/TestKit.h"

#include "formats/ExerciseTypes.h"
#include "player/frmRORozoStart.h"
#include "quiz/frmMultiOutput.h"
#include "formats/TextFormat.h"
#include "runtime/TextFile.h"
#include "shell/RORozoModule.h"
#include "shell/frmDialFront2.h"
#include "shell/frmExampPupStart.h"
#include "shell/frmPSFront.h"
#include "shell/frmPicFront.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

#include <sys/stat.h>

using namespace rt;

namespace {

QString documents() { return tk::system().documentsDir; }

QString writeExercise(const QString& name, const QStringList& lines)
{
    const QString path = tk::mediaPath(name);
    tk::putFileBytes(path, toCp1252(lines.join("\r\n") + "\r\n"));
    return path;
}

QStringList picSound()
{
    QStringList lines{"Listen and look."};
    for (int i = 0; i < 16; ++i)
        lines << (i < 2 ? QString("s%1.wav").arg(i) : QString()) << (i < 2 ? QString("p%1.png").arg(i) : QString());
    return lines << "12" << " 0 ";
}

// How the one medium the case looks at lies in the media folder.
enum class Lies { Plain, Pipe, LinkOut, InLinkedFolder, LinkToPipe, LinkToFolder };

// Puts the medium `name` into the media folder `folder` (both under the documents folder) as
// `lies` says; `write` makes a real file of it at a path.
void place(const QString& folder, const QString& name, Lies lies, const std::function<void(const QString&)>& write)
{
    const QString media = documents() + folder;
    switch (lies) {
    case Lies::Plain:
        write(media + "/" + name);
        break;
    case Lies::Pipe:
        QDir().mkpath(media);
        ASSERT_EQ(::mkfifo(QFile::encodeName(media + "/" + name).constData(), 0600), 0);
        break;
    case Lies::LinkOut:
        write(documents() + "outside/" + name);
        QDir().mkpath(media);
        ASSERT_TRUE(QFile::link(documents() + "outside/" + name, media + "/" + name));
        break;
    case Lies::InLinkedFolder:
        write(documents() + "elsewhere/" + name);
        ASSERT_TRUE(QFile::link(documents() + "elsewhere", media));
        break;
    case Lies::LinkToPipe:
        QDir().mkpath(media);
        ASSERT_EQ(::mkfifo(QFile::encodeName(documents() + "pipe").constData(), 0600), 0);
        ASSERT_TRUE(QFile::link(documents() + "pipe", media + "/" + name));
        break;
    case Lies::LinkToFolder:
        QDir().mkpath(documents() + "a folder");
        QDir().mkpath(media);
        ASSERT_TRUE(QFile::link(documents() + "a folder", media + "/" + name));
        break;
    }
}

void picture(const QString& path) { tk::writePicture(path, Qt::red); }
void clip(const QString& path) { tk::writeClip(path); }

class HostileExerciseTest : public tk::ScreenTest {
protected:
    static void startWith(const QString& commandLine)
    {
        App::setProgram(App::Program::Play);
        tk::system().command = commandLine;
        dispatch([] { F<frmRORozoStart>().Load(); });
    }
};

TEST_F(HostileExerciseTest, AMediumThatLeadsToARegularFileIsOpenedByTheFrontPagesLinksFollowed)
{
    const struct {
        const char* what;
        QString file;
        QStringList lines;
        QString folder, name;
        std::function<void(const QString&)> write;
        std::function<bool()> opened;   // the front page shows the picture or holds the clip
    } cases[] = {
        {"a Picture Match picture", "Pets.QXP", {" 2 ", "Name them.", "p1.png", "p2.png", "cat", "dog", "", " 0 "},
         "Pets_pics", "p1.png", picture, [] { return !F<frmPicFront>().Image2.Picture().isNull(); }},
        {"a Pic-Sound picture", "Look.QSS", picSound(), "Look_files", "p0.png", picture,
         [] { return !F<frmPSFront>().Image2(0).Picture().isNull(); }},
        {"a Multi-Choice picture", "Quiz.QXM",
         {"Quiz", "Choose.", " 1 ", "Which?", " 2 ", "this", "Yes!", "True", "that", "", "False", "", "", "q.png", " 0 "},
         "Quiz_files", "q.png", picture,
         [] { return F<frmMultiOutput>().Image1.Visible() && !F<frmMultiOutput>().Image1.Picture().isNull(); }},
        {"a Mix & Gap clip", "Text.QTX",
         {"3", "The", "cat", "sat", "Tiles.", "Mix.", "story.wav", "1", "\"cat\",2", "Fill the gap.", " 0 "},
         "Text_sounds", "story.wav", clip, [] { return !F<frmExampPupStart>().MediaPlayer1.FileName().isEmpty(); }},
        {"a Dialogue clip", "Talk.QXD",
         {" 1 ", " 1 ", "Order.", "Halves.", "Words.", "Gaps.", "Hello.", "Hi there.", " 0 ", "talk.wav"},
         "Talk_dialsound", "talk.wav", clip, [] { return !F<frmDialFront2>().MediaPlayer1.FileName().isEmpty(); }},
    };
    for (const auto& c : cases) {
        for (Lies lies :
             {Lies::Plain, Lies::Pipe, Lies::LinkOut, Lies::InLinkedFolder, Lies::LinkToPipe, Lies::LinkToFolder}) {
            SCOPED_TRACE(std::string(c.what) + " lying " + std::to_string(int(lies)));
            tk::reset();
            const QString path = writeExercise(c.file, c.lines);
            place(c.folder, c.name, lies, c.write);
            const bool opens = lies == Lies::Plain || lies == Lies::LinkOut || lies == Lies::InLinkedFolder;
            // What is refused is named as not there: a picture on its front page (the quiz
            // aside), a clip at its player; the Pic-Sound page names its other pictures, not
            // written, either way.
            const bool picture = QString(c.what).endsWith("picture");
            const QString refused = c.name + (picture ? " cannot be shown: the file is not there."
                                                      : " cannot be played: the file is not there.");
            const bool quiz = c.file.endsWith(".QXM");
            if (!opens && !quiz)
                tk::msgBox().answer(vbOK, refused);
            else if (c.file.endsWith(".QSS"))
                tk::msgBox().answer(vbOK, "cannot be shown: the file is not there.");
            startWith(path);
            for (const auto& shown : tk::msgBox().history)
                EXPECT_EQ(shown.prompt.contains(refused), !opens) << shown.prompt.toStdString();
            EXPECT_FALSE(F<frmRORozoStart>().Visible()) << "the front page is up";
            EXPECT_EQ(c.opened(), opens);
        }
    }
}

// A media name holding a line break (which a desktop allows in a file's name) or another control
// character is told as a name that cannot be kept, not as a file that cannot be reached.
TEST_F(HostileExerciseTest, AMediaNameHoldingALineBreakIsToldAsOneThatCannotBeKept)
{
    const QString notKept = "cannot be used: its name holds a line break or another control character, which an "
                            "exercise file cannot keep.";
    const struct {
        QString file;
        QStringList lines;
        QString says;
    } cases[] = {
        {"Text.QTX", {"3", "The", "cat", "sat", "Tiles.", "Mix.", "new\nline.wav", "1", "\"cat\",2", "Fill.", " 0 "},
         "The sound file \"new line.wav\" attached to this exercise " + notKept},
        {"Quiz.QXM",
         {"Quiz", "Choose.", " 1 ", "Which?", " 2 ", "this", "Yes!", "True", "that", "", "False", "", "", "q\tpic.png",
          " 0 "},
         "The picture file \"q pic.png\" attached to this exercise " + notKept},
        {"Pairs.QXL", {" 2 ", "Match them.", "cat", "dog", "chat", "chien", "", "1", "new\nline.wav", " 0 "},
         "The sound file attached to this exercise " + notKept},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        tk::reset();
        tk::msgBox().answer(vbOK, c.says);
        startWith(writeExercise(c.file, c.lines));
        ASSERT_EQ(tk::msgBox().history.size(), 1u);
        EXPECT_EQ(tk::msgBox().history[0].prompt, c.says);
    }
}

TEST_F(HostileExerciseTest, AFileOfOneHugeWordOrLineIsRefusedAsDamagedAndNoFrontPageLoads)
{
    const QByteArray huge(textfmt::kMaxFileBytes - 64, 'w');
    const struct {
        ExerciseType type;
        QString file;
        QByteArray bytes;
    } cases[] = {
        {ExerciseType::MixGap, "Word.QTX", "2\r\nThe\r\n" + huge + "\r\nT\r\nM\r\n\r\n0\r\n"},
        {ExerciseType::MultiChoice, "Line.QXM", "Quiz\r\nChoose.\r\n 1 \r\n" + huge + "\r\n 1 \r\na\r\n\r\nTrue\r\n"},
        {ExerciseType::Dialogue, "Talk.QXD", " 1 \r\n 0 \r\nO\r\nH\r\nW\r\nG\r\n" + huge + "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        tk::reset();
        const QString path = tk::mediaPath(c.file);
        tk::putFileBytes(path, c.bytes);
        startWith("");
        tk::msgBox().answer(vbOK, c.file + " could not be opened.");
        tk::fileDialog().answer(path);
        tk::click(*F<frmRORozoStart>().find<Label>(exerciseType(c.type).playerLabel));
        EXPECT_TRUE(F<frmRORozoStart>().Visible());
        EXPECT_FALSE(Forms::get(exerciseType(c.type).window).loaded());
    }
}

} // namespace
