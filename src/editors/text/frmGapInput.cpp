/*
 * Shows the words of the Mix & Gap text as clickable labels and lets the user turn words into
 * gaps, step through them, delete them and preview the result. Form_Load places one label per word
 * from RORozoModule.TextWords, then loads the saved gaps into gaps_, rechecks them against those
 * words and removes any that sit on punctuation. Every handler that changes gaps_ calls store()
 * right away, so the module always holds the current set, and then calls showGap to refresh the
 * gap number and word. currentGap_ is the 1-based number of the shown gap, or 0 for none, and
 * currentWord_ is the highlighted label, or 0. Test Exercise hands off to frmGapOutput, and the
 * return button reopens the Mix & Gap editor.
 */
#include "editors/text/frmGapInput.h"

#include "formats/ExerciseTypes.h"
#include "runtime/Errors.h"
#include "runtime/Services.h"
#include "formats/ExerciseFile.h"
#include "formats/MixGapFile.h"
#include "shell/ExerciseMedia.h"
#include "shell/InstructionLimit.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"

using namespace rt;

frmGapInput::frmGapInput() : Form(FormName)
{
    setClientSize(11880, 8205);
    setBackColor(kPlainBack);

    Label1.Move(480, 120, 10935, 375);
    Label1.setBackStyle(0);
    Label1.setFont(font("Arial", 9.75, true));
    Label1.setCaption("Click on a word in the text below to create a gap. Click on the Test Exercise button to view "
                      "the exercise.");

    const rt::Font wordFont = font("Arial", 10);
    // The word labels are indexed from 1, so a label's index equals its word's index in TextWords
    // and the position stored in a gap.
    Label2.add(1, kMaxWords);
    for (Label& l : Label2) {
        l.setVisible(false);
        l.setFont(wordFont);
        l.setBackColor(kPlainBack);
        l.setForeColor(vbBlack);
        l.Move(400, 600, 100, 255);
        l.setAutoSize(true);
        // The handler receives the clicked label's index, which is also the word's position in the
        // text.
        l.Click = [this](int index) { Label2_Click(index); };
    }

    Label7.Move(480, 5400, 4575, 255);
    Label7.setBackStyle(0);
    Label7.setCaption("Exercise Instructions:");
    Text1.Move(480, 5640, 7455, 735);
    Text1.setMultiLine(true);
    Text1.setMaxLength(instructionlimit::kGapChars);
    Text1.setTabIndex(0);
    Label3.Move(9000, 5400, 1095, 255);
    Label3.setBackStyle(0);
    Label3.setCaption("Gap no.");
    Label4.Move(10440, 5400, 735, 255);
    Label4.setToolTipText("Shows the number of the current gap.");
    Label5.Move(8640, 5760, 2895, 375);
    Label5.setToolTipText("Shows the word represented by the current gap number.");
    for (Label* l : {&Label7, &Label3, &Label4, &Label5})
        l->setFont(font("Arial", 9.75, true));

    struct Button {
        CommandButton* button;
        const char* caption;
        const char* tip;
        double left, top, width, height;
    };
    const Button buttons[] = {
        {&Command4, "<", "Skip back to the previous gap.", 8640, 6240, 495, 495},
        {&Command5, ">", "Skip forward to the next gap.", 9240, 6240, 495, 495},
        {&Command7, "Delete Gap", "Remove the current gap from the exercise.", 10080, 6240, 1455, 375},
        {&Command6, "Clear Gaps", "Remove all gaps from the exercise.", 8640, 6960, 1215, 495},
        {&Command2, "Test Exercise", "Click here to see what the exercise will look like.", 10080, 6960, 1455, 495},
        {&Command8, "Edit Text / Return to Main Page", "Return to the Mix + Gap main page.", 8640, 7560, 2895, 495},
    };
    // Text1 takes tab index 0, so the buttons get 1 to 6 in the order of the table.
    int tab = 1;
    for (const Button& b : buttons) {
        b.button->Move(b.left, b.top, b.width, b.height);
        b.button->setCaption(b.caption);
        b.button->setToolTipText(b.tip);
        b.button->setTabIndex(tab++);
    }
    Command4.Click = [this] { Command4_Click(); };
    Command5.Click = [this] { Command5_Click(); };
    Command7.Click = [this] { Command7_Click(); };
    Command6.Click = [this] { Command6_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    Command8.Click = [this] { Command8_Click(); };
    MediaPlayer1.Move(3600, 6960, 4335, 615);
    MediaPlayer1.setAutoStart(false);
    // The close box leaves as the return button does, so the Mix & Gap editor comes back.
    closeBoxClicks(Command8);
}

void frmGapInput::Form_Load()
{
    auto& m = RORozoModule;
    // An exercise that has not been saved yet shows "Untitled" in the caption.
    setCaption("Mix & Gap - Gap Fill : " + (m.ExerciseFileName.isEmpty() ? QStringLiteral("Untitled") : m.ExerciseFileName));
    MediaPlayer1.setVisible(!m.MixGapSoundName.isEmpty());
    // A clip that cannot be loaded is ignored, so the editor still opens without sound.
    if (!m.MixGapSoundName.isEmpty())
        ignoreFailure([&] { MediaPlayer1.setFileName(ExerciseMedia::editorMediaFile(m.MixGapSoundPath)); });
    // Empty instructions get the default string from the language table before they are shown.
    if (m.GapInstructions.isEmpty())
        m.GapInstructions = LangString(248);
    instructionlimit::showInBox(Text1, m.GapInstructions, instructionlimit::kGapChars);

    // The words flow from the top left, a line at a time.
    const int words = qBound(0, m.WordCount, kMaxWords);
    QStringList text;
    const double right = Width() - 400;
    double left = 400, top = 600;
    for (int i = 1; i <= words; ++i) {
        const QString word = m.TextWords.value(i);
        // Collects the words exactly as shown, so the gaps can be checked against them.
        text << word;
        Label& l = Label2(i);
        l.setCaption(word);
        if (i > 1 && left + l.Width() >= right) {
            left = 400;
            top += 360;
        }
        l.Move(left, top);
        l.setVisible(true);
        left += l.Width() + 100;
    }

    currentWord_ = 0;
    currentGap_ = 0;
    gaps_ = GapSet::fromModule(m);
    // With no gaps, store still writes the empty set back and nothing is shown as current.
    if (gaps_.count() == 0) {
        store();
        return;
    }
    // Gaps are checked against the shown words before any of them is coloured.
    gaps_.revalidate(text);
    for (int i = 1; i <= gaps_.count(); ++i)
        Label2(gaps_.at(i).position).setForeColor(kGapText);
    // Gaps left on a stand-alone punctuation mark after the text was edited go.
    const QStringList before = [&] {
        QStringList positions;
        for (int i = 1; i <= gaps_.count(); ++i)
            positions << QString::number(gaps_.at(i).position);
        return positions;
    }();
    const int current = gaps_.dropPunctuation();
    for (const QString& p : before)
        if (gaps_.indexOf(p.toInt()) == 0)
            markPlain(p.toInt());
    store();
    // A negative result shows the first gap, or none, without a highlight. Any other result is the
    // gap to show highlighted.
    if (current < 0)
        showGap(gaps_.count() > 0 ? 1 : 0, false);
    else
        showGap(current, true);
}

void frmGapInput::store() { gaps_.toModule(RORozoModule); }

void frmGapInput::emptyDisplay()
{
    Label4.setCaption(QString());
    Label5.setCaption(QString());
}

// Clears currentWord_ when that word is made plain, so currentWord_ never points at an
// unhighlighted label.
void frmGapInput::markPlain(int word)
{
    Label2(word).setBackColor(kPlainBack);
    Label2(word).setForeColor(vbBlack);
    if (currentWord_ == word)
        currentWord_ = 0;
}

// Only one word is highlighted at a time. The previous word's background is reset unless the same
// word is clicked again.
void frmGapInput::highlight(int word)
{
    if (currentWord_ != 0 && currentWord_ != word)
        Label2(currentWord_).setBackColor(kPlainBack);
    Label2(word).setBackColor(kHighlight);
    currentWord_ = word;
}

void frmGapInput::showGap(int index, bool withHighlight)
{
    currentGap_ = index;
    // Index 0 means no current gap: the number and word fields are emptied.
    if (index == 0) {
        emptyDisplay();
        return;
    }
    const GapSet::Gap& g = gaps_.at(index);
    Label4.setCaption(QString::number(index));
    Label5.setCaption(g.word);
    Label2(g.position).setForeColor(kGapText);
    if (withHighlight)
        highlight(g.position);
}

void frmGapInput::Label2_Click(int index)
{
    const QString word = Label2(index).Caption();
    // Punctuation labels can never become gaps.
    if (GapSet::isPunctuation(word))
        return;
    const int existing = gaps_.indexOf(index);
    // The limit applies only to new gaps, so existing gaps stay selectable when the set is full.
    if (existing == 0 && gaps_.count() >= GapSet::kMaxGaps) {
        MsgBox("The maximum number of gaps permitted is 60.", vbOKOnly, "No more gaps allowed.");
        return;
    }
    highlight(index);
    if (existing != 0) {
        showGap(existing, false);
        return;
    }
    // add returns the number under which the new gap is then shown.
    const int added = gaps_.add(index, word);
    store();
    showGap(added, false);
}

void frmGapInput::Command4_Click()
{
    // Does nothing at the first gap or when no gap is current.
    if (currentGap_ > 1)
        showGap(currentGap_ - 1, true);
}

void frmGapInput::Command5_Click()
{
    // Moves forward only while a gap is current and is not the last one.
    if (currentGap_ >= 1 && currentGap_ < gaps_.count())
        showGap(currentGap_ + 1, true);
}

void frmGapInput::Command7_Click()
{
    if (gaps_.count() == 0 || currentGap_ == 0)
        return;
    // The label is made plain before remove runs, because afterwards the gap's position can no
    // longer be read from currentGap_. remove returns the gap to show next.
    markPlain(gaps_.at(currentGap_).position);
    const int next = gaps_.remove(currentGap_);
    store();
    showGap(next, true);
}

void frmGapInput::Command6_Click()
{
    // All labels are made plain before clear, which discards their positions.
    for (int i = 1; i <= gaps_.count(); ++i)
        markPlain(gaps_.at(i).position);
    gaps_.clear();
    store();
    showGap(0, false);
}

void frmGapInput::Command2_Click()
{
    auto& m = RORozoModule;
    ignoreFailure([&] { MediaPlayer1.Stop(); });
    // A preview needs at least one gap.
    if (gaps_.count() == 0) {
        MsgBox("You haven't entered any gaps for this exercise.", vbOKOnly, "");
        return;
    }
    m.GapInstructions = Text1.Text();
    if (!Forms::exists("frmGapOutput"))
        return;
    Hide();
    // GapFillPreview is set before frmGapOutput is shown. If it throws, the flag is reset to 0 and
    // the editor comes back. The editor unloads only after a successful show.
    m.GapFillPreview = -1;
    try {
        Forms::get("frmGapOutput").Show();
    } catch (const RuntimeError&) {   // it refused the gaps: back to the editing
        m.GapFillPreview = 0;
        Show();
        return;
    }
    Unload();
}

void frmGapInput::Command8_Click()
{
    // The instructions are saved and the player is stopped before unloading, then the Mix & Gap
    // editor is shown if it exists.
    MsgBox("Please note that any changes you make to your existing text will affect the position of the gaps you "
           "have inserted.",
           vbOKOnly + vbExclamation, "Return to Mix and Gap Main Page.");
    RORozoModule.GapInstructions = Text1.Text();
    ignoreFailure([&] { MediaPlayer1.Stop(); });
    Unload();
    if (Forms::exists(editorOf(ExerciseType::MixGap)))
        Forms::get(editorOf(ExerciseType::MixGap)).Show();
}

RT_REGISTER_FORM(frmGapInput)
