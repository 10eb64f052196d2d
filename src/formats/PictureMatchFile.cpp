#include "formats/PictureMatchFile.h"
#include "formats/ExerciseFile.h"

#include "formats/MatchMedia.h"
#include "runtime/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

using rt::RuntimeError;

QStringList PictureMatchFile::lines(const PictureMatchExercise& ex)
{
    const int n = int(ex.pictureNames.size());
    QStringList out;
    out << rt::printNumber(n) << ex.instructions;
    for (int i = 0; i < n; ++i)
        out << ex.pictureNames[i];
    for (int i = 0; i < n; ++i)
        out << ex.texts.value(i);
    out << ex.exerciseImage.toString();
    // A language read from a file goes back as the text of its line.
    out << (ex.languageOffset.isText() ? ex.languageOffset.toString()
                                       : rt::printNumber(ex.languageOffset.toDouble()));
    return out;
}

void PictureMatchFile::write(const QString& path, const PictureMatchExercise& exercise)
{
    rt::writeTextFile(path, lines(exercise));
}

namespace {

// The count of line 1, read as the number it starts with: a whole number 0..16.
int countOf(const QString& line)
{
    const double n = rt::val(line);
    if (!(n == std::floor(n)) || n < 0 || n > PictureMatchFile::kMaxItems)
        throw RuntimeError(rt::err::SubscriptOutOfRange);
    return int(n);
}

} // namespace

PictureMatchExercise PictureMatchFile::parse(const QByteArray& bytes)
{
    const QStringList lines = rt::splitTextLines(rt::fromCp1252(bytes));
    if (lines.isEmpty())
        throw RuntimeError(rt::err::InputPastEndOfFile);
    PictureMatchExercise ex;
    if (lines.size() == 1) {
        ex.endsAfterFirstLine = true;
        return ex;
    }

    using F = ExerciseFile;
    const int n = countOf(F::bounded(lines.first(), F::kMaxNumberChars));
    if (lines.size() < 2 * n + 3)
        throw RuntimeError(rt::err::InputPastEndOfFile);
    ex.instructions = F::bounded(lines[1], kMaxInstructionChars);
    for (int i = 0; i < n; ++i) {
        ex.pictureNames << F::bounded(lines[2 + i], F::kMaxNameChars);
        ex.texts << F::bounded(lines[2 + n + i], kMaxTextChars);
    }
    ex.exerciseImage = F::bounded(lines[2 * n + 2], kMaxImageChars);
    ex.languageOffset =
        lines.size() > 2 * n + 3 ? F::languageOffsetOf(F::bounded(lines[2 * n + 3], F::kMaxNumberChars)) : rt::Variant(0);
    return ex;
}

PictureMatchExercise PictureMatchFile::read(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw RuntimeError(rt::err::FileNotFound);
    // A folder, a device or a pipe is no exercise; neither is a file of many megabytes.
    QByteArray bytes;
    try {
        bytes = ExerciseFile::readBytes(path, kMaxBytes);
    } catch (const rt::RefusedFile&) {
        throw RuntimeError(rt::err::TypeMismatch);
    }
    return parse(bytes);
}

QString PictureMatchFile::mediaFolder(const QString& exerciseFolder, const QString& exerciseFileName)
{
    return MatchMedia::folderOf(exerciseFolder, exerciseFileName, QStringLiteral("_pics"));
}

QString PictureMatchFile::picturePath(const QString& mediaFolder, const QString& name)
{
    const qsizetype cut = qMax(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    QString last = name.mid(cut + 1);
    if (last == u"." || last == u"..")
        last.clear();
    return rt::joinPath(mediaFolder, last);
}

bool PictureMatchFile::mayRead(const QString& mediaFolder, const QString& name)
{
    return !ExerciseFile::mediaName(name).isEmpty() && !ExerciseFile::mediaPath(mediaFolder, name).isEmpty();
}
