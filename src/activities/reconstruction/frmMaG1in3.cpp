/*
 * Builds and runs the part-by-part rebuild screen. The constructor lays out the instructions, a
 * counter, a score, three lettered buttons beside their alternatives, and a locked text box.
 * Form_Load splits the text's words into parts measured in the alternatives' font, seeds the
 * generator and starts the OneInThree game. Each button click goes to game_.choose: a wrong choice
 * disables that button, and a right one appends the part and shows the next alternatives. All
 * state lives in game_; showStep and the score label only mirror it.
 */
#include "activities/reconstruction/frmMaG1in3.h"

#include "activities/reconstruction/TextWords.h"
#include "formats/ExerciseTypes.h"
#include "runtime/Services.h"
#include "shell/Launch.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"

using namespace rt;

namespace {

constexpr OleColor kMaG1in3Background = 0xFFE0C0;
constexpr OleColor kCounterBack = 0xC0C0FF;

} // namespace

frmMaG1in3::frmMaG1in3() : ActivityScreen(FormName, kMaG1in3Background)
{
    Label6.Move(1560, 360, 9255, 2280);
    Label6.setWordWrap(true);
    Label6.setBackStyle(0);
    Label6.setFont(font("Arial", 12, true));
    // These four labels get no layout here and stay hidden.
    for (Label* l : {&Label7, &Label8, &Label9, &Label10})
        l->setVisible(false);

    Label4.Move(2280, 3000, 2415, 375);
    Label4.setBackColor(kCounterBack);
    Label4.setAlignment(vbCenter);
    Label4.setFont(font("Arial", 12, true));
    Label2.Move(5160, 3000, 3255, 375);
    Label2.setAlignment(vbRightJustify);
    Label2.setBackStyle(0);
    Label2.setFont(font("Arial", 12, true));
    Label3.Move(8520, 3000, 1095, 375);
    Label3.setBackStyle(0);
    Label3.setFont(font("Arial", 12, true));

    // Indices 0 to 2 pair each alternative with its button.
    Label1.add(0, 2);
    Command2.add(0, 2);
    const char* const letters[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
        // Rows are 600 twips apart, so button b (index 1) and its alternative stand at top 4080.
        const double top = 3480 + 600 * i;
        Label& alternative = Label1(i);
        alternative.Move(2280, top, 8535, 420);
        alternative.setBackColor(vbWhite);
        alternative.setFont(font("Arial", 14, true));
        CommandButton& button = Command2(i);
        button.Move(1560, top, 495, 420);
        button.setCaption(letters[i]);
        button.setFont(font("Arial", 12, true));
        button.Click = [this](int index) { Command2_Click(index); };
    }

    Text1.Move(1560, 5280, 9255, 1575);
    Text1.setMultiLine(true);
    Text1.setScrollBars(2);
    Text1.setLocked(true);
    Text1.setFont(font("Arial", 14, true));
    Text1.setBackColor(vbWhite);

    MediaPlayer1.Move(1560, 7200, 4335, 615);
    MediaPlayer1.setAutoStart(false);
    Command3.Move(8160, 7320, 1215, 495);
    Command1.Move(9600, 7320, 1215, 495);
    Command3.Click = [this] { Command3_Click(); };
    Command1.Click = [this] { Command1_Click(); };
    designHelpPic(HelpPic, 11160, 7380);
    HelpPic.Click = [this] { HelpPic_Click(); };
    closeBoxClicks(Command1);
}

// Split gets this measure so that it judges parts exactly as the alternatives will show them.
double frmMaG1in3::partWidth(const QString& part) { return textWidthTwips(font("Arial", 14, true), part); }

void frmMaG1in3::Form_Load()
{
    const auto& m = RORozoModule;
    setCaption(ActivityCaption(206));
    // The three instruction strings each begin with an asterisk and are separated by blank lines.
    Label6.setCaption("*" + LangString(202) + "\r\r*" + LangString(203) + "\r\r*" + LangString(204));
    Command1.setCaption(returnCaption());
    Command3.setCaption(LangString(102));
    Label2.setCaption(LangString(175));
    Label3.setCaption("0%");
    setUpClip(MediaPlayer1, m.MixGapSoundName.isEmpty() ? QString() : m.MixGapSoundPath);

    const QStringList parts = OneInThree::split(textWords(), &frmMaG1in3::partWidth);
    // Randomize comes after the split and before start, so start's draws use a freshly seeded
    // generator.
    Randomize();
    // If start refuses the parts, the screen unloads and the Mix & Gap window is shown instead.
    if (!game_.start(parts)) {
        Unload();
        Forms::get(windowOf(ExerciseType::MixGap)).Show();
        return;
    }
    showStep();
    Show();
}

void frmMaG1in3::showStep()
{
    const QStringList choices = game_.choices();
    for (int i = 0; i < 3; ++i) {
        // value gives an empty string for a missing choice, so a shorter list blanks the unused
        // labels.
        Label1(i).setCaption(choices.value(i));
        // While playing, every button is enabled again, which undoes wrong-choice disabling from
        // the previous step.
        Command2(i).setEnabled(!game_.finished());
    }
    // The counter is written only while playing; on finishing, Command2_Click sets its caption.
    if (!game_.finished())
        Label4.setCaption(LangString(205) + QString::number(game_.step()) + LangString(174) +
                          QString::number(game_.partCount()));
}

void frmMaG1in3::Command2_Click(int index)
{
    // The step is read before choose, because a right choice advances it and the text must get the
    // part just found.
    const int step = game_.step();
    switch (game_.choose(index)) {
    case OneInThree::Choice::Ignored:
        return;
    case OneInThree::Choice::Wrong:
        // Only the wrong button is disabled; the other two stay clickable for this step.
        Command2(index).setEnabled(false);
        break;
    case OneInThree::Choice::Right:
        Text1.setText(Text1.Text() + game_.part(step));
        // The caret goes to the end so the scrolled box shows the newest part.
        Text1.setSelStart(int(Text1.Text().size()));
        showStep();
        break;
    }
    // The score is refreshed after every counted choice; ignored clicks returned earlier.
    Label3.setCaption(QString::number(game_.score()) + "%");
    if (game_.finished()) {
        Label2.setCaption(LangString(176));
        Label4.setCaption(LangString(144));
    }
}

void frmMaG1in3::Command3_Click() { restartScreen(false); }

void frmMaG1in3::Command1_Click() { returnToFront(windowOf(ExerciseType::MixGap), &MediaPlayer1); }

void frmMaG1in3::HelpPic_Click() { showHelp(9810, &MediaPlayer1); }

RT_REGISTER_FORM(frmMaG1in3)
