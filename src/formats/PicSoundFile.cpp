/*
 * Reads and writes the fixed 35-line Pic-Sound file of sixteen clip and picture rows. lines() and
 * parse() walk the same order, and parse reads through a FieldReader that keeps one-line input, so
 * such a file is flagged rather than read. Media names are checked as bare file names as they are
 * read, and the seconds line is made whole and bounded.
 */
#include "formats/PicSoundFile.h"

#include "formats/ExerciseFile.h"
#include "formats/ExerciseTypes.h"
#include "formats/MatchMedia.h"
#include "formats/TextFormat.h"
#include "runtime/Errors.h"
#include "runtime/TextFile.h"


#include <algorithm>
#include <cmath>

namespace {

constexpr int kRows = PicSoundExercise::kRows;

using textfmt::damaged;
using textfmt::quoted;
using textfmt::What;

// A media name line: empty or a bare file name, else the file is refused.
QString nameOf(textfmt::FieldReader& r, const What& what)
{
    const QString line = r.name(what);
    bool rejected = false;
    // mediaName reports a name that is no bare file name through `rejected`; the refusal then
    // names the line as read.
    const QString name = ExerciseFile::mediaName(line, &rejected);
    if (rejected)
        textfmt::refuseMediaName(what, line);
    return name;
}

// The seconds line: a number, made whole and held within 0..32767; an empty line is 0.
int secondsOf(const QString& line)
{
    // A line of nothing but blanks counts as no length.
    if (line.trimmed().isEmpty())
        return 0;
    const double v = rt::val(line);
    // Both a non-numeric line and a NaN value stop the read as damaged.
    if (!rt::isNumeric(line) || std::isnan(v))
        damaged(rt::err::TypeMismatch, QStringLiteral("the clip length is not a number (%1).").arg(quoted(line)));
    // Clamped first, then rounded half to even: 37.5 gives 38, 36.5 gives 36, -3 gives 0, 40000
    // gives 32767.
    return rt::roundHalfEven(std::clamp<double>(v, 0, ExerciseFile::kMaxClipSeconds));
}

} // namespace

QStringList PicSoundFile::lines(const PicSoundExercise& ex)
{
    QStringList out;
    out << ex.instructions;
    for (int i = 0; i < kRows; ++i)
        out << ex.soundNames[i] << ex.pictureNames[i];
    // The writer bounds the seconds the same way, so a stray value never reaches the file.
    out << QString::number(qBound(0, ex.soundSeconds, ExerciseFile::kMaxClipSeconds));
    out << ExerciseFile::languageLineText(ex.languageOffset);
    return out;
}

void PicSoundFile::write(const QString& path, const PicSoundExercise& exercise)
{
    textfmt::writeExerciseFile(path, lines(exercise));
}

PicSoundExercise PicSoundFile::parse(const QByteArray& bytes)
{
    // Checked before any line is split, for bytes that did not come through read().
    if (bytes.size() > kMaxBytes)
        throw textfmt::DamagedFile(rt::err::TypeMismatch, QStringLiteral("This file is too large to be an exercise file."));
    textfmt::FieldReader r(bytes, textfmt::FieldReader::OneLine::Kept);
    PicSoundExercise ex;
    // Only the flag is set; every other field stays at its default.
    if (r.oneLine()) {
        ex.arrivedAsOneLine = true;
        return ex;
    }

    using F = ExerciseFile;
    ex.instructions = r.next("the instructions", kMaxInstructionChars);
    for (int i = 0; i < kRows; ++i) {
        ex.soundNames[size_t(i)] = nameOf(r, What("the clip of question %1 of 16", i + 1));
        ex.pictureNames[size_t(i)] = nameOf(r, What("the picture of question %1 of 16", i + 1));
    }
    ex.soundSeconds = secondsOf(r.next("the clip length", F::kMaxNumberChars));
    // Lines after the language are not read.
    ex.languageOffset = r.language();
    ex.windowsLines = r.windowsLines();
    return ex;
}

PicSoundExercise PicSoundFile::read(const QString& path)
{
    // A folder, a device or a pipe is no exercise; neither is a file of many megabytes.
    return parse(textfmt::readExerciseBytes(path, kMaxBytes, rt::err::TypeMismatch));
}

QString PicSoundFile::mediaFolder(const QString& exerciseFolder, const QString& exerciseFileName)
{
    return MatchMedia::folderOf(exerciseFolder, exerciseFileName, QLatin1String(exerciseType(ExerciseType::PicSound).mediaSuffix));
}
