/*
 * Runs one football question window that comes up over the soccer board: it lays out the variant's
 * prompt, twelve numbered alternative slots, the answer clock and the two big figures with the
 * ball, then asks one item per load. Form_Load draws the item and its alternatives, shows the
 * prompt and starts the clock; sound windows first wait on Timer2 for the clip, and Timer2 then
 * starts Timer1. Each Timer1 tick steps the clock hand, and a time-out hands the ball to the other
 * team through RORozoModule's Possession and BallHolder. A right answer moves the board's ball and
 * closes the window, while a wrong one hides that slot and hands over. The derived window's
 * constructor must call design before the window is loaded, because every later step reads parts_
 * and the slot arrays it fills.
 */
#include "activities/arcade/FootballTackle.h"

#include "activities/arcade/FootballArt.h"
#include "activities/arcade/FootballQuestion.h"
#include "activities/arcade/FootballRules.h"
#include "activities/arcade/frmSoccer.h"
#include "runtime/Errors.h"
#include "runtime/Services.h"
#include "shell/Launch.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"
#include "shell/TextFit.h"

#include <algorithm>

using namespace rt;
using namespace football;
using Media = TackleVariant::Media;

namespace {

// Ground colour of the window, passed to ArcadeScreen by the constructor.
constexpr OleColor kGround = 0x205020;
// Left edges of the blue and red figures and their shared top; placeBall puts the ball relative to
// these.
constexpr double kBigBlueLeft = 120, kBigRedLeft = 9360, kBigTop = 1800;
// A number box ends where its alternative's text begins, so that it covers none of it.
constexpr double kTextLeft = 3480, kTextWidth = 5175, kTextHeight = 375, kNumberLeft = 3240,
                 kNumberWidth = kTextLeft - kNumberLeft;
// Prompt box of the text window; fitTexts moves the label back into it after measuring.
constexpr double kPromptLeft = 2040, kPromptTop = 480, kPromptWidth = 7815, kPromptHeight = 495;
constexpr double kFrameWidth = 1695, kFrameHeight = 1455, kNumberSize = 255;

// Shown after Help, just before restartGame unloads and reloads the board.
const QString kTimedScreenNotice =
    QStringLiteral("Since this is a timed screen, your game will now restart from the beginning.");

// The frame of a Pic-Sound slot: three to a row, the second and fourth rows set a little left.
Spot frameOf(int slot)
{
    // Example: slot 4 gives row 1 and column 1, so left 3240 + 1800 = 5040 and top 1320 + 1560 =
    // 2880; slots 0 to 11 fill four rows.
    const int row = slot / 3, column = slot % 3;
    return {(row % 2 == 0 ? 3360.0 : 3240.0) + 1800 * column, 1320.0 + 1560 * row};
}

void placeBall(Image& ball, Team team)
{
    // The ball goes beside the team that has it: 120 + 1800 = 1920 for Blue, 9360 - 600 = 8760 for
    // Red.
    ball.setLeft(team == Team::Blue ? kBigBlueLeft + 1800 : kBigRedLeft - 600);
}

} // namespace

TackleScreen::TackleScreen(const char* name, const TackleVariant& variant)
    : ArcadeScreen(name, kGround), variant_(variant)
{
    setKeysOn(false);   // answered with the mouse only
}

// ---- Design ---------------------------------------------------------------------------------

void TackleScreen::design(const Parts& parts)
{
    // Stored before the slots are made, since designSlot adds the Pic-Sound pictures through
    // parts_.
    parts_ = parts;
    // All kSlots slots are created here whatever the item count; showChoices later hides those
    // past slotCount().
    for (int i = 0; i < kSlots; ++i)
        designSlot(i);

    switch (variant_.media) {
    case Media::Text:
        Label1.Move(kPromptLeft, kPromptTop, kPromptWidth, kPromptHeight);
        Label1.setBackStyle(0);
        Label1.setForeColor(vbWhite);
        Label1.setAlignment(vbCenter);
        Label1.setFont(font("Arial", 20, true));
        break;
    case Media::Picture:
        Label1.Move(5040, 120, 1935, 1695);
        // The picture window needs parts.prompt; it sits 120 twips inside the white Label1 frame.
        parts.prompt->Move(5160, 240, 1695, 1455);
        parts.prompt->setStretch(true);
        break;
    case Media::Sound:
    case Media::PicSound: {
        // Pic-Sound raises the Play box to 240 so it stays clear of the frames, whose first row
        // starts at 1320.
        const double top = variant_.media == Media::Sound ? 600 : 240;
        Label1.Move(5040, top, 1935, 855);
        parts.play->Move(5160, top + 120, 1695, 615);
        parts.play->setFont(font("Arial", 12, true));
        parts.play->Click = [this] { Command2_Click(); };
        parts.player->setVisible(false);
        parts.player->setAutoStart(true);
        break;
    }
    }
    // Outside the text window Label1 is only a blank white frame behind the picture or Play
    // button.
    if (variant_.media != Media::Text) {
        Label1.setBackColor(vbWhite);
        Label1.setCaption(QString());
    }

    for (auto [figure, left, team] : {std::tuple{&bigblue, kBigBlueLeft, Team::Blue},
                                       std::tuple{&bigred, kBigRedLeft, Team::Red}}) {
        figure->Move(left, kBigTop, 2415, 4215);
        figure->setStretch(true);
        figure->setPicture(footballart::bigFigure(team));
    }
    // Starts beside the blue figure; Form_Load moves it to whichever team holds possession.
    bigball.Move(kBigBlueLeft + 1800, 3360, 1215, 1215);
    bigball.setStretch(true);
    bigball.setPicture(footballart::ball());

    // Shape1 is the clock face; shape 3 makes it a circle.
    Shape1.setShape(3);
    Shape1.Move(10320, 120, 1335, 1335);
    Shape1.setBackStyle(1);
    Shape1.setBackColor(vbWhite);
    Shape1.setBorderColor(vbBlack);
    Shape1.setBorderWidth(2);
    Shape2.setShape(3);
    // A 120-twip dot centred on the point where the hand turns.
    Shape2.Move(kHandCentreX - 60, kHandCentreY - 60, 120, 120);
    Shape2.setFillStyle(0);
    Shape2.setFillColor(vbBlack);
    Line1.setBorderWidth(4);
    Line1.setBorderColor(vbRed);
    // Leaves the hand pointing straight up, from the centre to kHandTipTop.
    resetHand();

    Label11.Move(480, 6720, 1695, 615);
    Label11.setFont(font("Arial", 24, true));
    Label11.setAlignment(vbCenter);
    Label11.setBackColor(vbBlack);
    Label11.setForeColor(vbWhite);
    // Only a timed game shows this match clock, from Form_Load.
    Label11.setVisible(false);
    // Under the twelfth alternative, which in the Picture and Sound screens ends at 7575.
    const double levelTop = variant_.media == Media::Text ? 7500 : 7620;
    Label13.Move(9480, levelTop, 375, 375);
    Label12.Move(7800, levelTop, 1575, 375);
    for (Label* l : {&Label12, &Label13}) {
        l->setFont(font("Arial", 12, true));
        l->setBackStyle(0);
        l->setForeColor(vbWhite);
    }
    // Auto-sized so Form_Load can read its width and set it just left of the level number.
    Label12.setAutoSize(true);

    Command1.Move(10080, 6960, 1215, 495);
    Command1.Click = [this] { Command1_Click(); };
    designHelpPic(HelpPic, 11400, 7560);
    HelpPic.Click = [this] { HelpPic_Click(); };
    closeBoxClicks(Command1);

    // Only windows without sound run the clock at once; sound windows start it from Timer2 once
    // the clip wait ends.
    Timer1.setEnabled(!sound());
    Timer1.TimerEvent = [this] { Timer1_Timer(); };
    Timer2.setEnabled(false);
    Timer2.TimerEvent = [this] { Timer2_Timer(); };
}

void TackleScreen::designSlot(int i)
{
    // Both arrays grow by index i, so slot i, its number and its picture share one index.
    Label& choice = Label2.add(i);
    Label& number = Label3.add(i);
    // Numbers shown are 1-based, so slot 0 reads "1".
    number.setCaption(QString::number(i + 1));
    number.setForeColor(RGB(0xED, 0, 0));   // a red that reads on the white box
    number.setBackColor(vbWhite);
    number.setAlignment(vbCenter);
    number.setFont(font("Arial", 9.75, true));
    // In Pic-Sound the label is a white frame, the picture sits 120 twips inside it, and ZOrder(0)
    // keeps the number in front of the picture.
    if (picSound()) {
        const Spot at = frameOf(i);
        choice.Move(at.left, at.top, kFrameWidth, kFrameHeight);
        choice.setBackColor(vbWhite);
        Image& picture = parts_.pictures->add(i);
        picture.Move(at.left + 120, at.top + 120, 1455, 1215);
        picture.setStretch(true);
        picture.Click = [this](int k) { answer(k); };
        number.Move(at.left, at.top, kNumberSize, kNumberSize);
        number.ZOrder(0);
    } else {
        // Rows are 480 apart; for example, slot 11 of a Picture window has top 1920 + 5280 = 7200
        // and bottom 7575.
        const double top = (variant_.media == Media::Text ? 1440 : 1920) + 480.0 * i;
        choice.Move(kTextLeft, top, kTextWidth, kTextHeight);
        choice.setBackStyle(0);
        choice.setForeColor(vbWhite);
        choice.setFont(font("Arial", 16, true));
        number.Move(kNumberLeft, top, kNumberWidth, kTextHeight);
    }
    // Clicks on a label, its number or its picture all reach answer with the slot index.
    choice.Click = [this](int k) { Label2_Click(k); };
    number.Click = [this](int k) { Label3_Click(k); };
}

// ---- Load -----------------------------------------------------------------------------------

QString TackleScreen::answerOf(int item) const
{
    // A Pic-Sound alternative is a picture path, while the other windows use the jumbled item
    // text, which is empty when item is past the list.
    if (picSound())
        return RORozoModule.PSPicturePaths.at(item);
    return RORozoModule.JumbledItems.value(item).toString();
}

QString TackleScreen::promptClip() const
{
    const auto& m = RORozoModule;
    // Pic-Sound and Sound read different clip lists, indexed by the asked item.
    return picSound() ? m.PSSoundPaths.at(item_) : m.SoundPaths.at(item_);
}

void TackleScreen::Form_Load()
{
    auto& m = RORozoModule;
    setCaption(ActivityCaption(257));
    Command1.setCaption(LangString(102));
    // The clip wait enables Timer1 later, so it is switched off here even if design left it on.
    if (sound()) {
        parts_.play->setCaption(LangString(191));
        Timer1.setEnabled(false);
    }

    items_ = picSound() ? PicSoundItemCount() : m.itemCount();
    // Nothing to ask: the board stays in view.
    if (items_ < 1) {
        Unload();   // nothing to ask: the board stays in view
        return;
    }
    // How fast the clock ticks depends on the football level.
    Timer1.setInterval(answerInterval(m.FootballLevel));
    Randomize();

    // Chooses the item to ask, with the module's AskedFlags and AskedCount passed in.
    item_ = drawAsked(items_, m.AskedFlags, m.AskedCount);
    // drawChoices gives both the alternative items and the slot holding the right one; only
    // Pic-Sound checks by that slot, while the others compare texts.
    const Choices c = drawChoices(items_, item_);
    rightSlot_ = c.rightSlot;
    choices_.clear();
    for (int item : c.items)
        choices_ << answerOf(item);

    switch (variant_.media) {
    case Media::Text: break;
    case Media::Picture: showPicture(*parts_.prompt, m.PicturePaths.at(item_).toString()); break;
    case Media::Sound:
    case Media::PicSound: {
        // The clip plays first so that its duration can be read; if reading fails, seconds stays 0
        // and clipWait works from that.
        playPrompt();
        double seconds = 0;
        ignoreFailure([&] { seconds = parts_.player->Duration(); });
        clipWait_ = clipWait(seconds);
        Timer2.setInterval(clipWait_);
        Timer2.setEnabled(true);
        break;
    }
    }
    showChoices();
    fitTexts();

    if (m.FootballMode == QLatin1String("timedgame")) {
        Label11.setCaption(m.ClockMinutes + QLatin1Char(':') + m.ClockSeconds);
        Label11.setVisible(true);
    }
    // Possession is kept by name in the module, so the ball follows whoever held it when the
    // window opened.
    placeBall(bigball, teamNamed(m.Possession));
    const Form& board = F<frmSoccer>();
    // Opens at the board's top-left corner.
    Move(board.Left(), board.Top());

    Label12.setCaption(LangString(121));
    Label13.setCaption(QString::number(m.FootballLevel));
    // Right-aligns the "level" caption with a 100-twip gap before the number.
    Label12.setLeft(Label13.Left() - Label12.Width() - 100);

    Show();
    // The module sees -1 while this window is open; Form_Unload sets it back to 0.
    m.TackleOpen = -1;
    step_ = 0;
}

// Slots beyond the items there are stay empty and hidden with their numbers.
void TackleScreen::showChoices()
{
    // For example, with 8 choices, slots 8 to 11 are hidden and their captions or pictures
    // cleared.
    for (int i = 0; i < kSlots; ++i) {
        const bool used = i < slotCount();
        Label2(i).setVisible(used);
        Label3(i).setVisible(used);
        if (picSound()) {
            Image& picture = (*parts_.pictures)(i);
            picture.setVisible(used);
            showPicture(picture, used ? choices_[i] : QString());
        } else {
            Label2(i).setCaption(used ? choices_[i] : QString());
        }
    }
}

void TackleScreen::fitTexts()
{
    // Pic-Sound alternatives are pictures and have no text to fit.
    if (picSound())
        return;
    if (variant_.media == Media::Text) {
        const QString prompt = RORozoModule.FixedItems.value(item_).toString();
        textfit::fitMeasured(Label1, prompt, 20, kPromptWidth, true);
        // Fitting may resize the label, so it is put back into its box before growInBox.
        Label1.Move(kPromptLeft, kPromptTop, kPromptWidth, kPromptHeight);
        // A sentence one line shrinks or cuts may show larger or whole on two.
        textfit::growInBox(Label1, prompt, 20);
    }
    for (int i = 0; i < slotCount(); ++i) {
        Label& l = Label2(i);
        // The top is kept so that each alternative returns to its own row.
        const double top = l.Top();
        textfit::fitMeasured(l, choices_[i], 16, kTextWidth, true);
        l.Move(kTextLeft, top, kTextWidth, kTextHeight);
        // What one line shrinks or cuts may show larger or whole on two.
        textfit::growInBox(l, choices_[i], 16);
    }
}

void TackleScreen::Form_Unload(int&)
{
    RORozoModule.TackleOpen = 0;
    // Stops the prompt clip, but only in sound windows.
    stopClip();
}

// ---- The answer clock -----------------------------------------------------------------------

void TackleScreen::enableAnswers(bool on)
{
    // Every slot is switched, including hidden ones beyond slotCount().
    for (int i = 0; i < kSlots; ++i) {
        Label2(i).setEnabled(on);
        Label3(i).setEnabled(on);
        if (picSound())
            (*parts_.pictures)(i).setEnabled(on);
    }
}

void TackleScreen::resetHand() { Line1.setPoints(kHandCentreX, kHandCentreY, kHandCentreX, kHandTipTop); }

void TackleScreen::Timer1_Timer()
{
    // Step 0 of each round only enables the answers; the hand moves from step 1 on.
    if (step_ == 0) {
        enableAnswers(true);
    } else {
        const HandMove move = handMove(step_);
        Line1.setX2(Line1.X2() + move.dx);
        Line1.setY2(Line1.Y2() + move.dy);
    }
    // The last step is a time-out: the ball changes hands, answers are locked and the round starts
    // again at step 0.
    if (step_ == kClockSteps - 1) {
        handOver();
        enableAnswers(false);
        step_ = 0;
        // Sound windows stop the clock, replay the prompt and wait on Timer2; the others keep
        // ticking, so their next tick enables the answers again.
        if (sound()) {
            Timer1.setEnabled(false);
            playPrompt();
            Timer2.setEnabled(true);
        }
        return;
    }
    ++step_;
}

void TackleScreen::Timer2_Timer()
{
    // One-shot: after the clip wait it starts the clock and switches itself off.
    Timer1.setEnabled(true);
    Timer2.setEnabled(false);
}

void TackleScreen::handOver()
{
    auto& m = RORozoModule;
    const Team now = other(teamNamed(m.Possession));
    m.Possession = nameOf(now);
    placeBall(bigball, now);
    // The holder is mirrored for the other side, for example 3 becomes 7.
    m.BallHolder = 10 - m.BallHolder;
}

// ---- Answers --------------------------------------------------------------------------------

void TackleScreen::answer(int slot)
{
    auto& m = RORozoModule;
    // Clicks on slots past the drawn choices do nothing.
    if (slot < 0 || slot >= slotCount())
        return;
    const bool right = picSound() ? slot == rightSlot_ : choices_[slot] == answerOf(item_);
    if (right) {
        // A right answer puts the board's ball at the spot for the team in possession and its
        // holder, stops the board's Timer5 and returns to the board.
        frmSoccer& board = F<frmSoccer>();
        const Spot at = ballSpot(teamNamed(m.Possession), m.BallHolder);
        board.Image3.Move(at.left, at.top);
        board.Timer5.setEnabled(false);
        Unload();
        board.Show();
        return;
    }
    // A wrong answer gives the ball away and removes that alternative for the rest of the
    // question.
    handOver();
    Label2(slot).setVisible(false);
    Label3(slot).setVisible(false);
    if (picSound())
        (*parts_.pictures)(slot).setVisible(false);
    // The clock restarts from step 0 with the hand upright.
    Timer1.setEnabled(false);
    step_ = 0;
    resetHand();
    // Sound windows lock the answers and replay the prompt first; Timer2 then restarts the clock.
    if (sound()) {
        enableAnswers(false);
        playPrompt();
        Timer2.setEnabled(true);
    } else {
        Timer1.setEnabled(true);
    }
}

// ---- Clip, Help, Restart --------------------------------------------------------------------

void TackleScreen::playPrompt()
{
    if (sound())
        playClip(*parts_.player, promptClip());
}

void TackleScreen::stopClip()
{
    if (sound())
        parts_.player->Stop();
}

void TackleScreen::Command2_Click() { playPrompt(); }

void TackleScreen::restartGame()
{
    // Unloads the board and this window, then shows the board again.
    stopClip();
    F<frmSoccer>().Unload();
    Unload();
    F<frmSoccer>().Show();
}

void TackleScreen::Command1_Click() { restartGame(); }

void TackleScreen::HelpPic_Click()
{
    // Help stops the clip and both clocks before it opens, and the game restarts after it.
    stopClip();
    Timer1.setEnabled(false);
    F<frmSoccer>().Timer5.setEnabled(false);
    showHelp(variant_.helpId, nullptr);
    announceRestart(kTimedScreenNotice);
    restartGame();
}
