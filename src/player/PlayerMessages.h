#pragma once
// The messages the player shows while it opens an exercise, in one table.
#include "runtime/Errors.h"

#include <QString>

enum class PlayerMessage {
    DeviceNotAvailable,
    FileNotFound,
    AlteredFormat,          // an LF-only Picture Match, Sound Match or Pic-Sound file, from a label
    PictureMatchOverWeb,    // the same from the command line
    SoundMatchOverWeb,
    PicSoundOverWeb,
    IndividualGame,         // a single game whose companion or media cannot be reached
    SoundCouldNotBeOpened,  // a dropped clip: Text Match from a label
    SoundCouldNotBeAccessed,
    SoundCannotBeAccessed,  // Mix & Gap from the command line
    PictureCouldNotBeAccessed,
    SoundNameNotKept,       // a name holding a control character (ExerciseFile::kUnkeptSoundName)
    PictureNameNotKept,
    QuizSoundOverWeb,       // an LF-only Multi-Choice file naming media, from the command line
    QuizPictureOverWeb,
    RunTimeError,           // %1: number, %2: description
};

// Shows the message with its OK button and title (the program's title where it has none).
void showPlayerMessage(PlayerMessage message, const QString& arg1 = QString(), const QString& arg2 = QString());

// What a file that could not be read says, the same whichever way it was opened: "Device not
// available", "File Not Found" for a missing file or folder, else "<fileName> could not be
// opened." with the reason, titled "Cannot open exercise.".
void reportUnopened(const rt::RuntimeError& error, const QString& fileName, const QString& path);
