#include "shell/ExerciseMedia.h"

#include "formats/ExerciseFile.h"
#include "formats/MatchMedia.h"
#include "runtime/Controls.h"
#include "runtime/Errors.h"
#include "runtime/FileAccess.h"
#include "runtime/Form.h"
#include "shell/RORozoModule.h"

namespace {

// The pictures read are kept for the exercise open now.
void keepExercisePictures()
{
    const auto& m = RORozoModule;
    rt::keepPicturesFor(m.ExerciseFolder.toString() + m.ExerciseFileName);
}

} // namespace

QString ExerciseMedia::currentMediaFolder()
{
    const auto& m = RORozoModule;
    const QString suffix = ExerciseFile::mediaSuffixOf(m.ExerciseFileName);
    return suffix.isEmpty() ? QString() : MatchMedia::folderOf(m.ExerciseFolder.toString(), m.ExerciseFileName, suffix);
}

QString ExerciseMedia::editorMediaFile(const QString& path)
{
    return ExerciseFile::mediaFileToOpen(currentMediaFolder(), path);
}

QString ExerciseMedia::fileToOpen(const QString& path)
{
    return rt::App::program() == rt::App::Program::Play ? ExerciseFile::mediaFileToOpen(path)
                                                        : editorMediaFile(path);
}

rt::Picture ExerciseMedia::mediaPicture(const QString& path, QSize shownAt)
{
    try {
        return loadMediaPicture(path, shownAt);
    } catch (const rt::RuntimeError&) {
        return rt::Picture();
    }
}

rt::Picture ExerciseMedia::loadMediaPicture(const QString& path, QSize shownAt)
{
    if (path.isEmpty())
        return rt::Picture();
    const QString file = fileToOpen(path);
    if (file.isEmpty())
        throw rt::RuntimeError(rt::err::FileNotFound, QStringLiteral("File not found"));
    keepExercisePictures();
    return rt::LoadPicture(file, shownAt);
}

void ExerciseMedia::readPicturesAhead(const std::vector<std::pair<QString, QSize>>& pictures)
{
    std::vector<std::pair<QString, QSize>> files;
    for (const auto& [path, shownAt] : pictures) {
        if (!path.isEmpty())
            files.emplace_back(fileToOpen(path), shownAt);
    }
    keepExercisePictures();
    rt::FileAction action;
    rt::readPicturesAhead(files);
}

void ExerciseMedia::giveClip(rt::MediaPlayer& player, const QString& path)
{
    // A play is one action: its clip's share is waited for once.
    rt::FileAction action;
    const QString file = fileToOpen(path);
    rt::ignoreFailure([&] { player.setFileName(file); });
}
