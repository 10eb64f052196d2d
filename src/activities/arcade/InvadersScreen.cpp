/*
 * Runs the invaders window for text or picture prompts, whose sizes, places and speeds come from
 * an InvadersVariant table. The constructor builds the three life lines, up to kMaxMatchItems
 * answer slots in two columns and the variant's prompt control. Form_Load makes a new InvadersGame
 * and a Sprite over the prompt, and deals the jumbled answers into slots. Start enables Timer1,
 * which moves the prompt down each tick until it reaches the current life line. Pressing on an
 * answer draws a shot line to the prompt, and releasing it scores the shot through the game.
 */
#include "activities/arcade/InvadersScreen.h"

#include "formats/ExerciseTypes.h"
#include "runtime/Numbers.h"
#include "runtime/Services.h"
#include "shell/Launch.h"
#include "shell/Places.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"
#include "shell/TextFit.h"

#include <algorithm>

using namespace rt;

namespace {

// Index 0 is the lowest line; Timer1 uses Line1(lives - 1), so with 3 lives the top line, at 4680,
// is met first.
constexpr OleColor kLineColours[3] = {0x0000FF, 0x0080FF, 0x80FF80};   // Line1(0) .. Line1(2)
constexpr double kLineTops[3] = {4920, 4800, 4680};
// Answer rows start at 5040, 360 twips apart.
constexpr double kAnswerTop = 5040, kRow = 360;

// Out-of-range indexes give an empty string instead of failing.
QString entryInvadersScreen(const QVector<Variant>& list, int i) { return i >= 0 && i < list.size() ? list[i].toString() : QString(); }

void styleCaption(Label& l, double left, double top, double width, double height, double size, OleColor fore)
{
    l.Move(left, top, width, height);
    l.setBackStyle(0);
    l.setForeColor(fore);
    l.setFont(font("Arial", size, true));
}

} // namespace

InvadersScreen::InvadersScreen(const char* name, const InvadersVariant& variant)
    : ArcadeScreen(name, vbBlack), v_(variant)
{
    for (int i = 0; i < 3; ++i) {
        Line2.add(i);
        // Three vertical dividers run from 5040 to 8160 at the left edge, the middle and the right
        // edge of the answer area.
        const double x = i == 0 ? 120 : i == 1 ? 5160 : 10200;
        Line2(i).setPoints(x, 5040, x, 8160);
        Line2(i).setBorderColor(0x404040);
        Line1.add(i);
        Line1(i).setPoints(120, kLineTops[i], 10200, kLineTops[i]);
        Line1(i).setBorderColor(kLineColours[i]);
        Line1(i).setBorderWidth(2);
    }
    for (int i = 0; i < kMaxMatchItems; ++i) {
        Label4.add(i);
        // Even slots go left and odd slots right, two to a row; for example, slot 5 is at left
        // 5640, top 5040 + 720 = 5760.
        styleCaption(Label4(i), i % 2 == 0 ? 240 : 5160, kAnswerTop + kRow * (i / 2), 375, 360, 12, vbYellow);
        Label1.add(i);
        Label1(i).Move(i % 2 == 0 ? 600 : 5640, kAnswerTop + kRow * (i / 2), 4500, 360);
        Label1(i).setBackStyle(0);
        Label1(i).setForeColor(vbWhite);
        Label1(i).setFont(font("Arial", 15));
        Label1(i).MouseDown = [this](int index, int button, int, double, double) { Label1_MouseDown(index, button); };
        Label1(i).MouseUp = [this](int index, int button, int, double, double) { Label1_MouseUp(index, button); };
    }
    // Only one of Image1 and Label9 is created; in the picture variant Label2 becomes the score
    // caption instead of the prompt.
    if (v_.picture) {
        Image1.emplace(this, "Image1");
        Image1->Move(v_.firstLeft, v_.startTop, v_.promptWidth, v_.promptHeight);
        Image1->setStretch(true);
        Image1->setVisible(false);
        styleCaption(Label2, 10320, 120, 1440, 300, 10, vbWhite);
    } else {
        Label9.emplace(this, "Label9");
        styleCaption(*Label9, 10320, 120, 1440, 300, 10, vbWhite);
        Label2.Move(v_.firstLeft, v_.startTop, v_.promptWidth, v_.promptHeight);
        Label2.setBackStyle(0);
        Label2.setForeColor(0xFFC0C0);
        Label2.setAlignment(vbCenter);
        Label2.setFont(font("Arial", 18));
        Label2.setVisible(false);
    }
    styleCaption(Label3, 10320, 420, 1440, 420, 16, vbYellow);
    styleCaption(Label5, 10320, 1020, 1440, 300, 10, vbWhite);
    styleCaption(Label6, 10320, 1320, 1440, 420, 16, vbYellow);
    styleCaption(Label8, 10320, 1920, 1440, 300, 10, vbWhite);
    styleCaption(Label7, 10800, 2280, 480, 420, 16, vbYellow);
    Label7.setAlignment(vbCenter);
    Command1.Move(10320, 2280, 420, 420);
    Command1.setCaption("<");
    Command3.Move(11340, 2280, 420, 420);
    Command3.setCaption(">");
    Command2.Move(10320, 3000, 1440, 495);
    Command5.Move(10320, 3600, 1440, 495);
    Command6.Move(10320, 4200, 1440, 495);
    designHelpPic(HelpPic, 10860, 5040);
    // Ticks every 50 ms once Start enables it.
    Timer1.setInterval(50);
    Timer1.setEnabled(false);

    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    Command3.Click = [this] { Command3_Click(); };
    Command5.Click = [this] { Command5_Click(); };
    Command6.Click = [this] { Command6_Click(); };
    HelpPic.Click = [this] { HelpPic_Click(); };
    Timer1.TimerEvent = [this] { Timer1_Timer(); };
    closeBoxClicks(Command6);
}

void InvadersScreen::Form_Load()
{
    const auto& m = RORozoModule;
    setCaption(ActivityCaption(v_.nameId));
    Command2.setCaption(LangString(122));
    Command5.setCaption(LangString(102));
    Command6.setCaption(returnCaption());
    scoreCaption().setCaption(LangString(118) + " :");
    textfit::fitInBox(Label5, LangString(120) + " :");
    Label8.setCaption(LangString(121));

    // Each load starts a new game at difficulty 3, and fall_ wraps whichever control prompt()
    // returns.
    game_ = std::make_unique<InvadersGame>(m.itemCount());
    fall_ = std::make_unique<Sprite>(prompt());
    const int n = game_->items();
    for (auto& answer : Label1)
        answer.setEnabled(false);
    showDifficulty();
    showScore();
    prompt().setVisible(false);
    Timer1.setEnabled(false);

    // Slot i takes the item drawn i-th.
    answers_ = QStringList(16, QString());
    // Slots past n keep empty answers and are hidden below.
    const std::vector<int> drawn = places::drawPlaces(n, 0);
    for (int i = 0; i < n; ++i)
        answers_[i] = entryInvadersScreen(m.JumbledItems, drawn[i]);
    for (int i = 0; i < n; ++i) {
        Label& answer = Label1(i);
        answer.setFontBold(false);
        // Shrinks the text to fit 4450 twips, then fixes the slot's box and lets growInBox enlarge
        // it again.
        textfit::shrinkLabel(answer, answers_[i], 4450, {.start = 15, .boldBelow15 = true});
        answer.setAutoSize(false);
        answer.Move(i % 2 == 0 ? 600 : 5640, kAnswerTop + kRow * (i / 2), 4500, 360);
        textfit::growInBox(answer, answers_[i], 15, true);
    }
    // Down the left column first, then down the right one.
    int number = 0;
    // Example: with n = 5, left slots 0, 2 and 4 read 1 to 3 and right slots 1 and 3 read 4 and 5.
    for (int column = 0; column < 2; ++column)
        for (int i = column; i < n; i += 2)
            Label4(i).setCaption(QString::number(++number) + ".");
    for (int i = n; i < kMaxMatchItems; ++i) {
        Label1(i).setVisible(false);
        Label4(i).setVisible(false);
    }
    // Shown by whoever loads it: its buttons take the room their captions need first.
    textfit::widenButtons(*this);
}

void InvadersScreen::showDifficulty()
{
    Label7.setCaption(QString::number(game_->difficulty()));
    // For example, 10 items at difficulty 3 give 300 + 90 = 390.
    Label6.setCaption(QString::number(game_->totalPossible()));
}

void InvadersScreen::showScore() { Label3.setCaption(QString::number(game_->score())); }

void InvadersScreen::Command1_Click()
{
    // The labels are only rewritten when the difficulty actually moved.
    if (game_->lower())
        showDifficulty();
}

void InvadersScreen::Command3_Click()
{
    if (game_->raise())
        showDifficulty();
}

void InvadersScreen::showPrompt(double left, double top)
{
    const auto& m = RORozoModule;
    const int k = game_->current();
    if (v_.picture) {
        showPicture(*Image1, m.PicturePaths[k].toString());
        Image1->Move(left, top, v_.promptWidth, v_.promptHeight);
    } else {
        Label2.setFontBold(false);
        // Placed before shrinkLabel so the label sizes itself from this corner.
        Label2.Move(left, top);
        textfit::shrinkLabel(Label2, entryInvadersScreen(m.FixedItems, k), 4950, {.start = 18, .boldBelow15 = true});
        Label2.setAutoSize(false);
        Label2.Move(left, top, v_.promptWidth, v_.promptHeight);
        textfit::growInBox(Label2, entryInvadersScreen(m.FixedItems, k), 18, true);
    }
    prompt().setVisible(true);
}

void InvadersScreen::Command2_Click()
{
    Randomize();
    Timer1.setEnabled(true);
    game_->drawItem();
    // The first prompt keeps the left set in the constructor and starts at startTop.
    showPrompt(prompt().Left(), v_.startTop);
    for (int i = 0; i < game_->items(); ++i)
        Label1(i).setEnabled(true);
    // Difficulty is locked once a game starts; Help reads Command2's state to tell whether a game
    // is running.
    for (CommandButton* b : {&Command2, &Command1, &Command3})
        b->setEnabled(false);
}

void InvadersScreen::Timer1_Timer()
{
    if (game_->over()) {
        for (auto& answer : Label1)
            answer.setEnabled(false);
        // After game over each tick flashes the background; the closing step blacks out the prompt
        // and shows the game-over message.
        flashTick(
            Timer1, [this](OleColor c) { setBackColor(c); },
            [this] {
                setBackColor(0x000040);
                prompt().setVisible(false);
                MsgBox(LangString(157), vbOKOnly, "");
            });
        return;
    }
    rt::Line& lifeLine = Line1(game_->lives() - 1);
    // Example, text variant at 3 lives: the prompt falls while its bottom is above 4680 + 200 =
    // 4880.
    if (fall_->top() + fall_->height() < lifeLine.Y1() + v_.lineReach) {
        fall_->moveBy(0, game_->fallStep(v_.fallFactor));
        return;
    }
    // The life line reached disappears; if lives remain, the prompt jumps back up at a random left
    // from 2000 to 6999.
    lifeLine.setVisible(false);
    if (!game_->loseLife())
        return;   // the prompt stays where it is; the next ticks flash
    fall_->moveTo(2000 + RandomBelow(5000), v_.lostLifeTop);
}

void InvadersScreen::Label1_MouseDown(int index, int button)
{
    if (button != vbLeftButton)
        return;
    Randomize();
    const Label& answer = Label1(index);
    // The shot runs from the answer's centre to the prompt's centre, both rounded half to even.
    const QPointF from(roundHalfEven(answer.Left() + answer.Width() / 2), roundHalfEven(answer.Top() + answer.Height() / 2));
    const QPointF to(roundHalfEven(fall_->centre().x()), roundHalfEven(fall_->centre().y()));
    shot_.draw(from.x(), from.y(), to.x(), to.y());
}

void InvadersScreen::Label1_MouseUp(int index, int button)
{
    // Any release removes the shot line, and after game over or with another button nothing is
    // scored.
    shot_.remove();
    if (game_->over() || button != vbLeftButton)
        return;
    const auto& m = RORozoModule;
    // Answers are compared as text with the jumbled item of the current prompt.
    if (answers_[index] != entryInvadersScreen(m.JumbledItems, game_->current())) {
        game_->wrongShot();
        showScore();
        return;
    }
    // A right answer leaves the board with its number.
    Label1(index).setVisible(false);
    Label1(index).setEnabled(false);
    Label4(index).setVisible(false);
    const bool won = game_->rightShot();
    showScore();
    if (won) {
        Timer1.setEnabled(false);
        prompt().setVisible(false);
        for (auto& answer : Label1)
            answer.setEnabled(false);
        MsgBox(LangString(156), vbOKOnly, "");
        return;
    }
    game_->drawItem();
    prompt().setVisible(false);
    // The next prompt starts at startTop, at a random left from nextLeftBase up to nextLeftBase +
    // 4999.
    showPrompt(v_.nextLeftBase + RandomBelow(5000), v_.startTop);
}

void InvadersScreen::Command5_Click()
{
    Timer1.setEnabled(false);
    restartScreen(false);
}

void InvadersScreen::Command6_Click() { returnToFront(v_.frontPage, nullptr, v_.matchScreen); }

void InvadersScreen::HelpPic_Click() { gameHelp(v_.helpId, !Command2.Enabled()); }

namespace {

// Per-variant numbers: the picture prompt falls faster (factor 5), starts higher and meets the
// line with no extra reach.
const InvadersVariant kInvadersScreenText{.picture = false, .nameId = 119, .fallFactor = 4, .lineReach = 200, .startTop = -400,
                            .firstLeft = 3000, .nextLeftBase = 50, .lostLifeTop = 100, .promptWidth = 5000,
                            .promptHeight = 700, .helpId = 9857, .frontPage = windowOf(ExerciseType::TextMatch),
                            .matchScreen = "frmSoundMatchOut"};
const InvadersVariant kInvadersScreenPicture{.picture = true, .nameId = 190, .fallFactor = 5, .lineReach = 0, .startTop = -1400,
                               .firstLeft = 5040, .nextLeftBase = 2000, .lostLifeTop = -1400, .promptWidth = 1500,
                               .promptHeight = 1400, .helpId = 9821, .frontPage = windowOf(ExerciseType::PictureMatch),
                               .matchScreen = "frmNewPicOut"};

} // namespace

frmTextInvaders::frmTextInvaders() : InvadersScreen(FormName, kInvadersScreenText) {}
frmPicInvaders::frmPicInvaders() : InvadersScreen(FormName, kInvadersScreenPicture) {}

RT_REGISTER_FORM(frmTextInvaders)
RT_REGISTER_FORM(frmPicInvaders)
