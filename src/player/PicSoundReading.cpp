#include "player/PicSoundReading.h"

#include "editors/ExerciseFile.h"
#include "editors/text/TextFormat.h"
#include "runtime/TextFile.h"

using textfmt::What;

namespace {

QString bareName(const QString& field, const What& what)
{
    bool rejected = false;
    const QString name = ExerciseFile::mediaName(field, &rejected);
    if (rejected)
        throw textfmt::DamagedFile(rt::err::TypeMismatch,
                                   QStringLiteral("The file is damaged: %1 is not a plain file name.").arg(what.text()));
    return name;
}

} // namespace

// ==== Read through the Pic-Sound file class ============================================
// Once src/editors/match/PicSoundFile lands, these two functions become calls of
// PicSoundFile::read / PicSoundFile::parse with its fields copied into PicSoundFields; the
// reader of the start page uses nothing else.
PicSoundFields readPicSoundFile(const QString& path)
{
    return parsePicSound(textfmt::readExerciseBytes(path));
}

PicSoundFields parsePicSound(const QByteArray& bytes)
{
    PicSoundFields f;
    const QStringList lines = rt::splitTextLines(rt::fromCp1252(bytes));
    if (lines.size() == 1 && lines.first().contains(u'\n')) {
        f.lfOnly = true;
        return f;
    }
    textfmt::FieldReader r(bytes);
    f.instructions = r.next(What("the instructions"));
    for (int i = 0; i < 16; ++i) {
        f.soundNames[size_t(i)] = bareName(r.next(What("the clip of pair %1", i + 1)), What("the clip of pair %1", i + 1));
        f.pictureNames[size_t(i)] =
            bareName(r.next(What("the picture of pair %1", i + 1)), What("the picture of pair %1", i + 1));
    }
    f.soundSeconds = r.count(What("the length of the clips"), 0, 32767);
    f.languageOffset = r.atEnd() ? 0 : textfmt::smallNumber(r.next(What("the language")), What("the language"));
    return f;
}
// ==== end of the Pic-Sound file class's place ==========================================
