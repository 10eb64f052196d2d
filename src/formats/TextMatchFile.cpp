#include "formats/TextMatchFile.h"

#include "formats/ExerciseFile.h"
#include "formats/ExerciseTypes.h"
#include "formats/MatchMedia.h"
#include "formats/TextFormat.h"
#include "runtime/TextFile.h"

#include <cmath>

using rt::RuntimeError;

QStringList TextMatchFile::lines(const TextMatchExercise& ex)
{
    // Both columns take their length from `fixedItems`. `jumbledItems.value(i)` gives an empty
    // string past its end, so three fixed items and two jumbled ones still write three
    // second-column lines, the last one empty.
    const int n = int(ex.fixedItems.size());
    QStringList out;
    // The count is printed from n, not from the `itemCount` text a read kept.
    out << rt::printNumber(n) << ex.instructions;
    for (int i = 0; i < n; ++i)
        out << ex.fixedItems[i];
    for (int i = 0; i < n; ++i)
        out << ex.jumbledItems.value(i);
    out << ex.exerciseImage.toString();
    out << QString::number(ex.jumbledWordsAvailable);
    out << ex.soundName;
    out << ExerciseFile::languageLineText(ex.languageOffset);
    return out;
}

void TextMatchFile::write(const QString& path, const TextMatchExercise& exercise)
{
    textfmt::writeExerciseFile(path, lines(exercise));
}

namespace {

using textfmt::damaged;
using textfmt::FieldReader;
using textfmt::quoted;
using textfmt::What;

// The count of line 1: a whole number 0..kMaxMatchItems.
int countOfTextMatchFile(const QString& line)
{
    if (!rt::isNumeric(line))
        damaged(rt::err::TypeMismatch, QStringLiteral("the item count is not a number (%1).").arg(quoted(line)));
    const double n = rt::val(line);
    // "2.5" fails because floor gives 2, which is not 2.5. A negative count fails, and so does one
    // above `kMaxMatchItems`.
    if (n != std::floor(n) || n < 0 || n > kMaxMatchItems)
        damaged(rt::err::SubscriptOutOfRange,
                QStringLiteral("the item count is %1, but it must be a whole number from 0 to %2.").arg(quoted(line.trimmed()), QString::number(kMaxMatchItems)));
    return int(n);
}

// The flag line as a number; an empty line reads as 0.
int flagOf(const QString& line)
{
    if (line.trimmed().isEmpty())
        return 0;
    if (!rt::isNumeric(line))
        damaged(rt::err::TypeMismatch, QStringLiteral("the jumbled-words flag is not a number (%1).").arg(quoted(line)));
    const double flag = rt::val(line);
    // Only -32768..32767 pass, so "32768" is reported as too large.
    if (!(flag > -32769 && flag < 32768))   // a 16-bit integer in the file
        damaged(rt::err::Overflow, QStringLiteral("the jumbled-words flag is too large (%1).").arg(quoted(line.trimmed())));
    // `int()` truncates toward zero, so "1.7" gives 1.
    return int(flag);
}

} // namespace

TextMatchExercise TextMatchFile::parse(const QByteArray& bytes)
{
    using F = ExerciseFile;
    FieldReader r(bytes, FieldReader::OneLine::Lines);
    TextMatchExercise ex;
    ex.arrivedAsOneLine = r.oneLine();
    const QString countLine = r.next("the item count", F::kMaxNumberChars);
    const int n = countOfTextMatchFile(countLine);
    ex.itemCount = countLine;
    ex.instructions = r.next("the instructions", kMaxInstructionChars);
    for (int i = 1; i <= n; ++i)
        ex.fixedItems << r.next(What("item %1 of %2 of the first column", i, n), kMaxItemChars);
    for (int i = 1; i <= n; ++i)
        ex.jumbledItems << r.next(What("item %1 of %2 of the second column", i, n), kMaxItemChars);
    ex.exerciseImage = r.next("the exercise image line", kMaxImageChars);
    ex.jumbledWordsAvailable = flagOf(r.next("the jumbled-words flag", F::kMaxNumberChars));
    // The raw line is kept so that both the media name and the control-character check work on the
    // same text.
    const QString soundLine = r.name("the sound file line");
    ex.soundName = F::mediaName(soundLine, &ex.soundNameRejected);
    ex.soundNameUnkept = F::holdsControlCharacter(soundLine);
    // Lines after the language are not read.
    ex.languageOffset = r.language();
    ex.windowsLines = r.windowsLines();
    return ex;
}

TextMatchExercise TextMatchFile::read(const QString& path)
{
    return parse(textfmt::readExerciseBytes(path));
}

QString TextMatchFile::mediaFolder(const QString& exerciseFolder, const QString& exerciseFileName)
{
    // The suffix comes from the Text Match entry of the exercise type table.
    return MatchMedia::folderOf(exerciseFolder, exerciseFileName, QLatin1String(exerciseType(ExerciseType::TextMatch).mediaSuffix));
}
