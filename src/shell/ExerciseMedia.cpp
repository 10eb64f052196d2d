#include "shell/ExerciseMedia.h"

#include "formats/ExerciseFile.h"
#include "formats/MatchMedia.h"
#include "runtime/Controls.h"
#include "runtime/Errors.h"
#include "runtime/FileAccess.h"
#include "runtime/FileWaits.h"
#include "runtime/Form.h"
#include "runtime/TextFile.h"
#include "shell/RORozoModule.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The pictures read are kept for the exercise open now.
void keepExercisePictures()
{
    const auto& m = RORozoModule;
    rt::keepPicturesFor(m.ExerciseFolder.toString() + m.ExerciseFileName);
}

// The media of an exercise are named without a look at their files, which may lie on a share
// that stalls: the picture reader and the clip's reader open them on the job layer, and take
// what is no regular file there (a pipe, a device, a folder, nothing) as a missing file. So
// these give what ExerciseFile::mediaFile gives, less its look.

// A medium at `path`, a media folder and a bare name; "" for no bare name after a folder.
QString mediumNamed(const QString& path)
{
    const qsizetype start = ExerciseFile::nameStart(path);
    const QString name = path.mid(start);
    if (start == 0 || !rt::isBareFileName(name))
        return QString();
    return rt::joinPath(path.left(start), name);
}

// An editor's rule: a medium in the media folder `mediaFolder` as above, one elsewhere (chosen by
// the teacher, not yet copied) where it lies.
QString mediumNamed(const QString& mediaFolder, const QString& path)
{
    if (path.isEmpty())
        return QString();
    const qsizetype start = ExerciseFile::nameStart(path);
    if (!mediaFolder.isEmpty() && QDir::cleanPath(path.left(start)) == QDir::cleanPath(mediaFolder))
        return mediumNamed(path);
    return path;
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
    return mediumNamed(currentMediaFolder(), path);
}

QString ExerciseMedia::fileToOpen(const QString& path)
{
    return rt::App::program() == rt::App::Program::Play ? mediumNamed(path) : editorMediaFile(path);
}

rt::Picture ExerciseMedia::mediaPicture(const QString& path, QSize shownAt)
{
    try {
        return loadMediaPicture(path, shownAt);
    } catch (const rt::RuntimeError& e) {
        // A file whose folder gave no answer: the picture reader says the device is not there.
        if (e.number() == rt::err::DeviceUnavailable)
            MediaAction::notePicture(QFileInfo(path).fileName());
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
    MediaAction action;
    const QString file = fileToOpen(path);
    try {
        player.setFileName(file);
    } catch (const rt::RuntimeError& e) {
        // A clip whose folder gave no answer: it cannot be opened, the device not being there.
        if (e.number() == rt::err::DeviceUnavailable)
            MediaAction::noteClip(QFileInfo(path).fileName());
    }
    action.say();
}

// ---- What an action on media could not reach -------------------------------------------------

namespace {

// The outermost MediaAction of the screen's thread and what it could not reach.
struct NotReachedMedia {
    const MediaAction* outermost = nullptr;
    QStringList pictures;
    QStringList clips;
};
NotReachedMedia& notReachedMedia()
{
    static NotReachedMedia media;
    return media;
}

} // namespace

MediaAction::MediaAction() : outermost_(!notReachedMedia().outermost)
{
    if (outermost_)
        notReachedMedia() = NotReachedMedia{this, {}, {}};
}

MediaAction::~MediaAction()
{
    if (outermost_)
        notReachedMedia() = NotReachedMedia{};
}

void MediaAction::notePicture(const QString& name)
{
    if (notReachedMedia().outermost)
        notReachedMedia().pictures << name;
}

void MediaAction::noteClip(const QString& name)
{
    if (notReachedMedia().outermost)
        notReachedMedia().clips << name;
}

void MediaAction::say()
{
    if (!outermost_)
        return;
    const std::vector<rt::FileAction::Unreached> unreached = action_.unreached();
    // What failed with no wait ended in this action (no media library, say) is no share's doing.
    NotReachedMedia& media = notReachedMedia();
    const QStringList pictures = unreached.empty() ? QStringList() : media.pictures;
    const QStringList clips = unreached.empty() ? QStringList() : media.clips;
    media.pictures.clear();
    media.clips.clear();
    rt::reportNotReached(pictures, QStringLiteral(" could not be shown."),
                         QStringLiteral("These pictures could not be shown:"), unreached,
                         QStringLiteral("Pictures Not Shown"));
    rt::reportNotReached(clips, QStringLiteral(" cannot be played."), QStringLiteral("These clips cannot be played:"),
                         unreached, QStringLiteral("Cannot Play Sound"));
}
