#pragma once
// What every exercise file shares: the name a Save dialog gives, the base name of the media
// folder, the characters Windows-1252 cannot keep, the bounded read of a file, the media names a
// file may hold and the media files of its folder that may be opened.
#include "runtime/Variant.h"

#include <QString>
#include <QStringList>

// The most items a match exercise holds (Text, Picture, Sound and Pic-Sound Match), and so the
// rows of every match screen, editor and game.
inline constexpr int kMaxMatchItems = 16;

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
    // Where the name part of a path begins: after its last "/" (0 when it has none); a "\" is a
    // letter of a name.
    static qsizetype nameStart(const QString& path);

    // ---- Windows-1252 ----
    // The characters of `texts` that Windows-1252 lacks, each once, in order: a file's texts
    // keep them (it is then written in UTF-8), a media name is stored without them (MatchMedia).
    static QString unkeptCharacters(const QStringList& texts);

    // ---- Reading ----
    // What the editors and the player say of a file that arrived as one line and cannot be
    // read (each reader's result says so in its `arrivedAsOneLine`).
    static constexpr const char* kAlteredMessage =
        "The format of this exercise has been altered, typically due to internet download, and it cannot be opened.";
    static constexpr const char* kAlteredTitle = "Cannot open exercise.";
    // (A whole exercise file is read by textfmt::readExerciseBytes, with its format's limit.)
    // The path of media file `name` of an exercise when `name` is a bare file name and, links
    // followed, `mediaFolder` is a folder and the file in it a regular file; empty otherwise,
    // which counts as a missing file. A teacher's links are followed (a media folder that is a
    // link to a shared folder, a picture that is a link to one kept elsewhere); a pipe, a
    // device, a socket or a folder where a medium should be is not, nor is a dangling link.
    static QString mediaPath(const QString& mediaFolder, const QString& name);

    // ---- Opening media ----
    // Every picture and clip that the player, an activity, the quiz, a worksheet or an editor
    // opens goes through these (through ExerciseMedia above this layer), so that all follow
    // one rule.
    // The file to open for the medium at `path` (a media folder and a bare name, as the readers
    // build it), or "" when it counts as missing: mediaPath of the path's folder and name, so
    // a pipe, a device, a socket or a folder is never opened, also when a link leads to it.
    static QString mediaFile(const QString& path);
    // An editor's rule: a medium in the exercise's media folder `mediaFolder` goes through
    // mediaFile; one elsewhere (chosen by the teacher, not yet copied into the folder) is
    // opened where it lies when it is a regular file. "" when it counts as missing.
    static QString mediaFile(const QString& mediaFolder, const QString& path);
    // The suffix of an exercise's media folder by its file's extension, in any case
    // ("_pics" for .QXP, "_dialsound" for .QXD ...); "" for no exercise extension.
    static QString mediaSuffixOf(const QString& fileName);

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

    // ---- Media names that cannot be kept ----
    // Whether `name` holds a line break or another control character: a line of a file cannot
    // keep it as part of a name (a desktop allows one in a file's name), so a chooser refuses
    // such a file and a name read with one is told as one that cannot be kept, not as missing.
    static bool holdsControlCharacter(const QString& name);
    // `name` as a message shows it: in double quotes, each control character a blank.
    static QString shownName(const QString& name);
    // Why such a name cannot be used, the end of a sentence after "cannot be used: ".
    static constexpr const char* kControlCharacterReason =
        "its name holds a line break or another control character, which an exercise file cannot keep.";
    // What the editors and the player say of a medium a file names with such a name, %1 the
    // name (shownName), or without it where the file's name is not told.
    static constexpr const char* kUnkeptSoundName =
        "The sound file %1 attached to this exercise cannot be used: its name holds a line break or another "
        "control character, which an exercise file cannot keep.";
    static constexpr const char* kUnkeptPictureName =
        "The picture file %1 attached to this exercise cannot be used: its name holds a line break or another "
        "control character, which an exercise file cannot keep.";
    // That message of a picture or a sound file named `name` ("" leaves the name out).
    static QString unkeptNameMessage(bool picture, const QString& name);

    // ---- The language line ----
    // Every exercise file may end with a line naming the output language of its activities
    // (0 English, 300 Welsh, 600 French, 900 Italian). Every reader, the player's and the
    // editors', keeps that line through languageLine and every writer puts it back through
    // languageLineText, so a file keeps the line as it was read; what the string lookup takes
    // from it is outputLanguage's alone.
    // What a read keeps of the line: its text ("Welsh", " 1 " and " 300 " alike).
    static rt::Variant languageLine(const QString& line);
    // The line a writer puts in the file: the text read, or the printed number (" 300 ") of a
    // language set by a menu; 0 when the file had no line. A text longer than every reader
    // takes in a language line (kMaxNumberChars; an older layout's line may be longer) is
    // written as the printed number of its outputLanguage, which the lookup read from it.
    static QString languageLineText(const rt::Variant& language);
    // The output language of a kept line or a menu's choice, as the string lookup takes it:
    // 0, 300, 600 or 900 when the line's number is one of them (blanks around it allowed);
    // English (0) for anything else (" 1 ", " 150 ", "Welsh", an empty line).
    static int outputLanguage(const rt::Variant& language);
    // The language an editor keeps when it opens a file: the editors offer English and Welsh,
    // so Welsh keeps its line and every other language, or none of the four, becomes English
    // (0), which a save then writes.
    static rt::Variant editorLanguage(const rt::Variant& language);

    // ---- Clip lengths ----
    // The largest total length of an exercise's clips that a file holds, in whole seconds (a
    // 16-bit count).
    static constexpr int kMaxClipSeconds = 32767;
};
