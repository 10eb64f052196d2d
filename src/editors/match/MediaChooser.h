#pragma once
// What the picture and sound choosers of the editors share: the drive, folder and
// file lists they browse with, the path a file click picks, and pictures loaded from files.
#include "formats/MatchMedia.h"
#include "runtime/Controls.h"

#include <QList>
#include <QString>

#include <utility>

class MediaLists {
public:
    MediaLists(rt::DriveListBox& drive, rt::DirListBox& folder, rt::FileListBox& files);

    // Where a chooser opens: the exercise folder (else the default folder, else the home
    // folder), then the remembered drive and folder when there are. Every step runs even
    // when an earlier one fails.
    void startIn(const QString& rememberedDrive, const QString& rememberedFolder);
    // The folder that holds `path`, on its drive.
    void openOn(const QString& path);
    // The full path of the file selected in the file list: its folder, one separator and
    // its name; empty when none is selected.
    QString selectedPath() const;

    // A click in the file list of a picture chooser: the file selected becomes `chosen`, its
    // name shows in `name` and the picture in `preview` (empty when the file is gone or is no
    // picture). A click that selects no file changes nothing.
    void pickPicture(QString& chosen, rt::Label& name, rt::Image& preview) const;
    // The same in a sound chooser: the name shows in the name box (tooltip `tip`) and the
    // clip is loaded into `player`, not playing; a clip that cannot be loaded leaves it empty.
    void pickClip(QString& chosen, rt::Label& name, const QString& tip, rt::MediaPlayer& player) const;

    // The list events. A drive picked in the list that is not ready says "Device not
    // available" (unless the user ended the wait for it) and the list goes back to the drive it
    // showed; the folder list follows
    // the drive, the file list follows the folder, and the drive box shows the drive that
    // holds the folder.
    void driveClicked();
    void driveChanged();
    void folderChanged();

    // The listed drive (volume root) that holds `path`: the longest root it lies under;
    // the drive shown now when none does.
    static QString driveOf(const rt::DriveListBox& drives, const QString& path);

private:
    rt::DriveListBox& drive_;
    rt::DirListBox& folder_;
    rt::FileListBox& files_;
    bool followingFolder_ = false;   // the drive box is being set to the folder's drive
};

// A picture from a regular file: anything else (a folder, a pipe, a device) counts as a
// missing file (53); a file that is no readable picture, a metafile among them, is 50003.
// A picture larger than twice the box it is stretched into is read at that size, which
// keeps sixteen photographs quick to open and small in memory. The file is read on the job
// layer while the windows draw; one that does not come within its safety net is 68.
rt::Picture LoadPictureFile(const QString& path, const rt::Image& shownIn);
// The size LoadPictureFile reads a picture at for `shownIn` (rt::readPicturesAhead).
QSize pictureFileBox(const rt::Image& shownIn);

// Shows the picture of `path` in `box`; an empty path, a missing file or one that is no
// picture leaves the box empty.
void ShowPictureFile(rt::Image& box, const QString& path);

// The events every chooser answers alike: its three lists, OK (Command1), Cancel (Command2,
// also the window's close box and Escape) and Delete (Command3).
template <class Chooser>
void wireChooserEvents(Chooser& f)
{
    f.Command2.setCancel(true);
    f.Drive1.Click = [&f] { f.Drive1_Click(); };
    f.Drive1.Change = [&f] { f.Drive1_Change(); };
    f.Dir1.Change = [&f] { f.Dir1_Change(); };
    f.File1.Click = [&f] { f.File1_Click(); };
    f.Command1.Click = [&f] { f.Command1_Click(); };
    f.Command2.Click = [&f] { f.Command2_Click(); };
    f.Command3.Click = [&f] { f.Command3_Click(); };
    f.closeBoxClicks(f.Command2);
}

// The pictures a chooser lists: every kind the programs show (bitmaps, JPEG, GIF, PNG and
// Windows metafiles) by the endings such files take; the file list matches them in any case.
inline const QString kPicturePattern = QStringLiteral("*.bmp;*.dib;*.jpg;*.jpeg;*.jpe;*.jfif;*.gif;*.png;*.wmf");

// The clips a sound chooser lists: every kind of sound file the media module plays (WAV, MP3,
// WMA, Ogg Vorbis and Opus, FLAC, AAC) by the endings such files take; the file list matches
// them in any case.
inline const QString kClipPattern =
    QStringLiteral("*.wav;*.mp3;*.wma;*.ogg;*.oga;*.opus;*.flac;*.m4a;*.aac");

// The picture choosers' window: the three lists on the left, "Preview:" with the picture's
// name and its stretched preview on the right, Delete Pic, OK and Cancel along the bottom.
// The two choosers differ only in where the preview heading and the preview stand.
template <class Chooser>
void designPictureChooser(Chooser& f, double headingTop, double headingWidth, double headingHeight,
                          double nameTop)
{
    f.Drive1.Move(120, 120, 2415, 315);
    f.Dir1.Move(120, 600, 2415, 2565);
    f.File1.Move(120, 3240, 2415, 2235);
    f.File1.setPattern(kPicturePattern);
    f.Label1.Move(2880, headingTop, headingWidth, headingHeight);
    f.Label1.setCaption("Preview:");
    f.Label1.setFont(rt::font("MS Sans Serif", 9.75, true));
    f.Label2.Move(2880, nameTop, 3375, 255);
    f.Label2.setFont(rt::font("Arial", 8.25));
    f.Label2.setAlignment(rt::vbCenter);
    f.Image1.Move(2880, nameTop + 480, 3375, 3135);
    f.Image1.setStretch(true);
    f.Image1.setBorderStyle(1);
    f.Image1.setToolTipText("Displays a preview of the picture selected.");
    f.Command3.Move(2880, 4920, 975, 495);
    f.Command3.setCaption("Delete Pic");
    f.Command3.setToolTipText("Remove the current picture from the exercise.");
    f.Command1.Move(4080, 4920, 975, 495);
    f.Command1.setCaption("OK");
    f.Command2.Move(5280, 4920, 975, 495);
    f.Command2.setCaption("Cancel");
    wireChooserEvents(f);
}

// A chooser's OK with a new file: true when an exercise file can keep its name. A name holding a
// line break or another control character (ExerciseFile::holdsControlCharacter) is refused,
// saying why, under `title`, and the chooser stays open.
bool keepableChoice(const QString& chosenPath, const QString& title);

// A chooser's OK with a new clip: true when the clip at `chosenPath` can be played (it has a
// length, rt::CheckClip) and, saying so under `title`, when the media library gave no answer on
// it in time; otherwise says it cannot be played, naming it and saying why (the file is not
// there, or holds no sound the programs can play), and the chooser stays open. A check whose
// wait the user ended (Cancel, Escape) keeps the chooser open with nothing said.
bool playableChoice(const QString& chosenPath, const QString& title);

// An exercise just opened in an editor: the clips among `clips` (the name it shows, the path it
// holds) that cannot be played, named in one message; nothing when all can. A clip the media
// library gave no answer on in time is not named: it may play.
void reportUnplayableClips(const QList<std::pair<QString, QString>>& clips);

// The tooltip of a sound chooser's name box.
QString soundNameTip();

// The sound choosers' window: the three lists on the left, "Current File :" with the clip's
// name and its player on the right, Delete Clip, OK and Cancel along the bottom.
template <class Chooser>
void designSoundChooser(Chooser& f)
{
    f.setClientSize(7095, 5910);
    f.Drive1.Move(120, 360, 2415, 315);
    f.Dir1.Move(120, 840, 2415, 2565);
    f.File1.Move(120, 3480, 2415, 2235);
    f.File1.setPattern(kClipPattern);
    f.Label1.Move(2760, 840, 1335, 255);
    f.Label1.setCaption("Current File :");
    f.Label1.setFont(rt::font("MS Sans Serif", 9.75, true));
    f.Label2.Move(2760, 1320, 4215, 795);
    f.Label2.setWordWrap(true);
    f.Label2.setBorderStyle(1);
    f.Label2.setBackColor(rt::vbWindowBackground);
    f.Label2.setToolTipText(soundNameTip());
    f.MediaPlayer1.Move(2760, 2760, 4215, 615);
    f.MediaPlayer1.setAutoStart(false);
    f.Command3.Move(2760, 5160, 1215, 495);
    f.Command3.setCaption("Delete Clip");
    f.Command3.setToolTipText("Remove the sound file from the exercise.");
    f.Command1.Move(4200, 5160, 1215, 495);
    f.Command1.setCaption("OK");
    f.Command2.Move(5640, 5160, 1215, 495);
    f.Command2.setCaption("Cancel");
    wireChooserEvents(f);
}
