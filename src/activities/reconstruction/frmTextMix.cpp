/*
 * Lays out the Text Mix screen. On load, the Mix & Gap text's words are drawn into a mixed order
 * and listed in the bank box. Check hands the typed answer, the ordered words, the module's mixed
 * words and their indexes, and the starting bank to mixwords::checkTyped. It then shows how many
 * words are right and puts the answer and bank that checkTyped returns back into the two boxes.
 * Accents opens the accents form, Restart reloads the screen, and Return goes back to the Mix &
 * Gap window.
 */
#include "activities/reconstruction/frmTextMix.h"

#include "activities/reconstruction/MixWords.h"
#include "formats/ExerciseTypes.h"
#include "runtime/Services.h"
#include "shell/Launch.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"
#include "shell/TextFit.h"

using namespace rt;

frmTextMix::frmTextMix() : ActivityScreen(FormName, 0xC0E0FF)
{
    for (TextBox* box : {&Text2, &Text1}) {
        box->setMultiLine(true);
        box->setScrollBars(2);
        box->setFont(font("Arial", 14, true));
    }
    Text2.Move(600, 360, 10575, 2415);
    Text1.Move(600, 3840, 10575, 3135);
    // The answer box comes first in the tab order, so typing starts there.
    Text2.setTabIndex(0);
    Text1.setTabIndex(1);

    Label5.Move(600, 3000, 10605, 270);
    Label5.setAlignment(vbCenter);
    Label5.setBackStyle(0);
    Label5.setForeColor(vbBlack);
    Label5.setFont(font("Arial", 12, true));

    MediaPlayer1.Move(1200, 7260, 4215, 615);
    // The clip waits for the pupil to play it.
    MediaPlayer1.setAutoStart(false);
    Command1.Move(5640, 7320, 1215, 495);
    Command2.Move(7020, 7320, 1215, 495);
    Command3.Move(8400, 7320, 1215, 495);
    Command4.Move(9780, 7320, 1395, 495);
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    Command3.Click = [this] { Command3_Click(); };
    Command4.Click = [this] { Command4_Click(); };
    designHelpPic(HelpPic, 600, 7380);
    HelpPic.Click = [this] { HelpPic_Click(); };
    closeBoxClicks(Command4);
}

void frmTextMix::Form_Load()
{
    const auto& m = RORozoModule;
    setCaption(ActivityCaption(211));
    Command1.setCaption(LangString(201));
    Command2.setCaption(LangString(101));
    Command3.setCaption(LangString(102));
    Command4.setCaption(returnCaption());
    setUpClip(MediaPlayer1, m.MixGapSoundName.isEmpty() ? QString() : m.MixGapSoundPath);

    // text_ keeps the words in their true order for Check. drawMixedWords fills the module's
    // MixedWords, from which the bank is built.
    text_ = mixwords::textWords();
    mixwords::drawMixedWords();
    loadBank_.clear();
    // The bank takes MixedWords from entry 1 on, each word followed by three spaces. loadBank_
    // keeps this starting bank for every later Check.
    for (int r = 1; r < m.MixedWords.size(); ++r)
        loadBank_ += m.MixedWords[r] + QStringLiteral("   ");
    Text1.setText(loadBank_);
    // Between the two boxes: a long instruction takes the lines it needs in the room there.
    textfit::fitRising(Label5, m.MixInstructions, Label5.Top(), Text1.Top() - kTwipsPerPixel, Label5.Top());
    // Shown by whoever loads it: its buttons take the room their captions need first.
    textfit::widenButtons(*this);
}

void frmTextMix::Command2_Click()
{
    const auto& m = RORozoModule;
    // The module's arrays are copied into vectors for checkTyped.
    const mixwords::TypedCheck c =
        mixwords::checkTyped(Text2.Text(), text_, std::vector<QString>(m.MixedWords.begin(), m.MixedWords.end()),
                             std::vector<int>(m.MixedWordIndex.begin(), m.MixedWordIndex.end()), loadBank_);
    const int w = int(text_.size());
    QString message;
    // All words right: for example, 12 right in a 12-word text. The finished boxes are filled
    // before the message is shown, so they are visible while it is up.
    if (c.right == w) {
        Text1.setText(c.bank);
        Text2.setText(c.answer);
        message = LangString(140) + " " + LangString(149);
    } else if (c.right > 0) {
        message = QString::number(c.right) + LangString(209);
    } else {
        message = LangString(208);
    }
    MsgBox(message, vbOKOnly, QString());
    // Whatever the outcome, both boxes take checkTyped's answer and bank, so the right words stay
    // in the answer and leave the bank.
    Text1.setText(c.bank);
    Text2.setText(c.answer);
    // The keyboard goes back to the answer, after the words kept there, so that the next word
    // typed goes on with the text.
    Text2.SetFocus();
    Text2.setSelStart(int(Text2.Text().size()));
}

// Opens the accents form by its name.
void frmTextMix::Command1_Click() { Forms::get("frmAccents").Show(); }

void frmTextMix::Command3_Click() { restartScreen(false); }

void frmTextMix::Command4_Click() { returnToFront(windowOf(ExerciseType::MixGap), &MediaPlayer1); }

void frmTextMix::HelpPic_Click() { showHelp(9859, &MediaPlayer1); }

RT_REGISTER_FORM(frmTextMix)
