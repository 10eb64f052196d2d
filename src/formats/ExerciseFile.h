#pragma once
// What every exercise editor and exercise file shares around saving and reading: the name a
// Save dialog gives, the base name of the media folder, the Windows-1252 check before a
// save, the media names a file may hold, and the choosers that belong to one exercise.
#include "runtime/Variant.h"

#include <QString>
#include <QStringList>

namespace rt {
class CommonDialog;
class Form;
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
