#include "formats/PictureMatchFile.h"

#include "formats/ExerciseTypes.h"
#include "formats/ExerciseFile.h"

#include "formats/ExerciseTypes.h"
#include "formats/MatchMedia.h"
#include "formats/TextFormat.h"
#include "runtime/TextFile.h"


#include <cmath>


QStringList PictureMatchFile::lines(const PictureMatchExercise& ex)
{
    const int n = int(ex.pictureNames.size());
    QStringList out;
    // The count is taken from pictureNames, and texts.value(i) gives an empty line for any picture
    // without a text, so a short texts list still writes n text lines.
    out << rt::printNumber(n) << ex.instructions;
    for (int i = 0; i < n; ++i)
        out << ex.pictureNames[i];
    for (int i = 0; i < n; ++i)
        out << ex.texts.value(i);
    out << ex.exerciseImage.toString();
    out << ExerciseFile::languageLineText(ex.languageOffset);
    return out;
}

void PictureMatchFile::write(const QString& path, const PictureMatchExercise& exercise)
{
    textfmt::writeExerciseFile(path, lines(exercise));
}

namespace {

using textfmt::damaged;
using textfmt::What;

// The count of line 1, read as the number it starts with: a whole number 0..kMaxMatchItems.
int countOf(const QString& line)
{
    // NaN fails n == floor(n), since it compares unequal to itself. Thus "3 " gives 3, while "2.5"
    // and "-1" mark the file damaged.
    const double n = rt::val(line);
    if (!(n == std::floor(n)) || n < 0 || n > kMaxMatchItems)
        damaged(rt::err::SubscriptOutOfRange,
                QStringLiteral("the item count is %1, but it must be a whole number from 0 to %2.")
                    .arg(textfmt::quoted(line.trimmed()), QString::number(kMaxMatchItems)));
    return int(n);
}

} // namespace

PictureMatchExercise PictureMatchFile::parse(const QByteArray& bytes)
{
    using F = ExerciseFile;
    textfmt::FieldReader r(bytes, textfmt::FieldReader::OneLine::Kept);
    PictureMatchExercise ex;
    if (r.oneLine()) {
        ex.arrivedAsOneLine = true;
        return ex;
    }
    // The count comes first, because it fixes how many picture and text lines follow.
    const int n = countOf(r.next("the item count", F::kMaxNumberChars));
    ex.instructions = r.next("the instructions", kMaxInstructionChars);
    for (int i = 1; i <= n; ++i)
        ex.pictureNames << r.name(What("picture %1 of %2", i, n));
    for (int i = 1; i <= n; ++i)
        ex.texts << r.next(What("the text of picture %1 of %2", i, n), kMaxTextChars);
    ex.exerciseImage = r.next("the exercise image line", kMaxImageChars);
    // Lines after the language are not read.
    ex.languageOffset = r.language();
    ex.windowsLines = r.windowsLines();
    return ex;
}

PictureMatchExercise PictureMatchFile::read(const QString& path)
{
    // A folder, a device or a pipe is no exercise; neither is a file of many megabytes.
    return parse(textfmt::readExerciseBytes(path, kMaxBytes, rt::err::TypeMismatch));
}

QString PictureMatchFile::mediaFolder(const QString& exerciseFolder, const QString& exerciseFileName)
{
    return MatchMedia::folderOf(exerciseFolder, exerciseFileName, QLatin1String(exerciseType(ExerciseType::PictureMatch).mediaSuffix));
}

QString PictureMatchFile::picturePath(const QString& mediaFolder, const QString& name)
{
    // Only a forward slash splits the name: "a/b/c.png" keeps "c.png", a name without one is kept
    // whole, and "pics/.." leaves an empty name joined to the folder.
    const qsizetype cut = name.lastIndexOf(u'/');
    QString last = name.mid(cut + 1);
    if (last == u"." || last == u"..")
        last.clear();
    return rt::joinPath(mediaFolder, last);
}

bool PictureMatchFile::mayRead(const QString& mediaFolder, const QString& name)
{
    // Both must give a non-empty result: the name must be a bare media name, and it must also
    // yield a path in the folder.
    return !ExerciseFile::mediaName(name).isEmpty() && !ExerciseFile::mediaPath(mediaFolder, name).isEmpty();
}
