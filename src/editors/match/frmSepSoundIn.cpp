/*
 * Runs the Sound Match editor: rows that each pair a sound clip with a text item, plus
 * instructions and a jumbled-words check box. Clips are picked through frmSoundInput, with the row
 * to edit recorded in EditRow. The rows draw from SoundNames, SoundPaths and JumbledItems in
 * RORozoModule. gather counts the leading rows that have a clip and stores their texts. media,
 * writeExercise and pointAtCopies then copy those clips, write the file and repoint the rows at
 * the copies.
 */
#include "editors/match/frmSepSoundIn.h"

#include "editors/ExerciseSaving.h"
#include "shell/ClipLength.h"
#include "formats/SoundMatchFile.h"
#include "editors/match/frmSoundInput.h"
#include "runtime/Services.h"
#include "shell/ExerciseMedia.h"
#include "shell/ExerciseState.h"
#include "shell/InstructionLimit.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"

using namespace rt;

// Shown by aboutToWrite, because the write measures each clip's length through MediaPlayer1.
const QString frmSepSoundIn::kDelayNotice = QStringLiteral(
    "In Corvandel Create there is a delay when you save your file because the length of each sound clip has to be "
    "worked out.");

namespace {

MatchEditorFrame::Params soundMatchParams()
{
    MatchEditorFrame::Params p;
    p.caption = QStringLiteral("Sound Match - Edit/Create Sound Exercise - ");
    // Once the exercise has been saved, the frame uses this longer caption.
    p.savedCaption = QStringLiteral("Sound Match - Edit/Create Sound Match Exercise - ");
    p.type = ExerciseType::SoundMatch;
    // Resource 239 is also the default text of the instruction box.
    p.instructionId = 239;
    p.helpForm = QStringLiteral("frmHelpSMatch");
    p.choosers = {QStringLiteral("frmSoundInput")};
    p.matchScreen = QStringLiteral("frmSepSoundOut");
    return p;
}

constexpr OleColor kWindow = 0x8080FF;
constexpr OleColor kRowBack = 0xC0C0FF;
// Row i starts at 840 + 360 * i, so with sixteen rows the last starts at 6240.
constexpr double kRowTop = 840, kRowStep = 360;
// Marks an Edit button whose row is within the item count. Command1_Click checks it on the row
// above.
const QString kSepSoundInUsed = QStringLiteral("used");

} // namespace

frmSepSoundIn::frmSepSoundIn() : MatchEditorFrame(FormName, soundMatchParams())
{
    setCaption("Sound Exercise");
    // The File menu of this editor lists Open first.
    mnuOpenItem.setPosition(0);
    mnuSaveItem.setPosition(1);
    mnuSaveAsItem.setPosition(2);
    mnuNewItem.setPosition(3);
    mnuView.Click = [this] { mnuView_Click(); };

    Label6.Move(600, 120, 1215, 255);
    Label6.setCaption("Instructions:");
    Label6.setBackStyle(0);
    Label6.setFont(font("Arial", 9.75, true));
    Text2.Move(1920, 120, 8175, 315);
    Text2.setMaxLength(instructionlimit::kMatchChars);
    Text2.setText(LoadResString(239));
    Text2.setTabIndex(0);
    Command3.Move(10560, 120, 855, 495);
    Command3.setCaption("View Exercises");
    Command3.setToolTipText("Click here to see what your exercise will look like.");
    Command3.Click = [this] { Command3_Click(); };

    const struct {
        Label* label;
        const char* caption;
        double left, width;
    } headings[] = {{&Label3, "No.", 360, 735}, {&Label4, "Current Clip:", 2400, 2295},
                    {&Label5, "Jumbled Text Items:", 5520, 2295}};
    for (const auto& h : headings) {
        h.label->Move(h.left, 480, h.width, 255);
        h.label->setCaption(h.caption);
        h.label->setBackStyle(0);
        h.label->setFont(font("Arial", 9, true));
    }

    // Tab goes from the instructions through the sixteen texts, then through the rows' buttons,
    // the jumbled-words box, View Exercises and Close and Return: a blank typed in a text never
    // presses a button or ticks the box.
    for (int i = 0; i < kMaxMatchItems; ++i) {
        const double top = kRowTop + kRowStep * i;
        Label& number = Label1.add(i);
        number.Move(360, top, 735, 375);
        number.setCaption(QString::number(i + 1));
        number.setFont(font("Arial", 14.25, true));
        number.setBackColor(kRowBack);
        number.setAlignment(vbCenter);

        CommandButton& edit = Command1.add(i);
        edit.Move(1200, top, 495, 375);
        edit.setCaption("Edit");
        edit.setToolTipText("Click here to add, change or remove a sound file.");
        // Texts take tab stops 1 to 16. Row i's Edit and Play take 17 + 2i and 18 + 2i, ending at
        // 47 and 48.
        edit.setTabIndex(17 + 2 * i);
        edit.Click = [this](int index) { Command1_Click(index); };

        CommandButton& play = Command2.add(i);
        play.Move(1800, top, 495, 375);
        play.setCaption("Play");
        play.setToolTipText("Click here to play the current sound clip.");
        play.setTabIndex(18 + 2 * i);
        play.Click = [this](int index) { Command2_Click(index); };

        Label& clip = Label2.add(i);
        clip.Move(2400, top, 3015, 375);
        clip.setCaption("None");
        clip.setBackColor(kRowBack);
        clip.setToolTipText("Displays the name of the current sound clip.");

        TextBox& text = Text1.add(i);
        text.Move(5520, top, 4575, 375);
        text.setFont(font("Arial", 9, false));
        text.setToolTipText("Text items will be jumbled when an exercise starts.");
        text.setTabIndex(1 + i);
        // Texts are capped at the length the Sound Match file allows.
        text.setMaxLength(SoundMatchFile::kMaxTextChars);
    }

    // The check box, View Exercises and Close and Return take 49, 50 and 51, after the last row.
    Check1.Move(600, 6960, 255, 195);
    Check1.setBackColor(kWindow);
    Check1.setTabIndex(49);
    Command3.setTabIndex(50);
    Label20.Move(960, 6960, 6495, 855);
    Label20.setBackStyle(0);
    Label20.setWordWrap(true);
    Label20.setCaption("Click here to make a jumbled words exercise available based on these inputs when you save your "
                       "exercise. ");
    MediaPlayer1.Move(8040, 6960, 1815, 375);
    MediaPlayer1.setAutoStart(true);
    Command4.Move(10560, 6960, 855, 495);
    Command4.setCaption("Close and Return");
    Command4.setTabIndex(51);
    Command4.Click = [this] { Command4_Click(); };
    closeBoxClicks(Command4);
}

// ---- Rows -----------------------------------------------------------------------------------

void frmSepSoundIn::Command1_Click(int index)
{
    MediaPlayer1.Stop();
    // EditRow is set even when the click is then refused. Row 0 is always allowed; any later row
    // needs the row above to be tagged.
    RORozoModule.EditRow = index;
    // Clips are added from the first row on, without gaps.
    if (index != 0 && Command1(index - 1).Tag() != kSepSoundInUsed) {
        MsgBox("You need to start with the first available Edit button.", vbOKOnly,
               "Cannot add sound clip to this question.");
        return;
    }
    // The chooser is told which editor called it.
    frmSoundInput::OpenFor(QStringLiteral("SepSoundIn"));
}

void frmSepSoundIn::Command2_Click(int index)
{
    // A clip that has gone from its folder plays nothing.
    try {
        // A RuntimeError while setting the file name is swallowed.
        MediaPlayer1.setFileName(ExerciseMedia::editorMediaFile(RORozoModule.SoundPaths[index]));
    } catch (const RuntimeError&) {
    }
}

void frmSepSoundIn::showRows()
{
    const auto& m = RORozoModule;
    // Only rows below the item count are drawn. value() yields a default Variant when JumbledItems
    // is shorter than that.
    const int n = m.itemCount();
    for (int i = 0; i < n; ++i) {
        Command1(i).setTag(kSepSoundInUsed);
        Label2(i).setCaption(m.SoundNames[i].isEmpty() ? QStringLiteral("None") : m.SoundNames[i]);
        Text1(i).setText(m.JumbledItems.value(i).toString());
    }
}

// ---- Frame parts --------------------------------------------------------------------------

void frmSepSoundIn::loadContent()
{
    const auto& m = RORozoModule;
    // With no saved items, the rows and check box stay as the constructor made them.
    if (m.ItemCount.toInt() <= 0)
        return;
    Check1.setValue(m.JumbledWordsAvailable == 1 ? vbChecked : vbUnchecked);
    showRows();
}

int frmSepSoundIn::gather(bool withInstructions)
{
    auto& m = RORozoModule;
    // Counts leading rows with a sound path. Paths in rows 0, 1 and 3 give 2, so the clip and text
    // of row 3 are not saved.
    int n = 0;
    while (n < kMaxMatchItems && !m.SoundPaths[n].isEmpty())
        ++n;
    m.ItemCount = n;
    // Both vectors are rebuilt with one slot more than the count, and only the first n are filled
    // from the texts.
    m.JumbledItems = QVector<Variant>(n + 1);
    m.ShuffledItems = QVector<Variant>(n + 1);
    for (int i = 0; i < n; ++i)
        m.JumbledItems[i] = Text1(i).Text();
    m.JumbledWordsAvailable = Check1.Value() == vbChecked ? 1 : 0;
    if (withInstructions)
        m.MatchInstructions = Text2.Text();
    return n;
}

ExerciseSaving::LeftOut frmSepSoundIn::leftOut(int count)
{
    QList<int> rows;
    // A later row is reported if it has either a text or a clip.
    for (int i = count; i < kMaxMatchItems; ++i)
        if (!Text1(i).Text().isEmpty() || !RORozoModule.SoundPaths[i].isEmpty())
            rows << i + 1;
    return {ExerciseSaving::listRows("Row", "Rows", rows),
            "A row counts only when it and every row above it have a sound clip."};
}

bool frmSepSoundIn::canSave(int count, bool saveAs)
{
    // The frame's own check decides first.
    if (!MatchEditorFrame::canSave(count, saveAs))
        return false;
    // Save As starts the file choice afresh; Save offers the name chosen last.
    if (saveAs)
        CommonDialog1.setFileName(QString());
    return true;
}

// Same delay notice as other sound editors, with a warning icon.
void frmSepSoundIn::aboutToWrite() { MsgBox(kDelayNotice, vbOKOnly + vbExclamation, "Corvandel Create"); }

std::vector<MatchMedia::Medium> frmSepSoundIn::media() const
{
    const auto& m = RORozoModule;
    std::vector<MatchMedia::Medium> clips;
    // Clips are listed in row order with no blanks, so result i belongs to row i.
    const int n = m.itemCount();
    for (int i = 0; i < n; ++i)
        clips.push_back({m.SoundNames[i], m.SoundPaths[i], MatchMedia::Kind::Clip});
    return clips;
}

void frmSepSoundIn::writeExercise(const QString& path, const std::vector<MatchMedia::Result>& media)
{
    SoundMatchExercise ex = ExerciseState::soundMatchOf(RORozoModule);
    QStringList clips;
    // The loop stops at whichever is shorter, the saved names or the results.
    for (qsizetype i = 0; i < ex.soundNames.size() && i < qsizetype(media.size()); ++i) {
        ex.soundNames[i] = media[size_t(i)].name;
        clips << media[size_t(i)].usablePath();
    }
    // The length is measured afresh only as far as savedSeconds allows, told whether any clip went
    // unreached.
    ex.soundSeconds = ClipLength::savedSeconds(MediaPlayer1, clips, *this, RORozoModule.SoundSeconds,
                                               MatchMedia::unreachedNames(media).isEmpty());
    SoundMatchFile::write(path, ex);
    RORozoModule.SoundSeconds = ex.soundSeconds;
}

void frmSepSoundIn::pointAtCopies(const std::vector<MatchMedia::Result>& media)
{
    auto& m = RORozoModule;
    // Each result repoints its row and relabels it, up to the row limit.
    for (size_t i = 0; i < media.size() && i < kMaxMatchItems; ++i) {
        m.SoundNames[i] = media[i].name;
        m.SoundPaths[i] = media[i].path;
        Label2(int(i)).setCaption(media[i].name);
    }
}

std::function<void()> frmSepSoundIn::readExercise(const QString& path)
{
    const SoundMatchExercise ex = SoundMatchFile::read(path);
    noteWindowsLines(ex.windowsLines);
    if (refusedAsAltered(ex.arrivedAsOneLine))
        return {};
    // mediaFolder() is called when the store runs, not when the file is read.
    return [this, ex] { ExerciseState::store(ex, mediaFolder(), RORozoModule); };
}

void frmSepSoundIn::fillRows()
{
    const auto& m = RORozoModule;
    // The rows are drawn first, then the instructions, the check box and the report on unplayable
    // clips for the counted rows.
    showRows();
    instructionlimit::showInBox(Text2, m.MatchInstructions.toString(), instructionlimit::kMatchChars);
    Check1.setValue(m.JumbledWordsAvailable == 1 ? vbChecked : vbUnchecked);
    QList<std::pair<QString, QString>> clips;
    for (int i = 0; i < m.itemCount(); ++i)
        clips.append({m.SoundNames[i], m.SoundPaths[i]});
    reportUnplayableClips(clips);
}

void frmSepSoundIn::clearExercise(bool)
{
    auto& m = RORozoModule;
    // Names and paths are cleared for every row. The two vectors keep their length, but each entry
    // is reset to an empty Variant.
    for (int i = 0; i < kMaxMatchItems; ++i) {
        m.SoundNames[i].clear();
        m.SoundPaths[i].clear();
    }
    for (QVector<Variant>* items : {&m.JumbledItems, &m.ShuffledItems})
        for (Variant& item : *items)
            item = Variant();
    m.SoundSeconds = 0;
}

// ---- View Exercises -------------------------------------------------------------------------

void frmSepSoundIn::mnuView_Click()
{
    // The play window starts through the frame's view launch, with no count check here.
    launch(viewLaunch(playWindow()));
}

RT_REGISTER_FORM(frmSepSoundIn)
