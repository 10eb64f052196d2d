/*
 * Runs the Word Jumble screen on WordRowScreen, with one row of words per dialogue line to be
 * dragged back into order. The constructor places fourteen speaker labels 480 apart and passes the
 * fourteen word-label arrays to designRows. Form_Load refuses a dialogue that dialogueFits
 * rejects, loads the lines through loadRows, and names the speakers of the used rows. Check counts
 * the right rows with checkRows. rowTop ties each word row to its speaker label's top.
 */
#include "activities/dialogue/frmDialogueSepMix.h"

#include "activities/dialogue/WordLimit.h"
#include "formats/ExerciseTypes.h"
#include "runtime/Services.h"
#include "shell/Launch.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"
#include "shell/TextFit.h"

using namespace rt;

frmDialogueSepMix::frmDialogueSepMix() : WordRowScreen(FormName, 0xFFC0C0)
{
    Shape1.Move(1080, 720, 10215, 6735);

    Label15.add(0, 13);
    for (Label& speaker : Label15) {
        const int k = speaker.Index();
        speaker.Move(360, 720 + 480 * k, 615, 375);
        // Here k / 2 + 1 is the pair number and k's parity gives the speaker; for example, k = 5
        // gives "3 B:".
        speaker.setCaption(QStringLiteral("%1 %2:").arg(k / 2 + 1).arg(QLatin1Char(k % 2 == 0 ? 'A' : 'B')));
        speaker.setBackStyle(0);
        speaker.setFont(font("Arial", 14.25, true));
        speaker.setForeColor(0x000080);
    }
    Label16.Move(480, 240, 11250, 375);
    Label16.setWordWrap(true);
    Label16.setBackStyle(0);
    Label16.setFont(font("Arial", 11.25, true, true));
    Label16.setForeColor(0x000080);

    designRows({&Label1, &Label2, &Label3, &Label4, &Label5, &Label6, &Label7, &Label8, &Label9, &Label10, &Label11,
                &Label12, &Label13, &Label14},
               1200);

    // A little left of the design, leaving Restart beside it the room its caption needs.
    Command3.Move(8400, 7560, 1035, 495);
    Command4.Move(9600, 7560, 1035, 495);
    Command2.Move(10680, 7560, 1035, 495);
    Command3.Click = [this] { Command3_Click(); };
    Command4.Click = [this] { Command4_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    designHelpPic(HelpPic, 7920, 7620);
    HelpPic.Click = [this] { HelpPic_Click(); };
    MediaPlayer1.Move(360, 7440, 4335, 615);
    MediaPlayer1.setAutoStart(false);
    closeBoxClicks(Command2);
}

void frmDialogueSepMix::Form_Load()
{
    const auto& m = RORozoModule;
    // A speaker of more than seven lines has no row to go to: the load is refused.
    if (!activitykit::dialogueFits()) {
        // This unload shows no message, unlike the too-many-words case below.
        Unload();
        return;
    }
    const QStringList lines = activitykit::dialogueLines();
    if (loadRows(lines, false) == WordRows::Cut::TooMany) {
        MsgBox(activitykit::tooManyWordsMessage(), vbOKOnly, "Too Many Words.");
        Unload();
        return;
    }
    const std::vector<DialogueTurn> turns = activitykit::dialogueTurns();
    // Each used row's placeholder is replaced with the speaker name of its line, and the unused
    // speaker labels are hidden.
    for (int k = 0; k < int(lines.size()); ++k)
        Label15(k).setCaption(turns[size_t(k)].name() + QLatin1Char(':'));
    for (int k = int(lines.size()); k < 14; ++k)
        Label15(k).setVisible(false);
    // Above the first row, rising towards the window's top for the lines a long one needs.
    textfit::fitRising(Label16, m.WordJumbleInstructions, 240, 720 - kTwipsPerPixel, 60);
    setCaption(ActivityCaption(227));
    Command2.setCaption(returnCaption());
    Command3.setCaption(LangString(101));
    Command4.setCaption(LangString(102));
    setUpClip(MediaPlayer1, m.DialogueSoundPath);
    Show();
}

void frmDialogueSepMix::Command3_Click()
{
    const int lines = rowCount();
    // A full count, a partial count and zero each get their own message; a partial count shows the
    // number of right rows, not a percentage.
    const int k = checkRows();
    if (k == lines)
        MsgBox(LangString(140) + QLatin1Char(' ') + LangString(149), vbOKOnly, LangString(144));
    else if (k > 0)
        MsgBox(QString::number(k) + LangString(209), vbOKOnly, LangString(141));
    else
        MsgBox(LangString(150), vbOKOnly, LangString(188));
}

// Restart.
void frmDialogueSepMix::Command4_Click() { restartScreen(false); }

void frmDialogueSepMix::Command2_Click() { returnToFront(windowOf(ExerciseType::Dialogue), &MediaPlayer1); }

void frmDialogueSepMix::HelpPic_Click() { showHelp(9806, &MediaPlayer1); }

RT_REGISTER_FORM(frmDialogueSepMix)
