#pragma once
// What every exercise editor and exercise file shares around saving and reading: the name a
// Save dialog gives, the base name of the media folder, the Windows-1252 check before a
// save, the media names a file may hold, and the choosers that belong to one exercise.
#include "runtime/Canvas.h"
#include "runtime/Variant.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace rt {
class CommonDialog;
class Form;
class MediaPlayer;
}

class ExerciseFile {
public:
    // ---- Names ----
    // The one extension a dialog filter names at `filterIndex` ("Match Files (*.QXL)|*.QXL"
    // gives ".QXL"); empty when that filter names several patterns or a wildcard extension.
    static QString filterExtension(const QString& filter, int filterIndex = 1);
    // A path typed in a Save dialog with the filter's extension appended when its name lacks
    // it in any case ("animals" -> "animals.QXL", "a.qxl" stays, "notes.txt" ->
    // "notes.txt.QXL"); trailing dots of the name go first.
    static QString withSaveExtension(const QString& path, const QString& filter, int filterIndex = 1);
    // A file name without its extension ("animals.QXL" -> "animals"; "animals" stays whole).
    static QString baseName(const QString& fileName);

    // The Save dialog of an exercise: shows it with `filter`, starting in `initDir`, appends
    // the filter's extension and asks before replacing a file; No shows the dialog again.
    // Returns the full path ("" when cancelled) and leaves the dialog's FileName and
    // FileTitle naming the file that will be written.
    static QString chooseSaveFile(rt::CommonDialog& dialog, const QString& filter, const QString& initDir);

    // ---- Windows-1252 ----
    // The characters of `texts` that an exercise file cannot hold, each once, in order.
    static QString unkeptCharacters(const QStringList& texts);
    // Before a save: when some characters cannot be kept, names them and lets the teacher
    // go on (they are saved as "?") or cancel. True when the save may go on.
    static bool confirmUnkeptCharacters(const QStringList& texts);

    // ---- What a save leaves out ----
    // What the teacher typed that an exercise file cannot hold, as an editor names it.
    struct LeftOut {
        QString what;   // "Rows 3 and 5", "Line B2", "Question 4"; empty: nothing is left out
        QString why;    // one sentence: the editor's rule ("A row counts only when ...")
        bool isEmpty() const { return what.isEmpty(); }
    };
    // "Row 3", "Rows 3 and 5", "Rows 3 to 6", "Rows 2, 4 and 7 to 9": 1-based numbers in
    // rising order, runs of three or more as a range.
    static QString listRows(const QString& one, const QString& many, const QList<int>& numbers);
    // "A, B and C".
    static QString listOf(const QStringList& items);
    // Before a save that would leave out what the teacher typed: names it and asks whether to
    // save the rest. When nothing would be left to save (`nothingLeft`), Yes says so and why.
    // True when the save may go on (nothing left out, or Yes with something to save).
    static bool confirmLeftOut(const LeftOut& leftOut, bool nothingLeft);

    // After a save: the media that could not be found, and so were not copied into the media
    // folder, named in one message (nothing when `names` is empty).
    static void reportMissingMedia(const QStringList& names);

    // ---- Reading ----
    // The bytes of an exercise file: a regular file of at most `maxBytes` (a pipe or a device
    // is never waited on). Throws rt::RefusedFile for anything else, rt::RuntimeError for a
    // file that cannot be read. The file itself may be a link: the teacher chose it.
    static QByteArray readBytes(const QString& path, qint64 maxBytes = kMaxBytes);
    static constexpr qint64 kMaxBytes = 16 * 1024 * 1024;
    // The path of media file `name` of an exercise when it is a regular file in `mediaFolder`
    // (a link only when it stays inside the folder); empty otherwise, which counts as a
    // missing file.
    static QString mediaPath(const QString& mediaFolder, const QString& name);

    // ---- Opening media ----
    // Every picture and clip that the player, an activity, the quiz, a worksheet or an editor
    // opens goes through these, so that all follow one rule.
    // The file to open for the medium at `path` (a media folder and a bare name, as the readers
    // build it), or "" when it counts as missing: mediaPath of the path's folder and name, so
    // a pipe, a device, a folder, a link leading out of the folder and anything in a folder
    // that is itself a link are never opened.
    static QString mediaFile(const QString& path);
    // An editor's rule: a medium in the exercise's media folder `mediaFolder` goes through
    // mediaFile; one elsewhere (chosen by the teacher, not yet copied into the folder) is
    // opened where it lies when it is a regular file. "" when it counts as missing.
    static QString mediaFile(const QString& mediaFolder, const QString& path);
    // The media folder of the exercise the editors hold now: its folder, its file name without
    // the extension and the suffix its type takes ("_pics" for .QXP ...); "" while it has no
    // file yet.
    static QString currentMediaFolder();
    // The suffix of an exercise's media folder by its file's extension, in any case
    // ("_pics" for .QXP, "_dialsound" for .QXD ...); "" for no exercise extension.
    static QString mediaSuffixOf(const QString& fileName);
    // A medium of the exercise the editors hold now: mediaFile(currentMediaFolder(), path).
    static QString editorMediaFile(const QString& path);
    // A medium of the exercise a screen shows: in the player mediaFile(path); in the authoring
    // program editorMediaFile(path), so that a try of an exercise not saved yet shows the
    // teacher's files where they lie, as its editor does.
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
    // a clip that cannot be opened leaves it silent.
    static void giveClip(rt::MediaPlayer& player, const QString& path);

    // ---- Field lengths ----
    // The longest fields a reader takes; each format's header names which limit each of its
    // fields has. They lie far above anything a teacher writes (a text field holds what a
    // one-line text box holds, the editors' boxes take as much) and are there only to stop
    // a hostile file: a longer field marks the file as damaged. A text, a media name (the
    // longest file name of a file system), a number or language line.
    static constexpr int kMaxTextChars = 32767;
    static constexpr int kMaxNameChars = 255;
    static constexpr int kMaxNumberChars = 40;

    // ---- Media names read from a file ----
    // A media name as a file gives it: kept when it is empty or a bare file name, otherwise
    // "" with *rejected set, so that no reader looks for media outside the media folder.
    static QString mediaName(const QString& line, bool* rejected = nullptr);

    // ---- The language line ----
    // The output language a file's line gives: the line's text when it names one of the
    // four languages (0, 300, 600, 900, blanks around the digits allowed), so that it is
    // written back as read; English (0) for anything else.
    static rt::Variant languageOffsetOf(const QString& line);

    // ---- Choosers ----
    // The exercise the editors hold now. A chooser (sound clip, picture) notes it when it
    // opens and applies nothing once another exercise has begun.
    static int currentExercise();
    // New, Open and Close and Return: the loaded choosers among `choosers` (form names)
    // are unloaded and another exercise begins.
    static void leaveExercise(const QStringList& choosers);

    // Closing an exercise for the start page: the start page's Open dialog begins in
    // `exerciseFolder` (the default folder for a browser-cache name such as "lesson[1].QXL",
    // which names a folder nobody chose) and names no file; the exercise's name is forgotten.
    static void pointStartPageBack(const QString& exerciseFolder);

    // The loaded form of that name, or none (nothing is loaded by asking).
    static rt::Form* loadedForm(const QString& name);

    // The editors' language menu caption for the output language now chosen, e.g.
    // "[Output Language = Welsh]".
    static QString languageMenuCaption();
};
