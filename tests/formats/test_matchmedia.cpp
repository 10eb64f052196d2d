#include <gtest/gtest.h>

#include "formats/MatchMedia.h"
#include "runtime/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

TEST_F(MediaCopyTest, AFileAlreadyInTheFolderOrALinkThereIsNeverReplacedTheCopyTakesAFreeName)
{
    QDir(dir.path()).mkpath("lesson_sounds");
    write("lesson_sounds/clip.wav", "another exercise's clip");
    link("../private", "lesson_sounds/clip_2.wav");
    write("chosen/b.wav", "b");
    link("../private", "lesson_sounds/b.wav");

    const auto r = MatchMedia::copyInto(path("lesson_sounds/"),
                                        {{"clip.wav", path("chosen/clip.wav")}, {"b.wav", path("chosen/b.wav")}});
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].name, "clip_3.wav");
    EXPECT_EQ(r[1].name, "b_2.wav");
    EXPECT_EQ(bytes("lesson_sounds/clip.wav"), "another exercise's clip");
    EXPECT_EQ(bytes("lesson_sounds/clip_3.wav"), "new clip");
    EXPECT_EQ(bytes("lesson_sounds/b_2.wav"), "b");
    EXPECT_EQ(bytes("private"), "secret");
}

TEST_F(MediaCopyTest, AFileThereWithTheSameBytesIsTheSameMediumButALinkOutOfTheFolderIsNot)
{
    QDir(dir.path()).mkpath("lesson_sounds");
    write("lesson_sounds/clip.wav", "new clip");     // the same bytes under the same name
    write("chosen/b.wav", "b");
    write("lesson_sounds/b.wav", "another b");
    write("lesson_sounds/b_2.wav", "b");             // an earlier copy under a free name
    write("chosen/c.wav", "secret");
    link("../private", "lesson_sounds/c.wav");       // the same bytes, but outside the folder

    const auto r = MatchMedia::copyInto(path("lesson_sounds/"), {{"clip.wav", path("chosen/clip.wav")},
                                                                 {"b.wav", path("chosen/b.wav")},
                                                                 {"c.wav", path("chosen/c.wav")}});
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].name, "clip.wav");
    EXPECT_EQ(r[0].path, path("lesson_sounds/clip.wav"));
    EXPECT_EQ(r[1].name, "b_2.wav");
    EXPECT_EQ(r[1].path, path("lesson_sounds/b_2.wav"));
    EXPECT_EQ(r[2].name, "c_2.wav");
    EXPECT_EQ(QDir(path("lesson_sounds")).entryList(QDir::Files | QDir::System),
              QStringList({"b.wav", "b_2.wav", "c.wav", "c_2.wav", "clip.wav"}));
    EXPECT_EQ(bytes("lesson_sounds/b.wav"), "another b");
}

TEST_F(MediaCopyTest, ALinkedMediaFolderIsReplacedByARealOneAndReceivesNothing)
{
    QDir(dir.path()).mkpath("elsewhere");
    link("elsewhere", "lesson_sounds");
    const auto r = MatchMedia::copyInto(path("lesson_sounds/"), {{"clip.wav", path("chosen/clip.wav")}});
    EXPECT_FALSE(QFileInfo(path("lesson_sounds")).isSymLink());
    EXPECT_EQ(bytes("lesson_sounds/clip.wav"), "new clip");
    EXPECT_TRUE(QDir(path("elsewhere")).isEmpty());
}

TEST_F(MediaCopyTest, ASourceThatLinksOutOfItsFolderOrIsAPipeCountsAsMissing)
{
    QDir(dir.path()).mkpath("old_sounds");
    link("../private", "old_sounds/clip.wav");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("old_sounds/pipe.wav")).constData(), 0600), 0);
    const auto r = MatchMedia::copyInto(path("new_sounds/"), {{"clip.wav", path("old_sounds/clip.wav")},
                                                              {"pipe.wav", path("old_sounds/pipe.wav")}});
    EXPECT_TRUE(r[0].missing);
    EXPECT_TRUE(r[1].missing);
    EXPECT_FALSE(QFile::exists(path("new_sounds/clip.wav")));
}

TEST_F(MediaCopyTest, AFailedCopyRemovesTheFolderThatSaveMadeButNotOneThatWasThere)
{
    rt::setWriteFailure(0);
    EXPECT_THROW(MatchMedia::copyInto(path("new_sounds/"), {{"clip.wav", path("chosen/clip.wav")}}),
                 rt::RuntimeError);
    EXPECT_FALSE(QFileInfo::exists(path("new_sounds")));

    QDir(dir.path()).mkpath("kept_sounds");
    EXPECT_THROW(MatchMedia::copyInto(path("kept_sounds/"), {{"clip.wav", path("chosen/clip.wav")}}),
                 rt::RuntimeError);
    EXPECT_TRUE(QFileInfo(path("kept_sounds")).isDir());
}
