/*
 * Builds and runs the Text Match editor on top of MatchEditorFrame. The constructor lays out 16
 * rows of two text boxes, the instructions, the jumbled-words box and a clip panel. The overrides
 * let the frame move the exercise between these controls, the shared module state and the file.
 * gather copies the leading run of rows that have a fixed item into FixedItems and JumbledItems,
 * and fillRows does the reverse after readExercise has stored a file. The single clip lives in
 * TextMatchSoundName and TextMatchSoundPath; media and pointAtCopies let the frame copy it and
 * then point the state at the copy.
 */
#include "editors/match/frmSoundMatchIn.h"

#include "editors/ExerciseSaving.h"
#include "formats/ExerciseFile.h"
#include "formats/TextMatchFile.h"
#include "editors/match/frmSoundInput.h"
#include "runtime/Services.h"
#include "runtime/TextFile.h"
#include "shell/ExerciseMedia.h"
#include "shell/ExerciseState.h"
#include "shell/InstructionLimit.h"
#include "shell/NameBox.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"

#include <utility>

using namespace rt;

namespace {

// The instructionId is the same resource that the constructor loads into Text3 as the default
// instructions.
MatchEditorFrame::Params textMatchParams()
{
    MatchEditorFrame::Params p;
    p.caption = QStringLiteral("Text Match - Edit/Create Exercises - ");
    p.type = ExerciseType::TextMatch;
    p.instructionId = 237;
    p.worksheetForm = QStringLiteral("frmTextWS");
    p.helpForm = QStringLiteral("frmHelpTMatch");
    p.matchScreen = QStringLiteral("frmSoundMatchOut");
    p.choosers = {QStringLiteral("frmSoundInput")};
    return p;
}

constexpr OleColor kRowText = 0x80;            // dark red
constexpr OleColor kPanel = 0xC0C0FF;           // the clip panel: a lighter shade of the window
// Row i sits at 480 + 360 * i, so row 0 is at 480 and row 15 at 5880. Its 375-high boxes end at
// 6255, just above the instructions heading at 6330.
constexpr double kSoundMatchInRowTop = 480, kSoundMatchInRowStep = 360;
const QString kSoundMatchInClipTip = QStringLiteral("Displays the name of the sound file linked to this exercise.");

// Sets a player's clip; a clip that cannot be loaded leaves the player empty.
void giveClipSoundMatchIn(MediaPlayer& player, const QString& path)
{
    ignoreFailure([&] { player.setFileName(ExerciseMedia::editorMediaFile(path)); });
}

} // namespace

frmSoundMatchIn::frmSoundMatchIn() : MatchEditorFrame(FormName, textMatchParams())
{
    setCaption("Teacher Access - Edit / Create Exercises");
    mnuSound.setPosition(2);
    mnuSound.setCaption("Sound");
    mnuAddSoundItem.setCaption("Add / change sound file");
    mnuRemoveSoundItem.setCaption("Remove Sound File");
    mnuAddSoundItem.Click = [this] { mnuAddSoundItem_Click(); };
    mnuRemoveSoundItem.Click = [this] { mnuRemoveSoundItem_Click(); };
    mnuView.Click = [this] { mnuView_Click(); };
    mnuWorksheets.Click = [this] { mnuWorksheets_Click(); };

    const rt::Font rowFont = font("Arial", 9.75, true);
    // The two headings are centred over the columns; their left edges and widths match the text
    // boxes at 600 and 4560.
    for (auto* heading : {&Label13, &Label14}) {
        heading->setBackStyle(0);
        heading->setFont(font("Arial", 9.75, true));
        heading->setAlignment(vbCenter);
    }
    Label13.Move(600, 150, 3735, 285);
    Label13.setCaption("Fixed Items");
    Label14.Move(4560, 150, 3735, 285);
    Label14.setCaption("Jumbled Items");

    for (int i = 0; i < kMaxMatchItems; ++i) {
        const double top = kSoundMatchInRowTop + kSoundMatchInRowStep * i;
        Label& number = rowNumber(i);
        number.Move(120, top + 60, 420, 285);
        number.setCaption(QString::number(i + 1));
        number.setBackStyle(0);
        number.setFont(rowFont);
        number.setForeColor(kRowText);
        number.setAlignment(vbRightJustify);

        TextBox& first = Text1.add(i);
        first.Move(600, top, 3735, 375);
        first.setToolTipText("Enter fixed items in this column.");
        TextBox& second = Text2.add(i);
        second.Move(4560, top, 3735, 375);
        second.setToolTipText("Items entered in this column will be jumbled when you start an exercise.");
        for (TextBox* box : {&first, &second}) {
            box->setMaxLength(TextMatchFile::kMaxItemChars);   // no longer than the file reads
            box->setFont(rowFont);
            box->setForeColor(kRowText);
            // Each row gets two consecutive tab stops: row i gives 2i to its fixed box and 2i + 1
            // to its jumbled box. Rows 0 to 15 therefore use 0 to 31, and the instructions take
            // 32.
            box->setTabIndex(i * 2 + (box == &second ? 1 : 0));
        }
    }

    Label19.Move(600, 6330, 3735, 255);
    Label19.setCaption("EXERCISE INSTRUCTIONS");
    Label19.setBackStyle(0);
    Label19.setFont(font("Arial", 9, true));
    Text3.Move(600, 6600, 7695, 285);
    Text3.setMaxLength(instructionlimit::kMatchChars);
    Text3.setText(LoadResString(237));
    Text3.setTabIndex(32);

    Check1.Move(600, 7035, 255, 255);
    Check1.setBackColor(0x8080FF);
    Check1.setTabIndex(33);
    Label20.Move(960, 7005, 7335, 495);
    Label20.setBackStyle(0);
    Label20.setWordWrap(true);
    Label20.setCaption("Click here to make a jumbled words exercise available based on these inputs when you save your "
                       "exercise.");

    // The clip, framed below the buttons.
    Shape1.Move(8400, 3960, 3360, 2925);
    Shape1.setBackStyle(1);
    Shape1.setFillStyle(0);
    Shape1.setFillColor(kPanel);
    Shape1.setBorderColor(kRowText);
    Label21.Move(8520, 4080, 3120, 255);
    Label21.setCaption("Current Sound Clip :");
    Label21.setBackStyle(0);
    Label21.setFont(font("Arial", 9, true));
    Label22.Move(8520, 4380, 3120, 495);
    Label22.setCaption("None");
    Label22.setBackColor(vbWhite);
    Label22.setBorderStyle(1);
    Label22.setWordWrap(true);
    Label22.setToolTipText(kSoundMatchInClipTip);
    MediaPlayer1.Move(8520, 4995, 3120, 405);
    MediaPlayer1.setAutoStart(false);
    Label23.Move(8520, 5520, 3120, 1215);
    Label23.setBackStyle(0);
    Label23.setWordWrap(true);
    Label23.setCaption("If you include a sound clip with your exercise, you will only have access to the basic drag "
                       "and drop match exercise and to jumbled words.");

    Command1.Move(10560, 480, 975, 495);
    Command1.setCaption("View Exercises");
    Command1.setToolTipText("Click to see what your exercise will look like.");
    Command1.setTabIndex(34);   // after the rows, the instructions and the jumbled-words box
    Command1.Click = [this] { Command1_Click(); };
    Command3.Move(10560, 3120, 975, 495);
    Command3.setCaption("Close and Return");
    Command3.setToolTipText("Return to the Corvandel Create front page.");
    Command3.setTabIndex(35);
    Command3.Click = [this] { Command3_Click(); };
    closeBoxClicks(Command3);
}

Label& frmSoundMatchIn::rowNumber(int row)
{
    // The labels are listed in row order, skipping Label13 and Label14, which are the column
    // headings. row must lie in 0 to 15.
    Label* numbers[16] = {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6, &Label7, &Label8,
                          &Label9, &Label10, &Label11, &Label12, &Label15, &Label16, &Label17, &Label18};
    return *numbers[row];
}

// ---- Frame parts --------------------------------------------------------------------------

void frmSoundMatchIn::loadContent()
{
    auto& m = RORozoModule;
    // An empty path shows "None" even when a name is left in the state.
    showClip(m.TextMatchSoundPath.isEmpty() ? QString() : m.TextMatchSoundName, m.TextMatchSoundPath);
    Randomize();
    Check1.setValue(m.JumbledWordsAvailable == 1 ? vbChecked : vbUnchecked);
}

void frmSoundMatchIn::showClip(const QString& name, const QString& path)
{
    NameBox::show(Label22, name.isEmpty() ? QStringLiteral("None") : name, kSoundMatchInClipTip);
    giveClipSoundMatchIn(MediaPlayer1, path);
}

int frmSoundMatchIn::gather(bool withInstructions)
{
    auto& m = RORozoModule;
    int n = 0;
    // Rows count only up to the first empty fixed item, and jumbled texts do not affect the count.
    // With rows 1, 2 and 4 filled, n is 2 and leftOut reports row 4.
    while (n < kMaxMatchItems && !Text1(n).Text().isEmpty())
        ++n;
    m.ItemCount = n;
    // Each array gets n + 1 entries, and only 0 to n-1 are filled here; ShuffledItems is only
    // sized.
    m.FixedItems = QVector<Variant>(n + 1);
    m.JumbledItems = QVector<Variant>(n + 1);
    m.ShuffledItems = QVector<Variant>(n + 1);
    for (int i = 0; i < n; ++i) {
        m.FixedItems[i] = Text1(i).Text();
        m.JumbledItems[i] = Text2(i).Text();
    }
    m.JumbledWordsAvailable = Check1.Value() == vbChecked ? 1 : 0;
    // The instructions are copied only when the caller asks, so the state's instructions otherwise
    // stay as they were.
    if (withInstructions)
        m.MatchInstructions = Text3.Text();
    return n;
}

ExerciseSaving::LeftOut frmSoundMatchIn::leftOut(int count)
{
    QList<int> rows;
    // Every row from count on that has text in either column is listed by its 1-based number.
    for (int i = count; i < kMaxMatchItems; ++i)
        if (!Text1(i).Text().isEmpty() || !Text2(i).Text().isEmpty())
            rows << i + 1;
    return {ExerciseSaving::listRows("Row", "Rows", rows),
            "A row counts only when it and every row above it have a fixed item."};
}

std::vector<MatchMedia::Medium> frmSoundMatchIn::media() const
{
    const auto& m = RORozoModule;
    // Without a path there is nothing for the frame to copy, even if a name remains.
    if (m.TextMatchSoundPath.isEmpty())
        return {};
    return {{m.TextMatchSoundName, m.TextMatchSoundPath, MatchMedia::Kind::Clip}};
}

void frmSoundMatchIn::writeExercise(const QString& path, const std::vector<MatchMedia::Result>& media)
{
    TextMatchExercise ex = ExerciseState::textMatchOf(RORozoModule);
    // The file names the clip by the name the frame's copy returned, not by the name held in the
    // state.
    if (!media.empty())
        ex.soundName = media.front().name;
    TextMatchFile::write(path, ex);
}

void frmSoundMatchIn::pointAtCopies(const std::vector<MatchMedia::Result>& media)
{
    // With no copied clip, the state and the label keep what they had.
    if (media.empty())
        return;
    auto& m = RORozoModule;
    m.TextMatchSoundName = media.front().name;
    m.TextMatchSoundPath = media.front().path;
    NameBox::show(Label22, m.TextMatchSoundName, kSoundMatchInClipTip);
}

std::function<void()> frmSoundMatchIn::readExercise(const QString& path)
{
    const TextMatchExercise ex = TextMatchFile::read(path);
    noteWindowsLines(ex.windowsLines);
    // The file is read now, but storing is deferred. The returned closure holds its own copy of
    // ex; when the frame runs it, it stores the exercise and shows at most one clip message.
    return [this, ex] {
        ExerciseState::store(ex, mediaFolder(), RORozoModule);
        // A clip line that names no bare file name counts as a clip that cannot be found, one
        // holding a line break or another control character as a name that cannot be kept; the
        // clip of an LF-only file is still looked for in the media folder.
        clipToldAtRead_ = (ex.arrivedAsOneLine && !ex.soundName.isEmpty()) || ex.soundNameRejected;
        // The unkept-name message takes precedence over the could-not-be-located message.
        if (ex.soundNameUnkept)
            MsgBox(ExerciseFile::unkeptNameMessage(false, QString()));
        else if (clipToldAtRead_)
            MsgBox("The soundfile attached to this exercise could not be located.");
    };
}

void frmSoundMatchIn::fillRows()
{
    const auto& m = RORozoModule;
    const int n = m.itemCount();
    for (int i = 0; i < n; ++i) {
        Text1(i).setText(m.FixedItems.value(i).toString());
        Text2(i).setText(m.JumbledItems.value(i).toString());
    }
    instructionlimit::showInBox(Text3, m.MatchInstructions.toString(), instructionlimit::kMatchChars);
    Check1.setValue(m.JumbledWordsAvailable == 1 ? vbChecked : vbUnchecked);
    showClip(m.TextMatchSoundName, m.TextMatchSoundPath);
    // std::exchange reads and resets the flag in one step. A clip already reported by the read is
    // not checked again, and the next fillRows checks as usual.
    if (!std::exchange(clipToldAtRead_, false))
        reportUnplayableClips({{m.TextMatchSoundName, m.TextMatchSoundPath}});
}

void frmSoundMatchIn::clearExercise(bool)
{
    // Only the clip is cleared here, whatever the value of closing; rows and instructions are left
    // to the frame.
    RORozoModule.TextMatchSoundPath.clear();
    RORozoModule.TextMatchSoundName.clear();
}

// ---- View Exercises, Worksheets and the Sound menu ------------------------------------------

void frmSoundMatchIn::mnuView_Click()
{
    launch(viewLaunch(playWindow()));
}

void frmSoundMatchIn::mnuWorksheets_Click()
{
    launch(worksheetLaunch(QStringLiteral("frmTextWS"), QStringLiteral("You need to input more than one item to print a worksheet.")));
}

void frmSoundMatchIn::mnuAddSoundItem_Click()
{
    beginCommand(false);
    // The shared dialog tagged SoundMatchIn writes TextMatchSoundName and TextMatchSoundPath on
    // OK, and updates Label22 and MediaPlayer1 here by name.
    frmSoundInput::OpenFor(QStringLiteral("SoundMatchIn"));
}

void frmSoundMatchIn::mnuRemoveSoundItem_Click()
{
    // This does what the dialog's Delete Clip does for this editor, but without asking first.
    RORozoModule.TextMatchSoundName.clear();
    RORozoModule.TextMatchSoundPath.clear();
    NameBox::show(Label22, QStringLiteral("None"), kSoundMatchInClipTip);
    MediaPlayer1.setFileName(QString());
}

RT_REGISTER_FORM(frmSoundMatchIn)
