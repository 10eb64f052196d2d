/*
 * Turns a chosen exercise file into the player's exercise state. ExerciseReaders::read keeps the
 * file read ahead while it dispatches on the type to one reader per format. Each reader parses the
 * file through its format class. The Picture Match, Sound Match and Pic-Sound readers refuse an
 * LF-only file before anything is stored. Only after that does takeIdentity write the folder, path
 * and names into RORozoModule and ExerciseState::store take the exercise, after which the media
 * the read dropped are reported.
 */
#include "player/ExerciseReaders.h"

#include "formats/ExerciseFile.h"
#include "formats/MatchMedia.h"
#include <algorithm>
#include "formats/PicSoundFile.h"
#include "formats/PictureMatchFile.h"
#include "formats/SoundMatchFile.h"
#include "formats/TextMatchFile.h"
#include "formats/DialogueFile.h"
#include "formats/MixGapFile.h"
#include "formats/MultiChoiceFile.h"
#include "player/PlayerMessages.h"
#include "runtime/Form.h"
#include "runtime/FileWaits.h"
#include "runtime/TextFile.h"
#include "shell/ExerciseState.h"
#include "shell/FrontPage.h"
#include "shell/RORozoModule.h"


// Splits the full path into folder and name by length: for "C:/ex/Unit1.QXL" with title
// "Unit1.QXL" (9 characters) the folder is "C:/ex/", keeping its trailing separator. The media
// folder is derived from that folder, the title and the media suffix of the type's extension. Both
// later names are the title itself, so a chosen file keeps its name whether or not it arrived
// LF-only.
ExerciseToRead ExerciseToRead::chosen(ExerciseType type, const QString& path, const QString& fileTitle)
{
    ExerciseToRead f;
    f.path = path;
    f.exercisePath = path;
    f.exerciseFileName = fileTitle;
    f.exerciseFolder = path.left(path.size() - fileTitle.size());
    f.mediaFolder = MatchMedia::folderOf(f.exerciseFolder, fileTitle,
                                         ExerciseFile::mediaSuffixOf(QLatin1String(exerciseType(type).extension)));
    f.nameAfterReading = fileTitle;
    f.nameIfLfOnly = fileTitle;
    return f;
}

namespace {

// Writes the identity fields of the module. The file name is the one passed in, while the base
// name always comes from exerciseFileName, so the two can differ when `name` is not the file's own
// name.
void takeIdentity(const ExerciseToRead& f, const QString& name)
{
    auto& m = RORozoModule;
    m.ExerciseFolder = f.exerciseFolder;
    m.ExercisePath = f.exercisePath;
    m.ExerciseFileName = name;
    m.ExerciseBaseName = ExerciseFile::baseName(f.exerciseFileName);
}

// A medium a read dropped: `message` with its name, or, for a name holding a line break or
// another control character, that the name cannot be kept.
void showDropped(const textfmt::DroppedMedium& d, PlayerMessage message)
{
    if (!d.unkept)
        showPlayerMessage(message, d.name);
    else
        showPlayerMessage(d.kind == textfmt::DroppedMedium::Sound ? PlayerMessage::SoundNameNotKept
                                                                  : PlayerMessage::PictureNameNotKept,
                          ExerciseFile::shownName(d.name));
}

// A refused file: from a label its message, from the command line its message and the end.
bool refuse(const ExerciseToRead& f, PlayerMessage overWeb)
{
    // Every caller reaches this before takeIdentity and store, so returning false leaves the
    // exercise state as it was. From the command line the over-Web message is shown and rt::End is
    // called before the altered-format message.
    if (f.fromCommandLine) {
        showPlayerMessage(overWeb);
        rt::End();
    }
    showPlayerMessage(PlayerMessage::AlteredFormat);
    return false;
}

bool readTextMatch(const ExerciseToRead& f)
{
    const TextMatchExercise ex = TextMatchFile::read(f.path);
    auto& m = RORozoModule;
    // Text Match is never refused: an LF-only file is still stored, only under nameIfLfOnly
    // instead of nameAfterReading.
    takeIdentity(f, ex.arrivedAsOneLine ? f.nameIfLfOnly : f.nameAfterReading);
    ExerciseState::store(ex, f.mediaFolder, RORozoModule);
    // The clip of an LF-only file, or a name that is no bare file name, is dropped.
    if ((ex.arrivedAsOneLine && !ex.soundName.isEmpty()) || ex.soundNameRejected) {
        // Cleared after store, so the clip path that store wrote is overwritten. The message is
        // chosen in order: an unkept name, else the command line's "could not be accessed", else a
        // label's "could not be opened".
        m.TextMatchSoundPath.clear();
        showPlayerMessage(ex.soundNameUnkept      ? PlayerMessage::SoundNameNotKept
                          : f.fromCommandLine ? PlayerMessage::SoundCouldNotBeAccessed
                                              : PlayerMessage::SoundCouldNotBeOpened,
                          ex.soundName);
    }
    return true;
}

bool readPictureMatch(const ExerciseToRead& f)
{
    const PictureMatchExercise ex = PictureMatchFile::read(f.path);
    // Both refusals go through refuse, so from a label either one shows the altered-format
    // message; the browser-copy test applies only to command-line files.
    if (ex.arrivedAsOneLine)
        return refuse(f, PlayerMessage::PictureMatchOverWeb);
    // A copy kept by a web browser (its name ends in "]") cannot reach its pictures.
    if (f.fromCommandLine && leaving::isBrowserCacheName(f.exerciseFileName))
        return refuse(f, PlayerMessage::PictureMatchOverWeb);
    takeIdentity(f, f.nameAfterReading);
    ExerciseState::store(ex, f.mediaFolder, RORozoModule);
    return true;
}

bool readSoundMatch(const ExerciseToRead& f)
{
    const SoundMatchExercise ex = SoundMatchFile::read(f.path);
    if (ex.arrivedAsOneLine)
        return refuse(f, PlayerMessage::SoundMatchOverWeb);
    takeIdentity(f, f.nameAfterReading);
    ExerciseState::store(ex, f.mediaFolder, RORozoModule);
    return true;
}

bool readPicSound(const ExerciseToRead& f)
{
    // Zeroed before the file is read, so it is already zero when the read throws or the file is
    // refused.
    RORozoModule.SoundSeconds = 0;
    const PicSoundExercise ex = PicSoundFile::read(f.path);
    if (ex.arrivedAsOneLine)
        return refuse(f, PlayerMessage::PicSoundOverWeb);
    takeIdentity(f, f.nameAfterReading);
    ExerciseState::store(ex, f.mediaFolder, RORozoModule);
    return true;
}

bool readMixGap(const ExerciseToRead& f)
{
    // Mix & Gap is never refused; the format class gets the media folder and returns the media it
    // dropped. Only the first dropped medium is reported, with "cannot" from the command line and
    // "could not" from a label.
    const MixGapFile::Read read = MixGapFile::read(f.path, f.mediaFolder);
    takeIdentity(f, f.nameAfterReading);
    ExerciseState::store(read.fields, RORozoModule);
    if (!read.dropped.empty())
        showDropped(read.dropped.front(), f.fromCommandLine ? PlayerMessage::SoundCannotBeAccessed
                                                            : PlayerMessage::SoundCouldNotBeAccessed);
    return true;
}

bool readDialogue(const ExerciseToRead& f)
{
    // Like Mix & Gap, but the first dropped medium always gets the "could not be accessed"
    // wording.
    const DialogueFile::Read read = DialogueFile::read(f.path, f.mediaFolder);
    takeIdentity(f, f.nameAfterReading);
    ExerciseState::store(read.fields, RORozoModule);
    if (!read.dropped.empty())
        showDropped(read.dropped.front(), PlayerMessage::SoundCouldNotBeAccessed);
    return true;
}

bool readMultiChoice(const ExerciseToRead& f)
{
    using textfmt::DroppedMedium;
    const MultiChoiceFile::Read read = MultiChoiceFile::read(f.path, f.mediaFolder);
    // An LF-only quiz from the command line that lost any medium ends the program before anything
    // is stored; if any dropped medium is a sound the sound message is shown, otherwise the
    // picture message.
    if (f.fromCommandLine && read.lfOnly && !read.dropped.empty()) {
        // A quiz that came over the Web cannot reach its media: the first sound decides,
        // then the first picture.
        const bool sound = std::any_of(read.dropped.begin(), read.dropped.end(),
                                       [](const DroppedMedium& d) { return d.kind == DroppedMedium::Sound; });
        showPlayerMessage(sound ? PlayerMessage::QuizSoundOverWeb : PlayerMessage::QuizPictureOverWeb);
        rt::End();
    }
    takeIdentity(f, f.nameAfterReading);
    ExerciseState::store(read.fields, RORozoModule);
    // Otherwise every dropped medium is reported, one message box each, worded by its kind.
    for (const DroppedMedium& d : read.dropped)
        showDropped(d, d.kind == DroppedMedium::Sound ? PlayerMessage::SoundCouldNotBeAccessed
                                                      : PlayerMessage::PictureCouldNotBeAccessed);
    return true;
}

} // namespace

bool ExerciseReaders::read(ExerciseType type, const ExerciseToRead& file)
{
    // The file is read on the job layer, the window drawing: it may lie on a share that stalls.
    const rt::FileReadAhead ahead(file.path);
    // `ahead` lives until the reader returns or throws, so it covers the whole read.
    switch (type) {
    case ExerciseType::TextMatch: return readTextMatch(file);
    case ExerciseType::PictureMatch: return readPictureMatch(file);
    case ExerciseType::SoundMatch: return readSoundMatch(file);
    case ExerciseType::PicSound: return readPicSound(file);
    case ExerciseType::MixGap: return readMixGap(file);
    case ExerciseType::Dialogue: return readDialogue(file);
    case ExerciseType::MultiChoice: return readMultiChoice(file);
    }
    // Reached only for a value outside the seven enumerators.
    return false;
}
