#include "formats/SoundMatchFile.h"
#include "formats/ExerciseFile.h"

#include "formats/MatchMedia.h"
#include "runtime/TextFile.h"
#include "shell/RORozoModule.h"

#include <QFileInfo>

#include <cmath>

using rt::RuntimeError;

const QString SoundMatchFile::kAlteredMessage = QStringLiteral(
    "The format of this exercise has been altered, typically due to internet download, and it cannot be opened.");
const QString SoundMatchFile::kAlteredTitle = QStringLiteral("Cannot open exercise.");

QStringList SoundMatchFile::lines(const SoundMatchExercise& ex)
{
    const int n = ex.itemCount();
    QStringList out;
    out << rt::printNumber(n) << ex.instructions;
    for (int i = 0; i < n; ++i)
        out << ex.soundNames[i];
    for (int i = 0; i < n; ++i)
        out << ex.texts.value(i);
    out << ex.exerciseImage.toString();
    out << QString::number(ex.jumbledWordsAvailable);
    out << QString::number(ex.soundSeconds);
    // A language read from a file goes back as the text of its line.
    out << (ex.languageOffset.isText() ? ex.languageOffset.toString()
                                       : rt::printNumber(ex.languageOffset.toDouble()));
    return out;
}

void SoundMatchFile::write(const QString& path, const SoundMatchExercise& exercise)
{
    rt::writeTextFile(path, lines(exercise));
}

namespace {

// The count of line 1: its numeric value, which must be a whole number 0..16; a line that
// holds no number counts 0.
int countOf(const QString& line)
{
    const double n = rt::val(line);
    if (!std::isfinite(n) || n != std::floor(n) || n < 0 || n > 16)
        throw RuntimeError(rt::err::SubscriptOutOfRange);
    return int(n);
}

// A bare number line (flag, seconds) within [low, high]; an empty line reads as 0.
int wholeNumberOf(const QString& line, int low, int high)
{
    if (line.trimmed().isEmpty())
        return 0;
    if (!rt::isNumeric(line))
        throw RuntimeError(rt::err::TypeMismatch);
    const double v = rt::val(line);
    if (!std::isfinite(v) || v < low - 0.5 || v > high + 0.5)
        throw RuntimeError(rt::err::TypeMismatch);
    const int n = rt::roundHalfEven(v);
    if (n < low || n > high)
        throw RuntimeError(rt::err::TypeMismatch);
    return n;
}

} // namespace

SoundMatchExercise SoundMatchFile::parse(const QByteArray& bytes)
{
    const QStringList lines = rt::splitTextLines(rt::fromCp1252(bytes));
    if (lines.isEmpty())
        throw RuntimeError(rt::err::InputPastEndOfFile);
    if (lines.size() == 1)
        throw Altered();

    using F = ExerciseFile;
    const int n = countOf(F::bounded(lines.first(), F::kMaxNumberChars));
    if (lines.size() < 2 * n + 5)
        throw RuntimeError(rt::err::InputPastEndOfFile);

    SoundMatchExercise ex;
    ex.instructions = F::bounded(lines[1], kMaxInstructionChars);
    for (int i = 0; i < n; ++i) {
        // Clips are looked for in the media folder only: a file naming one elsewhere is
        // refused whole, since every row stands on its clip.
        bool rejected = false;
        ExerciseFile::mediaName(F::bounded(lines[2 + i], F::kMaxNameChars), &rejected);
        if (rejected || lines[2 + i].isEmpty())
            throw RuntimeError(rt::err::TypeMismatch);
        ex.soundNames << lines[2 + i];
        ex.texts << F::bounded(lines[2 + n + i], kMaxTextChars);
    }
    ex.exerciseImage = F::bounded(lines[2 * n + 2], kMaxImageChars);
    ex.jumbledWordsAvailable = wholeNumberOf(F::bounded(lines[2 * n + 3], F::kMaxNumberChars), -32768, 32767);
    ex.soundSeconds = wholeNumberOf(F::bounded(lines[2 * n + 4], F::kMaxNumberChars), 0, 32767);
    if (lines.size() > 2 * n + 5)
        ex.languageOffset = F::bounded(lines[2 * n + 5], F::kMaxNumberChars);
    else
        ex.languageOffset = 0;
    return ex;
}

SoundMatchExercise SoundMatchFile::read(const QString& path)
{
    return parse(ExerciseFile::readBytes(path));
}

void SoundMatchFile::toState(const SoundMatchExercise& ex, const QString& mediaFolder)
{
    auto& m = RORozoModule;
    const int n = ex.itemCount();
    m.ItemCount = n;
    m.MatchInstructions = ex.instructions;
    m.FixedItems = QVector<rt::Variant>(n + 1);
    m.JumbledItems = QVector<rt::Variant>(n + 1);
    m.ShuffledItems = QVector<rt::Variant>(n + 1);
    for (int i = 0; i < 16; ++i) {
        if (i < n) {
            m.JumbledItems[i] = ex.texts[i];
            m.SoundNames[i] = ex.soundNames[i];
            m.SoundPaths[i] = rt::joinPath(mediaFolder, ex.soundNames[i]);
        } else {
            m.SoundNames[i].clear();
            m.SoundPaths[i].clear();
        }
    }
    m.ExerciseImage = ex.exerciseImage;
    m.JumbledWordsAvailable = ex.jumbledWordsAvailable;
    m.SoundSeconds = ex.soundSeconds;
    m.LanguageOffset = ex.languageOffset;
}

QString SoundMatchFile::mediaFolder(const QString& exerciseFolder, const QString& exerciseFileName)
{
    return MatchMedia::folderOf(exerciseFolder, exerciseFileName, QStringLiteral("_sounds"));
}
