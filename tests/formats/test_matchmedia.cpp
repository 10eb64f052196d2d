#include <gtest/gtest.h>

#include "formats/MatchMedia.h"
#include "runtime/Errors.h"
#include "runtime/TextFile.h"
#include "testkit/Doubles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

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

TEST_F(MediaCopyTest, ASourceIsReadThroughLinksButOnlyAPictureOrAClipIsCopied)
{
    QDir(dir.path()).mkpath("old_pics");
    QDir(dir.path()).mkpath("pictures");
    QImage(8, 8, QImage::Format_RGB32).save(path("pictures/cat.png"));
    link("../pictures/cat.png", "old_pics/cat.png");    // a picture kept elsewhere
    link("../private", "old_pics/x.jpg");               // a private text under a picture's name
    link("../private", "old_pics/x.wav");
    tk::media().setDuration(path("old_pics/x.wav"), 0);   // the player finds no sound in it
    link("../pictures", "old_pics/folder.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("old_pics/pipe.png")).constData(), 0600), 0);
    const auto r = MatchMedia::copyInto(path("new_pics/"), {{"cat.png", path("old_pics/cat.png"), kPicture},
                                                            {"x.jpg", path("old_pics/x.jpg"), kPicture},
                                                            {"x.wav", path("old_pics/x.wav"), kClip},
                                                            {"folder.png", path("old_pics/folder.png"), kPicture},
                                                            {"pipe.png", path("old_pics/pipe.png"), kPicture},
                                                            {"clip.wav", path("chosen/clip.wav"), kClip}});
    EXPECT_EQ(r[0].path, path("new_pics/cat.png"));
    EXPECT_FALSE(QFileInfo(path("new_pics/cat.png")).isSymLink());
    EXPECT_TRUE(!r[0].missing && !r[0].unopened);
    EXPECT_TRUE(r[1].unopened);
    EXPECT_TRUE(r[2].unopened);
    EXPECT_EQ(r[1].path, path("old_pics/x.jpg"));
    EXPECT_TRUE(r[3].missing);
    EXPECT_TRUE(r[4].missing);
    EXPECT_TRUE(!r[5].missing && !r[5].unopened);
    EXPECT_EQ(QDir(path("new_pics")).entryList(QDir::Files | QDir::System), QStringList({"cat.png", "clip.wav"}));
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
