// The Text Match exercise file and the media folder copy.
#include "formats/MatchMedia.h"
#include "formats/TextMatchFile.h"
#include "runtime/Errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "testkit/TestKit.h"

namespace {

// Builds n rows of "prompt k" and "answer k" with language 0. The picture, flag and clip are left
// unset, and the writer puts them out as an empty line, 0 and an empty line.
TextMatchExercise exerciseOfTextmatchfile(int n)
{
    TextMatchExercise ex;
    ex.instructions = "Match them.";
    for (int i = 0; i < n; ++i) {
        ex.fixedItems << QStringLiteral("prompt %1").arg(i + 1);
        ex.jumbledItems << QStringLiteral("answer %1").arg(i + 1);
    }
    ex.languageOffset = 0;
    return ex;
}


class TextMatchFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
};

// The expected line order is the count, the instructions, N fixed items, N jumbled items, picture,
// flag, clip and language. For 2 and 16 rows that gives 10 and 38 CRLFs.
TEST_F(TextMatchFileTest, WritesTwoNPlusSixCrLfLinesInWindows1252WithThePrintedCount)
{
    for (int n : {2, 16}) {
        TextMatchExercise ex = exerciseOfTextmatchfile(n);
        ex.fixedItems[0] = QString::fromUtf8("caf\u00e9 \u20ac5");
        TextMatchFile::write(path("a.QXL"), ex);
        const QByteArray data = tk::fileBytes(path("a.QXL"));
        EXPECT_EQ(data.count("\r\n"), 2 * n + 6) << n;
        EXPECT_EQ(data.count('\n'), 2 * n + 6) << "no LF without its CR";
        // The first fixed item is the third line, so its é and € appear there as the Windows-1252
        // bytes 0xE9 and 0x80.
        EXPECT_TRUE(data.startsWith(QByteArray(" ") + QByteArray::number(n) + " \r\nMatch them.\r\ncaf\xE9 \x80"
                                                                                "5\r\n"));
        // After the last answer's CRLF come an empty picture line, flag 0, an empty clip line and
        // the language " 0 ".
        EXPECT_TRUE(data.endsWith("\r\n\r\n0\r\n\r\n 0 \r\n")) << "image, flag, clip, language";
    }
}

TEST_F(TextMatchFileTest, ASixteenRowExerciseReadsBackAndWritesTheSameBytes)
{
    // These items are the kind a reader might trim or split: outer spaces, commas with quotes, an
    // empty answer and an answer of spaces only.
    TextMatchExercise ex = exerciseOfTextmatchfile(16);
    ex.instructions = "  Drag, then \"drop\"  ";
    ex.fixedItems[3] = " leading and trailing ";
    ex.fixedItems[4] = "a, b, \"c\"";
    ex.jumbledItems[5] = "";
    ex.jumbledItems[6] = "   ";
    ex.exerciseImage = "picture.bmp";
    ex.jumbledWordsAvailable = 1;
    ex.soundName = "bell.wav";
    ex.languageOffset = 300;
    TextMatchFile::write(path("a.QXL"), ex);

    const TextMatchExercise back = TextMatchFile::read(path("a.QXL"));
    // The count is kept as the text it was read from, " 16 " with its spaces, and the language
    // likewise as " 300 ".
    EXPECT_EQ(back.itemCount.toString(), " 16 ");
    EXPECT_EQ(back.instructions, ex.instructions);
    EXPECT_EQ(back.fixedItems, ex.fixedItems);
    EXPECT_EQ(back.jumbledItems, ex.jumbledItems);
    EXPECT_EQ(back.exerciseImage.toString(), "picture.bmp");
    EXPECT_EQ(back.jumbledWordsAvailable, 1);
    EXPECT_EQ(back.soundName, "bell.wav");
    EXPECT_EQ(back.languageOffset.toString(), " 300 ");

    // Writing the read exercise must reproduce the first file byte for byte.
    TextMatchFile::write(path("b.QXL"), back);
    EXPECT_EQ(tk::fileBytes(path("b.QXL")), tk::fileBytes(path("a.QXL")));
}

TEST_F(TextMatchFileTest, TheLanguageLineIsOptionalAndKeepsItsTextAndLaterLinesAreIgnored)
{
    // With no language line the language reads as "0", without the spaces a written language line
    // carries. Lines after the language are skipped.
    struct Case {
        QByteArray tail;
        QString language;
    } cases[] = {
        {"", "0"},
        {" 600 \r\n", " 600 "},
        {" 300 \r\nextra\r\nlines\r\n", " 300 "},
    };
    for (const Case& c : cases) {
        // Nine lines, 2N+5 for two rows, end with the empty clip line. The tail may then add a
        // language.
        tk::putFileBytes(path("l.QXL"), " 2 \r\ni\r\na\r\nb\r\n1\r\n2\r\n\r\n0\r\n\r\n" + c.tail);
        const TextMatchExercise ex = TextMatchFile::read(path("l.QXL"));
        EXPECT_EQ(ex.languageOffset.toString(), c.language) << c.tail.constData();
        EXPECT_EQ(ex.fixedItems, QStringList({"a", "b"}));
        EXPECT_EQ(ex.jumbledItems, QStringList({"1", "2"}));
    }
}

TEST_F(TextMatchFileTest, AnLfOnlyCopyReadsTheSameContent)
{
    TextMatchExercise ex = exerciseOfTextmatchfile(3);
    ex.jumbledItems[1] = "";
    ex.jumbledWordsAvailable = 1;
    ex.soundName = "bell.wav";
    ex.languageOffset = 300;
    TextMatchFile::write(path("crlf.QXL"), ex);
    QByteArray lf = tk::fileBytes(path("crlf.QXL"));
    lf.replace("\r\n", "\n");
    tk::putFileBytes(path("lf.QXL"), lf);

    const TextMatchExercise back = TextMatchFile::read(path("lf.QXL"));
    EXPECT_TRUE(back.arrivedAsOneLine);
    EXPECT_EQ(back.fixedItems, ex.fixedItems);
    EXPECT_EQ(back.jumbledItems, ex.jumbledItems);
    EXPECT_EQ(back.instructions, ex.instructions);
    EXPECT_EQ(back.jumbledWordsAvailable, 1);
    EXPECT_EQ(back.soundName, "bell.wav");
    EXPECT_EQ(back.languageOffset, 300);

    // Without its language line (2N+5 lines) the language is 0.
    lf.chop(QByteArray(" 300 \n").size());
    tk::putFileBytes(path("lf.QXL"), lf);
    const TextMatchExercise shorter = TextMatchFile::read(path("lf.QXL"));
    EXPECT_EQ(shorter.languageOffset, 0);
    EXPECT_TRUE(shorter.arrivedAsOneLine);

    EXPECT_FALSE(TextMatchFile::read(path("crlf.QXL")).arrivedAsOneLine);
}

TEST_F(TextMatchFileTest, ShortOrMalformedFilesFailWithTheirErrorNumbers)
{
    // Nothing, or a lone CR, runs past the end. A file without its clip line also runs past the
    // end, so the clip line is required while the language line is not. Unlike the sound match
    // file, a count that is no number fails here instead of reading no rows. 1e300 is a number,
    // but it overflows the flag.
    struct Case {
        QByteArray data;
        int error;
    } cases[] = {
        {"", rt::err::InputPastEndOfFile},
        {"\r", rt::err::InputPastEndOfFile},   // one line break and nothing else
        {" 2 \r\ni\r\na\r\nb\r\n1\r\n2\r\n\r\n0\r\n", rt::err::InputPastEndOfFile},   // no clip line
        {"two\r\ni\r\na\r\nb\r\n1\r\n2\r\n\r\n0\r\n\r\n", rt::err::TypeMismatch},
        {" 2 \r\ni\r\na\r\nb\r\n1\r\n2\r\n\r\nyes\r\n\r\n", rt::err::TypeMismatch},
        {" 2 \r\ni\r\na\r\nb\r\n1\r\n2\r\n\r\n1e300\r\n\r\n", rt::err::Overflow},   // no 16-bit flag
        {" 17 \r\n" + QByteArray("x\r\n").repeated(40), rt::err::SubscriptOutOfRange},
    };
    // The 17-row case carries forty filler lines, so it fails on the count and not by running
    // short of lines.
    for (const Case& c : cases) {
        tk::putFileBytes(path("bad.QXL"), c.data);
        try {
            TextMatchFile::read(path("bad.QXL"));
            ADD_FAILURE() << "read " << c.data.constData();
        } catch (const rt::RuntimeError& e) {
            EXPECT_EQ(e.number(), c.error) << c.data.constData();
        }
    }
}

TEST_F(TextMatchFileTest, AClipLineThatIsNoBareFileNameReadsAsNoClipAndSaysSo)
{
    // Only a bare file name is kept. Any slash, backslash or "..", or ".." alone, leaves the clip
    // empty with soundNameRejected set; the sound match reader throws TypeMismatch for such a name
    // instead. An empty line is simply no clip and is not rejected.
    struct Case {
        QByteArray line;
        QString name;
        bool rejected;
    } cases[] = {
        {"bell.wav", "bell.wav", false},
        {"", "", false},
        {"../bell.wav", "", true},
        {"sub/bell.wav", "", true},
        {"C:\\sounds\\bell.wav", "", true},
        {"/etc/passwd", "", true},
        {"..", "", true},
    };
    for (const Case& c : cases) {
        const TextMatchExercise ex = TextMatchFile::parse(" 2 \r\ni\r\na\r\nb\r\n1\r\n2\r\n\r\n0\r\n" + c.line + "\r\n");
        EXPECT_EQ(ex.soundName, c.name) << c.line.constData();
        EXPECT_EQ(ex.soundNameRejected, c.rejected) << c.line.constData();
    }
}

// ---- Media folder ----------------------------------------------------------------------------

constexpr auto kTextmatchfileClip = MatchMedia::Kind::Clip;

class MatchMediaTest : public TextMatchFileTest {
protected:
    // Makes folder under the scratch folder, writes content to the named file there, and returns
    // the file's path for use as a source.
    QString clip(const QString& folder, const QString& name, const QByteArray& content)
    {
        QDir(dir.path()).mkpath(folder);
        const QString p = dir.filePath(folder + "/" + name);
        tk::putFileBytes(p, content);
        return p;
    }
    // The lesson_sounds folder, with its trailing slash, is where the copies land.
    QString media() const { return dir.filePath("lesson_sounds") + "/"; }
};

TEST_F(MatchMediaTest, TheFolderIsNamedAfterTheBaseName)
{
    // The folder is the given folder, the name without its extension, the suffix and a slash.
    EXPECT_EQ(MatchMedia::folderOf("/w/", "lesson.QXL", "_sounds"), "/w/lesson_sounds/");
    // A name without an extension loses nothing.
    EXPECT_EQ(MatchMedia::folderOf("/w/", "lesson", "_pics"), "/w/lesson_pics/");
    EXPECT_EQ(TextMatchFile::mediaFolder("/w/", "a.QXL"), "/w/a_sounds/");
}

TEST_F(MatchMediaTest, CopiesIntoAFolderMadeOnceAndLeavesMediaAlreadyThereInPlace)
{
    const QString bell = clip("in", "bell.wav", "BELL");
    // The folder does not exist before this call. The second entry has neither name nor source and
    // comes back with an empty path instead of failing.
    auto first = MatchMedia::copyInto(media(), {{"bell.wav", bell, kTextmatchfileClip}, {"", "", kTextmatchfileClip}});
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].path, media() + "bell.wav");
    EXPECT_FALSE(first[0].missing);
    EXPECT_EQ(tk::fileBytes(media() + "bell.wav"), "BELL");
    EXPECT_TRUE(first[1].path.isEmpty());

    // Again from the copy itself: nothing to copy, no error; the folder is accepted.
    auto again = MatchMedia::copyInto(media(), {{"bell.wav", first[0].path, kTextmatchfileClip}});
    EXPECT_EQ(again[0].path, media() + "bell.wav");
    EXPECT_EQ(tk::fileBytes(media() + "bell.wav"), "BELL");
}

TEST_F(MatchMediaTest, ClashingNamesFromDifferentSourcesGetAFreeNameAndTheSameSourceIsShared)
{
    const QString inPlace = clip("lesson_sounds", "a.wav", "OLD");
    const QString other = clip("x", "a.wav", "NEW");
    const QString same = clip("y", "b.wav", "B");
    // The new a.wav comes first, but the one already in the folder keeps its name.
    auto r = MatchMedia::copyInto(media(), {{"a.wav", other, kTextmatchfileClip}, {"a.wav", inPlace, kTextmatchfileClip}, {"b.wav", same, kTextmatchfileClip}, {"b.wav", same, kTextmatchfileClip}});
    // The outside a.wav takes a_2.wav. The two b.wav entries with the same source share one path.
    EXPECT_EQ(r[0].name, "a_2.wav");
    EXPECT_EQ(tk::fileBytes(media() + "a_2.wav"), "NEW");
    EXPECT_EQ(r[1].name, "a.wav");
    EXPECT_EQ(tk::fileBytes(media() + "a.wav"), "OLD");
    EXPECT_EQ(r[2].path, r[3].path);
    EXPECT_EQ(r[3].name, "b.wav");

    // Copying the results again changes nothing.
    std::vector<MatchMedia::Medium> next;
    // Each result is fed back as both name and source. Every source now lies in the folder, so
    // every name stays the same and the folder still holds only a.wav, a_2.wav and b.wav.
    for (const auto& x : r)
        next.push_back({x.name, x.path, kTextmatchfileClip});
    auto r2 = MatchMedia::copyInto(media(), next);
    for (size_t i = 0; i < r.size(); ++i)
        EXPECT_EQ(r2[i].name, r[i].name);
    EXPECT_EQ(QDir(media()).entryList(QDir::Files).size(), 3);
}

TEST_F(MatchMediaTest, NoCopyLeavesTheFolderAndAMissingSourceIsFlagged)
{
    const QString src = clip("in", "x.wav", "X");
    // A name that climbs out of the folder is cut to its bare name and copied inside. A source
    // that does not exist is flagged missing, and its name and source path come back as given.
    auto r = MatchMedia::copyInto(media(), {{"../../x.wav", src, kTextmatchfileClip}, {"gone.wav", dir.filePath("in/gone.wav"), kTextmatchfileClip}});
    EXPECT_EQ(r[0].name, "x.wav");
    EXPECT_EQ(r[0].path, media() + "x.wav");
    EXPECT_FALSE(QFile::exists(media() + "../../x.wav"));
    EXPECT_TRUE(r[1].missing);
    EXPECT_EQ(r[1].name, "gone.wav");
    EXPECT_EQ(r[1].path, dir.filePath("in/gone.wav"));
}

} // namespace
