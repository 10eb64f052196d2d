/*
 * Builds and runs the asteroids window on top of AsteroidsGame. The constructor lays out sixteen
 * ring targets with their numbers, sixteen ship headings, seven explosion frames, three life icons
 * and the prompt, and Form_Load fills the targets from the module's items. Play runs on five
 * timers: Timer4 counts down every half second, and a shot starts Timer2 to wipe the line plus
 * Timer1 (right target explodes) or Timer3 (ship explodes). When the countdown reaches zero,
 * Timer5 has the right target fire back. Timer1, Timer3 and Timer5 share frame_, and keys and
 * Timer4 are off while any of them runs.
 */
#include "activities/arcade/AsteroidsScreen.h"

#include "activities/arcade/ArcadeArt.h"
#include "formats/ExerciseTypes.h"
#include "runtime/Services.h"
#include "shell/Launch.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"
#include "shell/TextFit.h"

#include <algorithm>
#include <vector>

using namespace rt;

namespace {

// Where a place's target label and its number label stand, in twips.
struct RingPlace {
    QPointF target, number;
};

// Place 0 at the top, then clockwise; heading h points at place h.
constexpr RingPlace kRing[16] = {
    {{4920, 1440}, {5760, 2400}}, {{6960, 1560}, {7320, 2520}}, {{9000, 1680}, {8520, 2640}},
    {{9120, 2880}, {8760, 3360}}, {{9240, 4200}, {8880, 4440}}, {{9120, 5520}, {8760, 5640}},
    {{9000, 6720}, {8520, 6360}}, {{6960, 6960}, {7440, 6600}}, {{4920, 7080}, {5760, 6720}},
    {{2880, 6960}, {4080, 6600}}, {{840, 6720}, {2880, 6360}},  {{720, 5520}, {2640, 5520}},
    {{600, 4200}, {2520, 4560}},  {{720, 2880}, {2640, 3480}},  {{840, 1680}, {2880, 2760}},
    {{2880, 1560}, {4080, 2520}},
};

constexpr double kTargetWidth = 1935, kAimedWidth = 2000, kFittedHeight = 975;
constexpr QPointF kBlast{5040, 3660};

// The side places 2..6 and 10..14 get targets 1095 twips tall instead of 975.
bool tallPlace(int p) { return (p >= 2 && p <= 6) || (p >= 10 && p <= 14); }

// An index outside the list gives an empty string.
QString entry(const QVector<Variant>& list, int i) { return i >= 0 && i < list.size() ? list[i].toString() : QString(); }

} // namespace

AsteroidsScreen::AsteroidsScreen(const char* name, const AsteroidsVariant& variant)
    : ArcadeScreen(name, vbBlack), numbers(this, QString::fromLatin1(variant.numbersName)), v_(variant)
{
    for (int p = 0; p < AsteroidsGame::kPlaces; ++p) {
        Label& target = Label1.add(p);
        target.Move(kRing[p].target.x(), kRing[p].target.y(), kTargetWidth, tallPlace(p) ? 1095 : 975);
        target.setBackStyle(1);
        target.setBackColor(vbBlack);
        target.setForeColor(v_.targetColour);
        target.setAlignment(vbCenter);
        target.setBorderStyle(1);
        target.setFont(font("Arial", 20));
        Label& number = numbers.add(p);
        number.Move(kRing[p].number.x(), kRing[p].number.y(), 375, 255);
        number.setBackStyle(0);
        number.setAlignment(vbCenter);
        number.setFont(font("Arial", 12, true));
        number.setForeColor(v_.numberColour);
    }
    // All sixteen headings share one spot; only the visible one shows, heading 0 at load.
    for (int h = 0; h < 16; ++h) {
        Image& ship = Image1.add(h);
        ship.setPicture(arcadeart::ship(h));
        ship.Move(5640, 3960, 735, 735);
        ship.setVisible(h == 0);
    }
    // Frames are painted at 133 x 73 pixels and stretched to 2000 x 1095 twips.
    for (int f = 0; f < 7; ++f) {
        Image& frame = Image2.add(f);
        frame.setStretch(true);
        frame.setPicture(arcadeart::explosion(f));
        frame.Move(kBlast.x(), kBlast.y(), 2000, 1095);
        frame.setVisible(false);
    }
    for (int i = 0; i < 3; ++i) {
        Image& icon = Image3.add(i);
        icon.setStretch(true);
        icon.setPicture(arcadeart::shipIcon());
        // The icons are 375 twips wide and 360 apart, so neighbours overlap by 15 twips.
        icon.Move(9360 + 360 * i, 120, 375, 375);
    }
    // The key hints lie under the prompt, whose longest text reaches over their right ends.
    for (int i = 0; i < 3; ++i) {
        Label& hint = Label5.add(i);
        hint.Move(120, 120 + 240 * i, 3000, 255);
        hint.setBackStyle(1);
        hint.setBackColor(vbBlack);
        hint.setForeColor(0xC0C0FF);
        hint.setFont(font("Arial", 9, true));
    }
    // Only the prompt control this variant uses is created. In a picture variant Label2 stays
    // empty, in a text variant Image4 does, and the code reads only the one matching v_.picture.
    if (v_.picture) {
        Image4.emplace(this, "Image4");
        Image4->setStretch(true);
        Image4->Move(5040, 50, 1695, 1335);
    } else {
        Label2.emplace(this, "Label2");
        Label2->Move(2880, 360, 6000, 600);
        Label2->setBackStyle(1);
        Label2->setBackColor(vbBlack);
        Label2->setForeColor(vbYellow);
        Label2->setAlignment(vbCenter);
    }
    Label3.Move(10440, 0, 1335, 375);
    Label4.Move(10440, 360, 1335, 255);
    for (Label* l : {&Label3, &Label4}) {
        l->setBackStyle(1);
        l->setBackColor(vbBlack);
        l->setAlignment(vbRightJustify);
        l->setFont(font("Arial", 12, true));
    }
    Label3.setForeColor(0xC0C0FF);
    Label4.setForeColor(vbRed);
    designHelpPic(HelpPic, 11400, v_.helpTop);
    // As wide as the column beside the targets allows, for the longest Restart.
    Command2.Move(10980, v_.restartTop, 885, 495);
    Command1.Move(10980, v_.returnTop, 885, 495);
    Timer1.setInterval(50);
    Timer2.setInterval(100);
    Timer3.setInterval(100);
    Timer4.setInterval(500);
    Timer5.setInterval(100);
    // Every timer starts disabled; Form_Load enables Timer4 only once there are items.
    for (Timer* t : {&Timer1, &Timer2, &Timer3, &Timer4, &Timer5})
        t->setEnabled(false);

    Timer1.TimerEvent = [this] { Timer1_Timer(); };
    Timer2.TimerEvent = [this] { Timer2_Timer(); };
    Timer3.TimerEvent = [this] { Timer3_Timer(); };
    Timer4.TimerEvent = [this] { Timer4_Timer(); };
    Timer5.TimerEvent = [this] { Timer5_Timer(); };
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    HelpPic.Click = [this] { HelpPic_Click(); };
    closeBoxClicks(Command1);
}

// Reads the label's current size, so an aimed target's wider box moves the end of the shot.
QPointF AsteroidsScreen::targetCentre(int place)
{
    const Label& t = Label1(place);
    return {t.Left() + t.Width() / 2, t.Top() + t.Height() / 2};
}

void AsteroidsScreen::Form_Load()
{
    const auto& m = RORozoModule;
    // Every place starts hidden and plain except place 0, which keeps the border set at
    // construction and turns red, since the ship faces it.
    for (int p = 0; p < AsteroidsGame::kPlaces; ++p) {
        Label1(p).setVisible(false);
        numbers(p).setVisible(false);
        if (p > 0)
            leave(p);
    }
    Label1(0).setForeColor(vbRed);
    frame_ = 0;
    setKeysOn(true);
    Randomize();
    const int n = m.itemCount();
    // With no items the window refuses and returns before game_ is made.
    if (n == 0) {
        refuse();
        return;
    }
    game_ = std::make_unique<AsteroidsGame>(n);
    for (int i = 0; i < n; ++i) {
        const int p = game_->placeOf(i);
        Label1(p).setCaption(entry(m.JumbledItems, i));
        Label1(p).setVisible(true);
        numbers(p).setVisible(true);
    }
    // Numbers count the shown places clockwise from the top. With items on places 3, 7 and 12 they
    // read 1, 2 and 3, whatever the item order.
    int number = 0;
    for (int p = 0; p < AsteroidsGame::kPlaces; ++p)
        if (numbers(p).Visible())
            numbers(p).setCaption(QString::number(++number));
    // The items stand at one size: the largest at which each shows whole in its place.
    std::vector<QString> items(AsteroidsGame::kPlaces);
    // The first pass keeps the smallest of the targets' fitted sizes, starting from 20. The second
    // pass fits every shown target at that common size.
    double size = 20;
    for (int p = 0; p < AsteroidsGame::kPlaces; ++p) {
        Label& target = Label1(p);
        if (!target.Visible())
            continue;
        items[size_t(p)] = target.Caption();
        target.setAutoSize(false);
        target.setWordWrap(true);
        target.setFontName("Arial");
        // Each target is fitted in the standard 975-twip height, including the taller side places.
        target.Move(target.Left(), target.Top(), kTargetWidth, kFittedHeight);
        size = std::min(size, textfit::fitInBox(target, items[size_t(p)], textfit::Shrink{.start = 20, .boldBelow15 = true}));
    }
    for (int p = 0; p < AsteroidsGame::kPlaces; ++p)
        if (Label1(p).Visible())
            textfit::fitInBox(Label1(p), items[size_t(p)], textfit::Shrink{.start = size, .boldBelow15 = true});
    // Target 0 is widened after fitting, as an aimed target is.
    Label1(0).setWidth(kAimedWidth);
    game_->drawPrompt();
    showPrompt();
    // The first countdown is 3000 plus 500 for each item: 5500 with 5 items.
    game_->startCountdown();
    Timer4.setEnabled(true);
    Label3.setCaption(QString::number(game_->countdown()));
    Label4.setCaption(QString::number(game_->score()));
    for (int i = 0; i < 3; ++i)
        Label5(i).setCaption(LangString(129 + i));
    Command1.setCaption(returnCaption());
    Command2.setCaption(LangString(102));
    setCaption(ActivityCaption(128));
    Show();
}

// No item to play with: the window goes back to its front page and leaves its load.
void AsteroidsScreen::refuse()
{
    const QString front = QString::fromLatin1(v_.frontPage);
    // The front page is shown only when it exists; the window unloads either way.
    if (Forms::exists(front))
        Forms::get(front).Show();
    Unload();
}

void AsteroidsScreen::showPrompt()
{
    const auto& m = RORozoModule;
    const int k = game_->prompt();
    // The picture variant shows the prompt's picture and stops there.
    if (v_.picture) {
        showPicture(*Image4, m.PicturePaths[k].toString());
        Image4->setVisible(true);
        return;
    }
    Label& prompt = *Label2;
    prompt.setFontBold(false);
    // The text is first shrunk to fit 5950 twips. The label is then put back to its 6000 x 600
    // box, and the text grown to fill it.
    textfit::shrinkLabel(prompt, entry(m.FixedItems, k), 5950, {.start = 20, .boldBelow15 = true});
    prompt.setAutoSize(false);
    prompt.Move(2880, 360, 6000, 600);
    textfit::growInBox(prompt, entry(m.FixedItems, k), 20, true);
    prompt.setVisible(true);
}

// A target not aimed at: no border, the variant's colour, the fitted width.
void AsteroidsScreen::leave(int place)
{
    Label& target = Label1(place);
    target.setBorderStyle(0);
    target.setForeColor(v_.targetColour);
}

void AsteroidsScreen::aimAt(int place)
{
    Label& target = Label1(place);
    target.setWidth(kAimedWidth);
    target.setForeColor(vbRed);
    target.setBorderStyle(1);
}

void AsteroidsScreen::turnUpdate()
{
    // previousHeading lets the ship and target shown before the turn be hidden and reset.
    const int from = game_->previousHeading(), to = game_->heading();
    Image1(from).setVisible(false);
    Image1(to).setVisible(true);
    leave(from);
    // The line comes off between the same points before any width changes.
    shot_.remove();
    Label1(from).setWidth(kTargetWidth);
    aimAt(to);
}

void AsteroidsScreen::gameKeyDown(int keyCode, int)
{
    if (keyCode == 'N') {
        game_->turnAnticlockwise();
        turnUpdate();
    } else if (keyCode == 'M') {
        game_->turnClockwise();
        turnUpdate();
    } else if (keyCode == 'Z' && !shot_.shown() && frame_ == 0) {
        shoot();
    }
}

void AsteroidsScreen::shoot()
{
    const int place = game_->heading();
    // The line always runs to the aimed place's centre, even over an empty place. Only a visible
    // target stops the countdown and starts an explosion.
    const QPointF end = targetCentre(place);
    shot_.draw(kShipCentre.x(), kShipCentre.y(), end.x(), end.y());
    hitPlace_ = place;
    if (Label1(place).Visible()) {
        setKeysOn(false);
        Timer4.setEnabled(false);
        // The item on the place, not its caption: two items with the same answer are both right.
        const auto& items = RORozoModule.JumbledItems;
        const bool right = entry(items, game_->itemAt(place)) == entry(items, game_->prompt());
        (right ? Timer1 : Timer3).setEnabled(true);
    }
    // The line is wiped on Timer2's next tick, whatever the shot met.
    Timer2.setEnabled(true);
}

void AsteroidsScreen::Timer2_Timer()
{
    shot_.remove();
    Timer2.setEnabled(false);
}

void AsteroidsScreen::Timer1_Timer()
{
    // Frames 0..6 show at the hit target, one per 50 ms tick, each hiding the one before. The
    // eighth tick ends the explosion.
    if (frame_ < 7) {
        if (frame_ > 0)
            Image2(frame_ - 1).setVisible(false);
        Image2(frame_).Move(Label1(hitPlace_).Left(), Label1(hitPlace_).Top());
        Image2(frame_).setVisible(true);
        ++frame_;
        return;
    }
    Image2(6).setVisible(false);
    Label1(hitPlace_).setVisible(false);
    numbers(hitPlace_).setVisible(false);
    Timer1.setEnabled(false);
    frame_ = 0;
    // hit marks the current prompt answered, so it must come before drawPrompt replaces it.
    const bool won = game_->hit();
    Label4.setCaption(QString::number(game_->score()));
    // On the last item the keys, prompt and countdown all stop, and only the message box follows.
    if (won) {
        setKeysOn(false);
        if (v_.picture)
            Image4->setVisible(false);
        else
            Label2->setVisible(false);
        Timer4.setEnabled(false);
        MsgBox(LangString(156), vbOKOnly, LangString(158));
        return;
    }
    game_->drawPrompt();
    showPrompt();
    game_->startCountdown();
    Timer4.setEnabled(true);
    Label3.setCaption(QString::number(game_->countdown()));
    setKeysOn(true);
}

void AsteroidsScreen::Timer4_Timer()
{
    // Each 500 ms tick takes 500 off. At 0 the keys lock and Timer5 takes over.
    const bool out = game_->countDown();
    Label3.setCaption(QString::number(game_->countdown()));
    if (!out)
        return;
    setKeysOn(false);
    Timer4.setEnabled(false);
    Timer5.setEnabled(true);
}

void AsteroidsScreen::Timer3_Timer()
{
    if (frame_ < 7) {
        if (frame_ > 0)
            Image2(frame_ - 1).setVisible(false);
        // A wrong hit explodes at the ship's blast spot rather than at the target.
        Image2(frame_).Move(kBlast.x(), kBlast.y());
        Image2(frame_).setVisible(true);
        ++frame_;
        return;
    }
    Image2(6).setVisible(false);
    Timer3.setEnabled(false);
    frame_ = 0;
    lifeLost(162);
}

void AsteroidsScreen::Timer5_Timer()
{
    // Tick 0 draws the return shot and tick 1 removes it. Ticks 2..8 show frames 0..6, and ticks
    // 3..9 hide frame frame_ - 3. Tick 9 ends the sequence.
    if (frame_ > 2)
        Image2(frame_ - 3).setVisible(false);
    if (frame_ == 0) {
        // The right target fires back: from its centre, a quarter down, to the ship.
        const Label& from = Label1(game_->placeOf(game_->prompt()));
        returnShot_.draw(from.Left() + from.Width() / 2, from.Top() + from.Height() / 4, kShipCentre.x(),
                         kShipCentre.y());
    } else if (frame_ == 1) {
        returnShot_.remove();
    } else if (frame_ <= 8) {
        Image2(frame_ - 2).Move(kBlast.x(), kBlast.y());
        Image2(frame_ - 2).setVisible(true);
    }
    if (frame_ < 9) {
        ++frame_;
        return;
    }
    Timer5.setEnabled(false);
    frame_ = 0;
    lifeLost(165);
}

void AsteroidsScreen::lifeLost(int titleId)
{
    // The life is taken before the icons are set, so from 3 lives icons 0 and 1 stay shown.
    game_->loseLife();
    for (auto& ship : Image1)
        ship.setVisible(false);
    for (auto& icon : Image3)
        icon.setVisible(icon.Index() < game_->lives());
    // With no life left the countdown stops and the keys stay off; play does not resume.
    if (game_->lives() <= 0) {
        Timer4.setEnabled(false);
        MsgBox(LangString(163), vbOKOnly, LangString(157));
        return;
    }
    MsgBox(game_->livesLine(LangString(159), LangString(160)) + "\r\r" + LangString(161), vbOKOnly, LangString(titleId));
    // The new countdown counts the items still left: with 3 left it is 4500.
    game_->startCountdown();
    shot_.remove();
    // The ship faces place 0 again, every other target turns plain at its fitted width, and place
    // 0 is aimed at.
    game_->faceTheTop();
    Image1(0).setVisible(true);
    for (int p = 1; p < AsteroidsGame::kPlaces; ++p) {
        leave(p);
        Label1(p).setWidth(kTargetWidth);
    }
    aimAt(0);
    Timer4.setEnabled(true);
    Label3.setCaption(QString::number(game_->countdown()));
    setKeysOn(true);
}

void AsteroidsScreen::Command1_Click() { returnToFront(v_.frontPage, nullptr, v_.matchScreen); }

void AsteroidsScreen::Command2_Click()
{
    // The timers stop before the window reloads.
    stopTimers();
    restartScreen(false);
}

void AsteroidsScreen::HelpPic_Click() { gameHelp(v_.helpId); }

namespace {

// The two variants differ in prompt kind, number-label name, colours, help, front page and button
// heights; each form class below takes one.
const AsteroidsVariant kText{.picture = false, .numbersName = "Label6", .targetColour = 0x0080FF,
                             .numberColour = 0x8080FF, .helpId = 9801, .frontPage = windowOf(ExerciseType::TextMatch),
                             .matchScreen = "frmSoundMatchOut", .restartTop = 6840, .returnTop = 7440,
                             .helpTop = 6360};
const AsteroidsVariant kPicture{.picture = true, .numbersName = "Label2", .targetColour = 0x00FFFF,
                                .numberColour = 0x0080FF, .helpId = 9819, .frontPage = windowOf(ExerciseType::PictureMatch),
                                .matchScreen = "frmNewPicOut", .restartTop = 6960, .returnTop = 7560,
                                .helpTop = 6480};

} // namespace

frmAsteroids::frmAsteroids() : AsteroidsScreen(FormName, kText) {}
frmPicAsteroids::frmPicAsteroids() : AsteroidsScreen(FormName, kPicture) {}

RT_REGISTER_FORM(frmAsteroids)
RT_REGISTER_FORM(frmPicAsteroids)
