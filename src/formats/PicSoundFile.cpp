#include "formats/PicSoundFile.h"

#include "formats/ExerciseFile.h"
#include "shell/ClipLength.h"
#include "formats/MatchMedia.h"
#include "runtime/Errors.h"
#include "runtime/TextFile.h"
#include "shell/RORozoModule.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

using rt::RuntimeError;

const QString PicSoundFile::kAlteredMessage = QStringLiteral(
    "The format of this exercise has been altered, typically due to internet download, and it cannot be opened.");
const QString PicSoundFile::kAlteredTitle = QStringLiteral("Cannot open exercise.");

namespace {

constexpr int kRows = PicSoundExercise::kRows;
constexpr int kSecondsLine = 1 + 2 * kRows;   // index of line 34

// A media name line: empty or a bare file name, else the file is refused.
QString nameOf(const QString& line)
{
    bool rejected = false;
    const QString name = ExerciseFile::mediaName(ExerciseFile::bounded(line, ExerciseFile::kMaxNameChars), &rejected);
    if (rejected)
        throw RuntimeError(rt::err::TypeMismatch);
    return name;
}

// The seconds line: a number, made whole and held within 0..32767; an empty line is 0.
int secondsOf(const QString& line)
{
    if (line.trimmed().isEmpty())
        return 0;
    if (!rt::isNumeric(line))
        throw RuntimeError(rt::err::TypeMismatch);
    const double v = rt::val(line);
    if (std::isnan(v))
        throw RuntimeError(rt::err::TypeMismatch);
    return rt::roundHalfEven(std::clamp<double>(v, 0, ClipLength::kMaxSeconds));
}

} // namespace

QStringList PicSoundFile::lines(const PicSoundExercise& ex)
{
    QStringList out;
    out << ex.instructions;
    for (int i = 0; i < kRows; ++i)
        out << ex.soundNames[i] << ex.pictureNames[i];
    out << QString::number(qBound(0, ex.soundSeconds, ClipLength::kMaxSeconds));
    // A language read from a file goes back as the text of its line.
    out << (ex.languageOffset.isText() ? ex.languageOffset.toString()
                                       : rt::printNumber(ex.languageOffset.toDouble()));
    return out;
}

void PicSoundFile::write(const QString& path, const PicSoundExercise& exercise)
{
    rt::writeTextFile(path, lines(exercise));
}

PicSoundExercise PicSoundFile::parse(const QByteArray& bytes)
{
    if (bytes.size() > kMaxBytes)
        throw RuntimeError(rt::err::TypeMismatch);
    const QStringList lines = rt::splitTextLines(rt::fromCp1252(bytes));
    if (lines.isEmpty())
        throw RuntimeError(rt::err::InputPastEndOfFile);
    PicSoundExercise ex;
    if (lines.size() == 1) {
        ex.endsAfterFirstLine = true;
        return ex;
    }
    if (lines.size() <= kSecondsLine)
        throw RuntimeError(rt::err::InputPastEndOfFile);

    using F = ExerciseFile;
    ex.instructions = F::bounded(lines[0], kMaxInstructionChars);
    for (int i = 0; i < kRows; ++i) {
        ex.soundNames[i] = nameOf(lines[1 + 2 * i]);
        ex.pictureNames[i] = nameOf(lines[2 + 2 * i]);
    }
    ex.soundSeconds = secondsOf(F::bounded(lines[kSecondsLine], F::kMaxNumberChars));
    ex.languageOffset = lines.size() > kSecondsLine + 1
                            ? F::languageOffsetOf(F::bounded(lines[kSecondsLine + 1], F::kMaxNumberChars))
                            : rt::Variant(0);
    return ex;
}

PicSoundExercise PicSoundFile::read(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw RuntimeError(rt::err::FileNotFound);
    // A folder, a device or a pipe is no exercise; neither is a file of many megabytes.
    if (!info.isFile() || info.size() > kMaxBytes)
        throw RuntimeError(rt::err::TypeMismatch);
    return parse(rt::readFileBytes(path));
}

QString PicSoundFile::mediaFolder(const QString& exerciseFolder, const QString& exerciseFileName)
{
    return MatchMedia::folderOf(exerciseFolder, exerciseFileName, QStringLiteral("_files"));
}

void PicSoundFile::toState(const PicSoundExercise& ex, const QString& mediaFolder)
{
    auto& m = RORozoModule;
    m.PSInstructions = ex.instructions;
    auto pathOf = [&](const QString& name) { return name.isEmpty() ? QString() : rt::joinPath(mediaFolder, name); };
    for (int i = 0; i <= kRows; ++i) {
        m.PSSoundNames[i] = i < kRows ? ex.soundNames[i] : QString();
        m.PSSoundPaths[i] = pathOf(m.PSSoundNames[i]);
        m.PSPictureNames[i] = i < kRows ? ex.pictureNames[i] : QString();
        m.PSPicturePaths[i] = pathOf(m.PSPictureNames[i]);
    }
    m.SoundSeconds = ex.soundSeconds;
    m.LanguageOffset = ex.languageOffset;
}
