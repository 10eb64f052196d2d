#pragma once
// The seven exercise types and every fact the programs know of each: its file extension and
// command-line code, its media folder, the filters of its Open and Save dialogs, the editor
// that writes it, the window that plays it, and what a single game of that type reads. Every
// layer reads these rows; no other place spells an extension, a suffix, an editor or a window
// of a type (the screens name those two by windowOf and editorOf).
#include <QString>
#include <QStringList>

#include <vector>

enum class ExerciseType { TextMatch, PictureMatch, SoundMatch, PicSound, MultiChoice, MixGap, Dialogue };

struct ExerciseTypeInfo {
    ExerciseType type;
    const char* extension;    // ".QXL"
    const char* code;         // "XL": the last two characters of a command-line path
    const char* mediaSuffix;  // "_sounds": the media folder is the file's base name and this
    const char* editorFilter; // the editor's Open and Save As filter
    const char* playerFilter; // the player's Open filter for the type
    const char* playerLabel;  // the player's start-page label of the type
    const char* editor;       // the authoring program's editor window
    const char* window;       // the front page, or the quiz for Multi-Choice
    int picture;              // the type's picture in the string table's picture ids (101 ...)
    // A single game reads its companion rather than the file itself (its content is never
    // read).
    bool singleGameReadsCompanion;
    // A single game's media folder is named after the companion rather than the file itself.
    bool singleGameMediaOfCompanion;
};

// In the order the "All Corvandel Files" filter names them.
const std::vector<ExerciseTypeInfo>& exerciseTypes();
const ExerciseTypeInfo& exerciseType(ExerciseType type);
// The type's window (its front page, the quiz for Multi-Choice) and its editor, by which the
// screens open, show and return to them.
inline const char* windowOf(ExerciseType type) { return exerciseType(type).window; }
inline const char* editorOf(ExerciseType type) { return exerciseType(type).editor; }
// The type whose code ends `text`, in any case (the desktop sends "unit1.qxl" as well as
// "Unit1.QXL"); null when none does.
const ExerciseTypeInfo* typeEndingIn(const QString& text);
// The type whose extension ends a file name, in any case as typeEndingIn takes a code; null
// when none does.
const ExerciseTypeInfo* typeOfTitle(const QString& fileName);
// The type whose extension ends in the path's last three characters, in this case only (as
// the demo course names its files); null when none does.
const ExerciseTypeInfo* typeOfPathExactly(const QString& path);
// What the desktop registers for the player: each extension without its dot ("QXL"), then
// each single-game extension ("_XL").
QStringList registeredExtensions();
// The player's filter for every exercise file at once.
QString allExercisesFilter();
