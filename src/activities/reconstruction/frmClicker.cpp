/*
 * Builds and runs the word-by-word rebuild screen. The constructor lays out ten numbered word
 * labels, a locked text box, a score label and a progress panel. Form_Load sets the captions and
 * clip, then starts the NextWord game from the text's words. Each click on an offered word goes to
 * game_.choose, and its answer decides whether the label hides or the text grows and a new set is
 * offered. After every counted click the score and progress bar are refreshed. All game state
 * lives in game_; the labels only show it.
 */
#include "activities/reconstruction/frmClicker.h"

#include "activities/reconstruction/TextWords.h"
#include "formats/ExerciseTypes.h"
#include "runtime/Services.h"
#include "shell/Launch.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"
#include "shell/TextFit.h"

using namespace rt;

namespace {

constexpr OleColor kBackground = 0xC0E0FF;
constexpr OleColor kDarkRed = 0x0000C0;
constexpr double kWordWidth = 4815;
constexpr double kWordHeight = 375;

// The choices stand in two columns of five: indices 0-4 at left 960 and 5-9 at 6240, in rows 600
// twips apart from 4080, so index 7 stands at (6240, 5280).
double wordLeft(int i) { return i < 5 ? 960 : 6240; }
double wordTop(int i) { return 4080 + 600 * (i % 5); }

} // namespace

frmClicker::frmClicker() : ActivityScreen(FormName, kBackground)
{
    Label6.Move(720, 240, 8895, 615);
    Label6.setWordWrap(true);
    Label6.setBackStyle(0);
    Label6.setFont(font("Arial", 12, true));

    Text1.Move(720, 960, 10335, 2895);
    Text1.setMultiLine(true);
    Text1.setScrollBars(2);
    Text1.setLocked(true);
    Text1.setBackColor(0xC0FFC0);
    Text1.setForeColor(kDarkRed);
    Text1.setFont(font("Arial", 18, true));

    Label4.Move(9840, 240, 1215, 495);
    Label4.setBackStyle(0);
    Label4.setFont(font("Arial", 20, true));

    // Both arrays get indices 0 to 9, and every index the loop below reaches must lie in that
    // range.
    Label1.add(0, 9);
    Label2.add(0, 9);
    for (int i = 0; i < NextWord::kChoices; ++i) {
        Label& word = Label1(i);
        word.Move(wordLeft(i), wordTop(i), kWordWidth, kWordHeight);
        word.setBackColor(vbWhite);
        word.setFont(font("Arial", 16, true));
        word.Click = [this](int index) { Label1_Click(index); };
        Label& number = Label2(i);
        // Each number sits 240 twips left of its word and 60 lower, beside the word's first line.
        number.Move(wordLeft(i) - 240, wordTop(i) + 60, 255, 255);
        number.setCaption(QString::number(i + 1));
        number.setBackStyle(0);
        number.setForeColor(kDarkRed);
        number.setFont(font("Arial", 9, true));
    }

    Label3.Move(5040, 7080, 4815, 615);
    Label3.setBackColor(0x004000);
    Label5.Move(5160, 7140, 4575, 255);
    Label5.setBackStyle(0);
    Label5.setForeColor(vbWhite);
    Label5.setFont(font("Arial", 10, true));
    Label7.Move(5160, 7440, 4575, 135);
    Label7.setBackColor(0xFFFFC0);
    // The bar starts empty; showProgress widens it as a share of Label7's width.
    Label8.Move(5160, 7440, 0, 135);
    Label8.setBackColor(kDarkRed);

    MediaPlayer1.Move(720, 7080, 4215, 615);
    MediaPlayer1.setAutoStart(false);
    Command2.Move(10080, 7080, 975, 375);
    Command1.Move(10080, 7560, 975, 375);
    Command2.Click = [this] { Command2_Click(); };
    Command1.Click = [this] { Command1_Click(); };
    designHelpPic(HelpPic, 11280, 7320);
    HelpPic.Click = [this] { HelpPic_Click(); };
    closeBoxClicks(Command1);
}

void frmClicker::Form_Load()
{
    const auto& m = RORozoModule;
    setCaption(ActivityCaption(260));
    Command2.setCaption(LangString(102));
    Command1.setCaption(returnCaption());
    Label6.setCaption(LangString(261));
    Label4.setCaption("0%");
    // With no sound name the clip path is left empty, which also moves the progress panel below.
    const QString clip = m.MixGapSoundName.isEmpty() ? QString() : m.MixGapSoundPath;
    setUpClip(MediaPlayer1, clip);
    if (clip.isEmpty()) {
        // Without a clip the progress panel takes the player's place too.
        Label3.Move(720, Label3.Top(), 9135);
        Label8.Move(840, Label8.Top(), 0);
        Label7.Move(840, Label7.Top(), 8895);
        Label5.setLeft(840);
    }

    // The editor's launch draws from the generator it has just started; a front page's from
    // where the last screen left it.
    if (!game_.start(textWords())) {
        Unload();
        Forms::get(windowOf(ExerciseType::MixGap)).Show();
        return;
    }
    showOffered();
    showProgress();
    Show();
}

void frmClicker::showOffered()
{
    const QStringList& offered = game_.offered();
    for (int i = 0; i < NextWord::kChoices; ++i) {
        Label& word = Label1(i);
        // Every label is shown again, because a wrong click hid some labels of the previous set.
        word.setVisible(true);
        Label2(i).setVisible(true);
        // The word is shrunk from 16 points to fit the fixed width; the Move after it puts the
        // label back to its own slot and size.
        textfit::shrinkLabel(word, offered[i], kWordWidth, {.start = 16});
        word.setAutoSize(false);
        word.Move(wordLeft(i), wordTop(i), kWordWidth, kWordHeight);
    }
}

void frmClicker::showProgress()
{
    const int n = game_.wordCount();
    // When finished, the caption changes and the bar fills the whole track.
    if (game_.finished()) {
        Label5.setCaption(LangString(144));
        Label8.setWidth(Label7.Width());
        return;
    }
    Label5.setCaption(QStringLiteral("%1 %2 %3").arg(game_.done()).arg(LangString(117)).arg(n));
    // The bar is the done share of the track: with 3 of 12 words done, it is a quarter of Label7's
    // width.
    Label8.setWidth(Label7.Width() * game_.done() / n);
}

void frmClicker::Label1_Click(int index)
{
    // The current word is read before choose, because a right choice moves the game on and the
    // text must get the word just found.
    const int word = game_.current();
    switch (game_.choose(index)) {
    case NextWord::Choice::Ignored:
        return;
    case NextWord::Choice::Wrong:
        // A wrong word and its number are hidden, so the pupil cannot pick them again in this set.
        Beep();
        Label1(index).setVisible(false);
        Label2(index).setVisible(false);
        break;
    case NextWord::Choice::Right:
        Text1.setText(Text1.Text() + game_.word(word) + QLatin1Char(' '));
        // The caret goes to the end so the scrolled box keeps the newest word in view.
        Text1.setSelStart(int(Text1.Text().size()));
        // A new set is offered only while words remain; after the last one the old labels stay.
        if (!game_.finished())
            showOffered();
        break;
    }
    // The score is refreshed after every counted click; ignored clicks returned before this.
    Label4.setCaption(QString::number(game_.score()) + "%");
    // Once finished, every word label is disabled so later clicks reach nothing.
    if (game_.finished())
        for (Label& l : Label1)
            l.setEnabled(false);
    showProgress();
}

void frmClicker::Command2_Click() { restartScreen(false); }

void frmClicker::Command1_Click() { returnToFront(windowOf(ExerciseType::MixGap), &MediaPlayer1); }

void frmClicker::HelpPic_Click() { showHelp(9802, &MediaPlayer1); }

RT_REGISTER_FORM(frmClicker)
