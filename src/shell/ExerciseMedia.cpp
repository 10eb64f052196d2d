#include "shell/ExerciseMedia.h"

#include "formats/ExerciseFile.h"
#include "formats/MatchMedia.h"
#include "runtime/Controls.h"
#include "runtime/Errors.h"
#include "runtime/FileAccess.h"
#include "runtime/FileWaits.h"
#include "runtime/Form.h"
#include "runtime/PathText.h"
#include "runtime/Services.h"
#include "runtime/TextFile.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"

#include <map>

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
    if (!mediaFolder.isEmpty() && rt::pathtext::clean(path.left(start)) == rt::pathtext::clean(mediaFolder))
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
            MediaAction::notePicture(rt::pathtext::fileName(path));
        else if (const auto why = MediaAction::troubleOf(e.number()))
            MediaAction::noteTrouble(false, path, *why);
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
    // A play is one action: its clip's share is waited for once, and once on its screen.
    MediaAction action(player.form());
    const QString file = fileToOpen(path);
    try {
        if (!path.isEmpty() && file.isEmpty())
            throw rt::RuntimeError(rt::err::FileNotFound, QStringLiteral("File not found"));
        player.setFileName(file);
        // A file that opens but holds no sound the library can play has no length.
        if (!file.isEmpty() && !(player.Duration() > 0))
            MediaAction::noteTrouble(true, path, MediaAction::Trouble::NotMedium);
    } catch (const rt::RuntimeError& e) {
        // A clip whose folder gave no answer: it cannot be opened, the device not being there.
        if (e.number() == rt::err::DeviceUnavailable)
            MediaAction::noteClip(rt::pathtext::fileName(path));
        else if (const auto why = MediaAction::troubleOf(e.number()))
            MediaAction::noteTrouble(true, path, *why);
    }
    action.say();
}

// ---- What an action on media could not reach -------------------------------------------------

namespace {

// A picture or clip that was reached but could not be used.
struct Troubled {
    bool clip = false;
    QString path;
    MediaAction::Trouble why;
};

// The outermost MediaAction of the screen's thread and what it could not reach or use.
struct NotReachedMedia {
    const MediaAction* outermost = nullptr;
    ScreenMedia* screen = nullptr;
    QStringList pictures;
    QStringList clips;
    std::vector<Troubled> troubled;
};
NotReachedMedia& notReachedMedia()
{
    static NotReachedMedia media;
    return media;
}

std::map<const rt::Form*, ScreenMedia*>& screens()
{
    static std::map<const rt::Form*, ScreenMedia*> all;
    return all;
}

// The words of the string table (base ids; each language at its offset).
constexpr int kClipNotPlayed = 330;     // "%1 cannot be played: %2"
constexpr int kPictureNotShown = 331;   // "%1 cannot be shown: %2"
constexpr int kNotASound = 332;
constexpr int kNotAPicture = 333;
constexpr int kNotThere = 334;
constexpr int kNotReadable = 335;
constexpr int kReadFailed = 336;
constexpr int kFolderNotReadable = 337;   // "The pictures in the folder %1 cannot be shown: ..."

int reasonId(const Troubled& t)
{
    switch (t.why) {
    case MediaAction::Trouble::NotMedium:
        return t.clip ? kNotASound : kNotAPicture;
    case MediaAction::Trouble::NotThere:
        return kNotThere;
    case MediaAction::Trouble::NotReadable:
        return kNotReadable;
    case MediaAction::Trouble::ReadFailed:
        break;
    }
    return kReadFailed;
}

// The lines that tell what could not be used: each medium once, and the pictures of a folder
// this account may not read as that one folder. Lines `told` holds already are left out, and
// the lines told are added to it.
QStringList troubleLines(const std::vector<Troubled>& troubled, QSet<QString>& told)
{
    std::map<QString, int> refusedIn;   // pictures refused to this account, by folder
    for (const Troubled& t : troubled)
        if (!t.clip && t.why == MediaAction::Trouble::NotReadable)
            ++refusedIn[rt::pathtext::folder(t.path)];
    QStringList lines;
    for (const Troubled& t : troubled) {
        const QString folder = rt::pathtext::folder(t.path);
        QString key, line;
        if (!t.clip && t.why == MediaAction::Trouble::NotReadable && refusedIn[folder] > 1) {
            key = QStringLiteral("folder:") + folder;
            line = LangString(kFolderNotReadable).arg(rt::pathtext::shown(folder));
        } else {
            const QString name = rt::pathtext::fileName(t.path);
            key = (t.clip ? QStringLiteral("clip:") : QStringLiteral("picture:")) + t.path;
            line = LangString(t.clip ? kClipNotPlayed : kPictureNotShown).arg(name, LangString(reasonId(t)));
        }
        if (told.contains(key))
            continue;
        told.insert(key);
        lines << line;
    }
    return lines;
}

} // namespace

ScreenMedia::ScreenMedia(const rt::Form& screen) : screen_(&screen) { screens()[screen_] = this; }

ScreenMedia::~ScreenMedia()
{
    const auto it = screens().find(screen_);
    if (it != screens().end() && it->second == this)
        screens().erase(it);
    if (notReachedMedia().screen == this)
        notReachedMedia().screen = nullptr;
}

void ScreenMedia::gaveUp(const std::vector<rt::FileAction::Unreached>& shares)
{
    for (const rt::FileAction::Unreached& u : shares) {
        const QString key = QStringLiteral("share:") + u.share;
        if (told.contains(key))
            continue;
        told.insert(key);
        givenUp.push_back(u);
    }
}

ScreenMedia* ScreenMedia::of(const rt::Form& screen)
{
    const auto it = screens().find(&screen);
    return it == screens().end() ? nullptr : it->second;
}

MediaAction::MediaAction() : outermost_(!notReachedMedia().outermost)
{
    if (outermost_)
        notReachedMedia() = NotReachedMedia{this, nullptr, {}, {}, {}};
}

MediaAction::MediaAction(const rt::Form& screen) : MediaAction() { join(ScreenMedia::of(screen)); }

void MediaAction::join(ScreenMedia* screen)
{
    NotReachedMedia& media = notReachedMedia();
    if (!screen || media.screen)
        return;
    // The shares this screen gave up on stay given up for its whole life.
    media.screen = screen;
    action_.carry(screen->givenUp);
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

std::optional<MediaAction::Trouble> MediaAction::troubleOf(int error)
{
    switch (error) {
    case rt::err::DeviceUnavailable:
        return std::nullopt;
    case rt::err::FileNotFound:
    case rt::err::PathNotFound:
    case rt::err::BadFileName:
        return Trouble::NotThere;
    case rt::err::PermissionDenied:
    case rt::err::PathFileAccessError:
        return Trouble::NotReadable;
    case rt::err::UnexpectedError:
    case rt::err::InvalidPicture:
        return Trouble::NotMedium;
    default:
        return Trouble::ReadFailed;
    }
}

void MediaAction::noteTrouble(bool clip, const QString& path, Trouble why)
{
    if (notReachedMedia().outermost)
        notReachedMedia().troubled.push_back({clip, path, why});
}

void MediaAction::say()
{
    if (!outermost_)
        return;
    NotReachedMedia& media = notReachedMedia();
    ScreenMedia* screen = media.screen;
    const std::vector<rt::FileAction::Unreached> unreached = action_.unreached();
    // Only shares the screen has not named yet are named; what lies on one it named is not
    // named again, nor waited for.
    std::vector<rt::FileAction::Unreached> fresh;
    for (const rt::FileAction::Unreached& u : unreached)
        if (!screen || !screen->told.contains(QStringLiteral("share:") + u.share))
            fresh.push_back(u);
    if (screen)
        screen->gaveUp(fresh);
    // What failed with no wait ended in this action (no media library, say) is no share's doing.
    const QStringList pictures = fresh.empty() ? QStringList() : media.pictures;
    const QStringList clips = fresh.empty() ? QStringList() : media.clips;
    QSet<QString> toldHere;
    const QStringList lines = troubleLines(media.troubled, screen ? screen->told : toldHere);
    media.pictures.clear();
    media.clips.clear();
    media.troubled.clear();
    rt::reportNotReached(pictures, QStringLiteral(" could not be shown."),
                         QStringLiteral("These pictures could not be shown:"), fresh,
                         QStringLiteral("Pictures Not Shown"));
    rt::reportNotReached(clips, QStringLiteral(" cannot be played."), QStringLiteral("These clips cannot be played:"),
                         fresh, QStringLiteral("Cannot Play Sound"));
    if (!lines.isEmpty())
        rt::MsgBox(lines.join(u'\r'), rt::vbOKOnly + rt::vbExclamation);
}
