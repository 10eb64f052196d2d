/*
 * Turns a Sound Match exercise into the lines of its file and back. lines lists the fields in file
 * order and write hands them to textfmt::writeExerciseFile. read fetches the bytes with
 * textfmt::readExerciseBytes, and parse takes each field from a FieldReader in that same order,
 * throwing a DamagedFile at the first field that breaks the format. mediaFolder builds the clips'
 * folder from the Sound Match media suffix.
 */
#include "formats/SoundMatchFile.h"

#include "formats/ExerciseFile.h"
#include "formats/ExerciseTypes.h"
#include "formats/MatchMedia.h"
#include "formats/TextFormat.h"
#include "runtime/TextFile.h"


#include <cmath>

using rt::RuntimeError;

QStringList SoundMatchFile::lines(const SoundMatchExercise& ex)
{
    // The count is taken from soundNames, and texts is read with value(i), so a shorter texts list
    // writes empty lines and is never indexed past its end.
    const int n = ex.itemCount();
    QStringList out;
    out << rt::printNumber(n) << ex.instructions;
    for (int i = 0; i < n; ++i)
        out << ex.soundNames[i];
    for (int i = 0; i < n; ++i)
        out << ex.texts.value(i);
    out << ex.exerciseImage.toString();
    // The flag and the seconds are written as bare numbers ("1"), unlike the count, which
    // printNumber writes as " 3 ".
    out << QString::number(ex.jumbledWordsAvailable);
    out << QString::number(ex.soundSeconds);
    out << ExerciseFile::languageLineText(ex.languageOffset);
    return out;
}

void SoundMatchFile::write(const QString& path, const SoundMatchExercise& exercise)
{
    textfmt::writeExerciseFile(path, lines(exercise));
}

namespace {

using textfmt::damaged;
using textfmt::quoted;
using textfmt::What;

// The count of line 1: its numeric value, which must be a whole number 0..kMaxMatchItems; a line that
// holds no number counts 0.
int countOfSoundMatchFile(const QString& line)
{
    const double n = rt::val(line);
    // "2.5" fails the floor test and "17" fails the upper bound; both give error 9 rather than
    // being rounded.
    if (!std::isfinite(n) || n != std::floor(n) || n < 0 || n > kMaxMatchItems)
        damaged(rt::err::SubscriptOutOfRange, QStringLiteral("the item count is %1, but it must be a whole number from 0 to %2.")
                                                  .arg(quoted(line.trimmed()), QString::number(kMaxMatchItems)));
    return int(n);
}

// A bare number line (flag, seconds) within [low, high]; an empty line reads as 0.
int wholeNumberOf(const QString& line, const What& what, int low, int high)
{
    if (line.trimmed().isEmpty())
        return 0;
    if (!rt::isNumeric(line))
        damaged(rt::err::TypeMismatch, QStringLiteral("%1 is not a number (%2).").arg(what.text(), quoted(line)));
    const double v = rt::val(line);
    // A value within half a unit of the range is rounded half to even, so 0.5 seconds reads as 0
    // and 32767.4 as 32767. Anything else becomes low - 1, which the next test always refuses:
    // -0.6 seconds gives -1.
    const int n = std::isfinite(v) && v >= low - 0.5 && v <= high + 0.5 ? rt::roundHalfEven(v) : low - 1;
    if (n < low || n > high)
        damaged(rt::err::TypeMismatch, QStringLiteral("%1 is %2, but it must be %3 to %4.")
                                           .arg(what.text(), quoted(line.trimmed()), QString::number(low),
                                                QString::number(high)));
    return n;
}

} // namespace

SoundMatchExercise SoundMatchFile::parse(const QByteArray& bytes)
{
    using F = ExerciseFile;
    textfmt::FieldReader r(bytes, textfmt::FieldReader::OneLine::Kept);
    SoundMatchExercise ex;
    if (r.oneLine()) {
        ex.arrivedAsOneLine = true;
        return ex;
    }
    const int n = countOfSoundMatchFile(r.next("the item count", F::kMaxNumberChars));
    ex.instructions = r.next("the instructions", kMaxInstructionChars);
    for (int i = 1; i <= n; ++i) {
        // Clips are looked for in the media folder only: a file naming one elsewhere is
        // refused whole, since every row stands on its clip.
        const What what("clip %1 of %2", i, n);
        const QString name = r.name(what);
        bool rejected = false;
        F::mediaName(name, &rejected);
        if (rejected)
            textfmt::refuseMediaName(what, name);
        // A blank name reads as "" through r.name, so it is refused here too.
        if (name.isEmpty())
            damaged(rt::err::TypeMismatch, QStringLiteral("%1 names no file.").arg(what.text()));
        ex.soundNames << name;
    }
    for (int i = 1; i <= n; ++i)
        ex.texts << r.next(What("the text of clip %1 of %2", i, n), kMaxTextChars);
    ex.exerciseImage = r.next("the exercise image line", kMaxImageChars);
    const What flag("the jumbled-words flag"), seconds("the clip length");
    ex.jumbledWordsAvailable = wholeNumberOf(r.next(flag, F::kMaxNumberChars), flag, -32768, 32767);
    ex.soundSeconds = wholeNumberOf(r.next(seconds, F::kMaxNumberChars), seconds, 0, 32767);
    // Lines after the language are not read.
    ex.languageOffset = r.language();
    // This is taken after the last line is read, so it also covers the language line.
    ex.windowsLines = r.windowsLines();
    return ex;
}

SoundMatchExercise SoundMatchFile::read(const QString& path)
{
    return parse(textfmt::readExerciseBytes(path));
}

QString SoundMatchFile::mediaFolder(const QString& exerciseFolder, const QString& exerciseFileName)
{
    return MatchMedia::folderOf(exerciseFolder, exerciseFileName, QLatin1String(exerciseType(ExerciseType::SoundMatch).mediaSuffix));
}
