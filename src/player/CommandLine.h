#pragma once
// The player's command line: the one unquoted path the file manager passes, its type by
// its last two characters, the single-game name and the companion exercise file it names.
#include "formats/ExerciseTypes.h"

#include <QString>

struct CommandLineFile {
    const ExerciseTypeInfo* type = nullptr;   // null: nothing to open
    QString exerciseFolder;     // the path's folder with a trailing separator
    QString exerciseFileName;   // before reading: the companion's name for a game that reads it
    QString singleGameCode;     // "_3ir_" for a single game, else empty
    QString ownName;            // the file name the command line gave
    QString companionName;      // the companion exercise file of a single game, else empty
    QString fileToRead;
    QString mediaBaseName;      // the name, without its last four characters, the media folder takes

    QString exercisePath() const { return exerciseFolder + exerciseFileName; }
    QString mediaFolder() const;
    // The name ExerciseFileName takes after reading (the companion's for most single games).
    QString nameAfterReading() const;
};

class CommandLine {
public:
    // Whether a file name (without folder) is a single game: its first, fifth and
    // third-from-last characters are "_".
    static bool isSingleGame(const QString& fileName);
    // "_3ir_Unit1._XL" -> "Unit1.QXL", "_3ir_unit1._xl" -> "unit1.qxl".
    static QString companionOf(const QString& singleGameName);
    // What the player says of a file the command line names that is not there (a missing
    // file, a missing folder or a link whose file is gone): the file's name and why, as
    // "Unit1.QXL could not be opened.\r\rIt is a link to a file that is not there.", and
    // its title.
    static QString notFoundPrompt(const QString& path);
    static QString notFoundTitle();
    // What a command line opens; `type` is null for an empty one, one shorter than five
    // characters, or one whose ending is none of the seven codes in any case.
    static CommandLineFile parse(const QString& commandLine);
};
