/*
 * Runs the football board: a drawn pitch, two teams whose figures each have a mirrored twin, a
 * ball, and rows for a first-to goal count, a timed game and a level. Form_Load resets the shared
 * module state and lays out the rows. Start fixes the mode, draws which team kicks off, and arms
 * Timer7, which loads the question window for the launch code and hides the board. Clicking a
 * player of the team in possession passes and clicking a goal shoots; fly animates the ball on
 * Timer1, and its landing leads to a wide-ball pause, a goal celebration or the next question.
 * Possession, ball holder, level, mode and clock live in RORozoModule, which the question windows
 * can also reach.
 */
#include "activities/arcade/frmSoccer.h"

#include "activities/arcade/FootballArt.h"
#include "activities/arcade/FootballQuestion.h"
#include "formats/ExerciseTypes.h"
#include "runtime/Errors.h"
#include "runtime/Services.h"
#include "shell/Launch.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"

using namespace rt;
using namespace football;

namespace {

// OLE colours are 0xBBGGRR, so 0x0000FF is pure red and 0xFF8000 is blue with half green.
constexpr OleColor kOlive = 0x005151;
constexpr OleColor kGrey = 0xC0C0C0;
constexpr OleColor kBlue = 0xFF8000;
constexpr OleColor kSoccerRed = 0x0000FF;
// Sizes are in twips. An arrow is 345 wide and a value 465 wide, and layoutRows adds 30 after
// each.
constexpr double kArrowWidth = 345, kValueWidth = 465, kRowHeight = 375;
// Tops of the three settings rows: first-to at 6840, level at 7110, minutes at 7380.
constexpr double kFirstToTop = 6840, kMinutesTop = 7380, kLevelTop = 7110;

// The launch code is kept as a string in the module, and QString::toInt turns a non-number into 0.
int launchCode() { return RORozoModule.LaunchCode.toInt(); }

// Possession is kept in the module as a team name, so every read and write goes through teamNamed
// and nameOf.
Team possession() { return teamNamed(RORozoModule.Possession); }

void setPossession(Team t) { RORozoModule.Possession = nameOf(t); }

} // namespace

// These are the four windows closeQuestions unloads, whichever launch code opened one of them.
const char* const frmSoccer::kQuestionWindows[4] = {"frmTackle", "frmPicTackle", "frmSoundTackle", "frmPSTackle"};

frmSoccer::frmSoccer() : ArcadeScreen(FormName, kOlive)
{
    setKeysOn(false);   // the board is played with the mouse only
    designPitch();
    designPlayers();
    designSettings();

    Command1.Move(9240, 6840, 1215, 435);
    Command1.Click = [this] { Command1_Click(); };
    Command7.Move(9240, 7380, 1215, 435);
    Command7.Click = [this] { Command7_Click(); };
    closeBoxClicks(Command7);
    designHelpPic(HelpPic, 10800, 6870);
    HelpPic.Click = [this] { HelpPic_Click(); };

    // Intervals are in milliseconds. Timer4 is the only timer running from the start, because it
    // keeps each mirrored figure in step with the ball even before Start.
    const std::pair<Timer*, int> timers[] = {{&Timer1, 50},  {&Timer2, 3000}, {&Timer3, 100}, {&Timer4, 200},
                                             {&Timer5, 1000}, {&Timer6, 100}, {&Timer7, 1500}};
    for (const auto& [timer, interval] : timers) {
        timer->setInterval(interval);
        timer->setEnabled(timer == &Timer4);
    }
    Timer1.TimerEvent = [this] { Timer1_Timer(); };
    Timer2.TimerEvent = [this] { Timer2_Timer(); };
    Timer3.TimerEvent = [this] { Timer3_Timer(); };
    Timer4.TimerEvent = [this] { Timer4_Timer(); };
    Timer5.TimerEvent = [this] { Timer5_Timer(); };
    Timer6.TimerEvent = [this] { Timer6_Timer(); };
    Timer7.TimerEvent = [this] { Timer7_Timer(); };
}

// ---- Design ---------------------------------------------------------------------------------

void frmSoccer::designPitch()
{
    // The pitch spans x 480..11280 and y 600..6600, so halfway is x 5880 and the centre line is y
    // 3600.
    struct Segment {
        double x1, y1, x2, y2;
    };
    std::vector<Segment> lines = {
        {480, 600, 11280, 600},   {480, 6600, 11280, 6600},  // touch lines
        {480, 600, 480, 6600},    {11280, 600, 11280, 6600}, // goal lines
        {5880, 600, 5880, 6600},                             // halfway line
    };
    for (double side : {0.0, 1.0}) {
        // Mirroring about 11760 (480 + 11280) maps the left side onto the right: x(480) = 11280
        // and x(2280) = 9480.
        auto x = [side](double fromLeft) { return side == 0 ? fromLeft : 11760 - fromLeft; };
        // The penalty area and the goal area.
        lines.push_back({x(480), 1800, x(2280), 1800});
        lines.push_back({x(480), 5400, x(2280), 5400});
        lines.push_back({x(2280), 1800, x(2280), 5400});
        lines.push_back({x(480), 2760, x(1080), 2760});
        lines.push_back({x(480), 4440, x(1080), 4440});
        lines.push_back({x(1080), 2760, x(1080), 4440});
        // The net behind the goal line.
        for (double t = 3000; t <= 4200; t += 240)
            lines.push_back({x(0), t, x(480), t});
        for (double l = 120; l < 480; l += 120)
            lines.push_back({x(l), 3000, x(l), 4215});
    }
    // Line1 takes indexes in list order: the five fixed lines first, then the left side's lines,
    // then the right side's.
    for (int i = 0; i < int(lines.size()); ++i) {
        rt::Line& l = Line1.add(i);
        l.setPoints(lines[i].x1, lines[i].y1, lines[i].x2, lines[i].y2);
        l.setBorderColor(vbWhite);
        l.setBorderWidth(2);
    }
    // Shape 3 is a circle, here of radius 915 around the centre spot (5880, 3600).
    Shape1.setShape(3);
    Shape1.Move(5880 - 915, 3600 - 915, 1830, 1830);
    Shape1.setBorderColor(vbWhite);
    Shape1.setBorderWidth(2);
    // The centre spot and the two penalty spots, 1200 in from each goal line (1680 = 480 + 1200,
    // 10080 = 11760 - 1680).
    const double spots[3][2] = {{5880, 3600}, {1680, 3600}, {10080, 3600}};
    Shape* shapes[3] = {&Shape2, &Shape3, &Shape4};
    for (int i = 0; i < 3; ++i) {
        shapes[i]->setShape(3);
        shapes[i]->Move(spots[i][0] - 45, spots[i][1] - 45, 90, 90);
        shapes[i]->setFillStyle(0);
        shapes[i]->setFillColor(vbWhite);
        shapes[i]->setBorderColor(vbWhite);
    }
    // The goals are transparent, captionless labels that serve only as the click targets for
    // shots.
    for (Label* goal : {&Label1, &Label2}) {
        goal->setBackStyle(0);
        goal->setCaption(QString());
    }
    Label1.Move(kLeftGoal.left, kLeftGoal.top, kGoalWidth, kGoalHeight);
    Label2.Move(kRightGoal.left, kRightGoal.top, kGoalWidth, kGoalHeight);
    Label1.Click = [this] { Label1_Click(); };
    Label2.Click = [this] { Label2_Click(); };
}

void frmSoccer::designPlayers()
{
    // Each player is placed twice at the same spot, once facing normally (Image1, Image2) and once
    // mirrored (Image4, Image5); mirrored twins start hidden.
    auto place = [](ControlArray<Image>& images, Team team, bool mirrored, int i, std::function<void(int)> click) {
        Image& p = images.add(i);
        const Spot at = playerPlace(team, i);
        p.Move(at.left, at.top, kPlayerWidth, kPlayerHeight);
        p.setStretch(true);
        p.setPicture(footballart::player(team, mirrored));
        p.setVisible(!mirrored);
        p.Click = std::move(click);
    };
    for (int i = 0; i < kPlayers; ++i) {
        place(Image1, Team::Blue, false, i, [this](int k) { Image1_Click(k); });
        place(Image2, Team::Red, false, i, [this](int k) { Image2_Click(k); });
    }
    for (int i = 0; i < kPlayers; ++i) {
        place(Image4, Team::Blue, true, i, [this](int k) { Image4_Click(k); });
        place(Image5, Team::Red, true, i, [this](int k) { Image5_Click(k); });
    }
    // The ball starts on the centre spot.
    Image3.Move(kCentreSpot.left, kCentreSpot.top, kBallSize, kBallSize);
    Image3.setStretch(true);
    Image3.setPicture(footballart::ball());
}

void frmSoccer::designSettings()
{
    auto text = [](Label& l, double left, double top) {
        l.Move(left, top, 1215, kRowHeight);
        l.setFont(font("Arial", 9.75, true));
        l.setBackStyle(0);
        l.setForeColor(kGrey);
        l.setAutoSize(true);
    };
    auto value = [](Label& l, double top, const QString& caption) {
        l.Move(0, top, kValueWidth, kRowHeight);
        l.setFont(font("Arial", 12, true));
        l.setAlignment(vbCenter);
        l.setBackColor(vbBlack);
        l.setForeColor(kGrey);
        l.setCaption(caption);
    };
    auto arrow = [](CommandButton& b, double top, const char* caption) {
        b.Move(0, top, kArrowWidth, kRowHeight);
        b.setFont(font("Arial", 9.75, true));
        b.setCaption(QString::fromLatin1(caption));
    };

    // The arrows and the value start at left 0; layoutRows gives them their places once the
    // AutoSize labels have their captions.
    Option1.Move(480, kFirstToTop + 60, 255, 255);
    Option1.setBackColor(kOlive);
    Option1.setCaption(QString());
    Option1.Click = [this] { Option1_Click(); };
    text(Label8, 780, kFirstToTop + 60);
    arrow(Command3, kFirstToTop, "<");
    // Default goal count of 5, matching goalTarget_ in Form_Load.
    value(Label6, kFirstToTop, "5");
    arrow(Command4, kFirstToTop, ">");
    Command3.Click = [this] { Command3_Click(); };
    Command4.Click = [this] { Command4_Click(); };

    Option2.Move(480, kMinutesTop + 60, 255, 255);
    Option2.setBackColor(kOlive);
    Option2.setCaption(QString());
    Option2.Click = [this] { Option2_Click(); };
    text(Label9, 780, kMinutesTop + 60);
    arrow(Command5, kMinutesTop, "<");
    value(Label7, kMinutesTop, "5");
    arrow(Command6, kMinutesTop, ">");
    Command5.Click = [this] { Command5_Click(); };
    Command6.Click = [this] { Command6_Click(); };

    // The level row is laid out from its right end: Command9 is pinned at 6480 and layoutRows
    // places the rest leftward.
    text(Label12, 0, kLevelTop + 60);
    Label12.setForeColor(vbWhite);
    arrow(Command8, kLevelTop, "<");
    value(Label13, kLevelTop, "3");
    arrow(Command9, kLevelTop, ">");
    Command9.setLeft(6480);
    Label13.setForeColor(vbWhite);
    Command8.Click = [this] { Command8_Click(); };
    Command9.Click = [this] { Command9_Click(); };

    // Start stays hidden until an option or a row arrow calls showStart.
    Command2.Move(7320, 6960, 1575, 615);
    Command2.setFont(font("Arial", 12, true));
    Command2.setVisible(false);
    Command2.Click = [this] { Command2_Click(); };

    // White box behind the score, which reads blue goals (Label3) : red goals (Label5).
    Label10.Move(7320, 6840, 1575, 855);
    Label10.setBackColor(vbWhite);
    Label10.setBorderStyle(1);
    auto score = [](Label& l, double left, double width, OleColor fore, const char* caption) {
        l.Move(left, 6930, width, 675);
        l.setFont(font("Arial", 27.75, true));
        l.setAlignment(vbCenter);
        l.setBackStyle(0);
        l.setForeColor(fore);
        l.setCaption(QString::fromLatin1(caption));
    };
    score(Label3, 7380, 615, kBlue, "0");
    score(Label4, 7935, 300, vbBlack, ":");
    score(Label5, 8175, 660, kSoccerRed, "0");

    // The clock label stays hidden until Timer5's first tick.
    Label11.Move(480, kFirstToTop, 1695, 495);
    Label11.setFont(font("Arial", 20.25, true));
    Label11.setAlignment(vbCenter);
    Label11.setBackColor(vbBlack);
    Label11.setForeColor(vbWhite);
    Label11.setVisible(false);
}

// Each arrow stands 100 twips after its row's label, the value after it and the other arrow
// after that; the difficulty row is laid out from its right end.
void frmSoccer::layoutRows()
{
    const std::tuple<Label*, CommandButton*, Label*, CommandButton*> rows[] = {
        {&Label8, &Command3, &Label6, &Command4}, {&Label9, &Command5, &Label7, &Command6}};
    for (const auto& [label, down, value, up] : rows) {
        // For example, a label at 780 that is 1000 wide puts the down arrow at 1880, the value at
        // 2255 and the up arrow at 2750.
        down->setLeft(label->Left() + label->Width() + 100);
        value->setLeft(down->Left() + 375);
        up->setLeft(value->Left() + 495);
    }
    // 495 is the value width plus 30, and 375 is the arrow width plus 30, so the level row mirrors
    // the other rows from the right.
    Label13.setLeft(Command9.Left() - 495);
    Command8.setLeft(Label13.Left() - 375);
    Label12.setLeft(Command8.Left() - Label12.Width() - 150);
}

// ---- Load and unload ------------------------------------------------------------------------

void frmSoccer::Form_Load()
{
    auto& m = RORozoModule;
    // Captions must be set before layoutRows, because the AutoSize labels take their widths from
    // them.
    setCaption(ActivityCaption(257));
    Command1.setCaption(LangString(102));
    Command7.setCaption(returnCaption());
    Label8.setCaption(LangString(258));
    Label9.setCaption(LangString(259));
    Label12.setCaption(LangString(121));
    Command2.setCaption(LangString(122));

    // Clears the module's asked-question count and flags for the new game.
    m.AskedCount = 0;
    m.AskedFlags.fill(0);
    enablePlay(false);
    for (Label* l : {&Label3, &Label4, &Label5, &Label10})
        l->setVisible(false);
    // Seeds the random draw that Start uses to choose the kick-off team.
    Randomize();
    // Puts each mirrored twin back on its normal figure's spot, so every pair stands in one place.
    for (int i = 0; i < kPlayers; ++i) {
        Image4(i).Move(Image1(i).Left(), Image1(i).Top());
        Image5(i).Move(Image2(i).Left(), Image2(i).Top());
    }
    // Play starts with a kick-off: while kickOffPending_ is set, shootAt refuses, so the first
    // kick must be a pass.
    m.BallHolder = kKickOffPlayer;
    kickOffPending_ = true;
    blueGoals_ = redGoals_ = 0;
    Label3.setCaption("0");
    Label5.setCaption("0");
    layoutRows();
    // These are the defaults the row captions show: level 3, first to 5 goals, 5 minutes.
    m.FootballLevel = 3;
    goalTarget_ = 5;
    clockLeft_ = 5;
    timeIsUp_ = false;
    // TackleOpen starts at 0. Timer5 reaches into the question window, or reopens the board, only
    // when it is -1.
    m.TackleOpen = 0;
    Show();
}

void frmSoccer::Form_Unload(int&) { closeQuestions(); }

void frmSoccer::closeQuestions()
{
    // Each question window is unloaded only if it exists.
    for (const char* name : kQuestionWindows)
        if (Forms::exists(QString::fromLatin1(name)))
            Forms::get(QString::fromLatin1(name)).Unload();
}

// ---- Settings -------------------------------------------------------------------------------

void frmSoccer::showStart() { Command2.setVisible(true); }

// The chosen row turns white and the other turns grey.
void frmSoccer::highlightRow(bool firstTo)
{
    for (Label* l : {&Label8, &Label6})
        l->setForeColor(firstTo ? vbWhite : kGrey);
    for (Label* l : {&Label9, &Label7})
        l->setForeColor(firstTo ? kGrey : vbWhite);
}

void frmSoccer::Option1_Click()
{
    showStart();
    highlightRow(true);
}

void frmSoccer::Option2_Click()
{
    showStart();
    highlightRow(false);
}

// An arrow click also selects its row's option and shows Start; the count steps within the bounds
// 1 and 10 passed to stepWithin.
void frmSoccer::stepGoals(int delta)
{
    showStart();
    highlightRow(true);
    Option1.setValue(true);
    goalTarget_ = stepWithin(goalTarget_, delta, 1, 10);
    Label6.setCaption(QString::number(goalTarget_));
}

void frmSoccer::stepMinutes(int delta)
{
    showStart();
    highlightRow(false);
    Option2.setValue(true);
    clockLeft_ = stepWithin(clockLeft_, delta, 1, 10);
    Label7.setCaption(QString::number(clockLeft_));
}

// The level lives in the module rather than a member, and changing it does not show Start.
void frmSoccer::stepLevel(int delta)
{
    auto& level = RORozoModule.FootballLevel;
    level = stepWithin(level, delta, 1, 5);
    Label13.setCaption(QString::number(level));
}

// ---- Start ----------------------------------------------------------------------------------

void frmSoccer::Command2_Click()
{
    auto& m = RORozoModule;
    const bool firstTo = Option1.Value();
    // With neither option chosen, Start does nothing.
    if (!firstTo && !Option2.Value())
        return;
    // After Start, only the chosen row's text and the level remain; every arrow and the minutes
    // row disappear.
    for (Control* c : std::initializer_list<Control*>{&Command3, &Command4, &Command5, &Command6, &Command8,
                                                       &Command9, &Label9, &Label7})
        c->setVisible(false);
    Label12.setFontSize(12);
    Label13.setFontSize(12);
    Label13.setLeft(Command9.Left() - 100);
    Label12.setLeft(Label13.Left() - Label12.Width() - 100);
    // A value now reads on as the end of its row's text: the same size on the same line.
    Label13.setTop(Label12.Top());
    // In a first-to game the goal count joins the end of Label8's text, at the same size and on
    // the same line.
    if (firstTo) {
        m.FootballMode = "firstto";
        Label8.setFontSize(12);
        Label6.setFontSize(12);
        Label6.setAlignment(vbLeftJustify);
        Label6.setBackStyle(0);
        Label6.setLeft(Label8.Left() + Label8.Width());
        Label6.setTop(Label8.Top());
    } else {
        Label8.setVisible(false);
        Label6.setVisible(false);
        // In a timed game the Timer3 branch for a finished match would need 1000 goals.
        goalTarget_ = 1000;
        m.FootballMode = "timedgame";
        // Timer5 ticks once a second and counts clockLeft_ down by one, so minutes become seconds:
        // 5 becomes 300.
        clockLeft_ *= 60;
        Timer5.setEnabled(true);
    }
    Option1.setVisible(false);
    Option2.setVisible(false);

    // A coin toss picks the team that kicks off, and the ball goes to its holder's spot.
    setPossession(RandomBelow(2) == 0 ? Team::Blue : Team::Red);
    putBall(ballSpot(possession(), m.BallHolder));

    for (Label* l : {&Label10, &Label3, &Label4, &Label5})
        l->setVisible(true);
    Command2.setVisible(false);
    setMousePointer(vbSizeAll);
    // After 1500 ms, Timer7 opens the first question.
    Timer7.setEnabled(true);
}

// ---- Play -----------------------------------------------------------------------------------

void frmSoccer::enablePlay(bool on)
{
    // Both twins of every figure, and both goals, are enabled or disabled together.
    for (auto* team : {&Image1, &Image2, &Image4, &Image5})
        for (Image& p : *team)
            p.setEnabled(on);
    Label1.setEnabled(on);
    Label2.setEnabled(on);
}

void frmSoccer::putBall(Spot at) { Image3.Move(at.left, at.top); }

// True while the ball is flying, during the wide-ball pause, during a celebration, or once the end
// timer runs; clicks are ignored then.
bool frmSoccer::busy() const
{
    return Timer1.Enabled() || Timer2.Enabled() || Timer3.Enabled() || Timer6.Enabled();
}

// A pass is refused while busy, when the holder is clicked, or when the clicked player's team is
// not in possession.
void frmSoccer::passTo(Team team, int number)
{
    auto& m = RORozoModule;
    if (busy() || number == m.BallHolder || team != possession())
        return;
    // A kick in a timed game turns the clock back on.
    if (m.FootballMode == QLatin1String("timedgame"))
        Timer5.setEnabled(true);
    // pass decides the new holder and possession; clearing kickOffPending_ after the first pass
    // allows shots from then on.
    const Kick k = pass(team, m.BallHolder, number, kickOffPending_);
    setPossession(k.possession);
    kickOffPending_ = false;
    fly(k);
}

void frmSoccer::shootAt(Team shooter)
{
    auto& m = RORozoModule;
    if (busy() || kickOffPending_ || possession() != shooter)
        return;
    if (m.FootballMode == QLatin1String("timedgame"))
        Timer5.setEnabled(true);
    const Kick k = shot(shooter, m.BallHolder);
    setPossession(k.possession);
    fly(k);
}

// The holder is set before the flight starts, so Timer1 can read at landing where the ball ended
// up.
void frmSoccer::fly(const Kick& kick)
{
    RORozoModule.BallHolder = kick.holder;
    flight_.start(ballPlace(), kick.target, kick.holder < 0);
    Timer1.setInterval(flight_.interval());
    Timer1.setEnabled(true);
}

void frmSoccer::Timer1_Timer()
{
    auto& m = RORozoModule;
    // The interval is read again on every tick, so flight_ sets the pace of each step.
    Timer1.setInterval(flight_.interval());
    const bool landed = flight_.step();
    putBall(flight_.ball());
    if (!landed)
        return;
    Timer1.setEnabled(false);
    // A wide ball waits 3000 ms on Timer2, then goes to player 0 of the team in possession.
    if (m.BallHolder == kWide) {
        Timer2.setEnabled(true);
        m.BallHolder = 0;
    } else if (m.BallHolder == kScoring) {
        goalTicks_ = 0;
        Timer3.setEnabled(true);
    } else {
        questionFollows();
    }
}

// The players stay disabled until Timer7 has tried to open a question, and Timer7 re-enables them.
void frmSoccer::questionFollows()
{
    enablePlay(false);
    Timer7.setEnabled(true);
}

void frmSoccer::Timer2_Timer()
{
    putBall(ballSpot(possession(), 0));
    Timer2.setEnabled(false);
    questionFollows();
}

// With whicheverShows set, a figure whose mirrored twin is visible jumps as that twin, and its
// normal image is hidden.
void frmSoccer::jump(Team team, int tick, bool whicheverShows)
{
    auto& normal = team == Team::Blue ? Image1 : Image2;
    auto& mirrored = team == Team::Blue ? Image4 : Image5;
    for (int i = 0; i < kPlayers; ++i) {
        Image* figure = &normal(i);
        if (whicheverShows && mirrored(i).Visible()) {
            normal(i).setVisible(false);
            figure = &mirrored(i);
        }
        figure->setTop(figure->Top() + jumpOffset(tick, i));
    }
}

void frmSoccer::Timer3_Timer()
{
    auto& m = RORozoModule;
    ++goalTicks_;
    const Team scorers = possession();
    jump(scorers, goalTicks_, false);
    if (goalTicks_ < 30)
        return;
    Timer3.setEnabled(false);
    // A goal counts only while both scores are below the target, so the repeated celebration after
    // a win adds nothing.
    if (blueGoals_ < goalTarget_ && redGoals_ < goalTarget_) {
        int& count = scorers == Team::Blue ? blueGoals_ : redGoals_;
        ++count;
        (scorers == Team::Blue ? Label3 : Label5).setCaption(QString::number(count));
    }
    // Once a team reaches the target, Timer4 stops and Timer3 restarts, so the scorers keep
    // jumping in 30-tick rounds.
    if (blueGoals_ == goalTarget_ || redGoals_ == goalTarget_) {
        Timer4.setEnabled(false);
        goalTicks_ = 0;
        Timer3.setEnabled(true);
    } else if (timeIsUp_) {
        Timer6.setEnabled(true);
    } else {
        // Otherwise the team that conceded kicks off from its kick-off player, and a question
        // comes first.
        const Team kickers = other(scorers);
        setPossession(kickers);
        putBall(ballSpot(kickers, kKickOffPlayer));
        kickOffPending_ = true;
        m.BallHolder = kKickOffPlayer;
        questionFollows();
    }
}

void frmSoccer::Timer4_Timer()
{
    // Every 200 ms, a blue mirrored twin shows when the ball is left of its blue player, and a red
    // one when the ball is right of its red player.
    const double ball = Image3.Left();
    for (int i = 0; i < kPlayers; ++i) {
        Image4(i).setVisible(ball < Image1(i).Left());
        Image5(i).setVisible(ball > Image2(i).Left());
    }
}

void frmSoccer::Timer5_Timer()
{
    auto& m = RORozoModule;
    // The clock shows clockLeft_ before counting down, so a start of 2 shows 2, 1 and 0, and time
    // ends on the tick that shows 0.
    const ClockFace face = clockFace(clockLeft_);
    m.ClockMinutes = face.minutes;
    m.ClockSeconds = face.seconds;
    Label11.setCaption(face.text());
    Label11.setVisible(true);
    // When TackleOpen is -1 in a timed game, the open question window's own Label11 is given the
    // same time.
    if (m.FootballMode == QLatin1String("timedgame") && m.TackleOpen == -1) {
        if (const char* window = questionWindow(launchCode()); window && Forms::exists(QString::fromLatin1(window))) {
            Form& question = Forms::get(QString::fromLatin1(window));
            if (question.loaded())
                if (Label* clock = question.find<Label>("Label11")) {
                    clock->setCaption(face.text());
                    clock->setVisible(true);
                }
        }
    }
    if (clockLeft_ > 0) {
        --clockLeft_;
        return;
    }
    // Timer3 is left running, so a celebration in progress can finish and then start Timer6
    // itself.
    for (Timer* t : {&Timer5, &Timer1, &Timer2, &Timer4, &Timer7})
        t->setEnabled(false);
    timeIsUp_ = true;
    if (!Timer3.Enabled())
        Timer6.setEnabled(true);
    // When TackleOpen is -1, the question window is closed and the board comes back into view.
    if (m.TackleOpen == -1) {
        closeQuestions();
        Show();
    }
}

// Timer6 runs until the form is unloaded. It closes the question windows on every tick, and on a
// draw nothing else happens.
void frmSoccer::Timer6_Timer()
{
    closeQuestions();
    if (!Visible())
        Show();
    if (blueGoals_ == redGoals_)
        return;
    // The winners jump on finalTicks_, using whichever twin is showing.
    const Team winners = blueGoals_ < redGoals_ ? Team::Red : Team::Blue;
    setPossession(winners);
    ++finalTicks_;
    jump(winners, finalTicks_, true);
}

// Timer7 fires once per question. A question opens only if the launch code names a window and
// there are items for it.
void frmSoccer::Timer7_Timer()
{
    Timer7.setEnabled(false);
    const int code = launchCode();
    const char* window = questionWindow(code);
    if (window && itemCount(code) > 0) {
        try {
            Forms::get(QString::fromLatin1(window)).Load();
            Hide();
        } catch (const RuntimeError&) {
            // A question window that cannot ask leaves the board in view.
        }
    }
    // Play is enabled again whether or not a question window opened.
    enablePlay(true);
}

// ---- Help, Restart, Return ------------------------------------------------------------------

void frmSoccer::HelpPic_Click()
{
    // Start is hidden both before any row is chosen and after Start, so in either case help stops
    // the timers and restarts the game.
    const bool playing = !Command2.Visible();
    if (playing)
        stopTimers();
    showHelp(9842, nullptr);
    if (!playing)
        return;
    announceRestart(QStringLiteral("Your game will now restart from the beginning."));
    restart();
}

// Unloading and then showing the form by name runs Form_Load again, with everything reset.
void frmSoccer::restart()
{
    Unload();
    closeQuestions();
    Forms::get(QString::fromLatin1(FormName)).Show();
}

void frmSoccer::Command1_Click() { restart(); }

void frmSoccer::Command7_Click()
{
    Hide();
    const int code = launchCode();
    // The launch code is cleared before leaving. Codes 10 to 40 pick the front page (and a match
    // screen, where one is named); any other code just unloads the board.
    RORozoModule.LaunchCode = 0;
    switch (code) {
    case 10: returnToFront(windowOf(ExerciseType::TextMatch), nullptr, "frmSoundMatchOut"); break;
    case 20: returnToFront(windowOf(ExerciseType::PictureMatch), nullptr, "frmNewPicOut"); break;
    case 30: returnToFront(windowOf(ExerciseType::SoundMatch), nullptr, "frmSepSoundOut"); break;
    case 40: returnToFront(windowOf(ExerciseType::PicSound), nullptr); break;
    default: Unload(); break;
    }
}

RT_REGISTER_FORM(frmSoccer)
