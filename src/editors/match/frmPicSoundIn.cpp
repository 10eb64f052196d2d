/*
 * Runs the Pic-Sound editor: a 4 x 4 grid of cells, each pairing a picture with a sound clip, plus
 * an instruction box. Every question lives in four parallel arrays of the shared RORozoModule
 * state, which hold the sound paths and names and the picture paths and names. Clicking a cell's
 * picture or its Edit Sound button records the row and opens the matching chooser. The cells only
 * draw what the arrays hold, through showCell, showPicture and showClip. Saving counts the leading
 * rows that have both media, copies their media, writes the file, and then points the arrays at
 * the copies.
 */
#include "editors/match/frmPicSoundIn.h"

#include "formats/ExerciseTypes.h"
#include "shell/ClipLength.h"
#include "editors/match/MediaChooser.h"
#include "formats/ExerciseFile.h"
#include "formats/PicSoundFile.h"
#include "formats/PictureMatchFile.h"
#include "editors/match/frmPSPicIn.h"
#include "editors/match/frmPSSoundIn.h"
#include "runtime/Errors.h"
#include "runtime/FileAccess.h"
#include "runtime/Picture.h"
#include "runtime/Services.h"
#include "runtime/TextFile.h"
#include "shell/ExerciseMedia.h"
#include "shell/ExerciseState.h"
#include "shell/InstructionLimit.h"
#include "shell/NameBox.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"


using namespace rt;

// Shown by aboutToWrite before each write, because writeExercise measures the clip lengths through
// MediaPlayer1.
const QString frmPicSoundIn::kDelayNotice =
    QStringLiteral("There is a short delay saving Pic-Sound files as the length\rof each sound file has to be calculated.");

namespace {

// The grid holds sixteen cells. removeQuestion also reads and clears index kRows of each array,
// one past the last cell.
constexpr int kRows = 16;
const QString kClipTip = QStringLiteral("Shows the name of the current sound file for this question.");

// The settings handed to MatchEditorFrame. The chooser names are the forms that Image1_Click and
// Command2_Click open.
MatchEditorFrame::Params picSoundParams()
{
    MatchEditorFrame::Params p;
    p.caption = QStringLiteral("Pic-Sound - Edit/Create Exercise - ");
    p.type = ExerciseType::PicSound;
    // The same resource id supplies the default text that the constructor puts in Text1.
    p.instructionId = 240;
    p.helpForm = QStringLiteral("frmHelpPS");
    p.choosers = {QStringLiteral("frmPSPicIn"), QStringLiteral("frmPSSoundIn")};
    return p;
}

// The origin of cell i: four cells to a line, row-major.
double cellX(int i) { return 120 + 2640 * (i % 4); }
// For cell 6: x = 120 + 2640 * 2 = 5400 and y = 720 + 1800 * 1 = 2520, so cells 4 to 7 form the
// second line.
double cellY(int i) { return 720 + 1800 * (i / 4); }

// Counts paths from index 0 up to the first empty one, and never past kRows. Paths filled at 0, 1
// and 3 give 2.
template <size_t N>
int leadingFilled(const std::array<QString, N>& paths)
{
    int n = 0;
    while (n < kRows && !paths[n].isEmpty())
        ++n;
    return n;
}

// Opens a chooser afresh: one that is open (for any cell) goes first.
void openChooser(const QString& name)
{
    // A chooser that is still loaded is unloaded first, so it is shown again through a fresh load
    // rather than as it was left.
    Form& chooser = Forms::get(name);
    if (chooser.loaded())
        chooser.Unload();
    Forms::get(name).Show();
}

} // namespace

// Builds the sixteen cells from cellX and cellY. It also places the instruction box, the grid
// lines, the two side buttons and the hidden player.
frmPicSoundIn::frmPicSoundIn() : MatchEditorFrame(FormName, picSoundParams())
{
    setCaption("Pic-Sound - Edit/Create Exercise - Untitled");
    mnuView.Click = [this] { mnuView_Click(); };

    Label4.Move(120, 240, 1335, 255);
    Label4.setCaption("Instructions: ");
    Label4.setFont(font("Arial", 9.75, true));
    Label4.setBackStyle(0);
    // The instruction box is capped at the match-editor limit and starts with resource string 240.
    Text1.Move(1440, 240, 8775, 285);
    Text1.setMaxLength(instructionlimit::kMatchChars);
    Text1.setFont(font("Arial", 8.25));
    Text1.setText(LoadResString(240));
    Text1.setTabIndex(0);

    for (int i = 0; i < kRows; ++i) {
        const double x = cellX(i), y = cellY(i);
        Label& number = Label1.add(i);
        number.Move(x, y, 375, 375);
        number.setFont(font("Arial", 12, true));
        number.setAlignment(vbCenter);
        number.setBackColor(0xC0C0FF);
        number.setBorderStyle(1);

        Label& heading = Label2.add(i);
        heading.Move(x + 480, y, 1815, 255);
        heading.setCaption("Current Sound Clip:");
        heading.setBackStyle(0);

        Label& clip = Label3.add(i);
        clip.Move(x + 480, y + 240, 1815, 255);
        clip.setFont(font("Arial", 8.25));
        clip.setCaption("None");
        clip.setBackColor(kNoClip);
        clip.setBorderStyle(1);
        clip.setToolTipText(kClipTip);

        CommandButton& edit = Command2.add(i);
        edit.Move(x, y + 720, 1095, 375);
        edit.setCaption("Edit Sound");
        edit.setToolTipText("Click here to add or change a sound file for this exercise.");
        // Each cell takes two tab stops, Edit then Play: cell 0 takes 1 and 2, and cell 15 takes
        // 31 and 32.
        edit.setTabIndex(1 + 2 * i);
        edit.Click = [this](int index) { Command2_Click(index); };

        CommandButton& play = Command3.add(i);
        play.Move(x, y + 1200, 1095, 375);
        play.setCaption("Play Sound");
        play.setToolTipText("Click to play the sound clip for this question.");
        play.setTabIndex(2 + 2 * i);
        play.Click = [this](int index) { Command3_Click(index); };

        Image& picture = Image1.add(i);
        // The picture sits to the right of the buttons and below the clip label, stretched to a
        // 975-unit square.
        picture.Move(x + 1200, y + 600, 975, 975);
        picture.setStretch(true);
        picture.setBorderStyle(1);
        picture.setToolTipText("Click here to add or change a picture for this exercise.");
        picture.Click = [this](int index) { Image1_Click(index); };
    }

    // The lines part the columns and the lines of cells.
    rt::Line* columns[] = {&Line1, &Line2, &Line3};
    rt::Line* lines[] = {&Line4, &Line5, &Line6};
    // Each divider sits 180 left of a column start or 120 above a line start. For k = 1 the column
    // is at 2760 - 180 = 2580, and the line is at cellY(4) - 120 = 2520 - 120 = 2400.
    for (int k = 1; k <= 3; ++k) {
        columns[k - 1]->setPoints(cellX(k) - 180, 660, cellX(k) - 180, 7800);
        lines[k - 1]->setPoints(120, cellY(4 * k) - 120, 10440, cellY(4 * k) - 120);
    }

    // Tab stops 33 and 34 follow the last cell's 32.
    Command4.Move(10800, 6000, 855, 615);
    Command4.setCaption("View Exercises");
    Command4.setTabIndex(33);
    Command4.Click = [this] { Command4_Click(); };
    Command1.Move(10800, 6960, 855, 615);
    Command1.setCaption("Close and Return");
    Command1.setTabIndex(34);
    Command1.Click = [this] { Command1_Click(); };
    // The player stays hidden. AutoStart makes a new file name start playing, which is all that
    // Command3_Click does.
    MediaPlayer1.Move(10800, 5280, 855, 375);
    MediaPlayer1.setVisible(false);
    MediaPlayer1.setAutoStart(true);
    closeBoxClicks(Command1);
}

// ---- Cells ----------------------------------------------------------------------------------

frmPicSoundIn* frmPicSoundIn::loaded()
{
    // Returns null when the form was never created, is not loaded, or is not this class.
    if (!Forms::exists(editorOf(ExerciseType::PicSound)))
        return nullptr;
    Form& f = Forms::get(editorOf(ExerciseType::PicSound));
    return f.loaded() ? dynamic_cast<frmPicSoundIn*>(&f) : nullptr;
}

// Both runs count paths rather than names.
int frmPicSoundIn::pictureRun() { return leadingFilled(RORozoModule.PSPicturePaths); }

int frmPicSoundIn::soundRun() { return leadingFilled(RORozoModule.PSSoundPaths); }

void frmPicSoundIn::showPicture(int i)
{
    const auto& m = RORozoModule;
    // A picture that is gone, is no picture or leads to no regular file shows empty; the
    // question keeps it.
    ShowPictureFile(Image1(i), ExerciseMedia::editorMediaFile(m.PSPicturePaths[i]));
}

void frmPicSoundIn::showClip(int i)
{
    // An empty name shows "None" with the plain tip. Otherwise NameBox shows the name, and the
    // background colour marks which case holds.
    const QString& name = RORozoModule.PSSoundNames[i];
    Label& box = Label3(i);
    if (name.isEmpty()) {
        box.setCaption("None");
        box.setToolTipText(kClipTip);
    } else {
        NameBox::show(box, name, kClipTip);
    }
    box.setBackColor(name.isEmpty() ? kNoClip : kClip);
}

void frmPicSoundIn::showCell(int i)
{
    showPicture(i);
    showClip(i);
}

void frmPicSoundIn::removeQuestion(int row)
{
    auto& m = RORozoModule;
    // Each array shifts down from `row`. For row 2, index 3 moves to 2 and index 16 moves to 15,
    // and then index 16 is emptied.
    for (auto* media : {&m.PSSoundPaths, &m.PSSoundNames, &m.PSPicturePaths, &m.PSPictureNames}) {
        for (int i = row; i < kRows; ++i)
            (*media)[i] = (*media)[i + 1];
        (*media)[kRows] = QString();
    }
    m.SoundSeconds = 0;   // measured again at the next save
    // Only cells from `row` on changed, so only they are redrawn, and only when the editor is
    // loaded.
    if (frmPicSoundIn* e = loaded())
        for (int i = row; i < kRows; ++i)
            e->showCell(i);
}

// Questions are filled from the first cell on: a cell opens its chooser only when every
// earlier cell has that medium.
void frmPicSoundIn::Image1_Click(int index)
{
    // Playback stops before a chooser opens. The check uses picture names: any earlier empty name
    // refuses the click.
    MediaPlayer1.Stop();
    for (int r = 0; r < index; ++r)
        if (RORozoModule.PSPictureNames[r].isEmpty()) {
            MsgBox("You must start with the first available image box.", vbOKOnly,
                   "Cannot insert picture at this point.");
            return;
        }
    // The row is recorded before the chooser opens, for the chooser to fill.
    RORozoModule.PSPictureRow = index;
    openChooser(QStringLiteral("frmPSPicIn"));
}

void frmPicSoundIn::Command2_Click(int index)
{
    MediaPlayer1.Stop();
    // Same rule as for pictures, checked against sound names.
    for (int r = 0; r < index; ++r)
        if (RORozoModule.PSSoundNames[r].isEmpty()) {
            MsgBox("You must start with the first available sound button.", vbOKOnly,
                   "Cannot insert sound at this point.");
            return;
        }
    RORozoModule.PSSoundRow = index;
    openChooser(QStringLiteral("frmPSSoundIn"));
}

// A cell without a clip leaves a clip that is playing alone; a clip that cannot be opened
// plays nothing.
void frmPicSoundIn::Command3_Click(int index)
{
    const auto& m = RORozoModule;
    const QString file = ExerciseMedia::editorMediaFile(m.PSSoundPaths[index]);
    if (file.isEmpty())
        return;
    // A failure while setting the file name is ignored.
    ignoreFailure([&] { MediaPlayer1.setFileName(file); });
}

// ---- Frame parts --------------------------------------------------------------------------

QString frmPicSoundIn::instructions() const { return RORozoModule.PSInstructions; }

void frmPicSoundIn::setInstructions(const QString& text) { RORozoModule.PSInstructions = text; }

void frmPicSoundIn::loadContent()
{
    // One action: the pictures are read side by side first, and a share that gives no answer is
    // waited for once, not once a picture.
    const FileAction action;
    const auto& m = RORozoModule;
    // Each existing picture file is paired with the size of the image box that shows it.
    std::vector<std::pair<QString, QSize>> ahead;
    for (int i = 0; i < kRows; ++i) {
        const QString file = ExerciseMedia::editorMediaFile(m.PSPicturePaths[i]);
        if (!file.isEmpty())
            ahead.emplace_back(file, pictureFileBox(Image1(i)));
    }
    // The files are read ahead before any cell is drawn, so showCell finds them already read.
    readPicturesAhead(ahead);
    for (int i = 0; i < kRows; ++i) {
        // The numbers are written on every load.
        Label1(i).setCaption(QString::number(i + 1));
        showCell(i);
    }
}

// The count the frame asks for is the number of questions: the rows from the first on that
// have both a picture and a clip. Only they are saved.
int frmPicSoundIn::gather(bool withInstructions)
{
    // The instruction box is copied into the state only when the caller asks for it.
    if (withInstructions)
        RORozoModule.PSInstructions = Text1.Text();
    return PicSoundItemCount();
}

ExerciseSaving::LeftOut frmPicSoundIn::leftOut(int count)
{
    const auto& m = RORozoModule;
    QList<int> rows;
    // Lists 1-based rows at or past the count that still hold either medium. With count 3 and a
    // picture at index 4, "Question 5" is listed.
    for (int i = count; i < kRows; ++i)
        if (!m.PSPicturePaths[i].isEmpty() || !m.PSSoundPaths[i].isEmpty())
            rows << i + 1;
    return {ExerciseSaving::listRows("Question", "Questions", rows),
            "A question counts only when it and every question before it have both a picture and a sound clip."};
}

bool frmPicSoundIn::canSave(int count, bool saveAs)
{
    // With nothing to save, only Save As explains why; a plain Save returns false silently.
    if (count > 0)
        return true;
    if (saveAs)
        MsgBox("You have no pictures or sounds for this exercise.", vbOKOnly, "No data to save.");
    return false;
}

void frmPicSoundIn::aboutToWrite() { MsgBox(kDelayNotice, vbOKOnly, "Corvandel Create"); }

QStringList frmPicSoundIn::savedTexts() const
{
    // The instructions are the only text saved.
    return {RORozoModule.PSInstructions};
}

// The sixteen clips, then the sixteen pictures: one copy, so that no two media of the
// exercise take one name in the folder they share. Rows after the questions are not saved.
std::vector<MatchMedia::Medium> frmPicSoundIn::media() const
{
    const auto& m = RORozoModule;
    const int n = PicSoundItemCount();
    // Clips fill indexes 0 to 15 and pictures 16 to 31, so row 3's picture is at 19. Rows past the
    // count keep their slot as an empty Medium, so writeExercise and pointAtCopies can index by
    // row.
    std::vector<MatchMedia::Medium> out;
    for (int i = 0; i < kRows; ++i)
        out.push_back(i < n ? MatchMedia::Medium{m.PSSoundNames[i], m.PSSoundPaths[i], MatchMedia::Kind::Clip}
                            : MatchMedia::Medium{});
    for (int i = 0; i < kRows; ++i)
        out.push_back(i < n ? MatchMedia::Medium{m.PSPictureNames[i], m.PSPicturePaths[i], MatchMedia::Kind::Picture}
                            : MatchMedia::Medium{});
    return out;
}

void frmPicSoundIn::writeExercise(const QString& path, const std::vector<MatchMedia::Result>& media)
{
    PicSoundExercise ex = ExerciseState::picSoundOf(RORozoModule);
    QStringList clips;
    // This becomes false as soon as any clip's copy was not reached.
    bool clipsReached = true;
    for (int i = 0; i < kRows; ++i) {
        const MatchMedia::Result& clip = media[i];
        const MatchMedia::Result& picture = media[kRows + i];
        // A result with no path saves an empty name.
        ex.soundNames[i] = clip.path.isEmpty() ? QString() : clip.name;
        ex.pictureNames[i] = picture.path.isEmpty() ? QString() : picture.name;
        clips << clip.usablePath();
        clipsReached = clipsReached && !clip.unreached;
    }
    // The measurement is given the previous SoundSeconds and whether every clip was reached.
    ex.soundSeconds =
        ClipLength::savedSeconds(MediaPlayer1, clips, *this, RORozoModule.SoundSeconds, clipsReached);
    PicSoundFile::write(path, ex);
    // The measured value is kept in the state after the file is written.
    RORozoModule.SoundSeconds = ex.soundSeconds;
}

void frmPicSoundIn::pointAtCopies(const std::vector<MatchMedia::Result>& media)
{
    auto& m = RORozoModule;
    // The rows after the questions were not saved: they keep their media where they are.
    const int n = PicSoundItemCount();
    // Only rows that were saved, and only media that had a path, take the copy's name and path.
    // Only clip labels are redrawn.
    for (int i = 0; i < n; ++i) {
        if (!m.PSSoundPaths[i].isEmpty()) {
            m.PSSoundNames[i] = media[i].name;
            m.PSSoundPaths[i] = media[i].path;
            showClip(i);
        }
        if (!m.PSPicturePaths[i].isEmpty()) {
            m.PSPictureNames[i] = media[kRows + i].name;
            m.PSPicturePaths[i] = media[kRows + i].path;
        }
    }
}

std::function<void()> frmPicSoundIn::readExercise(const QString& path)
{
    const PicSoundExercise ex = PicSoundFile::read(path);
    noteWindowsLines(ex.windowsLines);
    // When the file is refused, the empty function stores nothing.
    if (refusedAsAltered(ex.arrivedAsOneLine))
        return {};
    // The store is deferred. The media folder is derived from ExerciseFolder and ExerciseFileName
    // at the moment the function runs.
    return [ex] {
        auto& m = RORozoModule;
        ExerciseState::store(ex, PicSoundFile::mediaFolder(m.ExerciseFolder.toString(), m.ExerciseFileName), m);
    };
}

// Open has reloaded the editor, whose load built every cell from the arrays.
void frmPicSoundIn::fillRows()
{
    const auto& m = RORozoModule;
    instructionlimit::showInBox(Text1, m.PSInstructions, instructionlimit::kMatchChars);
    QList<std::pair<QString, QString>> clips;
    for (int i = 0; i < kRows; ++i)
        clips.append({m.PSSoundNames[i], m.PSSoundPaths[i]});
    // All sixteen name and path pairs are passed, empty ones included.
    reportUnplayableClips(clips);
}

void frmPicSoundIn::clearExercise(bool)
{
    auto& m = RORozoModule;
    // All four arrays are emptied, along with the measured length, the instructions and the
    // exercise path.
    for (auto* media : {&m.PSSoundPaths, &m.PSSoundNames, &m.PSPicturePaths, &m.PSPictureNames})
        media->fill(QString());
    m.SoundSeconds = 0;
    m.PSInstructions.clear();
    m.ExercisePath = QString();
}

// ---- View Exercises -------------------------------------------------------------------------

void frmPicSoundIn::mnuView_Click()
{
    beginCommand();
    // Both runs must reach 2. With three pictures but one clip, min gives 1 and the view is
    // refused.
    if (qMin(pictureRun(), soundRun()) < 2) {
        MsgBox("You need to have at least 2 pictures and sounds to try the exercise.", vbOKOnly, "Too few matches.");
        return;
    }
    // The current instructions go into the state before the play window is shown. If that window
    // does not exist, the editor stays open.
    RORozoModule.PSInstructions = Text1.Text();
    if (!Forms::exists(playWindow()))
        return;
    Hide();
    Forms::get(playWindow()).Show();
}

RT_REGISTER_FORM(frmPicSoundIn)
