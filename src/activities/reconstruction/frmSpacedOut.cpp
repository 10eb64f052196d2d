/*
 * Lays out the Space screen's controls. On load, SpacedText builds the stripped Mix & Gap text
 * that Text1 shows. Each press in Text1 passes the caret position to SpacedText, redraws the text,
 * and updates the counter and percentage score. Restart reloads the screen, and Return goes back
 * to the Mix & Gap exercise's window.
 */
#include "activities/reconstruction/frmSpacedOut.h"

#include "activities/reconstruction/MixWords.h"
#include "formats/ExerciseTypes.h"
#include "shell/Launch.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"
#include "shell/TextFit.h"

using namespace rt;

namespace {

constexpr OleColor kPanel = 0x80FFFF;

} // namespace

frmSpacedOut::frmSpacedOut() : ActivityScreen(FormName, 0x808000)
{
    Text1.Move(1320, 1920, 8535, 4695);
    Text1.setMultiLine(true);
    Text1.setScrollBars(2);
    // Locked, so keys never edit the text: it changes only through SpacedText. Any mouse button
    // sets the caret, so the press handler reads the pressed place from SelStart.
    Text1.setLocked(true);
    Text1.setAnyButtonPlacesCaret(true);
    Text1.setFont(font("Arial", 18, true));
    Text1.setForeColor(vbWhite);
    Text1.setBackColor(0x404000);
    // The press position passed by the event is ignored; the handler uses the caret that the press
    // placed.
    Text1.MouseDown = [this](int, int, int, double, double) { Text1_MouseDown(); };

    Label3.Move(3885, 240, 2925, 1095);
    Label3.setAlignment(vbCenter);
    Label3.setAutoSize(true);
    Label3.setBackStyle(0);
    Label3.setForeColor(vbWhite);
    Label3.setFont(font("Arial", 48, false, true));

    // The three boxed side panels share one style and differ only in place and font size.
    struct Panel {
        Label* label;
        double left, top, width, height, size;
    };
    for (const Panel& p : {Panel{&Label1, 9840, 500, 1905, 495, 18}, Panel{&Label2, 9840, 1040, 1935, 735, 24},
                           Panel{&Label5, 9840, 120, 1905, 330, 11.25}}) {
        p.label->Move(p.left, p.top, p.width, p.height);
        p.label->setAlignment(vbCenter);
        p.label->setBorderStyle(1);
        p.label->setBackColor(kPanel);
        p.label->setFont(font("Arial", p.size, true));
    }

    // The Line1 array is filled and every line hidden; nothing else in this screen shows them.
    Line1.add(0, 7);
    for (rt::Line& l : Line1)
        l.setVisible(false);

    Command2.Move(9720, 6720, 2055, 615);
    Command1.Move(9720, 7440, 2055, 615);
    Command2.Click = [this] { Command2_Click(); };
    Command1.Click = [this] { Command1_Click(); };
    MediaPlayer1.Move(3240, 7080, 4215, 615);
    designHelpPic(HelpPic, 9000, 7200);
    HelpPic.Click = [this] { HelpPic_Click(); };
    // The window's close box is tied to Command1, the Return button.
    closeBoxClicks(Command1);
}

void frmSpacedOut::Form_Load()
{
    const auto& m = RORozoModule;
    setCaption(ActivityCaption(253));
    Command1.setCaption(returnCaption());
    Command2.setCaption(LangString(102));
    Label2.setCaption("0%");
    // The title's frame characters have no glyph of their own here: a plain blank stands in.
    Label3.setCaption(QStringLiteral("  ") + LangString(253) + QStringLiteral("  "));
    Label1.setCaption(LangString(118) + ":");
    // The clip is set up only when the module names a Mix & Gap sound; otherwise it gets an empty
    // path.
    setUpClip(MediaPlayer1, m.MixGapSoundName.isEmpty() ? QString() : m.MixGapSoundPath);

    // The counter starts at 0 out of the number of marks SpacedText took out.
    text_.build(mixwords::textWords());
    Text1.setText(text_.text());
    Label5.setCaption(QStringLiteral("0 %1 %2").arg(LangString(117)).arg(text_.removalCount()));
    // Shown by whoever loads it: its buttons take the room their captions need first.
    textfit::widenButtons(*this);
}

void frmSpacedOut::Text1_MouseDown()
{
    // Once every mark is back, presses are ignored, so the text and score stay as they are.
    if (text_.finished())
        return;
    // Replacing the text moves the caret, so the caret SpacedText reports is put back afterwards.
    text_.press(Text1.SelStart());
    Text1.setText(text_.text());
    Text1.setSelStart(text_.caret());
    Label5.setCaption(text_.finished() ? LangString(144)
                                       : QStringLiteral("%1 %2 %3")
                                             .arg(text_.rightClicks())
                                             .arg(LangString(117))
                                             .arg(text_.removalCount()));
    // The score is an integer percentage, truncated. For example, 7 right presses out of 9 gives
    // 700 / 9 = 77, shown as "77%". The product is 64-bit.
    Label2.setCaption(QString::number(100LL * text_.rightClicks() / text_.clicks()) + "%");
}

void frmSpacedOut::Command2_Click() { restartScreen(false); }

void frmSpacedOut::Command1_Click() { returnToFront(windowOf(ExerciseType::MixGap), &MediaPlayer1); }

void frmSpacedOut::HelpPic_Click() { showHelp(9853, &MediaPlayer1); }

RT_REGISTER_FORM(frmSpacedOut)
