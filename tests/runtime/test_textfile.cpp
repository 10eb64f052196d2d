#include <gtest/gtest.h>

#include "runtime/SettingsFile.h"
#include "runtime/SharedFiles.h"
#include "runtime/TextFile.h"
#include "testkit/FuseShare.h"
#include "testkit/OtherProgram.h"
#include "testkit/TestKit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <cmath>
#include <csignal>
#include <cstring>
#include <ctime>
#include <functional>
#include <thread>

#include <QFileInfo>
#include <QRegularExpression>

#include <acl/libacl.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace rt;

namespace {

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

void writeBytes(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(data), data.size());
}

// Runs `action` and returns the error number it throws (0 when it throws none).
template <typename F>
int errorOf(F action)
{
    try {
        action();
    } catch (const RuntimeError& e) {
        return e.number();
    }
    return 0;
}

class TextFileTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        clearWriteFailure();
        setGroupChangeRefused(false);
        setLockFailure(0);
        setSaveStepWatch({});
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

// A file's access control list as text, one entry a line.
QByteArray aclOf(const QString& path)
{
    acl_t acl = ::acl_get_file(QFile::encodeName(path).constData(), ACL_TYPE_ACCESS);
    if (!acl)
        return "no list: " + QByteArray(std::strerror(errno));
    char* text = ::acl_to_text(acl, nullptr);
    const QByteArray result(text);
    ::acl_free(text);
    ::acl_free(acl);
    return result;
}

// A teachers' file of `group` with one more account in its list, mode 0660 (rw for the group
// means a mask of rw).
void makeSharedFile(const QString& path, gid_t group)
{
    writeBytes(path, "old\r\n");
    const QByteArray p = QFile::encodeName(path);
    ASSERT_EQ(::chown(p.constData(), uid_t(-1), group), 0) << std::strerror(errno);
    acl_t acl = ::acl_from_text("u::rw-,u:4243:rw-,g::r--,m::rw-,o::---");
    ASSERT_NE(acl, nullptr);
    ASSERT_EQ(::acl_set_file(p.constData(), ACL_TYPE_ACCESS, acl), 0) << std::strerror(errno);
    ::acl_free(acl);
}

}  // namespace

TEST(Cp1252, MapsTheHighControlRangeNotAsLatin1)
{
    const struct {
        char16_t unicode;
        uchar byte;
    } cases[] = {{u'A', 'A'},     {0x00E9, 0xE9} /* é */, {0x20AC, 0x80} /* € */, {0x2019, 0x92} /* ’ */,
                 {0x201C, 0x93},  {0x201D, 0x94},         {0x0178, 0x9F} /* Ÿ */, {0x00A0, 0xA0},
                 {0x00FF, 0xFF},  {0x0081, 0x81} /* unassigned byte kept */};
    for (const auto& c : cases) {
        const QString text(QChar(c.unicode));
        EXPECT_EQ(toCp1252(text), QByteArray(1, char(c.byte))) << int(c.unicode);
        EXPECT_EQ(fromCp1252(QByteArray(1, char(c.byte))), text) << int(c.byte);
        // At every place of a longer text, too (it is read eight bytes at a time).
        for (int at = 0; at < 17; ++at) {
            QByteArray bytes(17, 'x');
            bytes[at] = char(c.byte);
            QString expected(17, u'x');
            expected[at] = QChar(c.unicode);
            EXPECT_EQ(fromCp1252(bytes), expected) << int(c.byte) << " at " << at;
        }
    }
}

TEST(Cp1252, CharactersOutsideTheCodePageBecomeOneQuestionMarkEach)
{
    EXPECT_EQ(toCp1252(QString::fromUtf8("a\u0101b")), QByteArray("a?b"));          // ā
    EXPECT_EQ(toCp1252(QString::fromUtf8("x\U0001F600y")), QByteArray("x?y"));     // one emoji, one "?"
    EXPECT_EQ(toCp1252(QString(QChar(0x0080))), QByteArray("?"));                  // C1 control, not €
}

TEST(Cp1252, EveryByteReadsBackUnchanged)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    EXPECT_EQ(toCp1252(fromCp1252(all)), all);
}

TEST(TextLines, SplitsOnlyAtCrOrCrLf)
{
    const struct {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\r\n", {""}},
        {"a\nb\n", {"a\nb\n"}},       // LF-only: one line holding the LFs
        {"a\r\n\nb", {"a", "\nb"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitTextLines(QString::fromLatin1(c.text)), c.lines) << c.text;
}

TEST(TextLines, FieldListCutsAtEveryCrAndEveryLf)
{
    const struct {
        const char* text;
        QStringList lines;
    } cases[] = {
        {" 2 \nInstr\nA\nB\n", {" 2 ", "Instr", "A", "B"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\nb\n\n", {"a", "b", ""}},
        {"a\r\nb", {"a", "", "b"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tk::splitAtLineBreaks(QString::fromLatin1(c.text)), c.lines) << c.text;
}

TEST_F(TextFileTest, Cp1252FileReadsAndWritesBackByteIdentical)
{
    const QByteArray original = "caf\xE9\r\n\x80 5\r\n\x93Quoted\x94 it\x92s\r\n\r\n 3 \r\n";
    writeBytes(path("in.QXL"), original);

    const QStringList lines = tk::readTextLines(path("in.QXL"));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QString::fromUtf8("café"));
    EXPECT_EQ(lines[1], QString::fromUtf8("€ 5"));
    EXPECT_EQ(lines[2], QString::fromUtf8("“Quoted” it’s"));
    EXPECT_EQ(lines[3], QString());
    EXPECT_EQ(lines[4], QStringLiteral(" 3 "));

    writeTextFile(path("out.QXL"), lines);
    EXPECT_EQ(readBytes(path("out.QXL")), original);
}

// A text whose characters all fit Windows-1252 is written in it, as always; one that holds any
// other character is written whole in UTF-8 behind the byte-order mark. Each reads back whole.
TEST(TextForms, AWriterTakesWindows1252WhenEveryCharacterFitsElseUtf8BehindTheMark)
{
    struct Case {
        QStringList lines;
        QByteArray bytes;
    };
    const std::vector<Case> cases{
        {{}, ""},
        {{""}, "\r\n"},
        {{QString::fromUtf8("café"), QString::fromUtf8("€ 5 œ « »")}, "caf\xE9\r\n\x80 5 \x9C \xAB \xBB\r\n"},
        {{QString::fromUtf8("tŷ"), QString::fromUtf8("dŵr"), QString::fromUtf8("ŴŶ")},
         "\xEF\xBB\xBFt\xC5\xB7\r\nd\xC5\xB5r\r\n\xC5\xB4\xC5\xB6\r\n"},
        // One such character anywhere: the whole file is UTF-8, é and the lines before it too.
        {{QString::fromUtf8("é"), QString::fromUtf8("Llŷn")}, "\xEF\xBB\xBF\xC3\xA9\r\nLl\xC5\xB7n\r\n"},
        {{QString::fromUtf8("x\U0001F600")}, "\xEF\xBB\xBFx\xF0\x9F\x98\x80\r\n"},
        // Windows-1252 bytes that began as the mark does, or that are valid UTF-8 as a whole,
        // would read as UTF-8.
        {{QString::fromUtf8("ï»¿x")}, "\xEF\xBB\xBF\xC3\xAF\xC2\xBB\xC2\xBFx\r\n"},
        {{QString::fromUtf8("ï»x")}, "\xEF\xBB" "x\r\n"},
        {{QString::fromUtf8("Ã©t"), "x"}, "\xEF\xBB\xBF\xC3\x83\xC2\xA9t\r\nx\r\n"},
        {{QString::fromUtf8("Ã©t"), QString::fromUtf8("é")}, "\xC3\xA9t\r\n\xE9\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textFileBytes(c.lines), c.bytes) << c.lines.join('|').toStdString();
        EXPECT_EQ(splitTextLines(fileText(c.bytes)), c.lines) << c.lines.join('|').toStdString();
    }
}

// A file is UTF-8 behind the mark, or without it when its bytes are valid UTF-8 holding a
// character beyond ASCII (as Linux text editors save it); any other file is Windows-1252.
TEST(TextForms, AReaderTakesUtf8BehindTheMarkOrWhenTheBytesAreValidUtf8)
{
    struct Case {
        QByteArray bytes;
        TextForm form;
        QString text;
    };
    const std::vector<Case> cases{
        {"", TextForm::Cp1252, ""},
        {"Llan 300\r\n", TextForm::Cp1252, "Llan 300\r\n"},
        {"\xEF\xBB\xBF", TextForm::Utf8, ""},
        {"\xEF\xBB", TextForm::Cp1252, QString::fromUtf8("ï»")},
        {"\xEF\xBB\xBFt\xC5\xB7", TextForm::Utf8, QString::fromUtf8("tŷ")},
        // Without the mark: valid UTF-8 of two, three and four bytes a character.
        {"t\xC5\xB7\r\n\xC3\xA9", TextForm::Utf8, QString::fromUtf8("tŷ\r\né")},
        {"\xE2\x82\xAC 5", TextForm::Utf8, QString::fromUtf8("€ 5")},
        {"x\xF0\x9F\x98\x80", TextForm::Utf8, QString::fromUtf8("x\U0001F600")},
        // Bytes that are no UTF-8 anywhere in the file make it Windows-1252 whole.
        {"caf\xE9 t\xC5\xB7", TextForm::Cp1252, QString::fromUtf8("café tÅ·")},
        {"t\xC5\xB7 \xC5", TextForm::Cp1252, QString::fromUtf8("tÅ· Å")},
        {"\xC0\xAF", TextForm::Cp1252, QString::fromUtf8("À¯")},               // too long a form
        {"\xED\xA0\x80", TextForm::Cp1252, QString::fromUtf8("í\u00A0€")},   // a surrogate
        {"\xF4\x90\x80\x80", TextForm::Cp1252, QString::fromUtf8("ô\u0090€€")},   // beyond U+10FFFF
        // Behind the mark a second mark is a character of the text, and bytes that are no
        // UTF-8 read as U+FFFD.
        {"\xEF\xBB\xBF\xEF\xBB\xBF" "a", TextForm::Utf8, QChar(0xFEFF) + QStringLiteral("a")},
        {"\xEF\xBB\xBF" "a\xFF" "b", TextForm::Utf8, QString::fromUtf8("a\uFFFDb")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textFormOf(c.bytes), c.form) << c.bytes.toHex().toStdString();
        EXPECT_EQ(fileText(c.bytes), c.text) << c.bytes.toHex().toStdString();
    }
}

// What the writer makes reads back as the same lines, and writes again as the same bytes:
// Windows-1252 text whose bytes would be valid UTF-8 included.
TEST(TextForms, EveryTextReadsBackAsWrittenAndWritesAgainTheSame)
{
    const std::vector<QStringList> texts{
        {QString::fromUtf8("Ã©"), QString::fromUtf8("Â« oui Â»")},
        {QString::fromUtf8("caf\u00C3\u00A9"), " 300 "},
        {QString::fromUtf8("\u00E2\u20AC\u2122")},   // the bytes of "’" in UTF-8
        {QString::fromUtf8("ï»¿")},
        {QString::fromUtf8("café"), QString::fromUtf8("Ã")},
        {QString::fromUtf8("tŷ"), QString::fromUtf8("Ã©")},
    };
    for (const QStringList& lines : texts) {
        const QByteArray written = textFileBytes(lines);
        EXPECT_EQ(splitTextLines(fileText(written)), lines) << written.toHex().toStdString();
        EXPECT_EQ(textFileBytes(splitTextLines(fileText(written))), written) << written.toHex().toStdString();
    }
}

TEST_F(TextFileTest, AFileOfWelshLettersIsWrittenInUtf8AndReadBackWhole)
{
    const QStringList lines{QString::fromUtf8("Beth yw « tŷ » yn Ffrangeg ?"), " 300 "};
    writeTextFile(path("cy.QXL"), lines);
    EXPECT_TRUE(readBytes(path("cy.QXL")).startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(tk::readTextLines(path("cy.QXL")), lines);
}

TEST_F(TextFileTest, LfOnlyFileReadsAsOneLine)
{
    writeBytes(path("lf.QXL"), " 2 \nInstructions\na\nb\n");
    const QStringList lines = tk::readTextLines(path("lf.QXL"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(tk::splitAtLineBreaks(lines[0]), (QStringList{" 2 ", "Instructions", "a", "b"}));
}

TEST_F(TextFileTest, SaveThatFailsHalfWayLeavesTheOldFileAndNoTemporary)
{
    const QByteArray old = "old\r\ncontent\r\n";
    writeBytes(path("ex.QXL"), old);

    const struct {
        qint64 afterBytes;
        int error;
        int expected;
    } cases[] = {{5, ENOSPC, err::DiskFull}, {0, EACCES, err::PathFileAccessError}, {3, EIO, err::DeviceIOError}};
    for (const auto& c : cases) {
        setWriteFailure(c.afterBytes, c.error);
        EXPECT_EQ(errorOf([&] { writeTextFile(path("ex.QXL"), {"new", "longer content here"}); }), c.expected);
        EXPECT_EQ(readBytes(path("ex.QXL")), old);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ex.QXL"});
    }

    clearWriteFailure();
    writeTextFile(path("ex.QXL"), {"new"});
    EXPECT_EQ(readBytes(path("ex.QXL")), QByteArray("new\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"ex.QXL"});
}

TEST_F(TextFileTest, SaveThroughASymlinkReplacesTheLinkedFile)
{
    writeBytes(path("real.QXL"), "old\r\n");
    ASSERT_EQ(::symlink(QFile::encodeName(path("real.QXL")).constData(),
                        QFile::encodeName(path("link.QXL")).constData()),
              0);
    writeTextFile(path("link.QXL"), {"new"});
    EXPECT_TRUE(QFileInfo(path("link.QXL")).isSymLink());
    EXPECT_EQ(readBytes(path("real.QXL")), QByteArray("new\r\n"));
}

TEST_F(TextFileTest, FileErrorsCarryTheirNumbers)
{
    writeBytes(path("there.txt"), "x\r\n");
    EXPECT_EQ(errorOf([&] { tk::readTextLines(path("missing.txt")); }), err::FileNotFound);
    EXPECT_EQ(errorOf([&] { tk::readTextLines(path("nofolder/missing.txt")); }), err::PathNotFound);
    EXPECT_EQ(errorOf([&] { tk::readTextLines(dir.path()); }), err::PathFileAccessError);
    EXPECT_EQ(errorOf([&] { writeTextFile(path("nofolder/a.txt"), {"x"}); }), err::PathNotFound);
    EXPECT_EQ(errorOf([&] { writeTextFile(dir.path(), {"x"}); }), err::PathFileAccessError);
    EXPECT_EQ(errorOf([&] { makeDir(path("there.txt")); }), err::FileAlreadyExists);
    EXPECT_EQ(errorOf([&] { makeDir(path("a/b")); }), err::PathNotFound);
    EXPECT_EQ(errorOf([&] { fileDate(path("missing.txt")); }), err::FileNotFound);
    EXPECT_EQ(errorOf([&] { copyFile(path("missing.txt"), path("copy.txt")); }), err::FileNotFound);
    EXPECT_EQ(errorOf([&] { copyFile(path("there.txt"), path("nofolder/copy.txt")); }), err::PathNotFound);

    try {
        tk::readTextLines(path("missing.txt"));
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.description(), QStringLiteral("File not found"));
    }
}

TEST(FileError, ErrnoMapsToTheNumbersCallersSwitchOn)
{
    const struct {
        int e;
        int number;
        const char* description;
    } cases[] = {
        {ENOENT, 53, "File not found"},   {EEXIST, 58, "File already exists"},    {ENOSPC, 61, "Disk full"},
        {ENXIO, 68, "Device unavailable"}, {EBUSY, 70, "Permission denied"},     {EACCES, 75, "Path/File access error"},
        {EROFS, 75, "Path/File access error"}, {ENOTDIR, 76, "Path not found"}, {EIO, 57, "Device I/O error"},
    };
    for (const auto& c : cases) {
        const FileError fe = fileErrorFromErrno(c.e);
        EXPECT_EQ(fe.number, c.number) << c.e;
        EXPECT_EQ(fe.description, QString::fromLatin1(c.description)) << c.e;
    }
    EXPECT_EQ(RuntimeError(err::UnexpectedError).description(), QStringLiteral("Unexpected error"));
    EXPECT_EQ(RuntimeError(999, QStringLiteral("Custom")).description(), QStringLiteral("Custom"));
}

TEST_F(TextFileTest, CopyOntoItselfGivesError70AndLeavesTheFileIntact)
{
    const QByteArray clip(100000, 'w');
    makeDir(path("ex_sounds"));
    writeBytes(path("ex_sounds/dog.wav"), clip);

    EXPECT_EQ(errorOf([&] { copyFile(path("ex_sounds/dog.wav"), path("ex_sounds/dog.wav")); }), err::PermissionDenied);
    EXPECT_EQ(errorOf([&] { copyFile(path("ex_sounds/dog.wav"), path("ex_sounds/../ex_sounds/./dog.wav")); }),
              err::PermissionDenied);
    EXPECT_EQ(readBytes(path("ex_sounds/dog.wav")), clip);
}

TEST_F(TextFileTest, CopyReplacesTheTargetOnlyWhenComplete)
{
    writeBytes(path("src.wav"), QByteArray(200000, 's'));
    writeBytes(path("dst.wav"), "old");

    setWriteFailure(70000);
    EXPECT_EQ(errorOf([&] { copyFile(path("src.wav"), path("dst.wav")); }), err::DiskFull);
    EXPECT_EQ(readBytes(path("dst.wav")), QByteArray("old"));

    clearWriteFailure();
    copyFile(path("src.wav"), path("dst.wav"));
    EXPECT_EQ(readBytes(path("dst.wav")), QByteArray(200000, 's'));
    EXPECT_TRUE(sameFile(path("dst.wav"), path("./dst.wav")));
    EXPECT_FALSE(sameFile(path("dst.wav"), path("src.wav")));
    EXPECT_FALSE(sameFile(path("dst.wav"), path("missing.wav")));
}

TEST_F(TextFileTest, FileSystemHelpers)
{
    makeDir(path("Test Results"));
    EXPECT_TRUE(dirExists(path("Test Results")));
    EXPECT_FALSE(fileExists(path("Test Results")));
    writeTextFile(path("Test Results/Ann.TRS"), {"x"});
    EXPECT_TRUE(fileExists(path("Test Results/Ann.TRS")));
    EXPECT_FALSE(dirExists(path("Test Results/Ann.TRS")));
    EXPECT_LE(std::abs(fileDate(path("Test Results/Ann.TRS")).secsTo(QDateTime::currentDateTime())), 60);
    tk::removeFile(path("Test Results/Ann.TRS"));
    EXPECT_FALSE(fileExists(path("Test Results/Ann.TRS")));
    EXPECT_FALSE(fileExists(QString()));
}

TEST(Numbers, PrintNumberHasTheSignPlaceAndATrailingBlank)
{
    const struct {
        double n;
        const char* text;
    } cases[] = {{5, " 5 "}, {-5, "-5 "}, {0, " 0 "}, {300, " 300 "}, {2.5, " 2.5 "}, {0.5, " .5 "}, {-0.5, "-.5 "}};
    for (const auto& c : cases)
        EXPECT_EQ(printNumber(c.n), QString::fromLatin1(c.text)) << c.n;
}

TEST(Numbers, ValIsLenient)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {{" 12 ", 12},  {"12abc", 12}, {"abc", 0},  {"", 0},     {"-3.5", -3.5}, {" + 4", 4},
                 {"1 2", 12},   {".5", 0.5},   {"1.2.3", 1.2}, {"1E2", 100}, {"1E", 1},  {"--1", 0},
                 {"\t7\n", 7},  {" 600 ", 600}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(val(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(Numbers, IsNumericNeedsTheWholeTextToBeANumber)
{
    for (const char* yes : {"12", " 12 ", "-2.5", ".5", "1E3"})
        EXPECT_TRUE(isNumeric(QString::fromLatin1(yes))) << yes;
    for (const char* no : {"", " ", "abc", "12abc", "-", "."})
        EXPECT_FALSE(isNumeric(QString::fromLatin1(no))) << no;
}

TEST(Numbers, RoundHalfEvenAndIntFloor)
{
    const struct {
        double n;
        int rounded;
        int floored;
    } cases[] = {{2.5, 2, 2},    {3.5, 4, 3},   {23.5, 24, 23}, {20.5, 20, 20}, {-2.5, -2, -3},
                 {-3.5, -4, -4}, {2.49, 2, 2},  {2.51, 3, 2},   {-0.4, 0, -1},  {7, 7, 7}};
    for (const auto& c : cases) {
        EXPECT_EQ(roundHalfEven(c.n), c.rounded) << c.n;
        EXPECT_EQ(intFloor(c.n), c.floored) << c.n;
    }
}

TEST(Paths, IsBareFileName)
{
    const struct {
        const char* name;
        bool bare;
    } cases[] = {
        {"dog.wav", true},  {"my dog.JPG", true}, {"a..b.wav", true}, {".hidden", true}, {"caf\xC3\xA9.wav", true},
        {"", false},        {".", false},         {"..", false},      {"a/b.wav", false}, {"a\\b.wav", true},
        {"../x.wav", false}, {"..\\x.wav", true}, {"C:", false},     {"C:x.wav", false}, {"/etc/passwd", false},
        {"a\tb", false},    {"a\nb", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isBareFileName(QString::fromUtf8(c.name)), c.bare) << c.name;
}

TEST(Paths, FoldersKeepATrailingSeparator)
{
    const QString sep = QDir::separator();
    EXPECT_EQ(withTrailingSeparator("/home/t"), "/home/t" + sep);
    EXPECT_EQ(withTrailingSeparator("/home/t/"), QStringLiteral("/home/t/"));
    EXPECT_EQ(withTrailingSeparator(QString()), QString());
    EXPECT_EQ(joinPath("/home/t", "a.QXL"), "/home/t" + sep + "a.QXL");
    EXPECT_EQ(joinPath("/home/t/", "a.QXL"), QStringLiteral("/home/t/a.QXL"));
    EXPECT_EQ(joinPath(QString(), "a.QXL"), QStringLiteral("a.QXL"));
}

// ---- Hostile files ------------------------------------------------------------------

namespace {

RefusedFile::Why refusalOf(const QString& path, qint64 cap = kMaxTextFileBytes)
{
    try {
        readFileBytes(path, cap);
    } catch (const RefusedFile& e) {
        return e.why();
    }
    ADD_FAILURE() << "read without refusal: " << path.toStdString();
    return RefusedFile::TooLarge;
}

}  // namespace

TEST_F(TextFileTest, ReadersRefuseFoldersPipesDevicesAndFilesBeyondTheirCap)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(path("zero.QXL")).constData()), 0);
    writeBytes(path("eleven"), "01234567890");
    QFile sparse(path("huge"));
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly) && sparse.resize(kMaxTextFileBytes + 1));
    sparse.close();

    EXPECT_EQ(refusalOf(path("pipe")), RefusedFile::NotRegular);   // not waited on
    EXPECT_EQ(refusalOf(path("zero.QXL")), RefusedFile::NotRegular);
    EXPECT_EQ(refusalOf(dir.path()), RefusedFile::NotRegular);
    EXPECT_EQ(refusalOf(path("eleven"), 10), RefusedFile::TooLarge);
    EXPECT_EQ(refusalOf(path("huge")), RefusedFile::TooLarge);
    EXPECT_EQ(readFileBytes(path("eleven"), 11), QByteArray("01234567890"));
    // A pipe as a copy's source is refused too, not waited on.
    EXPECT_EQ(errorOf([&] { copyFile(path("pipe"), path("copy")); }), err::PathFileAccessError);
}

TEST_F(TextFileTest, SameContentComparesRegularFilesByTheirBytesAndWaitsOnNoPipe)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(path("zero")).constData()), 0);
    QByteArray big(200000, 'x');   // more than one block
    writeBytes(path("a"), big);
    writeBytes(path("same"), big);
    big[150000] = 'y';
    writeBytes(path("late"), big);   // differs in a later block only
    writeBytes(path("short"), big.left(10));
    struct Case {
        const char *a, *b;
        bool same;
    } cases[] = {
        {"a", "same", true}, {"a", "a", true},       {"a", "late", false}, {"a", "short", false},
        {"a", "pipe", false}, {"pipe", "pipe", false}, {"zero", "zero", false}, {"a", "missing", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sameContent(path(c.a), path(c.b)), c.same) << c.a << " " << c.b;
    EXPECT_FALSE(sameContent(dir.path(), dir.path()));
}

// Sets the last change of `path` (a link itself, not where it leads) `seconds` back.
void ageBy(const QString& path, int seconds)
{
    const timespec when{::time(nullptr) - seconds, 0};
    const timespec times[2] = {when, when};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

TEST_F(TextFileTest, ASaveOrAnOpenRemovesOnlyStaleTemporariesOfThisProgram)
{
    // Another save going on in the folder: its temporary is old but held locked.
    const QString busyName = ".busy.QXL.corvandel-tmp00000077";
    writeBytes(path(busyName), "being written");
    const int busy = ::open(QFile::encodeName(path(busyName)).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(busy, 0);
    ASSERT_EQ(lockWhole(busy, LockKind::Exclusive, false), Locked::Held);
    ageBy(path(busyName), 3600);
    const struct {
        const char* name;
        int age;       // seconds since its last change
        bool removed;
        bool marked = true;   // carries the mark a save writes on its temporary
        bool empty = false;   // holds nothing
    } cases[] = {
        {".a.QXL.corvandel-tmp00001f3c", 3600, true},    // a killed save of the file saved next
        {".b.QXP.corvandel-tmpdeadbeef", 121, true},     // of another file of the folder
        {".c.QXL.corvandel-tmp0000002a", 30, false},     // too young: a save may be starting
        {".pic.png.corvandel-tmp0000abcd", 3600, false, false},   // a teacher's file named so
        // A save killed between making its temporary and marking it: empty, without the mark.
        {".e.QXL.corvandel-tmp0000e0e0", 3600, true, false, true},
        {".e.QXL.corvandel-put0000e0e0", 3600, true, false, true},
        {".f.QXL.corvandel-tmp0000f0f0", 30, false, false, true},   // too young: a save may be marking it
        {".g.QXL", 3600, false, false, true},                       // a teacher's empty file
        // Names without this program's mark, or not of its form, are someone else's.
        {".report.odt.tmp1", 3600, false},
        {".a.QXL.tmp1f3c", 3600, false},
        {".a.QXL.corvandel-tmp1f3c", 3600, false},
        {".a.QXL.corvandel-tmp00001F3C", 3600, false},
        {".a.QXL.corvandel-tmp123456789", 3600, false},
        {".a.QXL.corvandel-tmpnothex00", 3600, false},
        {"a.QXL.corvandel-tmp00001f3c", 3600, false},
        {"..corvandel-tmp00001f3c", 3600, false},
        {"...corvandel-tmp00001f3c", 3600, false},
    };
    const char* others[] = {".l.QXL.corvandel-tmp00001f3c", ".d.QXL.corvandel-tmp00001f3c",
                            ".p.QXL.corvandel-tmp00001f3c"};
    const auto plant = [&] {
        for (const auto& c : cases) {
            writeBytes(path(c.name), c.empty ? QByteArray() : QByteArray("half"));
            if (c.marked) {
                ASSERT_EQ(::setxattr(QFile::encodeName(path(c.name)).constData(), "user.corvandel.temporary", "", 0, 0), 0);
            }
            ageBy(path(c.name), c.age);
        }
        // A link, a folder and a pipe of such a name stay whatever their age.
        writeBytes(path("kept"), "the teacher's");
        ASSERT_EQ(::symlink("kept", QFile::encodeName(path(others[0])).constData()), 0);
        ASSERT_TRUE(QDir(dir.path()).mkdir(others[1]));
        ASSERT_EQ(::mkfifo(QFile::encodeName(path(others[2])).constData(), 0600), 0);
        for (const char* other : others)
            ageBy(path(other), 3600);
    };
    const auto check = [&](const char* by) {
        SCOPED_TRACE(by);
        for (const auto& c : cases)
            EXPECT_EQ(QFileInfo::exists(path(c.name)), !c.removed) << c.name;
        EXPECT_TRUE(QFileInfo::exists(path(busyName)));
        EXPECT_TRUE(QFileInfo(path(others[0])).isSymLink());
        EXPECT_EQ(readBytes(path("kept")), QByteArray("the teacher's"));
        EXPECT_TRUE(QFileInfo(path(others[1])).isDir());
        EXPECT_TRUE(QFileInfo::exists(path(others[2])));
    };

    plant();
    writeTextFile(path("a.QXL"), {"x"});
    check("a save");
    for (const char* other : others)
        QDir(dir.path()).remove(other) || QDir(dir.path()).rmdir(other);
    QDir(dir.path()).remove("kept");
    plant();
    removeStaleTemporaries(dir.path());
    check("an open");
    ::close(busy);

    // On a file system that keeps no locks the same are removed, by their age alone.
    QDir(dir.path()).remove(busyName);
    for (const char* other : others)
        QDir(dir.path()).remove(other) || QDir(dir.path()).rmdir(other);
    QDir(dir.path()).remove("kept");
    setLockFailure(ENOLCK);
    plant();
    writeTextFile(path("a.QXL"), {"y"});
    setLockFailure(0);
    for (const auto& c : cases)
        EXPECT_EQ(QFileInfo::exists(path(c.name)), !c.removed) << "without locks: " << c.name;
}

// A save killed half-way (here by the limit on a file's size) leaves its temporary under this
// program's mark, whatever the length of the file's name, and a later save removes it.
TEST_F(TextFileTest, ATemporaryThatAKilledSaveLeftCarriesTheMarkAndALaterSaveRemovesIt)
{
    static const QRegularExpression marked(R"(^\.(.+)\.corvandel-tmp[0-9a-f]{8}$)");
    for (const int length : {5, 240, 255}) {
        SCOPED_TRACE(length);
        const QString name = QString(length - 4, u'n') + ".QXL";
        // Another program's save, ended by the system's limit of a file's size half-way.
        tk::OtherProgram other({"file-size-limit=4096", "save", path(name), QString(65536, u'x')});
        EXPECT_EQ(other.ended(), 128 + SIGXFSZ);
        const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        ASSERT_EQ(left.size(), 1);
        const QRegularExpressionMatch m = marked.match(left[0]);
        ASSERT_TRUE(m.hasMatch()) << left[0].toStdString();
        EXPECT_LE(QFile::encodeName(left[0]).size(), 255);
        EXPECT_TRUE(name.startsWith(m.captured(1)));

        ageBy(path(left[0]), 3600);
        writeTextFile(path(name), {"x"});
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({name}));
        EXPECT_LT(::getxattr(QFile::encodeName(path(name)).constData(), "user.corvandel.temporary", nullptr, 0), 0)
            << "the file put in place carries no mark";
        QFile::remove(path(name));
    }
}

// The files this program's saves write beside the file they put in place: temporaries and the
// files that stand for them while they take their place.
QStringList leftoversIn(const QString& folder)
{
    return QDir(folder).entryList({"*.corvandel-*"}, QDir::Files | QDir::Hidden | QDir::System);
}

bool carriesTheMark(const QString& path)
{
    return ::getxattr(QFile::encodeName(path).constData(), "user.corvandel.temporary", nullptr, 0) >= 0;
}

// A step of a save as the other program names it.
QString stepName(SaveStep step)
{
    switch (step) {
    case SaveStep::Made: return "made";
    case SaveStep::Unmarked: return "unmarked";
    case SaveStep::Renaming: return "renaming";
    case SaveStep::Placed: return "placed";
    case SaveStep::Walked: return "walked";
    }
    return QString();
}

// Runs `action` (the other program's seams and action, testkit/OtherProgramMain.cpp) in another
// program that is killed at `step`.
void killedAt(SaveStep step, const QStringList& action)
{
    tk::OtherProgram other(QStringList{"at-step=kill:" + stepName(step)} + action);
    EXPECT_EQ(other.ended(), 128 + SIGKILL) << "never reached step " << int(step);
}

// Killed at any step, a save or a settings change leaves its old file or its new one whole, never
// marked, and the next save or change in the folder, of any file, removes what it left, at once.
TEST_F(TextFileTest, WhatAKilledSaveOrChangeLeavesTheNextOneInTheFolderRemoves)
{
    const struct {
        SaveStep step;
        bool placed;   // the new file had its place
    } steps[] = {{SaveStep::Made, false}, {SaveStep::Unmarked, false}, {SaveStep::Renaming, false}, {SaveStep::Placed, true}};
    for (const auto& s : steps) {
        SCOPED_TRACE(int(s.step));
        writeBytes(path("a.QXL"), "old");
        killedAt(s.step, {"save", path("a.QXL"), "new"});
        EXPECT_FALSE(leftoversIn(dir.path()).isEmpty());
        EXPECT_EQ(readBytes(path("a.QXL")), s.placed ? "new" : "old");
        EXPECT_FALSE(carriesTheMark(path("a.QXL")));
        writeTextFile(path("b.QXL"), {"x"});
        EXPECT_EQ(leftoversIn(dir.path()), QStringList());

        // The settings the programs change: one change killed, the next one after it.
        const QString settingsFolder = path("settings");
        SettingsFile settings(settingsFolder + "/Corvandel.conf");
        settings.setValue("Run", "First", "1");
        killedAt(s.step, {"set", settings.path(), "Run", "Second", "2"});
        EXPECT_EQ(settings.value("Run", "Second"), s.placed ? std::optional<QString>("2") : std::nullopt);
        settings.setValue("Run", "Third", "3");
        EXPECT_EQ(leftoversIn(settingsFolder), QStringList());
        EXPECT_FALSE(carriesTheMark(settings.path()));
        QDir(settingsFolder).removeRecursively();
    }
}

// A save that another program has going on keeps what it wrote so far through the saves and
// opens of others in the folder, and then puts its file in place.
TEST_F(TextFileTest, ASaveGoingOnElsewhereKeepsItsTemporaryThroughTheCleaningOfOthers)
{
    for (const SaveStep step : {SaveStep::Made, SaveStep::Unmarked, SaveStep::Renaming}) {
        SCOPED_TRACE(int(step));
        tk::OtherProgram other({"at-step=hold:" + stepName(step), "save", path("a.QXL"), "theirs"});
        ASSERT_EQ(other.receive(), 's');   // the other save stands at its step
        const QStringList during = leftoversIn(dir.path());
        EXPECT_FALSE(during.isEmpty());
        writeTextFile(path("b.QXL"), {"mine"});
        removeStaleTemporaries(dir.path());
        EXPECT_EQ(leftoversIn(dir.path()), during);
        other.send('g');
        EXPECT_EQ(other.ended(), 0);
        EXPECT_EQ(readBytes(path("a.QXL")), "theirs");
        EXPECT_EQ(leftoversIn(dir.path()), QStringList());
    }
}

// On a file system whose locks tell nothing (a share mounted without them), what a killed save
// left may be a save still going on elsewhere: it goes only once it has not changed for two
// minutes.
TEST_F(TextFileTest, WhereLocksTellNothingAKilledSavesFilesGoOnceTheyAreTwoMinutesOld)
{
    setLockFailure(ENOLCK);
    killedAt(SaveStep::Unmarked, {"no-locks", "save", path("a.QXL"), "new"});
    const QStringList left = leftoversIn(dir.path());
    ASSERT_EQ(left.size(), 2);
    writeTextFile(path("b.QXL"), {"x"});
    EXPECT_EQ(leftoversIn(dir.path()), left);
    for (const QString& name : left)
        ageBy(path(name), 121);
    writeTextFile(path("b.QXL"), {"y"});
    EXPECT_EQ(leftoversIn(dir.path()), QStringList());
}

TEST_F(TextFileTest, ASaveThatFailsRemovesWhatItMadeAndNothingElse)
{
    writeBytes(path("old.QXP"), "old");
    writeBytes(path("red.png"), "red");
    writeBytes(path("blue.png"), "blue");
    QDir(dir.path()).mkdir("shared");
    writeBytes(path("shared/there.png"), "there before");
    ASSERT_EQ(::symlink("shared", QFile::encodeName(path("linked_pics")).constData()), 0);
    const auto save = [&](bool kept) {
        SaveUndo undo;
        makeDir(path("new_pics"));
        copyFile(path("red.png"), path("new_pics/red.png"));
        copyFile(path("red.png"), path("linked_pics/red.png"));
        copyFile(path("blue.png"), path("shared/there.png"));   // replaces what was there
        {
            SaveUndo inner;   // a step of the save that went through
            copyFile(path("blue.png"), path("linked_pics/blue.png"));
            inner.keep();
        }
        writeFileAtomically(path("old.QXP"), "new");
        writeFileAtomically(path("new.QXP"), "new");
        makeDir(path("other_pics"));
        writeBytes(path("other_pics/someone.png"), "put there meanwhile");
        if (kept)
            undo.keep();
    };
    save(false);
    EXPECT_FALSE(QFileInfo::exists(path("new_pics")));
    EXPECT_FALSE(QFileInfo::exists(path("shared/red.png")));
    EXPECT_FALSE(QFileInfo::exists(path("shared/blue.png")));
    EXPECT_FALSE(QFileInfo::exists(path("new.QXP")));
    EXPECT_TRUE(QFileInfo(path("linked_pics")).isSymLink());
    EXPECT_EQ(readBytes(path("shared/there.png")), QByteArray("blue"));   // replaced files stay
    EXPECT_EQ(readBytes(path("old.QXP")), QByteArray("new"));
    EXPECT_EQ(readBytes(path("other_pics/someone.png")), QByteArray("put there meanwhile"));
    EXPECT_EQ(readBytes(path("red.png")), QByteArray("red"));

    QDir(path("other_pics")).removeRecursively();
    save(true);
    for (const char* made : {"new_pics/red.png", "shared/red.png", "shared/blue.png", "new.QXP"})
        EXPECT_TRUE(QFileInfo::exists(path(made))) << made;
}

// A file shared by group and by its access list (a class folder's exercise, the teachers'
// password file) is replaced by a file that keeps both, and the mode after them: every way a
// file is replaced, also where a link leads.
TEST_F(TextFileTest, AReplacedFileKeepsItsGroupItsAccessListAndThenItsMode)
{
    const gid_t group = tk::otherGroup();
    ASSERT_NE(group, ::getegid());
    writeBytes(path("clip"), "new\r\n");
    ASSERT_EQ(::symlink("linked.QXL", QFile::encodeName(path("link.QXL")).constData()), 0);
    const struct {
        const char* what;
        QString file;   // the file that is replaced
        std::function<void()> replace;
    } cases[] = {
        {"written", path("ex.QXL"), [&] { writeTextFile(path("ex.QXL"), {"new"}); }},
        {"copied", path("pic.png"), [&] { copyFile(path("clip"), path("pic.png"), AtLink::Replace); }},
        {"written where a link leads", path("linked.QXL"), [&] { writeTextFile(path("link.QXL"), {"new"}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        makeSharedFile(c.file, group);
        struct stat before;
        ASSERT_EQ(::stat(QFile::encodeName(c.file).constData(), &before), 0);
        const QByteArray list = aclOf(c.file);
        ASSERT_TRUE(list.contains("user:4243:rw-")) << list.constData();

        c.replace();
        struct stat after;
        ASSERT_EQ(::stat(QFile::encodeName(c.file).constData(), &after), 0);
        EXPECT_NE(after.st_ino, before.st_ino);   // a new file
        EXPECT_EQ(readBytes(c.file), QByteArray("new\r\n"));
        EXPECT_EQ(after.st_gid, group);
        EXPECT_EQ(aclOf(c.file), list);
        EXPECT_EQ(after.st_mode & 07777, 0660u);
    }
}

// A file written with a mode of its own has that mode and no access list but the mode's, in a
// folder whose default access list would give another account and group a say in it, and in
// place of a file that had one.
TEST_F(TextFileTest, AFileWrittenWithItsModeHasNoAccessListBeyondIt)
{
    acl_t acl = ::acl_from_text("u::rwx,u:4243:rwx,g::rwx,g:4200:rw-,m::rwx,o::r-x");
    ASSERT_NE(acl, nullptr);
    ASSERT_EQ(::acl_set_file(QFile::encodeName(dir.path()).constData(), ACL_TYPE_DEFAULT, acl), 0)
        << std::strerror(errno);
    ::acl_free(acl);
    makeSharedFile(path("old.TRS"), ::getegid());
    for (const char* name : {"new.TRS", "old.TRS"}) {
        SCOPED_TRACE(name);
        writeFileAtomically(path(name), "result\r\n", AtLink::Replace, 0640);
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(path(name)).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        EXPECT_EQ(::acl_extended_file(QFile::encodeName(path(name)).constData()), 0) << aclOf(path(name)).constData();
        EXPECT_EQ(readBytes(path(name)), QByteArray("result\r\n"));
    }
}

// Where this account may not give the new file the old one's group, nothing is replaced: the
// old file stays as it was, no temporary is left, and the error names the file and the group.
// A file of the account's own group is replaced as ever.
TEST_F(TextFileTest, AFileWhoseGroupCannotBeKeptIsNotReplaced)
{
    const gid_t group = tk::otherGroup();
    makeSharedFile(path("shared.QXL"), group);
    writeBytes(path("own.QXL"), "old\r\n");
    const QByteArray list = aclOf(path("shared.QXL"));
    setGroupChangeRefused(true);
    try {
        writeTextFile(path("shared.QXL"), {"new"});
        ADD_FAILURE() << "replaced";
    } catch (const GroupNotKept& e) {
        EXPECT_EQ(e.number(), err::PathFileAccessError);
        EXPECT_EQ(e.path(), path("shared.QXL"));
        const struct group* named = ::getgrgid(group);
        EXPECT_EQ(e.group(), named ? QString::fromLocal8Bit(named->gr_name) : QString::number(group));
    }
    EXPECT_EQ(errorOf([&] { copyFile(path("own.QXL"), path("shared.QXL")); }), err::PathFileAccessError);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path("shared.QXL")).constData(), &st), 0);
    EXPECT_EQ(st.st_gid, group);
    EXPECT_EQ(aclOf(path("shared.QXL")), list);
    EXPECT_EQ(readBytes(path("shared.QXL")), QByteArray("old\r\n"));

    writeTextFile(path("own.QXL"), {"new"});
    EXPECT_EQ(readBytes(path("own.QXL")), QByteArray("new\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"own.QXL", "shared.QXL"}));
}

TEST_F(TextFileTest, ACopyThatReplacesLinksWritesTheLinkNotWhereItLeads)
{
    writeBytes(path("private"), "secret");
    writeBytes(path("clip"), "sound");
    ASSERT_EQ(::symlink("private", QFile::encodeName(path("planted")).constData()), 0);
    copyFile(path("clip"), path("planted"), AtLink::Replace);
    EXPECT_EQ(readBytes(path("private")), QByteArray("secret"));
    EXPECT_FALSE(QFileInfo(path("planted")).isSymLink());
    EXPECT_EQ(readBytes(path("planted")), QByteArray("sound"));
}

TEST_F(TextFileTest, AWrittenFileCountsOnlyAsARegularFileInsideItsFolder)
{
    QDir(dir.path()).mkpath("results");
    QDir(dir.path()).mkpath("elsewhere");
    writeBytes(path("private"), "secret");
    writeBytes(path("results/ann.TRS"), "a");
    writeBytes(path("elsewhere/bob.TRS"), "b");
    const auto link = [&](const char* target, const QString& at) {
        ASSERT_EQ(::symlink(target, QFile::encodeName(path(at)).constData()), 0);
    };
    link("ann.TRS", "results/inside.TRS");
    link("../private", "results/out.TRS");
    link("nothing.TRS", "results/dangling.TRS");
    link("elsewhere", "linked");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("results/pipe.TRS")).constData(), 0600), 0);

    const struct {
        QString path;
        bool found;
    } cases[] = {
        {path("results/ann.TRS"), true},
        {path("results/inside.TRS"), true},
        {path("linked/bob.TRS"), true},   // its folder reached through a link
        {path("results/out.TRS"), false},
        {path("results/dangling.TRS"), false},
        {path("results/pipe.TRS"), false},
        {path("results/none.TRS"), false},
        {path("results"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isRegularFileInItsFolder(c.path), c.found) << c.path.toStdString();
}

// Once a save has walked to its folder on a share, it asks the share for none of the folder's
// names again: the look at the file, the temporary, the rename, the flush and the sweep of
// leftovers all work from the folder it reached. From the walk on, a lookup of "lessons" or
// "unit" waits on the hold; the watcher lets the first one go on, and tells whether it was the
// save's or the test's own look once the save is over.
TEST_F(TextFileTest, ASaveOnAShareAsksForNoneOfItsFoldersNamesAfterItsWalk)
{
    tk::FuseShare share;
    ASSERT_TRUE(QDir().mkpath(share.folder(QStringLiteral("lessons/unit"))));
    writeBytes(share.folder(QStringLiteral("lessons/unit/old.QXL")), "old\r\n");
    for (const char* name : {"old.QXL", "new.QXL"}) {
        SCOPED_TRACE(name);
        std::atomic<bool> saved{false};
        bool heldTheSave = false;
        std::thread watcher;
        setSaveStepWatch([&](SaveStep step) {
            if (step != SaveStep::Walked)
                return;
            share.hold(tk::share::Lookup, {QStringLiteral("lessons"), QStringLiteral("unit")});
            watcher = std::thread([&] {
                if (share.waitHeld()) {
                    heldTheSave = !saved;
                    share.release();
                }
            });
        });
        const QString target = share.path(QStringLiteral("lessons/unit/") + QLatin1String(name));
        int error = -1;
        std::thread save([&] { error = errorOf([&] { writeTextFile(target, {"new"}); }); });
        save.join();
        setSaveStepWatch({});
        saved = true;
        // Held while the watcher still waits (the save asked nothing): it ends the watcher.
        EXPECT_TRUE(QFileInfo::exists(share.path(QStringLiteral("lessons/unit"))));
        ASSERT_TRUE(watcher.joinable());
        watcher.join();
        EXPECT_EQ(error, 0);
        EXPECT_FALSE(heldTheSave);
        EXPECT_EQ(readBytes(share.folder(QStringLiteral("lessons/unit/") + QLatin1String(name))), "new\r\n");
    }
    EXPECT_EQ(QDir(share.folder(QStringLiteral("lessons/unit"))).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"new.QXL", "old.QXL"}));
    EXPECT_EQ(share.overdue(), 0);
}

// A folder swapped for a link to another one between the save's walk and its rename never
// takes the save there: the file lands in the folder that was walked, also when the teacher's
// link to the exercise led there, and nothing is written where the new link leads.
TEST_F(TextFileTest, AFolderSwappedForALinkAfterTheWalkNeverRedirectsTheSave)
{
    struct Case {
        const char* saved;    // the path the save is given
        const char* landed;   // where the file is found after the swap
    };
    const Case cases[] = {
        {"unit/ex.QXL", "walked/ex.QXL"},
        {"unit/old.QXL", "walked/old.QXL"},
        {"linked.QXL", "walked/ex.QXL"},   // the teacher's link to unit/ex.QXL, followed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const auto at = [&root](const QString& name) { return root.filePath(name); };
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("unit")));
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("elsewhere")));
        writeBytes(at(QStringLiteral("unit/old.QXL")), "old\r\n");
        ASSERT_EQ(::symlink("unit/ex.QXL", QFile::encodeName(at(QStringLiteral("linked.QXL"))).constData()), 0);
        setSaveStepWatch([&](SaveStep step) {
            if (step != SaveStep::Walked)
                return;
            ASSERT_EQ(::rename(QFile::encodeName(at(QStringLiteral("unit"))).constData(),
                               QFile::encodeName(at(QStringLiteral("walked"))).constData()),
                      0);
            ASSERT_EQ(::symlink("elsewhere", QFile::encodeName(at(QStringLiteral("unit"))).constData()), 0);
        });
        EXPECT_EQ(errorOf([&] { writeTextFile(at(QLatin1String(c.saved)), {"new"}); }), 0);
        setSaveStepWatch({});
        EXPECT_EQ(readBytes(at(QLatin1String(c.landed))), "new\r\n");
        EXPECT_EQ(QDir(at(QStringLiteral("elsewhere"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList());
        EXPECT_TRUE(QFileInfo(at(QStringLiteral("linked.QXL"))).isSymLink());
    }
}
