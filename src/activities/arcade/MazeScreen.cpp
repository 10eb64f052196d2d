/*
 * Builds and runs the maze window for both the text and the picture variants, which differ only in
 * the MazeVariant handed in. The constructor lays out walls, answer boxes, monsters, the yellow
 * box, score, clock, hints and life icons, and wires three timers. Form_Load reads the exercise's
 * answers, builds a MazeGame and starts the monster and clock timers. Key presses step the yellow
 * box and test whether it sits exactly on an answer box. Timer1 moves the monsters and Timer2
 * counts seconds. A lost life stops both, flashes the yellow box through Timer3, and then resets
 * positions or ends the game.
 */
#include "activities/arcade/MazeScreen.h"

#include "activities/arcade/ArcadeArt.h"
#include "formats/ExerciseTypes.h"
#include "runtime/Services.h"
#include "shell/Launch.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"
#include "shell/TextFit.h"

#include <algorithm>

using namespace rt;

namespace {

// A rectangle in the same units as the controls' Move: left, top, width, height.
struct Block {
    double left, top, width, height;
};

// The walls, closing the field on all sides and leaving small pegs in it.
constexpr Block kWalls[44] = {
    {0, 0, 375, 1695},        {0, 1680, 375, 2895},      {0, 6480, 135, 135},      {0, 6600, 135, 1695},
    {3960, 1680, 375, 135},   {120, 4560, 615, 135},     {4320, 4680, 135, 375},   {3600, 7680, 1215, 615},
    {1800, 7800, 1815, 495},  {6600, 5280, 1215, 135},   {10080, 6600, 1815, 1695}, {11760, 5400, 135, 1215},
    {9840, 3120, 135, 375},   {360, 0, 1935, 855},       {4800, 3240, 135, 255},   {6480, 0, 2295, 255},
    {6600, 3240, 15, 135},    {4440, 4800, 255, 135},    {6600, 2760, 135, 735},   {8400, 1800, 1575, 135},
    {4800, 8040, 5295, 255},  {6600, 3120, 135, 375},    {11760, 0, 255, 3135},    {8400, -120, 1695, 735},
    {2280, -120, 4215, 375},  {0, 4560, 855, 1935},      {120, 8040, 1935, 255},   {8760, 6600, 1335, 255},
    {360, 2040, 855, 1335},   {2880, 3360, 255, 135},    {3960, 1680, 135, 375},   {9720, 5160, 135, 255},
    {11640, 3120, 255, 2295}, {6480, 6720, 255, 135},    {4320, 6360, 495, 135},   {2520, 4680, 135, 375},
    {6720, 3120, 255, 135},   {6600, 1440, 135, 135},    {2520, 6240, 135, 255},   {9600, 3120, 255, 135},
    {6600, 6600, 135, 255},   {4680, 240, 135, 255},     {1200, 2040, 255, 135},   {10080, -120, 1695, 375},
};

// Each box corner lies a whole number of 120-unit steps from the start point (5040, 3720). For
// example, box 0 is 39 steps left and 24 up, so the exact corner match in answerTest can be
// reached.
constexpr QPointF kBoxPlaces[4] = {{360, 840}, {120, 6840}, {10080, 240}, {8400, 6840}};
// The monsters return here after every lost life.
constexpr QPointF kMonsterStarts[2] = {{480, 3480}, {10560, 5520}};
// The picture prompt sits this far inside the yellow box; caught() uses the same 240 and 120
// insets for the picture variant.
constexpr double kPictureOffsetX = 240, kPictureOffsetY = 120;

// A box's text, broken at blanks, at the largest size from 20 points down at which it shows
// whole in the box, bold below 15.
void fitBox(Label& box, const QString& text)
{
    box.setAutoSize(false);
    box.setWordWrap(true);
    box.setFontName("Arial");
    // The label is sized to the answer-box size before fitting, so the shrink measures against
    // 1695 by 1215 whatever size it had.
    box.Move(box.Left(), box.Top(), MazeGame::kBoxWidth, MazeGame::kBoxHeight);
    textfit::fitInBox(box, text, textfit::Shrink{.start = 20, .boldBelow15 = true});
}

// An index out of range gives an empty text, so a FixedItems list shorter than the items leaves
// the prompt blank.
QString entryMazeScreen(const QVector<Variant>& list, int i) { return i >= 0 && i < list.size() ? list[i].toString() : QString(); }

} // namespace

MazeScreen::MazeScreen(const char* name, const MazeVariant& variant) : ArcadeScreen(name, vbBlack), v_(variant)
{
    repeatHeldModifiers();
    // One red label per kWalls entry; the red back colour is what boxCanStep reads as a wall.
    for (int i = 0; i < 44; ++i) {
        Label& wall = Label2.add(i);
        wall.Move(kWalls[i].left, kWalls[i].top, kWalls[i].width, kWalls[i].height);
        wall.setBackStyle(1);
        wall.setBackColor(vbRed);
    }
    for (int b = 0; b < 4; ++b) {
        Label& box = Label3.add(b);
        box.Move(kBoxPlaces[b].x(), kBoxPlaces[b].y(), MazeGame::kBoxWidth, MazeGame::kBoxHeight);
        box.setBackStyle(1);
        // Green is outside the colours monsterFreeWays allows, so visible answer boxes block the
        // monsters as well as the walls.
        box.setBackColor(vbGreen);
        box.setForeColor(vbBlack);
        box.setAlignment(vbCenter);
        box.setFont(font("Arial", 20));
    }
    for (int m = 0; m < 2; ++m) {
        Image& monster = Monster1.add(m);
        monster.setPicture(arcadeart::monster(m));
        monster.Move(kMonsterStarts[m].x(), kMonsterStarts[m].y(), MazeGame::kMonster, MazeGame::kMonster);
    }
    // The yellow box starts at kStartLeft, kStartTop; Timer3 puts it back there after each lost
    // life.
    Label1.Move(kStartLeft, kStartTop, MazeGame::kBoxWidth, MazeGame::kBoxHeight);
    Label1.setBackStyle(1);
    Label1.setBackColor(vbYellow);
    Label1.setForeColor(vbBlack);
    Label1.setAlignment(vbCenter);
    Label1.setFont(font("Arial", 20));
    // Only the picture variant creates Image2, placed 240 across and 120 down inside the yellow
    // box and handed to box_.
    if (v_.picture) {
        Image2.emplace(this, "Image2");
        Image2->setStretch(true);
        Image2->Move(kStartLeft + kPictureOffsetX, kStartTop + kPictureOffsetY, 1215, 975);
        box_.carry(*Image2);
    }
    Label5.Move(360, 120, 1575, 615);
    Label5.setBackStyle(1);
    Label5.setBackColor(vbYellow);
    Label5.setForeColor(vbBlack);
    Label5.setFont(font("Arial", 24, true));
    Label5.setAlignment(vbRightJustify);
    Label5.setBorderStyle(1);
    Label5.setCaption("0");
    Label4.Move(120, 2280, 975, 855);
    Label4.setBackStyle(1);
    Label4.setBackColor(vbBlack);
    Label4.setForeColor(vbYellow);
    Label4.setFont(font("Arial", 36, true));
    Label4.setAlignment(vbCenter);
    Label4.setBorderStyle(1);
    // Shows kSeconds before the first clock tick.
    Label4.setCaption("60");
    // The key hints stand on the wall block at the left, each with room for two lines.
    for (int i = 0; i < 4; ++i) {
        Label& hint = Label6.add(i);
        // Hints stack 465 apart from 4620. The fourth one ends at 6450, inside the wall block that
        // runs from 4560 to 6495 and is 855 wide.
        hint.Move(30, 4620 + 465 * i, 795, 435);
        hint.setAlignment(vbCenter);
        hint.setBackStyle(0);
        hint.setForeColor(vbBlack);
        hint.setFont(font("Arial", 9, true));
    }
    for (int i = 0; i < 3; ++i) {
        Image& icon = Image1.add(i);
        icon.setStretch(true);
        icon.setPicture(arcadeart::lifeIcon(24));
        // Icons step 480 across from 8640; after a lost life, Timer3 shows only those whose index
        // is below lives().
        icon.Move(8640 + 480 * i, 120, 360, 360);
    }
    designHelpPic(HelpPic, 10200, 7680);
    Command2.Move(10800, 6840, 855, 495);
    Command1.Move(10800, 7560, 855, 495);
    // The arrays were made after the single controls: lay everything in its order again, the
    // yellow box over the boxes and monsters, the labels and icons over the walls.
    std::vector<Control*> front{&Label1};
    if (Image2)
        front.push_back(&*Image2);
    front.insert(front.end(), {&Label5, &Label4});
    for (auto& hint : Label6)
        front.push_back(&hint);
    for (auto& icon : Image1)
        front.push_back(&icon);
    front.push_back(&HelpPic);
    // Each ZOrder(0) brings a control to the front in turn, so later entries end on top. HelpPic
    // ends over the icons, the icons over the hints, and so on down to the yellow box.
    for (Control* c : front)
        c->ZOrder(0);
    // The timers are set here but stay off until Form_Load accepts the answers, so a refused
    // exercise never moves a monster.
    Timer1.setInterval(MazeGame::kStartInterval);
    Timer2.setInterval(1000);
    Timer3.setInterval(50);
    for (Timer* t : {&Timer1, &Timer2, &Timer3})
        t->setEnabled(false);

    // Each timer and button calls its handler through these lambdas, which capture this.
    Timer1.TimerEvent = [this] { Timer1_Timer(); };
    Timer2.TimerEvent = [this] { Timer2_Timer(); };
    Timer3.TimerEvent = [this] { Timer3_Timer(); };
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    HelpPic.Click = [this] { HelpPic_Click(); };
    closeBoxClicks(Command1);
}

void MazeScreen::Form_Load()
{
    auto& m = RORozoModule;
    // Seeds the random draws before MazeGame and the hidden box use them.
    Randomize();
    // Empty answers become a blank, and the exercise keeps it.
    const int n = m.itemCount();
    // JumbledItems is padded to itemCount. Empty entries are written back as a single blank, so
    // the game and the module hold the same text.
    if (m.JumbledItems.size() < n)
        m.JumbledItems.resize(n);
    QStringList answers;
    for (int i = 0; i < n; ++i) {
        if (m.JumbledItems[i].toString().isEmpty())
            m.JumbledItems[i] = QStringLiteral(" ");
        answers << m.JumbledItems[i].toString();
    }
    // The four hints take language strings 123 to 126, each fitted to its label.
    for (int i = 0; i < 4; ++i)
        textfit::fitInBox(Label6(i), LangString(123 + i));
    Command1.setCaption(returnCaption());
    Command2.setCaption(LangString(102));
    if (MazeGame::refuses(answers)) {
        refuse();
        return;
    }
    game_ = std::make_unique<MazeGame>(answers);
    // The first hidden box is random; after each right answer it becomes the box just answered.
    game_->setHiddenBox(RandomBelow(4));
    // fillBoxes must run before fitBoxes, which fits the texts fillBoxes stored in boxTexts_.
    fillBoxes();
    showPrompt();
    fitBoxes();
    setCaption(ActivityCaption(127));
    for (auto& wall : Label2)
        wall.setBackColor(vbRed);
    // Monsters, clock and keys start only after boxes and prompt are ready.
    Timer1.setEnabled(true);
    Timer2.setEnabled(true);
    setKeysOn(true);
    Show();
}

// Too few items or different answers: the window goes back to its front page and leaves its load.
void MazeScreen::refuse()
{
    const QString front = QString::fromLatin1(v_.frontPage);
    if (Forms::exists(front))
        Forms::get(front).Show();
    // Only the picture variant also unloads its match screen; the text variant leaves it loaded.
    if (v_.refusalUnloadsMatchScreen && Forms::exists(v_.matchScreen))
        Forms::get(v_.matchScreen).Unload();
    Unload();
}

void MazeScreen::fillBoxes()
{
    // Passing the old texts back keeps the hidden box's previous text, which is the answer just
    // found.
    boxTexts_ = game_->boxCaptions(boxTexts_);
    for (int b = 0; b < 4; ++b) {
        Label3(b).setCaption(boxTexts_[b]);
        // The hidden box keeps its text but is not shown, so answerTest treats stepping onto it as
        // harmless.
        Label3(b).setVisible(b != game_->hiddenBox());
    }
}

void MazeScreen::showPrompt()
{
    const auto& m = RORozoModule;
    // Image2 exists only when v_.picture is set, so the dereference follows the same test.
    if (v_.picture)
        showPicture(*Image2, m.PicturePaths[game_->item()].toString());
    else
        Label1.setCaption(entryMazeScreen(m.FixedItems, game_->item()));
}

void MazeScreen::fitBoxes()
{
    // The hidden box is skipped; its text is not shown and needs no fitting.
    for (int b = 0; b < 4; ++b)
        if (b != game_->hiddenBox())
            fitBox(Label3(b), boxTexts_[b]);
    if (!v_.picture)
        fitBox(Label1, entryMazeScreen(RORozoModule.FixedItems, game_->item()));
}

void MazeScreen::gameKeyDown(int keyCode, int shift)
{
    // The colours are read before the box moves, so the wall test sees the field as it stood.
    const ColourProbe look = probe();
    MazeGame::Dir dir = MazeGame::None;
    // N and M step left and right only with no modifier held. Any other key steps up with Shift
    // alone or down with Ctrl alone, so Shift with N gives no step.
    if (keyCode == 'N')
        dir = shift == 0 ? MazeGame::Left : MazeGame::None;
    else if (keyCode == 'M')
        dir = shift == 0 ? MazeGame::Right : MazeGame::None;
    else if (shift == vbShiftMask)
        dir = MazeGame::Up;
    else if (shift == vbCtrlMask)
        dir = MazeGame::Down;
    if (dir != MazeGame::None && MazeGame::boxCanStep(look, dir, box_.left(), box_.top())) {
        const QPointF to = MazeGame::stepped({box_.left(), box_.top()}, dir);
        box_.moveTo(to.x(), to.y());
    }
    // The answer test runs on every key press, whether or not the box moved.
    answerTest();
}

void MazeScreen::answerTest()
{
    for (int b = 0; b < 4; ++b) {
        Label& box = Label3(b);
        // Only an exact corner match counts as standing on a box, and the first match ends the
        // test.
        if (box_.left() != box.Left() || box_.top() != box.Top())
            continue;
        // The box's stored text is compared, not its caption.
        if (boxTexts_[b] == game_->answer()) {
            Beep();
            // The answered box becomes the hidden one before rightAnswer, so the next fillBoxes
            // keeps the found answer there.
            game_->setHiddenBox(b);
            box.setVisible(false);
            const bool won = game_->rightAnswer();
            // The score is shown before the win check, so the final total includes the lives
            // bonus.
            Label5.setCaption(QString::number(game_->score()));
            if (won) {
                // On a win the monsters, clock and keys stop and the field stays as it is behind
                // the message.
                Timer1.setEnabled(false);
                Timer2.setEnabled(false);
                setKeysOn(false);
                MsgBox(LangString(156), vbOKOnly, LangString(140));
                return;
            }
            // The shorter monster interval from rightAnswer takes effect from the next tick.
            Timer1.setInterval(game_->monsterInterval());
            Label4.setCaption(QString::number(game_->secondsLeft()));
            fillBoxes();
            showPrompt();
            fitBoxes();
        } else if (box.Visible()) {
            loseLife();
        }
        return;
    }
}

void MazeScreen::moveMonster(int which)
{
    Image& monster = Monster1(which);
    const QPointF at(monster.Left(), monster.Top());
    // Free ways are read at the old place; the catch is tested at the new place even when the
    // monster did not move.
    const auto free = MazeGame::monsterFreeWays(probe(), at.x(), at.y());
    const QPointF to = MazeGame::stepped(at, MazeGame::monsterMove(which, free, at, {box_.left(), box_.top()}));
    if (to != at)
        monster.Move(to.x(), to.y());
    if (MazeGame::caught(v_.picture, to, box_.box()))
        loseLife();
}

void MazeScreen::Timer1_Timer()
{
    moveMonster(0);
    moveMonster(1);
    // With the clock at 0, a life is lost on the monster tick. loseLife stops Timer1, so this
    // happens once per life.
    if (game_->secondsLeft() == 0)
        loseLife();
}

void MazeScreen::Timer2_Timer()
{
    // tickClock stops at 0, so the label never shows a negative count.
    game_->tickClock();
    Label4.setCaption(QString::number(game_->secondsLeft()));
}

void MazeScreen::loseLife()
{
    // All play stops while Timer3 flashes; Timer3's closing step reads lives() to choose between
    // game over and a restart.
    Timer1.setEnabled(false);
    Timer2.setEnabled(false);
    setKeysOn(false);
    game_->loseLife();
    Timer3.setEnabled(true);
}

void MazeScreen::Timer3_Timer()
{
    // The first function sets Label1's colour for a flash step; the second restores yellow and
    // either ends the game or resets the field.
    flashTick(
        Timer3, [this](OleColor c) { Label1.setBackColor(c); },
        [this] {
            Label1.setBackColor(vbYellow);
            // With no lives left, the timers and keys stay off, so the field freezes behind the
            // message.
            if (game_->lives() <= 0) {
                for (auto& icon : Image1)
                    icon.setVisible(false);
                MsgBox(LangString(157), vbOKOnly, "");
                return;
            }
            // The yellow box and both monsters go back to their starts before the timers resume,
            // so a catch cannot repeat at once.
            box_.moveTo(kStartLeft, kStartTop);
            for (int m = 0; m < 2; ++m)
                Monster1(m).Move(kMonsterStarts[m].x(), kMonsterStarts[m].y());
            Timer1.setEnabled(true);
            game_->restartClock();
            Label4.setCaption(QString::number(game_->secondsLeft()));
            setKeysOn(true);
            Timer2.setEnabled(true);
            for (auto& icon : Image1)
                icon.setVisible(icon.Index() < game_->lives());
        });
}

void MazeScreen::Command1_Click() { returnToFront(v_.frontPage, nullptr, v_.matchScreen); }

void MazeScreen::Command2_Click()
{
    // The timers stop before the screen restarts, so no tick reaches the old game.
    stopTimers();
    restartScreen(false);
}

void MazeScreen::HelpPic_Click() { gameHelp(v_.helpId); }

namespace {

// MazeScreen keeps only a reference to its variant, so these tables sit at namespace scope and
// outlive every screen.
const MazeVariant kMazeScreenText{.picture = false, .helpId = 9860, .frontPage = windowOf(ExerciseType::TextMatch),
                        .matchScreen = "frmSoundMatchOut", .refusalUnloadsMatchScreen = false};
const MazeVariant kMazeScreenPicture{.picture = true, .helpId = 9823, .frontPage = windowOf(ExerciseType::PictureMatch),
                           .matchScreen = "frmNewPicOut", .refusalUnloadsMatchScreen = true};

} // namespace

// Each form passes its own name and its variant table; all behaviour comes from MazeScreen.
frmTextPacMan::frmTextPacMan() : MazeScreen(FormName, kMazeScreenText) {}
frmPicPacMan::frmPicPacMan() : MazeScreen(FormName, kMazeScreenPicture) {}

RT_REGISTER_FORM(frmTextPacMan)
RT_REGISTER_FORM(frmPicPacMan)
