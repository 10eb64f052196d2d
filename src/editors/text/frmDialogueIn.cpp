/*
 * Builds the Dialogue editor's window and connects its boxes to the shared exercise state.
 * takeLines reads the line boxes in speaking order up to the first empty one and sets the two
 * speakers' counts. The launchers, the front page and the worksheets all take the lines first and
 * hide the editor only once the target has loaded. Saving and reading go through DialogueFile,
 * with ExerciseState converting the state. showClip refreshes the clip label and the player after
 * every change to the clip.
 */
#include "editors/text/frmDialogueIn.h"

#include "editors/ExerciseSaving.h"
#include "editors/match/frmSoundInput.h"
#include "formats/ExerciseFile.h"
#include "formats/DialogueFile.h"
#include "runtime/Services.h"
#include "shell/ExerciseMedia.h"
#include "shell/ExerciseState.h"
#include "shell/InstructionLimit.h"
#include "shell/NameBox.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"

using namespace rt;

namespace {

// reloadOnNew makes New unload the window and show a fresh one. The two flags below apply to every
// File command.
TextEditorFrame::Params dialogueParams()
{
    TextEditorFrame::Params p;
    p.caption = QStringLiteral("Dialogue Input - ");
    p.type = ExerciseType::Dialogue;
    p.worksheetForm = QStringLiteral("frmDialWS");
    p.helpForm = QStringLiteral("frmHelpDial");
    p.choosers = {QStringLiteral("frmSoundInput")};
    p.initDirAtEveryCommand = true;
    p.emptyNameBeforeCommand = true;
    p.reloadOnNew = true;
    return p;
}

const QString kDialogueInClipTip =
    QStringLiteral("Displays the name of the sound file currently linked to this series of exercises.");
const QString kTooFewTitle = QStringLiteral("Too few lines!");
const QString kTooFew = QStringLiteral("You need to input at least two lines of dialogue.");
const QString kWorksheets = QStringLiteral("frmDialWS");
constexpr int kFirstInstruction = 244;   // Line Jumble; Half Lines, Word Jumble, Gap Dialogue follow

void giveClipDialogueIn(MediaPlayer& player, const QString& path)
{
    // A clip that cannot be given to the player raises no error here; opened() reports unplayable
    // clips after Open.
    ignoreFailure([&] { player.setFileName(ExerciseMedia::editorMediaFile(path)); });
}

} // namespace

frmDialogueIn::frmDialogueIn() : TextEditorFrame(FormName, dialogueParams())
{
    setClientSize(11880, 7815);
    setBackColor(0x00E0C8A0);
    const rt::Font boxFont = font("Arial", 9.75);
    const rt::Font labelFont = font("Arial", 9.75, true);
    const rt::Font markFont = font("Arial", 14.25, true);

    mnuExercise.setCaption("Exercise");
    mnuExercise.setPosition(2);
    mnuLineJumbleItem.setCaption("Line Jumble");
    mnuHalfLinesItem.setCaption("Half Lines");
    mnuWordJumbleItem.setCaption("Word Jumble");
    mnuGapDialogueItem.setCaption("Gap Dialogue");
    mnuLineJumbleItem.Click = [this] { mnuLineJumbleItem_Click(); };
    mnuHalfLinesItem.Click = [this] { mnuHalfLinesItem_Click(); };
    mnuWordJumbleItem.Click = [this] { mnuWordJumbleItem_Click(); };
    mnuGapDialogueItem.Click = [this] { mnuGapDialogueItem_Click(); };
    mnuSound.setCaption("Sound");
    mnuSound.setPosition(3);
    mnuAddSoundItem.setCaption("Add / Change Sound File");
    mnuRemoveSoundItem.setCaption("Remove Sound File");
    mnuAddSoundItem.Click = [this] { mnuAddSoundItem_Click(); };
    mnuRemoveSoundItem.Click = [this] { mnuRemoveSoundItem_Click(); };
    mnuView.Click = [this] { mnuView_Click(); };
    mnuWorksheets.Click = [this] { mnuWorksheets_Click(); };

    Label3.Move(600, 240, 10335, 375);
    Label3.setFont(labelFont);
    Label3.setBackStyle(0);
    Label3.setCaption("Type the lines of your dialogue below, and click on the exercise tab to try out the "
                      "various exercise types.");

    // The boxes stand in speaking order, A1, B1, A2 ..., and the Tab key follows it.
    for (int k = 0; k < kRows; ++k) {
        // Each row pair takes 960 units, with B 480 below A. For k = 2, A sits at 2640 and B at
        // 3120.
        const double topA = 720 + 960 * k, topB = 1200 + 960 * k;
        Label& a = Label1.add(k);
        a.Move(120, topA, 375, 375);
        a.setCaption("A:");
        Label& b = Label2.add(k);
        b.Move(120, topB, 375, 375);
        b.setCaption("B:");
        for (Label* mark : {&a, &b}) {
            mark->setFont(markFont);
            mark->setBackStyle(0);
        }
        TextBox& lineA = Text1.add(k);
        lineA.Move(600, topA, 7215, 375);
        lineA.setToolTipText("Type the words for person A in your dialogue here.");
        // Indices 2k and 2k + 1 make the Tab key follow the speaking order A1, B1, A2 and so on.
        lineA.setTabIndex(2 * k);
        TextBox& lineB = Text2.add(k);
        lineB.Move(600, topB, 7215, 375);
        lineB.setToolTipText("Type the words for person B in your dialogue here.");
        lineB.setTabIndex(2 * k + 1);
        for (TextBox* box : {&lineA, &lineB}) {
            box->setFont(boxFont);
            box->setMaxLength(DialogueFile::kMaxLineChars);   // no longer than the file reads
        }
    }

    const char* const headings[] = {"Instructions for Line Jumble:", "Instructions for Half Lines:",
                                    "Instructions for Word Jumble:", "Instructions for Gap Dialogue:"};
    const char* const activities[] = {"Line Jumble", "Half Lines", "Word Jumble", "Gap Dialogue"};
    TextBox* boxes[] = {&Text3, &Text4, &Text5, &Text6};
    for (int i = 0; i < 4; ++i) {
        Label& heading = Label4.add(i);
        heading.Move(8160, 720 + 1200 * i, 3255, 255);
        heading.setCaption(headings[i]);
        heading.setFont(labelFont);
        heading.setBackStyle(0);
        TextBox& box = *boxes[i];
        box.setMultiLine(true);
        box.setScrollBars(2);
        box.Move(8160, 960 + 1200 * i, 3495, 855);
        box.setFont(boxFont);
        box.setMaxLength(instructionlimit::kDialogueChars);
        box.setToolTipText(QStringLiteral("You can alter the instructions for the %1 exercise here.").arg(activities[i]));
        // The four instruction boxes follow all 2 * kRows line boxes in tab order, and the two
        // buttons come after them at 2 * kRows + 4 and + 5.
        box.setTabIndex(2 * kRows + i);
    }

    Label21.Move(8160, 5520, 2055, 255);
    Label21.setCaption("Current Sound Clip :");
    Label21.setBackStyle(0);
    Label22.Move(8160, 5760, 3495, 495);
    Label22.setWordWrap(true);
    Label22.setBackColor(0x00F0E4D0);
    Label22.setCaption("None");
    Label22.setToolTipText(kDialogueInClipTip);
    for (Label* l : {&Label21, &Label22})
        l->setFont(labelFont);
    MediaPlayer1.Move(8160, 6360, 3495, 615);
    MediaPlayer1.setAutoStart(false);
    Command1.Move(8160, 7080, 1575, 495);
    Command1.setCaption("View Exercises");
    Command1.setTabIndex(2 * kRows + 4);
    Command1.Click = [this] { Command1_Click(); };
    Command2.Move(10080, 7080, 1575, 495);
    Command2.setCaption("Close and Return");
    Command2.setTabIndex(2 * kRows + 5);
    Command2.Click = [this] { Command2_Click(); };
    closeBoxClicks(Command2);
}

// ---- Taking the boxes ----------------------------------------------------------------------

QString frmDialogueIn::instructionText(const QString& box)
{
    // "ab\r\ncd" gives "abcd". A CR as the last character moves the index past the end, which ends
    // the loop.
    QString out;
    out.reserve(box.size());
    for (qsizetype i = 0; i < box.size(); ++i) {
        if (box[i] == u'\r') {
            ++i;   // the line feed after it goes too
            continue;
        }
        out += box[i];
    }
    return out;
}

int frmDialogueIn::takeLines()
{
    auto& m = RORozoModule;
    // The counts restart at zero, so a shorter dialogue does not keep the old counts. Lines beyond
    // the counts stay in the arrays, but the counts bound every later reader.
    m.SpeakerACount = 0;
    m.SpeakerBCount = 0;
    // The dialogue ends at the first empty box in speaking order.
    for (const DialogueTurn& t : boxOrder()) {
        const QString text = box(t).Text();
        if (text.isEmpty())
            break;
        (t.speakerB ? m.SpeakerBLines : m.SpeakerALines)[t.index] = text;
        (t.speakerB ? m.SpeakerBCount : m.SpeakerACount) = t.index + 1;
    }
    return m.SpeakerACount + m.SpeakerBCount;
}

void frmDialogueIn::takeInstructions()
{
    auto& m = RORozoModule;
    m.LineJumbleInstructions = instructionText(Text3.Text());
    m.HalfLinesInstructions = instructionText(Text4.Text());
    m.WordJumbleInstructions = instructionText(Text5.Text());
    m.GapDialogueInstructions = instructionText(Text6.Text());
}

int frmDialogueIn::collect()
{
    const int n = takeLines();
    takeInstructions();
    return n;
}

// Boxes typed after the first empty one in speaking order, as "A3", "B4".
ExerciseSaving::LeftOut frmDialogueIn::leftOut(int count)
{
    QStringList lines;
    const std::vector<DialogueTurn> order = boxOrder();
    // takeLines stops at the first empty box in speaking order, so order[count] is that empty box
    // and the scan starts there. With A1 and B1 typed, A2 empty and B3 typed, count is 2 and the
    // list gives "Line B3".
    for (size_t j = size_t(count); j < order.size(); ++j) {
        const DialogueTurn& t = order[j];
        if (!box(t).Text().isEmpty())
            lines << (t.speakerB ? QStringLiteral("B") : QStringLiteral("A")) + QString::number(t.index + 1);
    }
    // With nothing typed after the gap, an empty result means nothing is reported.
    if (lines.isEmpty())
        return {};
    return {(lines.size() == 1 ? "Line " : "Lines ") + ExerciseSaving::listOf(lines),
            "The dialogue ends at its first empty line."};
}

// ---- Load, language, clip ------------------------------------------------------------------

void frmDialogueIn::defaultInstructions()
{
    TextBox* boxes[] = {&Text3, &Text4, &Text5, &Text6};
    for (int i = 0; i < 4; ++i)
        instructionlimit::showInBox(*boxes[i], LangString(kFirstInstruction + i), instructionlimit::kDialogueChars);
}

void frmDialogueIn::loadContent()
{
    Randomize();
    defaultInstructions();
    showClip();
    Show();   // the editor shows itself as it loads
}

// A new language puts its default instructions into all four boxes, over any typed ones.
void frmDialogueIn::languageChanged() { defaultInstructions(); }

void frmDialogueIn::showClip()
{
    const auto& m = RORozoModule;
    // The label names the clip the file keeps, also one that cannot be played from here
    // (a file with LF line ends names it, but its path is not taken).
    const QString& name = m.DialogueSoundName;
    // A file's clip name is shown even when its path is empty, so the label and the player can
    // differ.
    NameBox::show(Label22, name.isEmpty() ? QStringLiteral("None") : name, kDialogueInClipTip);
    // The player gets the path even when it is empty.
    giveClipDialogueIn(MediaPlayer1, m.DialogueSoundPath);
}

// ---- File steps ----------------------------------------------------------------------------

std::vector<MatchMedia::Medium> frmDialogueIn::savedMedia() const
{
    return DialogueFile::media(ExerciseState::dialogueOf(RORozoModule));
}

// The file's lines and where its clip comes from.
QStringList frmDialogueIn::savedContent(int)
{
    const auto ex = ExerciseState::dialogueOf(RORozoModule);
    return DialogueFile::lines(ex) << ex.soundPath;
}

std::vector<MatchMedia::Result> frmDialogueIn::writeExercise(const QString& path, const QString& mediaFolder)
{
    auto& m = RORozoModule;
    DialogueExercise ex = ExerciseState::dialogueOf(m);
    // Saving can change ex's clip name and path to those of the copy. Only then are the state and
    // the clip label updated.
    const std::vector<MatchMedia::Result> copied = DialogueFile::save(path, mediaFolder, ex);
    if (ex.soundPath != m.DialogueSoundPath || ex.soundName != m.DialogueSoundName) {
        m.DialogueSoundName = ex.soundName;
        m.DialogueSoundPath = ex.soundPath;
        showClip();
    }
    return copied;
}

// A file refused anywhere, also after good lines, is refused whole: the editor keeps its
// exercise and its name, so no save can write a part of that file over it.
std::function<void()> frmDialogueIn::readExercise(const QString& path, const QString& mediaFolder)
{
    const DialogueFile::Read read = DialogueFile::read(path, mediaFolder);
    // read has already succeeded or thrown by now, so a refused file leaves the state untouched.
    noteWindowsLines(read.windowsLines);
    // The result is captured by value, so the closure still holds it when it runs after the file's
    // name is taken.
    return [read] {
        ExerciseState::store(read.fields, RORozoModule);
        // Only the first dropped medium chooses the message: an unkept name gets the name message,
        // and any other drop gets the access message.
        if (!read.dropped.empty() && read.dropped.front().unkept)
            MsgBox(ExerciseFile::unkeptNameMessage(false, read.dropped.front().name));
        else if (!read.dropped.empty())
            MsgBox("The sound file attached to this exercise could not be accessed.");
    };
}

void frmDialogueIn::showExercise()
{
    const auto& m = RORozoModule;
    // Rows beyond each count are emptied, so no text of an earlier exercise stays on screen.
    for (int k = 0; k < kRows; ++k) {
        Text1(k).setText(k < m.SpeakerACount ? m.SpeakerALines[k] : QString());
        Text2(k).setText(k < m.SpeakerBCount ? m.SpeakerBLines[k] : QString());
    }
    const std::pair<TextBox*, QString> instructions[] = {{&Text3, m.LineJumbleInstructions},
                                                         {&Text4, m.HalfLinesInstructions},
                                                         {&Text5, m.WordJumbleInstructions},
                                                         {&Text6, m.GapDialogueInstructions}};
    for (const auto& [box, text] : instructions)
        instructionlimit::showInBox(*box, text, instructionlimit::kDialogueChars);
    MediaPlayer1.setVisible(true);
    showClip();
}

void frmDialogueIn::opened()
{
    reportUnplayableClips({{RORozoModule.DialogueSoundName, RORozoModule.DialogueSoundPath}});
}

void frmDialogueIn::clearExercise(bool closing)
{
    auto& m = RORozoModule;
    m.SpeakerACount = 0;
    m.SpeakerBCount = 0;
    for (int k = 0; k < kRows; ++k) {
        m.SpeakerALines[k].clear();
        m.SpeakerBLines[k].clear();
    }
    m.LineJumbleInstructions.clear();
    m.HalfLinesInstructions.clear();
    m.WordJumbleInstructions.clear();
    m.GapDialogueInstructions.clear();
    m.DialogueSoundName.clear();
    m.DialogueSoundPath.clear();
    // Only Close and Return resets the gap level; New keeps it.
    if (closing)
        m.GapDialogueLevel = 0;
}

// ---- Launchers -----------------------------------------------------------------------------

void frmDialogueIn::launch(const Launch& l)
{
    beginCommand();
    const int n = takeLines();
    // Too few lines show the message only when there is at least one line and a message is set.
    // One line for Line Jumble gets the message; no line for Word Jumble returns silently.
    if (n < l.minimum) {
        if (!l.tooFew.isEmpty() && n >= 1)
            MsgBox(l.tooFew, vbOKOnly, kTooFewTitle);
        return;
    }
    // Instructions are taken only after the count passes.
    takeInstructions();
    if (!Forms::exists(l.target))
        return;   // an activity not in this build: the editor stays
    // The activity shows itself as it loads; one that refuses the dialogue says why and
    // unloads itself, and the editor stays.
    try {
        Forms::get(l.target).Load();
    } catch (const RuntimeError&) {
        return;
    }
    // The editor hides only after the activity has loaded, so a refused activity leaves it on
    // screen.
    Hide();
}

void frmDialogueIn::mnuLineJumbleItem_Click() { launch({QStringLiteral("frmDialogueOut"), 2, kTooFew}); }

void frmDialogueIn::mnuHalfLinesItem_Click() { launch({QStringLiteral("frmDialogueHalves"), 2, kTooFew}); }

void frmDialogueIn::mnuWordJumbleItem_Click() { launch({QStringLiteral("frmDialogueSepMix"), 1, QString()}); }

void frmDialogueIn::mnuGapDialogueItem_Click() { launch({QStringLiteral("frmDialogueDDStart"), 1, QString()}); }

void frmDialogueIn::mnuWorksheets_Click()
{
    // The teacher mode is set before the check, so it stays set when the worksheet is refused.
    RORozoModule.AudienceMode = QStringLiteral("teacher");
    beginCommand();
    // Worksheets need two lines, and the refusal is explained even with no line at all.
    if (takeLines() < 2) {
        MsgBox("You need to input at least two lines of dialogue to print a worksheet.", vbOKOnly, kTooFewTitle);
        return;
    }
    takeInstructions();
    if (!Forms::exists(kWorksheets))
        return;
    Hide();
    Forms::get(kWorksheets).Show();
}

void frmDialogueIn::mnuView_Click()
{
    beginCommand();
    CommonDialog1.setInitDir(startFolder());
    CommonDialog1.setFileName(QString());
    // Unlike the launchers, the instructions are taken before the lines, and a dialogue without
    // lines returns silently.
    takeInstructions();
    if (takeLines() < 1)
        return;
    const QString front = playWindow();
    if (!Forms::exists(front))
        return;
    Hide();
    // The front page shows itself; its closing shows the editor again.
    try {
        Forms::get(front).Load();
    } catch (const RuntimeError&) {
        // The editor was hidden before the load, so a front page that fails to load shows it
        // again.
        Show();
    }
}

// ---- Sound menu ----------------------------------------------------------------------------

void frmDialogueIn::mnuAddSoundItem_Click()
{
    beginCommand(false);
    // The sound input window is opened with the key "DialogueIn".
    frmSoundInput::OpenFor(QStringLiteral("DialogueIn"));
}

void frmDialogueIn::mnuRemoveSoundItem_Click()
{
    // Both the name and the path are cleared, then the label shows "None" and the player gets an
    // empty path.
    RORozoModule.DialogueSoundName.clear();
    RORozoModule.DialogueSoundPath.clear();
    showClip();
}

RT_REGISTER_FORM(frmDialogueIn)
