#include "editors/match/MediaChooser.h"

#include "formats/ExerciseFile.h"
#include "runtime/Errors.h"
#include "runtime/FileAccess.h"
#include "runtime/FileWaits.h"
#include "runtime/PathText.h"
#include "runtime/Services.h"
#include "runtime/TextFile.h"
#include "shell/RORozoModule.h"
#include "shell/ExerciseMedia.h"
#include "shell/NameBox.h"


#include <atomic>
#include <memory>

using namespace rt;

namespace {

// The file list on `folder`, unless the folder list's change has set it there already: a folder
// is read once.
void followFolder(FileListBox& files, const QString& folder)
{
    if (files.Path() != rt::pathtext::absolute(folder))
        files.setPath(folder);
}

} // namespace

MediaLists::MediaLists(DriveListBox& drive, DirListBox& folder, FileListBox& files)
    : drive_(drive), folder_(folder), files_(files)
{
}

QString MediaLists::driveOf(const DriveListBox& drives, const QString& path)
{
    QString best;
    for (int i = 0; i < drives.ListCount(); ++i) {
        const QString root = drives.List(i);
        const QString prefix = root.endsWith(u'/') ? root : root + u'/';
        if ((path == root || path.startsWith(prefix)) && root.size() > best.size())
            best = root;
    }
    return best.isEmpty() ? drives.Drive() : best;
}

// Each of these is one action: a share that does not answer is waited for once.

void MediaLists::startIn(const QString& rememberedDrive, const QString& rememberedFolder)
{
    FileAction action;
    const auto& m = RORozoModule;
    QString start = m.ExerciseFolder.toString();
    if (start.isEmpty())
        start = m.DefaultFolder.isEmpty() ? rt::pathtext::home() : m.DefaultFolder;
    ignoreFailure([&] { drive_.setDrive(driveOf(drive_, start)); });
    if (!rememberedDrive.isEmpty())
        ignoreFailure([&] { drive_.setDrive(rememberedDrive); });
    // The remembered folder is listed, or else the start folder: never both, for each listing
    // costs round trips on a share that is slow to answer.
    bool listed = false;
    if (!rememberedFolder.isEmpty()) {
        try {
            folder_.setPath(rememberedFolder);
            listed = true;
        } catch (const RuntimeError&) {
        }
    }
    if (!listed)
        ignoreFailure([&] { folder_.setPath(start); });
    if (listed)
        ignoreFailure([&] { followFolder(files_, rememberedFolder); });
}

void MediaLists::openOn(const QString& path)
{
    FileAction action;
    const QString folder = rt::pathtext::folder(rt::pathtext::absolute(path));
    ignoreFailure([&] { drive_.setDrive(driveOf(drive_, path)); });
    // A folder the list shows already is not listed again.
    if (folder_.Path() != folder)
        ignoreFailure([&] { folder_.setPath(folder); });
    ignoreFailure([&] { followFolder(files_, folder); });
}

QString MediaLists::selectedPath() const
{
    const QString folder = files_.Path();
    const QString file = files_.FileName();
    if (file.isEmpty())
        return QString();
    return folder + (folder.endsWith(u'/') ? QString() : QStringLiteral("/")) + file;
}

void MediaLists::pickPicture(QString& chosen, rt::Label& name, rt::Image& preview) const
{
    const QString path = selectedPath();
    if (path.isEmpty())
        return;
    chosen = path;
    name.setCaption(files_.FileName());
    ShowPictureFile(preview, ExerciseMedia::editorMediaFile(chosen));
}

void MediaLists::pickClip(QString& chosen, rt::Label& name, const QString& tip, rt::MediaPlayer& player) const
{
    const QString path = selectedPath();
    if (path.isEmpty())
        return;
    chosen = path;
    NameBox::show(name, files_.FileName(), tip);
    rt::ignoreFailure([&] { player.setFileName(ExerciseMedia::editorMediaFile(chosen)); });
}

void MediaLists::driveClicked()
{
    FileAction action;
    const QString picked = drive_.Text();
    const QString before = drive_.Drive();
    if (picked.isEmpty() || picked == before)
        return;
    try {
        drive_.setDrive(picked);
    } catch (const RuntimeError& e) {
        // A wait the user ended is no drive that is not ready.
        if (e.number() == err::DeviceUnavailable && !action.cancelled())
            MsgBox("Device not available", vbOKOnly, "Please Try Again");
        drive_.Refresh();
        ignoreFailure([&] { drive_.setDrive(before); });
    }
}

void MediaLists::driveChanged()
{
    FileAction action;
    if (followingFolder_)
        return;
    try {
        folder_.setPath(drive_.Drive());
    } catch (const RuntimeError& e) {
        if (e.number() == err::DeviceUnavailable && !action.cancelled()) {
            MsgBox("Device not available", vbOKOnly, "Please Try Again");
            drive_.Refresh();
        }
    }
}

void MediaLists::folderChanged()
{
    FileAction action;
    // The folder list has just read the folder: the file list takes its files from that read.
    ignoreFailure([&] { files_.setPath(folder_.Path()); });
    followingFolder_ = true;
    ignoreFailure([&] { drive_.setDrive(driveOf(drive_, folder_.Path())); });
    followingFolder_ = false;
}

// ---- Pictures ---------------------------------------------------------------------------------

QSize pictureFileBox(const Image& shownIn)
{
    return QSize(qMax(1, qRound(2 * px(shownIn.Width()))), qMax(1, qRound(2 * px(shownIn.Height()))));
}

Picture LoadPictureFile(const QString& path, const Image& shownIn)
{
    const QSize box = pictureFileBox(shownIn);
    // Read off the screen's thread, the window drawing: the file may lie on a slow shared
    // folder. One that does not come within the safety net is not shown (68).
    return LoadPicture(path, box);
}

void ShowPictureFile(Image& box, const QString& path)
{
    FileAction action;
    try {
        box.setPicture(LoadPictureFile(path, box));
    } catch (const RuntimeError&) {
        box.setPicture(Picture());
    }
}

// ---- Clips ------------------------------------------------------------------------------------

bool keepableChoice(const QString& chosenPath, const QString& title)
{
    const QString name = rt::pathtext::fileName(chosenPath);
    if (!ExerciseFile::holdsControlCharacter(name))
        return true;
    MsgBox(ExerciseFile::shownName(name) + " cannot be used: " + ExerciseFile::kControlCharacterReason +
               " Please rename it or choose another.",
           vbOKOnly + vbExclamation, title);
    return false;
}

bool playableChoice(const QString& chosenPath, const QString& title)
{
    const QString name = rt::pathtext::fileName(chosenPath);
    const QString file = ExerciseMedia::editorMediaFile(chosenPath);
    const FileAction action;
    switch (rt::CheckClip(file)) {
    case rt::ClipCheck::Plays:
        return true;
    case rt::ClipCheck::NotChecked:
        // The user ended the wait for the check: the chooser stays open, with nothing said.
        if (action.cancelled())
            return false;
        MsgBox(name + " could not be checked as a sound clip: it took too long to open. It is kept; please play it "
                      "to make sure it works.",
               vbOKOnly + vbExclamation, title);
        return true;
    case rt::ClipCheck::DoesNotPlay:
        break;
    }
    // Why: the file went (or is no file), or the media library finds no sound in it. Looked at
    // on the job layer, as the check was.
    const auto there = std::make_shared<std::atomic<bool>>(true);
    rt::runOnFiles(file, [file, there] { *there = rt::isRegularFile(file); });
    const QString why = *there ? QStringLiteral("no sound that the programs can play was found in it")
                               : QStringLiteral("the file is not there");
    MsgBox(name + " cannot be played as a sound clip: " + why + ". Please choose another.", vbOKOnly + vbExclamation,
           title);
    return false;
}

void reportUnplayableClips(const QList<std::pair<QString, QString>>& clips)
{
    // One action: the clips are looked at side by side, a share that gives no answer once.
    const FileAction action;
    QStringList paths;
    for (const auto& clip : clips)
        paths << (clip.second.isEmpty() ? QString() : ExerciseMedia::editorMediaFile(clip.second));
    const std::vector<ClipCheck> checks = rt::CheckClips(paths);
    QStringList names, unchecked;
    for (qsizetype i = 0; i < clips.size(); ++i) {
        if (clips[i].second.isEmpty())
            continue;
        if (checks[size_t(i)] == ClipCheck::DoesNotPlay)
            names << clips[i].first;
        else if (checks[size_t(i)] == ClipCheck::NotChecked)
            unchecked << clips[i].first;
    }
    if (!names.isEmpty()) {
        const QString prompt = names.size() == 1
                                   ? "The sound file " + names.first() + " attached to this exercise cannot be played."
                                   : "These sound files attached to this exercise cannot be played:\r\r" +
                                         names.join(u'\r');
        MsgBox(prompt, vbOKOnly + vbExclamation, "Cannot Play Sound");
    }
    // A clip the library was slow to answer on may play, and is not named; one whose share
    // gave no answer, or whose wait the teacher ended, is named with that share and why.
    const std::vector<FileAction::Unreached> unreached = action.unreached();
    if (!unreached.empty())
        rt::reportNotReached(unchecked, QStringLiteral(" could not be checked as a sound clip."),
                             QStringLiteral("These sound files attached to this exercise could not be checked:"),
                             unreached, QStringLiteral("Sound Not Checked"));
}

QString soundNameTip()
{
    return QStringLiteral("Displays the name of the sound file which is currently selected.");
}
