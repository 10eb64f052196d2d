// Every format opens its file one way (textfmt::readExerciseBytes): a file over the format's
// limit is refused as too large before it is read, anything but a regular file is refused
// without being waited on, and a missing file is error 53.
#include "formats/DialogueFile.h"
#include "formats/MixGapFile.h"
#include "formats/MultiChoiceFile.h"
#include "formats/PicSoundFile.h"
#include "formats/PictureMatchFile.h"
#include "formats/SoundMatchFile.h"
#include "formats/TextFormat.h"
#include "formats/TextMatchFile.h"
#include "runtime/Errors.h"
#include "runtime/TextFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace {

struct FormatOpenWithLimit {
    const char* name;
    qint64 limit;
    int refused;   // the error of a file too large or not a regular file
    std::function<void(const QString&)> read;
};

const FormatOpenWithLimit kOpenWithLimitFormats[] = {
    {"Text Match", textfmt::kMaxFileBytes, rt::err::Overflow, [](const QString& p) { TextMatchFile::read(p); }},
    {"Sound Match", textfmt::kMaxFileBytes, rt::err::Overflow, [](const QString& p) { SoundMatchFile::read(p); }},
    {"Picture Match", PictureMatchFile::kMaxBytes, rt::err::TypeMismatch,
     [](const QString& p) { PictureMatchFile::read(p); }},
    {"Pic-Sound", PicSoundFile::kMaxBytes, rt::err::TypeMismatch, [](const QString& p) { PicSoundFile::read(p); }},
    {"Mix & Gap", textfmt::kMaxFileBytes, rt::err::Overflow, [](const QString& p) { MixGapFile::read(p, "/m/"); }},
    {"Dialogue", textfmt::kMaxFileBytes, rt::err::Overflow, [](const QString& p) { DialogueFile::read(p, "/m/"); }},
    {"Multi-Choice", textfmt::kMaxFileBytes, rt::err::Overflow,
     [](const QString& p) { MultiChoiceFile::read(p, "/m/"); }},
};

// The error a read throws: its number and whether it came as a damaged file with its message.
struct Refusal {
    int number = 0;
    QString damagedBecause;
};

Refusal refusalOf(const FormatOpenWithLimit& f, const QString& path)
{
    try {
        f.read(path);
    } catch (const textfmt::DamagedFile& e) {
        return {e.number(), e.description()};
    } catch (const rt::RuntimeError& e) {
        return {e.number(), QString()};
    }
    return {};
}

TEST(OpenWithLimitTest, EveryFormatRefusesAFileOverItsLimitAPipeAndAFolderAndMissesAMissingFile)
{
    QTemporaryDir dir;
    const QString huge = dir.filePath("huge"), atLimit = dir.filePath("at-limit"), pipe = dir.filePath("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString tooLarge = "This file is too large to be an exercise file.";
    for (const FormatOpenWithLimit& f : kOpenWithLimitFormats) {
        SCOPED_TRACE(f.name);
        // Sparse files: their size is what counts.
        for (const auto& [path, size] : {std::pair{huge, f.limit + 1}, std::pair{atLimit, f.limit}}) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(size));
        }
        const Refusal large = refusalOf(f, huge);
        EXPECT_EQ(large.number, f.refused);
        EXPECT_EQ(large.damagedBecause, tooLarge);
        // A file of the limit is read (and found damaged for what it holds, not its size).
        EXPECT_NE(refusalOf(f, atLimit).damagedBecause, tooLarge);
        const int notRegular = f.refused == rt::err::TypeMismatch ? f.refused : int(rt::err::PathFileAccessError);
        EXPECT_EQ(refusalOf(f, pipe).number, notRegular);   // returns: never waits on the pipe
        EXPECT_EQ(refusalOf(f, dir.path()).number, notRegular);
        EXPECT_EQ(refusalOf(f, dir.filePath("missing")).number, rt::err::FileNotFound);
    }
}

} // namespace
