/*
 * Builds the Mix & Gap text editor on top of TextEditorFrame, which it configures through
 * mixGapParams. It fills in the frame's hooks for collecting, checking, saving, reading, showing
 * and clearing the exercise held in RORozoModule. When saving, and again when an activity is
 * launched, WordSplit::intoModule splits the text in Text1 into the module's words. A static table
 * maps each activity form name to a Launcher with its word limits, messages, instruction box and
 * way of opening. launch() applies those checks, hides the editor and passes control to the target
 * form. The Sound menu and showClip keep the clip label and media player in step with
 * MixGapSoundName and MixGapSoundPath.
 */
#include "editors/text/frmLongTextIn.h"

#include "activities/reconstruction/GapText.h"
#include "activities/reconstruction/frmMixSingle.h"
#include "editors/match/frmSoundInput.h"
#include "formats/ExerciseFile.h"
#include "formats/ExerciseTypes.h"
#include "formats/MixGapFile.h"
#include "editors/text/WordSplit.h"
#include "runtime/Services.h"
#include "shell/ExerciseMedia.h"
#include "shell/ExerciseState.h"
#include "shell/InstructionLimit.h"
#include "shell/NameBox.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"

#include <map>

using namespace rt;

namespace {

// Settings the shared frame uses: the caption prefix, the exercise type, the worksheet and help
// form names and the chooser form names.
TextEditorFrame::Params mixGapParams()
{
    TextEditorFrame::Params p;
    p.caption = QStringLiteral("Mix & Gap - Text Input : ");
    p.type = ExerciseType::MixGap;
    p.worksheetForm = QStringLiteral("frmMagWS");
    p.helpForm = QStringLiteral("frmHelpMaG");
    p.choosers = {QStringLiteral("frmSoundInput")};
    p.emptyNameAfterSave = true;
    return p;
}

// The same word-length limit is applied by checkSave and by launch.
constexpr int kMaxWordLength = 30;
const QString kLongTextInClipTip =
    QStringLiteral("Displays the name of the sound file currently linked to this series of exercises.");
const QString kLongTextInTooFewTitle = QStringLiteral("Too Few Words");

// For example, atLeast(8) gives "You need to enter at least 8 words for this exercise."
QString atLeast(int n) { return QStringLiteral("You need to enter at least %1 words for this exercise.").arg(n); }

using L = frmLongTextIn::Launcher;

// The table is a function-local static, so it is built once, on the first call. Each key equals
// its entry's target. Every entry allows up to MixGapFile::kMaxWords words, except frmMixSingle
// and frmGapInput, which use their own caps. frmMaG1in3, frmClicker and frmMagMillion open with
// MayRefuse. The worksheets need 8 words and copy no instructions, and the play window entry
// copies both instruction boxes and opens with ShowsItself.
const std::map<QString, L>& launchers()
{
    const QString minimumTwo = QStringLiteral("You need to enter a minimum of 2 words.");
    const QString tooFewLower = QStringLiteral("Too few words.");
    constexpr int kAll = MixGapFile::kMaxWords;   // every word the file holds
    static const std::map<QString, L> table{
        {"frmTile3x3", {"frmTile3x3", 8, kAll, atLeast(8), kLongTextInTooFewTitle, L::Tile, L::LoadThenShow}},
        {"frmTile4x4", {"frmTile4x4", 15, kAll, atLeast(15), kLongTextInTooFewTitle, L::Tile, L::LoadThenShow}},
        {"frmTile5x5", {"frmTile5x5", 24, kAll, atLeast(24), kLongTextInTooFewTitle, L::Tile, L::LoadThenShow}},
        {"frmMaG1in3", {"frmMaG1in3", 10, kAll, atLeast(10), kLongTextInTooFewTitle, L::Tile, L::MayRefuse}},
        {"frmClicker", {"frmClicker", 10, kAll, atLeast(10), kLongTextInTooFewTitle, L::Tile, L::MayRefuse}},
        {"frmMagMillion", {"frmMagMillion", 16, kAll, atLeast(16), kLongTextInTooFewTitle, L::Tile, L::MayRefuse}},
        {"frmLetters", {"frmLetters", 2, kAll, atLeast(2), kLongTextInTooFewTitle, L::Tile, L::LoadThenShow}},
        {"frmLetters2", {"frmLetters2", 2, kAll, atLeast(2), kLongTextInTooFewTitle, L::Tile, L::LoadThenShow}},
        {"frmSpacedOut", {"frmSpacedOut", 2, kAll, atLeast(2), kLongTextInTooFewTitle, L::Tile, L::LoadThenShow}},
        {"frmMixSingle", {"frmMixSingle", 2, frmMixSingle::kMaxWords, atLeast(2), kLongTextInTooFewTitle, L::Mix, L::LoadThenShow}},
        {"frmTextMix", {"frmTextMix", 2, kAll, minimumTwo, tooFewLower, L::Mix, L::LoadThenShow}},
        {"frmGapInput", {"frmGapInput", 2, GapText::kMaxWords, atLeast(2), kLongTextInTooFewTitle, L::None, L::LoadThenShow}},
        {windowOf(ExerciseType::MixGap), {windowOf(ExerciseType::MixGap), 2, kAll, minimumTwo, tooFewLower, L::Both, L::ShowsItself}},
        {"frmMagWS",
         {"frmMagWS", 8, kAll, QStringLiteral("You need to enter at least 8 words to print any of the worksheet formats."),
          kLongTextInTooFewTitle, L::None, L::LoadThenShow}},
    };
    return table;
}

// Failures while setting the player's file are ignored, so a bad clip leaves the player without a
// file instead of stopping the caller.
void giveClipLongTextIn(MediaPlayer& player, const QString& path)
{
    ignoreFailure([&] { player.setFileName(ExerciseMedia::editorMediaFile(path)); });
}

} // namespace

// map::at throws std::out_of_range for a name that is not in the table, so every caller must pass
// a listed target.
const frmLongTextIn::Launcher& frmLongTextIn::launcher(const QString& target) { return launchers().at(target); }

frmLongTextIn::frmLongTextIn() : TextEditorFrame(FormName, mixGapParams())
{
    setClientSize(11880, 7905);
    setBackColor(0x0080C0FF);
    const rt::Font boxFont = font("Arial", 9.75);
    const rt::Font labelFont = font("Arial", 9.75, true);

    mnuExercise.setCaption("Exercise");
    mnuExercise.setPosition(2);
    // mnuClozeItem gets a caption here but is missing from the targets below, because it has its
    // own handler, which opens the gap editor.
    const std::pair<Menu*, const char*> items[] = {
        {&mnuTile3x3Item, "Tile 3 x 3"}, {&mnuTile4x4Item, "Tile 4 x 4"}, {&mnuTile5x5Item, "Tile 5 x 5"},
        {&mnuClozeItem, "Create Cloze"}, {&mnu1in3Item, "1 in 3"},        {&mnuMixSingleItem, "Mix Single"},
        {&mnuTextMixItem, "Text Mix"},   {&mnuLetter1Item, "Next Letter 1"}, {&mnuLetter2Item, "Next Letter 2"},
        {&mnuMillionaireItem, "Millionaire"}, {&mnuSpacedOutItem, "Space"}, {&mnuClickerItem, "Next Word"}};
    for (const auto& [menu, caption] : items)
        menu->setCaption(caption);
    const std::pair<Menu*, const char*> targets[] = {
        {&mnuTile3x3Item, "frmTile3x3"},     {&mnuTile4x4Item, "frmTile4x4"},   {&mnuTile5x5Item, "frmTile5x5"},
        {&mnu1in3Item, "frmMaG1in3"},        {&mnuMixSingleItem, "frmMixSingle"}, {&mnuTextMixItem, "frmTextMix"},
        {&mnuLetter1Item, "frmLetters"},     {&mnuLetter2Item, "frmLetters2"}, {&mnuMillionaireItem, "frmMagMillion"},
        {&mnuSpacedOutItem, "frmSpacedOut"}, {&mnuClickerItem, "frmClicker"}};
    for (const auto& [menu, target] : targets) {
        const QString name = QString::fromLatin1(target);
        // The name is captured by value, so each menu item keeps its own target.
        menu->Click = [this, name] { launch(launcher(name)); };
    }
    mnuClozeItem.Click = [this] { mnuClozeItem_Click(); };
    mnuSound.setCaption("Sound");
    mnuSound.setPosition(3);
    mnuAddSoundItem.setCaption("Add / Change Sound File");
    mnuRemoveSoundItem.setCaption("Remove Sound File");
    mnuAddSoundItem.Click = [this] { mnuAddSoundItem_Click(); };
    mnuRemoveSoundItem.Click = [this] { mnuRemoveSoundItem_Click(); };
    mnuView.Click = [this] { mnuView_Click(); };
    mnuWorksheets.Click = [this] { mnuWorksheets_Click(); };

    Label3.Move(480, 120, 8895, 375);
    Label3.setFont(font("Arial", 11.25, true));
    Label3.setBackStyle(0);
    Label3.setCaption("Enter text below and try out the various exercise types from the Exercise menu.");
    Text1.setMultiLine(true);
    Text1.setScrollBars(2);
    Text1.Move(360, 600, 11175, 3495);
    Text1.setFont(boxFont);
    Text1.setToolTipText("Enter text for your exercises here. Multi-line text will be run together as one paragraph.");
    Text1.setTabIndex(0);

    Label1.Move(360, 4320, 3375, 255);
    Label1.setCaption("Instructions for Tile Exercises:");
    Text2.Move(360, 4560, 8535, 495);
    Text2.setMaxLength(instructionlimit::kTileMixChars);
    Text2.setToolTipText("This text will appear as instructions for all Tile exercises.");
    Text2.setTabIndex(1);
    Label2.Move(360, 5160, 3375, 255);
    Label2.setCaption("Instructions for Mix Exercises:");
    Text3.Move(360, 5400, 8535, 495);
    Text3.setMaxLength(instructionlimit::kTileMixChars);
    Text3.setToolTipText("This text will appear as instructions for TextMix and MixSingle.");
    Text3.setTabIndex(2);
    for (TextBox* box : {&Text2, &Text3})
        box->setFont(boxFont);

    Command3.Move(9000, 4560, 2535, 495);
    Command3.setCaption("Edit / Create Gap-Fill Exercise");
    Command3.setTabIndex(3);
    Command3.Click = [this] { Command3_Click(); };
    Command1.Move(9000, 5400, 2535, 495);
    Command1.setCaption("View Exercises");
    Command1.setTabIndex(4);
    Command1.Click = [this] { Command1_Click(); };

    Label21.Move(360, 6600, 2055, 255);
    Label21.setCaption("Current Sound Clip :");
    Label22.Move(360, 6960, 4095, 615);
    Label22.setBackColor(0x00C0E0FF);
    Label22.setWordWrap(true);
    Label22.setCaption("None");
    Label22.setToolTipText(kLongTextInClipTip);
    for (Label* l : {&Label1, &Label2, &Label21, &Label22})
        l->setFont(labelFont);
    for (Label* l : {&Label1, &Label2, &Label21})
        l->setBackStyle(0);
    MediaPlayer1.Move(4560, 6960, 4335, 615);
    MediaPlayer1.setAutoStart(false);
    Command2.Move(10560, 6960, 975, 615);
    Command2.setCaption("Close and Return");
    Command2.setTabIndex(5);
    Command2.Click = [this] { Command2_Click(); };
    // The close box behaves like Close and Return.
    closeBoxClicks(Command2);
}

// ---- Frame parts ---------------------------------------------------------------------------

void frmLongTextIn::defaultInstructions()
{
    // Both instruction boxes are reset to the current language's defaults and shown under the same
    // character limit as their MaxLength.
    instructionlimit::showInBox(Text2, LangString(242), instructionlimit::kTileMixChars);
    instructionlimit::showInBox(Text3, LangString(243), instructionlimit::kTileMixChars);
}

void frmLongTextIn::loadContent()
{
    const auto& m = RORozoModule;
    defaultInstructions();
    // A sound name without a path is shown as "None".
    showClip(m.MixGapSoundPath.isEmpty() ? QString() : m.MixGapSoundName, m.MixGapSoundPath);
}

// A change of language overwrites any typed instructions with the new defaults.
void frmLongTextIn::languageChanged() { defaultInstructions(); }

void frmLongTextIn::showClip(const QString& name, const QString& path)
{
    // An empty name is shown as "None".
    NameBox::show(Label22, name.isEmpty() ? QStringLiteral("None") : name, kLongTextInClipTip);
    giveClipLongTextIn(MediaPlayer1, path);
}

// Copies both instruction boxes into the module, then splits the text the same way launch does and
// returns the word count.
int frmLongTextIn::collect()
{
    auto& m = RORozoModule;
    m.TileInstructions = Text2.Text();
    m.MixInstructions = Text3.Text();
    Randomize();
    return WordSplit::intoModule(Text1.Text(), m);
}

bool frmLongTextIn::checkSave(int count, bool offered)
{
    // The checks run in this order. Too many words is always refused. Too few is refused only when
    // offered is false, so with offered true a count of 1 passes that check. A word over 30
    // characters is refused last.
    if (count > MixGapFile::kMaxWords) {
        MsgBox(QStringLiteral("The maximum number of words permitted is %1").arg(MixGapFile::kMaxWords), vbOKOnly, "Too Many Words.");
        return false;
    }
    if (!offered && count < MixGapFile::kMinWords) {
        MsgBox("You need to enter a minimum of 2 words.", vbOKOnly, "Too few words.");
        return false;
    }
    if (WordSplit::longestWord(RORozoModule) > kMaxWordLength) {
        MsgBox("The maximum word length is 30 characters.", vbOKOnly, "One or more words too long.");
        return false;
    }
    return true;
}

std::vector<MatchMedia::Medium> frmLongTextIn::savedMedia() const
{
    return MixGapFile::media(ExerciseState::mixGapOf(RORozoModule));
}

// The file's lines and where its clip comes from.
QStringList frmLongTextIn::savedContent(int)
{
    // The count argument is ignored, and the clip path is appended after the file's lines.
    const auto ex = ExerciseState::mixGapOf(RORozoModule);
    return MixGapFile::lines(ex) << ex.soundPath;
}

std::vector<MatchMedia::Result> frmLongTextIn::writeExercise(const QString& path, const QString& mediaFolder)
{
    auto& m = RORozoModule;
    MixGapExercise ex = ExerciseState::mixGapOf(m);
    // save may change the clip's name or path. When it does, the module and the clip label are
    // updated so they match what was written.
    const std::vector<MatchMedia::Result> copied = MixGapFile::save(path, mediaFolder, ex);
    if (ex.soundPath != m.MixGapSoundPath || ex.soundName != m.MixGapSoundName) {
        m.MixGapSoundName = ex.soundName;
        m.MixGapSoundPath = ex.soundPath;
        showClip(m.MixGapSoundName, m.MixGapSoundPath);
    }
    return copied;
}

std::function<void()> frmLongTextIn::readExercise(const QString& path, const QString& mediaFolder)
{
    // The file is read now, while the module changes only when the returned closure runs. read is
    // captured by value, so the closure stays valid after this method returns.
    const MixGapFile::Read read = MixGapFile::read(path, mediaFolder);
    noteWindowsLines(read.windowsLines);
    return [read] {
        ExerciseState::store(read.fields, RORozoModule);
        // Only the first dropped clip is reported. An unkept name gets its own message, and any
        // other drop gets the generic access message.
        if (!read.dropped.empty() && read.dropped.front().unkept)
            MsgBox(ExerciseFile::unkeptNameMessage(false, read.dropped.front().name));
        else if (!read.dropped.empty())
            MsgBox("The sound file attached to this exercise could not be accessed.");
    };
}

void frmLongTextIn::showExercise()
{
    const auto& m = RORozoModule;
    QString text;
    // Words are 1-based, and each one is preceded by a space, so the text starts with one. For
    // example, words "a" and "b" give " a b". The loop also stops at the end of TextWords, even
    // when WordCount is larger.
    for (int i = 1; i <= m.WordCount && i < m.TextWords.size(); ++i)
    {
        text += QLatin1Char(' ');
        text += m.TextWords[i];
    }
    Text1.setText(text);
    instructionlimit::showInBox(Text2, m.TileInstructions, instructionlimit::kTileMixChars);
    instructionlimit::showInBox(Text3, m.MixInstructions, instructionlimit::kTileMixChars);
    showClip(m.MixGapSoundName, m.MixGapSoundPath);
}

// Warns when the saved clip cannot be played.
void frmLongTextIn::opened() { reportUnplayableClips({{RORozoModule.MixGapSoundName, RORozoModule.MixGapSoundPath}}); }

void frmLongTextIn::clearExercise(bool closing)
{
    auto& m = RORozoModule;
    m.TextWords.clear();
    m.WordLengths.clear();
    m.WordCount = 0;
    m.GapCount = 0;
    // fill keeps the gap arrays at their sizes and only blanks their entries.
    m.GapWords.fill(QString());
    m.GapPositions.fill(0);
    m.GapInstructions.clear();
    m.MixGapSoundName.clear();
    m.MixGapSoundPath.clear();
    Text1.setText(QString());
    showClip(QString(), QString());
    // Closing also empties the instructions, while a plain clear resets them to the language
    // defaults.
    if (closing) {
        m.TileInstructions.clear();
        m.MixInstructions.clear();
    } else {
        defaultInstructions();
    }
}

// ---- Launchers -----------------------------------------------------------------------------

void frmLongTextIn::launch(const Launcher& l)
{
    auto& m = RORozoModule;
    // Only the worksheet launch sets the audience to teacher.
    const bool worksheets = l.target == QLatin1String("frmMagWS");
    if (worksheets)
        m.AudienceMode = QStringLiteral("teacher");
    beginCommand(!worksheets);
    // Both copies the instructions before any check. Tile and Mix copy them only after every check
    // has passed, so a refused launch leaves the module's instructions unchanged.
    if (l.instructions == Launcher::Both) {
        m.TileInstructions = Text2.Text();
        m.MixInstructions = Text3.Text();
    }
    Randomize();
    const int n = WordSplit::intoModule(Text1.Text(), m);
    // For example, frmTile3x3 with 7 words fails the minimum of 8 and shows atLeast(8) with the
    // shared title.
    if (n < l.minimum) {
        MsgBox(l.tooFew, vbOKOnly, l.tooFewTitle);
        return;
    }
    if (n > l.maximum) {
        MsgBox(QStringLiteral("The maximum number of words permitted is %1").arg(l.maximum), vbOKOnly,
               "Too Many Words.");
        return;
    }
    if (WordSplit::longestWord(m) > kMaxWordLength) {
        MsgBox("The maximum word length is 30 characters.", vbOKOnly, "One or more words too long.");
        return;
    }
    if (l.instructions == Launcher::Tile)
        m.TileInstructions = Text2.Text();
    else if (l.instructions == Launcher::Mix)
        m.MixInstructions = Text3.Text();
    if (!Forms::exists(l.target))
        return;   // an activity not in this build: the editor stays
    Form& target = Forms::get(l.target);
    switch (l.opening) {
    // A target that refuses during Load throws, and the editor stays visible. The editor is hidden
    // only after a successful load.
    case Launcher::LoadThenShow:
        try {
            target.Load();
        } catch (const RuntimeError&) {   // it refused the text and said why: the editor stays
            return;
        }
        Hide();
        target.Show();
        break;
    case Launcher::ShowsItself:
        Hide();
        target.Load();
        break;
    case Launcher::MayRefuse:
        // A text it cannot use makes it show the front page instead and unload itself.
        Hide();
        ignoreFailure([&] { target.Load(); });
        break;
    }
}

// Opens whatever form playWindow() names, which must have an entry in the table.
void frmLongTextIn::mnuView_Click() { launch(launcher(playWindow())); }

void frmLongTextIn::mnuWorksheets_Click() { launch(launcher(QStringLiteral("frmMagWS"))); }

void frmLongTextIn::mnuClozeItem_Click() { launch(launcher(QStringLiteral("frmGapInput"))); }

// ---- Sound menu ----------------------------------------------------------------------------

void frmLongTextIn::mnuAddSoundItem_Click()
{
    beginCommand(false);
    // Opens the sound chooser with "LongTextIn" as the caller's key.
    frmSoundInput::OpenFor(QStringLiteral("LongTextIn"));
}

void frmLongTextIn::mnuRemoveSoundItem_Click()
{
    // Both the name and the path are cleared, so no clip is saved with the exercise.
    RORozoModule.MixGapSoundName.clear();
    RORozoModule.MixGapSoundPath.clear();
    showClip(QString(), QString());
}

RT_REGISTER_FORM(frmLongTextIn)
