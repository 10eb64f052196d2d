#pragma once
// The pictures and clips of the exercise a screen shows, opened by one rule in both programs:
// the player opens a medium of the exercise's media folder only (ExerciseFile::mediaFile); the
// authoring program follows its editors' rule for the exercise they hold now.
#include "runtime/Canvas.h"
#include "runtime/FileAccess.h"

#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace rt {
class Form;
class MediaPlayer;
}

class ExerciseMedia {
public:
    // The media folder of the exercise the editors hold now: its folder, its file name without
    // the extension and the suffix its type takes ("_pics" for .QXP ...); "" while it has no
    // file yet.
    static QString currentMediaFolder();
    // A medium of the exercise the editors hold now: ExerciseFile::mediaFile(currentMediaFolder(),
    // path), less its look at the file.
    // Both name the file without a look at it (it may lie on a share that stalls): the picture
    // reader and the clip's reader open it on the job layer, and take what is no regular file
    // there as a missing file.
    static QString editorMediaFile(const QString& path);
    // A medium of the exercise a screen shows: in the player ExerciseFile::mediaFile(path), less
    // its look; in the authoring program editorMediaFile(path), so that a try of an exercise not
    // saved yet shows the teacher's files where they lie, as its editor does.
    static QString fileToOpen(const QString& path);
    // The picture at `path` (fileToOpen), or an empty one when it is refused or cannot be read;
    // read at about `shownAt` pixels when given (rt::LoadPicture). The pictures read are kept
    // for the exercise that shows them.
    static rt::Picture mediaPicture(const QString& path, QSize shownAt = {});
    // The same as rt::LoadPicture does it: "" gives an empty picture, a refused file throws
    // rt::RuntimeError 53 as a missing one does, a file that cannot be read its error.
    static rt::Picture loadMediaPicture(const QString& path, QSize shownAt = {});
    // Reads the pictures a screen is about to show (each path and the size it is shown at)
    // side by side, for mediaPicture to find them read.
    static void readPicturesAhead(const std::vector<std::pair<QString, QSize>>& pictures);
    // Gives `player` the clip at `path` (fileToOpen); a refused clip leaves it without one and
    // a clip that cannot be opened leaves it silent, but one whose folder gave no answer (or
    // whose wait was cancelled) is named as one that cannot be played (MediaAction).
    static void giveClip(rt::MediaPlayer& player, const QString& path);
};

// What one screen (a front page, an activity) has learnt of its exercise's media while it is
// up: the shares it gave up on, which its later pages, boxes and plays do not wait for again,
// and what it has told the pupil, each told once. A screen holds one as a member, made with
// the screen: a screen opened again is a fresh one and starts afresh.
class ScreenMedia {
public:
    explicit ScreenMedia(const rt::Form& screen);
    ~ScreenMedia();
    ScreenMedia(const ScreenMedia&) = delete;
    ScreenMedia& operator=(const ScreenMedia&) = delete;

    // The one `screen` holds; none when it holds none.
    static ScreenMedia* of(const rt::Form& screen);

    // Shares an action of the screen gave up on and named: not waited for, nor named, again.
    void gaveUp(const std::vector<rt::FileAction::Unreached>& shares);

    std::vector<rt::FileAction::Unreached> givenUp;   // in the order given up
    QSet<QString> told;                                // shares and media already named

private:
    const rt::Form* screen_;
};

// A user's action on an exercise's media (a page of pictures, a play) as one rt::FileAction: a
// share that gives no answer is waited for once. The pictures mediaPicture could not show and
// the clips giveClip could not play meanwhile because a wait for their folder ended first are
// named once the action is over (say(), on the outermost one): each once, with the folder that
// gave no answer or whose wait was cancelled. So is every picture or clip that could not be
// read (not there, not a picture or a sound, not readable by this account), in the exercise's
// language. Nested, an inner one joins the outer one.
//
// Made for a screen (one that holds a ScreenMedia), the action takes in the shares the screen
// gave up on earlier, which answer at once, and names nothing the screen has named already.
class MediaAction {
public:
    MediaAction();
    explicit MediaAction(const rt::Form& screen);
    ~MediaAction();
    MediaAction(const MediaAction&) = delete;
    MediaAction& operator=(const MediaAction&) = delete;

    // At the end of the action: the messages, when this is the outermost one and anything was
    // not reached or could not be read; nothing else.
    void say();

    // mediaPicture's and giveClip's part: a picture or a clip (its file name) not reached.
    static void notePicture(const QString& name);
    static void noteClip(const QString& name);

    // Why a picture or clip that was reached could not be used.
    enum class Trouble {
        NotMedium,     // no picture, or no sound, that the programs can use
        NotThere,      // the file is not there (or is no file)
        NotReadable,   // this account may not read it, or a folder on its way
        ReadFailed,    // reading it failed (an input/output error)
    };
    // What a file error (rt::RuntimeError's number) says of a medium; none for a share that
    // gave no answer (68).
    static std::optional<Trouble> troubleOf(int error);
    // mediaPicture's and giveClip's part: the picture or clip at `path` could not be used.
    static void noteTrouble(bool clip, const QString& path, Trouble why);

private:
    void join(ScreenMedia* screen);

    rt::FileAction action_;
    bool outermost_ = false;
};
