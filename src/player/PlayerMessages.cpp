/*
 * Maps each PlayerMessage to its text and optional title in one table and shows it in a modal OK
 * box, filling in a media name or an error's number and description. reportUnopened sorts a failed
 * open into device unavailable, not found, or a refusal whose prompt, reason and title come from
 * the openfailure helpers.
 */
#include "player/PlayerMessages.h"

#include "formats/ExerciseFile.h"
#include "formats/OpenFailure.h"
#include "runtime/Services.h"

#include <optional>

namespace {

struct Entry {
    PlayerMessage id;
    const char* text;
    const char* title;   // null: none of its own
};

// Looked up linearly by id; an id with no entry shows nothing. FileNotFound's title is an empty
// string, not null, so it takes the titled branch below.
const Entry kMessages[] = {
    {PlayerMessage::DeviceNotAvailable, "Device not available", "Please Try Again"},
    {PlayerMessage::FileNotFound, "File Not Found", ""},
    {PlayerMessage::AlteredFormat, ExerciseFile::kAlteredMessage, ExerciseFile::kAlteredTitle},
    {PlayerMessage::PictureMatchOverWeb,
     "Picture Match files cannot be opened over the Web. You need to copy the exercises and the attached pictures "
     "folder to your PC's hard drive.",
     nullptr},
    {PlayerMessage::SoundMatchOverWeb,
     "Sound Match files cannot be opened over the Web. You need to copy the exercises and the attached pictures "
     "folder to your PC's hard drive.",
     nullptr},
    {PlayerMessage::PicSoundOverWeb,
     "Pic-Sound files cannot be opened over the Web. You need to copy the exercises and the attached pictures "
     "folder to your PC's hard drive.",
     nullptr},
    {PlayerMessage::IndividualGame,
     "The individual game that you are trying to open cannot be accessed from its current location. "
     "Picture Match, Sound Match and Pic-Sound exercises cannot be opened over the Web.",
     nullptr},
    // The media messages name their file (%1).
    {PlayerMessage::SoundCouldNotBeOpened, "The sound file %1 attached to this exercise could not be opened.", nullptr},
    {PlayerMessage::SoundCouldNotBeAccessed, "The sound file %1 attached to this exercise could not be accessed.",
     nullptr},
    {PlayerMessage::SoundCannotBeAccessed, "The sound file %1 attached to this exercise cannot be accessed.", nullptr},
    {PlayerMessage::PictureCouldNotBeAccessed, "The picture file %1 attached to this exercise could not be accessed.",
     nullptr},
    {PlayerMessage::SoundNameNotKept, ExerciseFile::kUnkeptSoundName, nullptr},
    {PlayerMessage::PictureNameNotKept, ExerciseFile::kUnkeptPictureName, nullptr},
    {PlayerMessage::QuizSoundOverWeb,
     "The file could not be opened over the Web because it contains a link to a sound file which cannot be "
     "accessed over the Web",
     nullptr},
    {PlayerMessage::QuizPictureOverWeb,
     "The file could not be opened over the Web because it contains a link to a picture file which cannot be "
     "accessed over the Web",
     nullptr},
    {PlayerMessage::RunTimeError, "Run-time error '%1':\r%2", nullptr},
};

} // namespace

void showPlayerMessage(PlayerMessage message, const QString& arg1, const QString& arg2)
{
    for (const Entry& e : kMessages) {
        if (e.id != message)
            continue;
        QString text = QString::fromUtf8(e.text);
        // A medium's message names its file; without a name it reads as before.
        if (arg1.isEmpty())
            text.replace(QLatin1String(" %1 attached"), QLatin1String(" attached"));
        // Two placeholders take both arguments at once: RunTimeError with "7" and "desc" gives
        // "Run-time error '7':", a carriage return, then "desc".
        if (text.contains(QLatin1String("%2")))
            text = text.arg(arg1, arg2);
        else if (text.contains(QLatin1String("%1")))
            text = text.arg(arg1);
        if (e.title)
            rt::MsgBox(text, rt::vbOKOnly, QString::fromUtf8(e.title));
        else
            rt::MsgBox(text, rt::vbOKOnly);
        return;
    }
}

void reportUnopened(const rt::RuntimeError& error, const QString& fileName, const QString& path)
{
    // The device check comes first; any error openfailure does not count as a refusal reads as not
    // found, and only refusals get the named prompt with its reason.
    if (error.number() == rt::err::DeviceUnavailable)
        showPlayerMessage(PlayerMessage::DeviceNotAvailable);
    else if (!openfailure::isRefusal(error))
        showPlayerMessage(PlayerMessage::FileNotFound);
    else
        rt::MsgBox(openfailure::prompt(fileName, openfailure::reason(error, path)), rt::vbOKOnly,
                   openfailure::title());
}
