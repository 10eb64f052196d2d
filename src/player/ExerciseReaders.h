#pragma once
// The player's readers of the seven exercise files: each reads the whole file through its
// file class, refuses what the player cannot open, and only then puts the exercise, its
// name and its media paths into the exercise state.
#include "formats/ExerciseTypes.h"

#include <QString>

struct ExerciseToRead {
    bool fromCommandLine = false;   // refusals end the program; some messages differ
    QString path;                   // the file read
    // The exercise's identity as the state takes it.
    QString exerciseFolder;         // with a trailing separator
    QString exerciseFileName;
    QString exercisePath;
    QString mediaFolder;            // the type's media folder, with a trailing separator
    QString nameAfterReading;       // ExerciseFileName once read (a single game's companion)
    QString nameIfLfOnly;           // the same for an LF-only Text Match file

    // A file chosen in an Open dialog: its full path and its name.
    static ExerciseToRead chosen(ExerciseType type, const QString& path, const QString& fileTitle);
};

class ExerciseReaders {
public:
    // Reads the file into the exercise state. False when the file is refused (its message
    // was shown, the state is unchanged); from the command line a refusal ends the program.
    // Throws rt::RuntimeError for the file errors and a damaged file, with the state
    // unchanged.
    static bool read(ExerciseType type, const ExerciseToRead& file);
};
