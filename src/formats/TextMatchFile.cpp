#include "formats/TextMatchFile.h"

#include "formats/ExerciseFile.h"
#include "formats/MatchMedia.h"
#include "runtime/TextFile.h"

#include <cmath>

using rt::RuntimeError;

QStringList TextMatchFile::lines(const TextMatchExercise& ex)
{
    const int n = int(ex.fixedItems.size());
    QStringList out;
    out << rt::printNumber(n) << ex.instructions;
    for (int i = 0; i < n; ++i)
        out << ex.fixedItems[i];
    for (int i = 0; i < n; ++i)
        out << ex.jumbledItems.value(i);
    out << ex.exerciseImage.toString();
    out << QString::number(ex.jumbledWordsAvailable);
    out << ex.soundName;
    // A language read from a file goes back as the text of its line.
    out << (ex.languageOffset.isText() ? ex.languageOffset.toString()
                                       : rt::printNumber(ex.languageOffset.toDouble()));
    return out;
}

void TextMatchFile::write(const QString& path, const TextMatchExercise& exercise)
{
    rt::writeTextFile(path, lines(exercise));
}

namespace {

// The count of line 1: a whole number 0..16.
int countOf(const QString& line)
{
    if (!rt::isNumeric(line))
        throw RuntimeError(rt::err::TypeMismatch);
    const double n = rt::val(line);
    if (n != std::floor(n) || n < 0 || n > 16)
        throw RuntimeError(rt::err::SubscriptOutOfRange);
    return int(n);
}

// The flag line as a number; an empty line reads as 0.
int flagOf(const QString& line)
{
    if (line.trimmed().isEmpty())
        return 0;
    if (!rt::isNumeric(line))
        throw RuntimeError(rt::err::TypeMismatch);
    const double flag = rt::val(line);
    if (!(flag > -32769 && flag < 32768))   // a 16-bit integer in the file
        throw RuntimeError(rt::err::Overflow);
    return int(flag);
}

} // namespace

TextMatchExercise TextMatchFile::parse(const QByteArray& bytes, bool* lfOnly)
{
    const QString text = rt::fromCp1252(bytes);
    QStringList lines = rt::splitTextLines(text);
    const bool oneLine = lines.size() == 1;
    if (oneLine)
        lines = rt::splitAtLineBreaks(lines.first());
    if (lines.isEmpty())   // also a file of one line break
        throw RuntimeError(rt::err::InputPastEndOfFile);
    if (lfOnly)
        *lfOnly = oneLine;

    using F = ExerciseFile;
    const int n = countOf(F::bounded(lines.first(), F::kMaxNumberChars));
    if (lines.size() < 2 * n + 5)
        throw RuntimeError(rt::err::InputPastEndOfFile);

    TextMatchExercise ex;
    ex.itemCount = lines[0];
    ex.instructions = F::bounded(lines[1], kMaxInstructionChars);
    for (int i = 0; i < n; ++i) {
        ex.fixedItems << F::bounded(lines[2 + i], kMaxItemChars);
        ex.jumbledItems << F::bounded(lines[2 + n + i], kMaxItemChars);
    }
    ex.exerciseImage = F::bounded(lines[2 * n + 2], kMaxImageChars);
    ex.jumbledWordsAvailable = flagOf(F::bounded(lines[2 * n + 3], F::kMaxNumberChars));
    ex.soundName = F::mediaName(F::bounded(lines[2 * n + 4], F::kMaxNameChars), &ex.soundNameRejected);
    if (lines.size() > 2 * n + 5)
        ex.languageOffset = F::bounded(lines[2 * n + 5], F::kMaxNumberChars);
    else
        ex.languageOffset = 0;
    return ex;
}

TextMatchExercise TextMatchFile::read(const QString& path, bool* lfOnly)
{
    return parse(ExerciseFile::readBytes(path), lfOnly);
}

QString TextMatchFile::mediaFolder(const QString& exerciseFolder, const QString& exerciseFileName)
{
    return MatchMedia::folderOf(exerciseFolder, exerciseFileName, QStringLiteral("_sounds"));
}
