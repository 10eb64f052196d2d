#include <gtest/gtest.h>

#include "formats/ExerciseFile.h"
#include "formats/MatchMedia.h"
#include "runtime/Errors.h"
#include "runtime/TextFile.h"
#include "testkit/Doubles.h"
#include "testkit/FuseShare.h"
#include "testkit/TestKit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class MediaCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(dir.path()).mkpath("chosen");
        write("chosen/clip.wav", "new clip");
        write("private", "secret");
    }
    void TearDown() override { rt::clearWriteFailure(); }
    QString path(const QString& name) const { return dir.filePath(name); }
    void write(const QString& name, const QByteArray& data)
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    QByteArray bytes(const QString& name)
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void link(const QByteArray& target, const QString& at)
    {
        ASSERT_EQ(::symlink(target.constData(), QFile::encodeName(path(at)).constData()), 0);
    }
    QTemporaryDir dir;
};

}  // namespace

constexpr auto kClip = MatchMedia::Kind::Clip;
constexpr auto kPicture = MatchMedia::Kind::Picture;

TEST_F(MediaCopyTest, AFileAlreadyInTheFolderOrALinkThereIsNeverReplacedTheCopyTakesAFreeName)
{
    QDir(dir.path()).mkpath("lesson_sounds");
    write("lesson_sounds/clip.wav", "another exercise's clip");
    link("../private", "lesson_sounds/clip_2.wav");
    write("chosen/b.wav", "b");
    link("../private", "lesson_sounds/b.wav");

    const auto r = MatchMedia::copyInto(path("lesson_sounds/"), {{"clip.wav", path("chosen/clip.wav"), kClip},
                                                                 {"b.wav", path("chosen/b.wav"), kClip}});
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].name, "clip_3.wav");
    EXPECT_EQ(r[1].name, "b_2.wav");
    EXPECT_EQ(bytes("lesson_sounds/clip.wav"), "another exercise's clip");
    EXPECT_EQ(bytes("lesson_sounds/clip_3.wav"), "new clip");
    EXPECT_EQ(bytes("lesson_sounds/b_2.wav"), "b");
    EXPECT_EQ(bytes("private"), "secret");
    EXPECT_TRUE(QFileInfo(path("lesson_sounds/b.wav")).isSymLink());
}

TEST(MediaNameTest, AMediaNameKeepsWhatTheFileHoldsAndWritesTheRestAsPlainLetters)
{
    const struct {
        const char* name;
        const char* kept;
    } cases[] = {
        {"t\u0177 bach \u00e9.png", "ty bach \u00e9.png"},   // ŷ; é is kept
        {"b\u0175 d\u00e2.wav", "bw d\u00e2.wav"},
        {"caf\u00e9 \u20ac5.jpg", "caf\u00e9 \u20ac5.jpg"},   // all Windows-1252: unchanged
        {"\u01c6em \ufb01sh.png", "dzem fish.png"},            // a ligature, a digraph
        {"\u0141\u00f3d\u017a.png", "L\u00f3dz.png"},         // a stroked letter
        {"\u732b.png", "_.png"},                                 // no plain letter
        {"a\uff0fb.png", "a_b.png"},                             // a wide "/" stays no separator
        {"\uff0e\uff0e", "__"},                                 // nor do wide dots make ".."
        {"photo.p\u0148g", "photo.png"},
        {"e\u0301.png", "\u00e9.png"},                          // an accent typed apart joins its letter
        {"w\u0302 y\u0302 e\u0301.wav", "w y \u00e9.wav"},         // then goes where the file cannot keep it
        {"a\\b.png", "a\\b.png"},                                // a backslash is a letter
        {"new\nline.png", "new_line.png"},                      // a line break a desktop allows
        {"\r\t.wav", "__.wav"},                                  // and other control characters
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchMedia::plainName(QString::fromUtf8(c.name)), QString::fromUtf8(c.kept)) << c.name;

    // A decomposition longer than its character: the name stays within what a file holds.
    const QString longName = QString(200, QChar(0xFDFA)) + ".wav";
    const QString kept = MatchMedia::plainName(longName);
    EXPECT_TRUE(kept.endsWith(".wav"));
    EXPECT_LE(kept.size(), ExerciseFile::kMaxNameChars);
    EXPECT_LE(kept.toUtf8().size(), 255);
    EXPECT_TRUE(ExerciseFile::unkeptCharacters({kept}).isEmpty());
}

// A name of 255 bytes that a different file holds takes a free name that fits: its stem is
// shortened to make room for the number, its extension kept.
TEST_F(MediaCopyTest, ALongNameThatClashesShortensItsStemToTakeAFreeName)
{
    QDir(dir.path()).mkpath("lesson_sounds");
    const struct {
        QString name;
        QString freeName;
    } cases[] = {
        {QString(251, u'n') + ".wav", QString(249, u'n') + "_2.wav"},
        {QString(125, QChar(0x00e9)) + ".wav", QString(124, QChar(0x00e9)) + "_2.wav"},   // two bytes a letter
        {QString(255, u'x'), QString(253, u'x') + "_2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        write("chosen/" + c.name, "new clip");
        write("lesson_sounds/" + c.name, "another exercise's clip");
        const auto r = MatchMedia::copyInto(path("lesson_sounds/"), {{c.name, path("chosen/" + c.name), kClip}});
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].name, c.freeName);
        EXPECT_LE(r[0].name.toUtf8().size(), 255);
        EXPECT_EQ(bytes("lesson_sounds/" + c.freeName), "new clip");
        EXPECT_EQ(bytes("lesson_sounds/" + c.name), "another exercise's clip");
    }
}

// A backslash is a letter of a file name here: a medium named with one is copied, stored and
// found under that name, inside its folder.
TEST_F(MediaCopyTest, ANameHoldingABackslashIsAFileOfTheFolder)
{
    QDir(dir.path()).mkpath("lesson_sounds");
    for (const QString& name : {QStringLiteral("a\\b.wav"), QStringLiteral("..\\x.wav"), QStringLiteral("end\\")}) {
        SCOPED_TRACE(name.toStdString());
        write("chosen/" + name, "clip");
        const auto r = MatchMedia::copyInto(path("lesson_sounds/"), {{name, path("chosen/" + name), kClip}});
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].name, name);
        EXPECT_FALSE(r[0].missing);
        EXPECT_EQ(bytes("lesson_sounds/" + name), "clip");
        EXPECT_EQ(ExerciseFile::mediaPath(path("lesson_sounds/"), name), path("lesson_sounds/" + name));
        EXPECT_EQ(ExerciseFile::mediaFile(path("lesson_sounds/" + name)), path("lesson_sounds/" + name));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"chosen", "lesson_sounds", "private"}));
}

TEST_F(MediaCopyTest, ANameTheFileCannotKeepIsCopiedUnderItsPlainNameBesideWhatIsThere)
{
    const QString ty = QString::fromUtf8("t\u0177.wav"), bw = QString::fromUtf8("b\u0175.wav");
    QDir(dir.path()).mkpath("lesson_sounds");
    write("chosen/" + ty, "house");
    write("lesson_sounds/ty.wav", "another exercise's clip");   // a different file of the plain name
    write("lesson_sounds/" + bw, "boo");                         // the teacher put it in the folder

    const std::vector<MatchMedia::Medium> media{{ty, path("chosen/" + ty), kClip},
                                                {bw, path("lesson_sounds/" + bw), kClip},
                                                {ty, "", kClip}};
    EXPECT_EQ(MatchMedia::storedName(media[0]), "ty.wav");
    EXPECT_EQ(MatchMedia::storedName(media[2]), ty);   // nothing attached: nothing renamed
    const auto r = MatchMedia::copyInto(path("lesson_sounds/"), media);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].name, "ty_2.wav");
    EXPECT_EQ(r[0].path, path("lesson_sounds/ty_2.wav"));
    EXPECT_EQ(r[1].name, "bw.wav");
    EXPECT_EQ(bytes("lesson_sounds/ty_2.wav"), "house");
    EXPECT_EQ(bytes("lesson_sounds/ty.wav"), "another exercise's clip");
    EXPECT_EQ(bytes("lesson_sounds/bw.wav"), "boo");
    EXPECT_EQ(bytes("lesson_sounds/" + bw), "boo");   // nothing in the folder is removed

    // Saved again from the copies: nothing more is copied.
    const auto again = MatchMedia::copyInto(path("lesson_sounds/"), {{r[0].name, r[0].path, kClip},
                                                                     {r[1].name, r[1].path, kClip}});
    EXPECT_EQ(again[0].name, "ty_2.wav");
    EXPECT_EQ(again[1].name, "bw.wav");
    EXPECT_EQ(QDir(path("lesson_sounds")).entryList(QDir::Files).size(), 4);
}

// A medium whose source is gone is not copied: its line keeps its name unless another medium of
// the copy or a different file of the folder holds it, and then names a free one.
TEST_F(MediaCopyTest, AMediumNotCopiedNamesNoFileOfAnotherMedium)
{
    QDir(dir.path()).mkpath("lesson_sounds");
    write("lesson_sounds/other.wav", "another exercise's clip");
    link("nowhere", "lesson_sounds/mine.wav");   // the teacher's link, its drive away
    write("chosen/a.wav", "a");
    const std::vector<MatchMedia::Medium> media{{"other.wav", path("gone/other.wav"), kClip},
                                                {"mine.wav", path("lesson_sounds/mine.wav"), kClip},
                                                {"a.wav", path("gone/a.wav"), kClip},
                                                {"a.wav", path("chosen/a.wav"), kClip}};
    const QStringList names{"other_2.wav", "mine.wav", "a_2.wav", "a.wav"};
    EXPECT_EQ(MatchMedia::namesIn(path("lesson_sounds/"), media), names);
    const auto r = MatchMedia::copyInto(path("lesson_sounds/"), media);
    ASSERT_EQ(r.size(), 4u);
    for (size_t i = 0; i < r.size(); ++i) {
        EXPECT_EQ(r[i].name, names[qsizetype(i)]);
        EXPECT_EQ(r[i].missing, i < 3) << i;
    }
    EXPECT_EQ(QDir(path("lesson_sounds")).entryList(QDir::Files | QDir::System),
              QStringList({"a.wav", "mine.wav", "other.wav"}));
}

TEST_F(MediaCopyTest, AFileThereWithTheSameBytesIsTheSameMediumAlsoThroughALink)
{
    QDir(dir.path()).mkpath("lesson_sounds");
    write("lesson_sounds/clip.wav", "new clip");     // the same bytes under the same name
    write("chosen/b.wav", "b");
    write("lesson_sounds/b.wav", "another b");
    write("lesson_sounds/b_2.wav", "b");             // an earlier copy under a free name
    write("chosen/c.wav", "secret");
    link("../private", "lesson_sounds/c.wav");       // the teacher's link to the same bytes

    const auto r = MatchMedia::copyInto(path("lesson_sounds/"), {{"clip.wav", path("chosen/clip.wav"), kClip},
                                                                 {"b.wav", path("chosen/b.wav"), kClip},
                                                                 {"c.wav", path("chosen/c.wav"), kClip}});
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].name, "clip.wav");
    EXPECT_EQ(r[0].path, path("lesson_sounds/clip.wav"));
    EXPECT_EQ(r[1].name, "b_2.wav");
    EXPECT_EQ(r[1].path, path("lesson_sounds/b_2.wav"));
    EXPECT_EQ(r[2].name, "c.wav");
    EXPECT_EQ(QDir(path("lesson_sounds")).entryList(QDir::Files | QDir::System),
              QStringList({"b.wav", "b_2.wav", "c.wav", "clip.wav"}));
    EXPECT_EQ(bytes("lesson_sounds/b.wav"), "another b");
}

TEST_F(MediaCopyTest, ALinkedMediaFolderIsKeptAndTheCopiesGoWhereItLeads)
{
    QDir(dir.path()).mkpath("shared");
    write("shared/old.wav", "old");
    link("shared", "lesson_sounds");
    const auto r = MatchMedia::copyInto(path("lesson_sounds/"), {{"old.wav", path("lesson_sounds/old.wav"), kClip},
                                                                 {"clip.wav", path("chosen/clip.wav"), kClip}});
    EXPECT_TRUE(QFileInfo(path("lesson_sounds")).isSymLink());
    EXPECT_EQ(r[0].path, path("lesson_sounds/old.wav"));
    EXPECT_EQ(r[1].path, path("lesson_sounds/clip.wav"));
    EXPECT_EQ(bytes("shared/clip.wav"), "new clip");
    EXPECT_EQ(bytes("shared/old.wav"), "old");

    // A link that leads to no folder, or a file in the folder's place, is left as it is and
    // nothing is written.
    link("nowhere", "gone_sounds");
    write("file_sounds", "a file");
    for (const char* folder : {"gone_sounds/", "file_sounds/"}) {
        try {
            MatchMedia::copyInto(path(folder), {{"clip.wav", path("chosen/clip.wav"), kClip}});
            ADD_FAILURE() << folder << " was written";
        } catch (const rt::RuntimeError& e) {
            EXPECT_EQ(e.number(), rt::err::PathFileAccessError) << folder;
        }
    }
    EXPECT_TRUE(QFileInfo(path("gone_sounds")).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(path("nowhere")));
    EXPECT_EQ(bytes("file_sounds"), "a file");
}

// Only what opens as the picture or clip it stands for is copied, read through links: a private
// file or a text under a picture's or a clip's name stays where it is, marked for the teacher to
// be told; a clip the library gave no answer on in time is copied and marked; a pipe or a folder
// in a medium's place is missing and nothing is copied of it.
TEST_F(MediaCopyTest, OnlyPicturesAndClipsAreCopiedThroughLinksAndOneNotCheckedIsMarked)
{
    QDir(dir.path()).mkpath("old_pics");
    QDir(dir.path()).mkpath("pictures");
    QImage(8, 8, QImage::Format_RGB32).save(path("pictures/cat.png"));
    link("../pictures/cat.png", "old_pics/cat.png");    // a picture kept elsewhere
    link("../private", "old_pics/x.jpg");               // a private text under a picture's name
    link("../private", "old_pics/x.wav");
    tk::media().setDuration(path("private"), 0);   // the player finds no sound in it
    write("old_pics/notes.txt", "notes");
    link("notes.txt", "old_pics/a.jpg");                // a text of the folder itself
    link("../pictures", "old_pics/folder.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("old_pics/pipe.png")).constData(), 0600), 0);
    write("chosen/slow.wav", "slow clip");
    tk::media().unanswered.insert("slow.wav");   // the library gives no answer on it in time
    const auto r = MatchMedia::copyInto(path("new_pics/"), {{"cat.png", path("old_pics/cat.png"), kPicture},
                                                            {"x.jpg", path("old_pics/x.jpg"), kPicture},
                                                            {"x.wav", path("old_pics/x.wav"), kClip},
                                                            {"folder.png", path("old_pics/folder.png"), kPicture},
                                                            {"pipe.png", path("old_pics/pipe.png"), kPicture},
                                                            {"clip.wav", path("chosen/clip.wav"), kClip},
                                                            {"slow.wav", path("chosen/slow.wav"), kClip},
                                                            {"a.jpg", path("old_pics/a.jpg"), kPicture}});
    EXPECT_EQ(r[0].path, path("new_pics/cat.png"));
    EXPECT_FALSE(QFileInfo(path("new_pics/cat.png")).isSymLink());
    EXPECT_TRUE(!r[0].missing && !r[0].unopened);
    for (const size_t i : {1, 2, 7}) {
        EXPECT_TRUE(r[i].unopened && !r[i].missing && !r[i].unreached) << i;
        EXPECT_EQ(r[i].path, path("old_pics/" + r[i].name)) << i;
    }
    EXPECT_TRUE(r[3].missing);
    EXPECT_TRUE(r[4].missing);
    EXPECT_EQ(r[4].path, path("old_pics/pipe.png"));
    EXPECT_TRUE(!r[5].missing && !r[5].unopened && !r[5].unchecked);
    EXPECT_TRUE(r[6].unchecked && !r[6].unopened);
    EXPECT_EQ(bytes("new_pics/slow.wav"), "slow clip");
    EXPECT_EQ(QDir(path("new_pics")).entryList(QDir::Files | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot |
                                               QDir::Hidden),
              QStringList({"cat.png", "clip.wav", "slow.wav"}));
    EXPECT_EQ(MatchMedia::unopenedNames(r), QStringList({"x.jpg", "x.wav", "a.jpg"}));
    EXPECT_EQ(MatchMedia::uncheckedNames(r), QStringList({"slow.wav"}));
}

// No one may read a copy who could not read its source: a clip only its owner, or its owner's
// group, may read is copied so.
TEST_F(MediaCopyTest, NoOneMayReadACopyWhoCouldNotReadItsSource)
{
    const mode_t umask = ::umask(022);
    for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0644), mode_t(0664)}) {
        SCOPED_TRACE(mode);
        const QString name = QStringLiteral("m%1.wav").arg(mode, 0, 8);
        write("chosen/" + name, "clip");
        ASSERT_EQ(::chmod(QFile::encodeName(path("chosen/" + name)).constData(), mode), 0);
        MatchMedia::copyInto(path("lesson_sounds/"), {{name, path("chosen/" + name), kClip}});
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(path("lesson_sounds/" + name)).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, mode & 0644);   // and never more than a new file gets
    }
    ::umask(umask);
}

// A medium whose name needs no change keeps it: one written as plain letters takes the number,
// whichever comes first.
TEST_F(MediaCopyTest, APlainNameTheTeacherChoseIsKeptAndTheRenamedMediumTakesTheNumber)
{
    const QString ty = QString::fromUtf8("t\u0177.png"), lodz = QString::fromUtf8("\u0142\u00f3d\u017a.ogg");
    const QString plainLodz = QString::fromUtf8("l\u00f3dz.ogg");
    for (const auto& [name, colour] : {std::pair(ty, Qt::red), std::pair(QStringLiteral("ty.png"), Qt::blue)}) {
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(colour);
        picture.save(path("chosen/" + name));
    }
    write("chosen/" + lodz, "LODZ");
    write("chosen/" + plainLodz, "LODZ PLAIN");
    const std::vector<MatchMedia::Medium> media{{ty, path("chosen/" + ty), kPicture},
                                                {"ty.png", path("chosen/ty.png"), kPicture},
                                                {lodz, path("chosen/" + lodz), kClip},
                                                {plainLodz, path("chosen/" + plainLodz), kClip}};
    const QStringList names{"ty_2.png", "ty.png", QString::fromUtf8("l\u00f3dz_2.ogg"), plainLodz};
    EXPECT_EQ(MatchMedia::namesIn(path("lesson_pics/"), media), names);
    const auto r = MatchMedia::copyInto(path("lesson_pics/"), media);
    for (size_t i = 0; i < r.size(); ++i)
        EXPECT_EQ(r[i].name, names[qsizetype(i)]);
    EXPECT_EQ(bytes("lesson_pics/ty.png"), bytes("chosen/ty.png"));
    EXPECT_EQ(bytes("lesson_pics/ty_2.png"), bytes("chosen/" + ty));
    EXPECT_EQ(bytes("lesson_pics/" + plainLodz), "LODZ PLAIN");
}

// A copy whose source lies on a share that stops answering waits on the job layer until the
// safety net ends the wait: the medium is not copied, the share is looked at no more in this
// copy (a second medium of it costs no second wait), a medium on the local disk is copied all
// the same, and once the share answers the copy left behind ends with nothing under the name or
// beside it.
TEST_F(MediaCopyTest, ACopyFromAStalledShareEndsAtTheNetAndNeverAppears)
{
    tk::FuseShare share;
    tk::putFileBytes(share.folder("stalled.wav"), "stalled clip");
    const QString stalled = share.path("stalled.wav");
    // The copies of the stalled clip that ended, the one left behind included.
    struct Ends {
        std::mutex mutex;
        std::condition_variable changed;
        int count = 0;
    };
    const auto ends = std::make_shared<Ends>();
    rt::setCopyWatch([ends, stalled](const QString& from, bool ended) {
        if (!ended || from != stalled)
            return;
        std::lock_guard lock(ends->mutex);
        ++ends->count;
        ends->changed.notify_all();
    });
    // The safety net passes in a few rounds of a wait: the wait clock moves on 30 s at each look.
    const auto now = std::make_shared<std::atomic<qint64>>(0);
    rt::setFileWaitClock([now] { return now->fetch_add(30'000); });
    share.hold(tk::share::Read, {"stalled.wav"});
    const int asked = share.callsFrom();
    const auto r = MatchMedia::copyInto(path("lesson_sounds/"), {{"stalled.wav", stalled, kClip},
                                                                 {"clip.wav", path("chosen/clip.wav"), kClip},
                                                                 {"again.wav", stalled, kClip}});
    EXPECT_EQ(share.callsFrom(), asked);
    EXPECT_EQ(share.heldTotal(), 1);
    for (const size_t i : {0, 2}) {
        EXPECT_TRUE(r[i].unreached && !r[i].missing) << i;
        EXPECT_EQ(r[i].path, stalled) << i;
    }
    EXPECT_EQ(r[1].path, path("lesson_sounds/clip.wav"));
    EXPECT_EQ(MatchMedia::unreachedNames(r), QStringList({"stalled.wav", "again.wav"}));
    share.release();
    rt::setFileWaitClock({});
    {
        std::unique_lock lock(ends->mutex);
        EXPECT_TRUE(ends->changed.wait_for(lock, std::chrono::minutes(1), [&] { return ends->count > 0; }));
    }
    rt::setCopyWatch({});
    EXPECT_EQ(QDir(path("lesson_sounds")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList({"clip.wav"}));
}

TEST_F(MediaCopyTest, AFailedCopyRemovesTheFolderThatSaveMadeButNotOneThatWasThere)
{
    rt::setWriteFailure(0);
    EXPECT_THROW(MatchMedia::copyInto(path("new_sounds/"), {{"clip.wav", path("chosen/clip.wav"), kClip}}),
                 rt::RuntimeError);
    EXPECT_FALSE(QFileInfo::exists(path("new_sounds")));

    QDir(dir.path()).mkpath("kept_sounds");
    EXPECT_THROW(MatchMedia::copyInto(path("kept_sounds/"), {{"clip.wav", path("chosen/clip.wav"), kClip}}),
                 rt::RuntimeError);
    EXPECT_TRUE(QFileInfo(path("kept_sounds")).isDir());
}
