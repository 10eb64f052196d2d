#include "shell/ExerciseMedia.h"

#include "formats/ExerciseFile.h"
#include "formats/MatchMedia.h"
#include "runtime/Controls.h"
#include "runtime/Errors.h"
#include "runtime/Form.h"
#include "shell/RORozoModule.h"

QString ExerciseMedia::currentMediaFolder()
{
    const auto& m = RORozoModule;
    const QString suffix = ExerciseFile::mediaSuffixOf(m.ExerciseFileName);
    return suffix.isEmpty() ? QString() : MatchMedia::folderOf(m.ExerciseFolder.toString(), m.ExerciseFileName, suffix);
}

QString ExerciseMedia::editorMediaFile(const QString& path) { return ExerciseFile::mediaFile(currentMediaFolder(), path); }

QString ExerciseMedia::fileToOpen(const QString& path)
{
    return rt::App::program() == rt::App::Program::Play ? ExerciseFile::mediaFile(path) : editorMediaFile(path);
}

rt::Picture ExerciseMedia::mediaPicture(const QString& path)
{
    try {
        return loadMediaPicture(path);
    } catch (const rt::RuntimeError&) {
        return rt::Picture();
    }
}

rt::Picture ExerciseMedia::loadMediaPicture(const QString& path)
{
    if (path.isEmpty())
        return rt::Picture();
    const QString file = fileToOpen(path);
    if (file.isEmpty())
        throw rt::RuntimeError(rt::err::FileNotFound, QStringLiteral("File not found"));
    return rt::LoadPicture(file);
}

void ExerciseMedia::giveClip(rt::MediaPlayer& player, const QString& path)
{
    const QString file = fileToOpen(path);
    rt::ignoreFailure([&] { player.setFileName(file); });
}
