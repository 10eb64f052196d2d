/*
 * Runs the pool quiz on a window. Form_Load draws a PoolQuiz and builds a PoolTable, which holds
 * the balls and reports back through callbacks. A right answer hides the six answers and opens
 * play against a countdown on Timer5; a wrong one cuts the time or reveals the answer. showTable
 * copies the table onto the controls and switches its animation timers. Timer6 waits before the
 * next question or the final score.
 */
#include "activities/pool_type/PoolScreen.h"

#include "runtime/Services.h"
#include "shell/Launch.h"
#include "shell/RORozoModule.h"
#include "shell/TextFit.h"
#include "shell/StringTable.h"

#include <QPainter>

#include <algorithm>
#include <array>

using namespace rt;
using Media = PoolVariant::Media;
using Ball = PoolTable::Ball;

namespace {

constexpr OleColor kBackground = 0x404040;
constexpr OleColor kAnswerGreen = 0x00C000;
// Answers and the question: the largest size from 20 points down that shows whole in the box,
// bold below 15.
constexpr textfit::Shrink kFit{.start = 20, .boldBelow15 = true};
constexpr OleColor kQuestionYellow = 0x80FFFF;
constexpr OleColor kYellow = 0x00FFFF;
// Seconds on the clock. answerClick reads secondsLeft_ still equal to kFirstTry as "no wrong
// answer yet", since the countdown only runs after a right answer.
constexpr int kFirstTry = 30, kSecondTry = 15;

// Each pocket slot: its number, its answer label, its answer picture (Pic-Sound) and its
// pocket number's column and row.
struct Slot {
    int number;
    double labelLeft, labelTop;
    double pictureLeft, pictureTop;
    int column;   // 0 left, 1 middle, 2 right
    bool bottom;
};
// Indexed by slot, the same index used by PoolTable::kPockets and Shape3. So slot 0 is the
// bottom-left pocket and carries the number 4.
constexpr std::array<Slot, 6> kSlots{{
    {4, 1200, 4560, 600, 4440, 0, true},
    {1, 1200, 1560, 600, 840, 0, false},
    {3, 7440, 1560, 8280, 840, 2, false},
    {6, 7440, 4560, 8280, 4440, 2, true},
    {5, 4320, 4560, 4440, 4440, 1, true},
    {2, 4320, 1560, 4440, 840, 1, false},
}};

// Strength bar segments from the bottom up.
constexpr std::array<OleColor, 10> kSegments{0xFFFF80, 0xFFFF80, 0xFFFF80, 0xFFFF80, 0xFFFF00,
                                             0x80FFFF, 0x0080FF, 0x0080FF, 0x0000FF, 0x0000FF};

// The ball pictures, one pixel a screen pixel at 15 twips: 33 pixels for a ball's 495 twips,
// so the stretch keeps every pixel as drawn.
constexpr int kBallPixels = 33;

// A pure white disc inside a black rim, transparent outside. Drawn without smoothing so that
// the inside stays exactly (255, 255, 255).
const Picture& whiteBallPicture()
{
    static const Picture picture = [] {
        QImage img(kBallPixels, kBallPixels, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        // For 33 pixels, c is 16. Distances up to 14.5 are white and up to 16.5 black; the rest
        // stays transparent, giving a rim about two pixels wide.
        const double c = (kBallPixels - 1) / 2.0;
        for (int y = 0; y < kBallPixels; ++y)
            for (int x = 0; x < kBallPixels; ++x) {
                const double r = std::hypot(x - c, y - c);
                if (r <= c - 1.5)
                    img.setPixel(x, y, qRgba(255, 255, 255, 255));
                else if (r <= c + 0.5)
                    img.setPixel(x, y, qRgba(0, 0, 0, 255));
            }
        return QPixmap::fromImage(img);
    }();
    return picture;
}

// A dashed black ring, transparent inside and outside.
const Picture& aimBallPicture()
{
    static const Picture picture = [] {
        QPixmap pm(kBallPixels, kBallPixels);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(Qt::black, 1.5, Qt::DashLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(1, 1, kBallPixels - 2, kBallPixels - 2));
        return pm;
    }();
    return picture;
}

void circle(Shape& s, double left, double top, double size, OleColor fill)
{
    s.setShape(Shape::Circle);
    s.Move(left, top, size, size);
    s.setFillStyle(0);
    s.setFillColor(fill);
}

void labelLook(Label& l, double size, OleColor fore, bool bold)
{
    l.setFont(font("Arial", size, bold));
    l.setForeColor(fore);
}

} // namespace

PoolScreen::PoolScreen(const char* name, const PoolVariant& variant) : TimedActivity(name, kBackground), variant_(variant)
{
}

// ---- Design ---------------------------------------------------------------------------------

void PoolScreen::design(const Parts& parts)
{
    // Kept for the screen's life: clicks, questions and timers all find the variant's controls
    // through it.
    parts_ = parts;
    designTable();
    designPanel();

    // Without answer labels, the answer pictures must be given, because the else branch uses them
    // unchecked. Each Click passes its index, which is the slot.
    for (int s = 0; s < PoolQuiz::kSlots; ++s) {
        const Slot& at = kSlots[s];
        if (parts_.answers) {
            Label& a = parts_.answers->add(s);
            a.Move(at.labelLeft, at.labelTop, 2415, 1095);
            a.setBackColor(kAnswerGreen);
            a.setBorderStyle(1);
            a.setAlignment(vbCenter);
            a.setWordWrap(true);
            labelLook(a, 20, vbBlack, false);
            a.Click = [this](int index) { answerClick(index); };
        } else {
            Image& a = parts_.answerPictures->add(s);
            a.Move(at.pictureLeft, at.pictureTop, 2055, 1935);
            a.setStretch(true);
            a.setBorderStyle(1);
            a.Click = [this](int index) { answerClick(index); };
        }
    }
    for (int s = 0; s < PoolQuiz::kSlots; ++s) {
        const Slot& at = kSlots[s];
        Label& n = Label7.add(s);
        // Slot 0, in column 0 and on the bottom row, gets 480 by 6120 in Pic-Sound and 840 by 5760
        // otherwise.
        const double left = picSound() ? std::array{480.0, 5280.0, 10080.0}[at.column]
                                       : std::array{840.0, 5280.0, 9720.0}[at.column];
        const double top = picSound() ? (at.bottom ? 6120 : 720) : (at.bottom ? 5760 : 960);
        n.Move(left, top, 375, 375);
        n.setBackColor(vbBlack);
        // The number's line, tails included, within its square.
        labelLook(n, picSound() ? 14.25 : 17, vbWhite, true);
        n.setAlignment(vbCenter);
        n.setBorderStyle(picSound() ? 1 : 0);
        n.setCaption(QString::number(at.number));
    }

    if (Label* q = parts_.questionText) {
        q->Move(1680, 3240, 7575, 615);
        q->setBackColor(kQuestionYellow);
        q->setBorderStyle(1);
        q->setAlignment(vbCenter);
        q->setWordWrap(true);
        labelLook(*q, 20, vbBlack, false);
    }
    if (Image* q = parts_.questionPicture) {
        q->Move(4560, 2760, 1935, 1695);
        q->setStretch(true);
    }
    // A play button means a clip question, and parts_.player is then used without a check. The
    // player stays hidden with auto start off.
    if (CommandButton* play = parts_.play) {
        play->Move(4440, 3240, picSound() ? 2055 : 2175, 735);
        play->setFont(font("Arial", 14.25, true));
        play->Click = [this] { Command5_Click(); };
        parts_.player->setVisible(false);
        parts_.player->setAutoStart(false);
    }

    // What lies above the table comes last, so that it shows in front.
    if (parts_.answers)
        for (Label& a : *parts_.answers)
            a.ZOrder(0);
    if (parts_.answerPictures)
        for (Image& a : *parts_.answerPictures)
            a.ZOrder(0);
    // Each ZOrder(0) puts its control in front of those before it. So the numbers lie above the
    // answers, and the question controls above both.
    for (Label& n : Label7)
        n.ZOrder(0);
    for (Control* c : std::initializer_list<Control*>{parts_.questionText, parts_.questionPicture, parts_.play})
        if (c)
            c->ZOrder(0);

    closeBoxClicks(Command1);
}

void PoolScreen::designTable()
{
    // The brown cushion, then two green layers, then the six pockets placed at
    // PoolTable::kPockets.
    paintPanel(Shape1, 360, 600, 10215, 6015, RGB(128, 64, 0));
    Shape1.setBorderStyle(1);
    Shape1.setBorderColor(RGB(128, 64, 0));
    paintPanel(Shape2.add(0), 480, 720, 9975, 5775, RGB(0, 255, 0));
    paintPanel(Shape2.add(1), 840, 1080, 9255, 5055, RGB(0, 192, 0));
    for (int s = 0; s < PoolQuiz::kSlots; ++s) {
        Shape& pocket = Shape3.add(s);
        circle(pocket, PoolTable::kPockets[s][0], PoolTable::kPockets[s][1], PoolTable::kPocketSize, vbBlack);
        pocket.setBorderColor(vbBlack);
        pocket.setBorderWidth(1);
    }
    // Shape6 and Shape7 stand for the red and white balls falling into a pocket. showTable moves,
    // sizes and shows them from the table's redDrop and whiteDrop.
    circle(Shape6, 4680, 6840, PoolTable::kBall, RGB(255, 0, 0));
    Shape6.setBorderColor(RGB(255, 0, 0));
    circle(Shape7, 5400, 6840, PoolTable::kBall, RGB(255, 255, 255));
    Shape7.setBorderColor(vbBlack);
    // Shape4 is the red ball, Image2 the white one and Image1 the aim ring, all starting on the
    // table's start row.
    circle(Shape4, PoolTable::kRedLeft, PoolTable::kStartTop, PoolTable::kBall, RGB(255, 0, 0));
    Shape4.setBorderColor(vbWindowText);
    Image2.Move(PoolTable::kWhiteLeft, PoolTable::kStartTop, PoolTable::kBall, PoolTable::kBall);
    Image2.setStretch(true);
    Image2.setPicture(whiteBallPicture());
    Image1.Move(PoolTable::kAimLeft, PoolTable::kStartTop, PoolTable::kBall, PoolTable::kBall);
    Image1.setStretch(true);
    Image1.setPicture(aimBallPicture());
    // Shapes are created with their arrays; put the table in its order, back to front.
    for (Shape& s : Shape2)
        s.ZOrder(0);
    for (Shape& s : Shape3)
        s.ZOrder(0);
    for (Control* c : std::initializer_list<Control*>{&Shape6, &Shape7, &Shape4, &Image2, &Image1})
        c->ZOrder(0);

    Image2.Click = [this] { Image2_Click(); };
    // Dragging the aim ring: the table takes the press, each move while it reports aimDragging,
    // and the release. The controls are redrawn after each move.
    Image1.MouseDown = [this](int, int, double, double) { table_->aimPress(); };
    Image1.MouseMove = [this](int, int, double x, double y) {
        if (!table_->aimDragging)
            return;
        table_->aimMove(x, y);
        showTable();
    };
    Image1.MouseUp = [this](int, int, double, double) { table_->aimRelease(); };

    // Timers 1 and 2 roll the white and red balls; Timers 3 and 4 run their drops. Each tick lets
    // the table step and then redraws. Timer5 is the one-second countdown and Timer6 the
    // two-second pause.
    Timer1.TimerEvent = [this] { table_->tick(Ball::White); showTable(); };
    Timer2.TimerEvent = [this] { table_->tick(Ball::Red); showTable(); };
    Timer3.TimerEvent = [this] { table_->dropFrame(Ball::Red); showTable(); };
    Timer4.TimerEvent = [this] { table_->dropFrame(Ball::White); showTable(); };
    Timer5.TimerEvent = [this] { Timer5_Timer(); };
    Timer6.TimerEvent = [this] { Timer6_Timer(); };
    Timer1.setInterval(40);
    Timer2.setInterval(PoolTable::kRedInterval);
    Timer3.setInterval(PoolTable::kDropInterval);
    Timer4.setInterval(PoolTable::kDropInterval);
    Timer5.setInterval(1000);
    Timer6.setInterval(2000);
    // All timers start off; showTable, the answers and the table's reports switch them on.
    for (Timer* t : {&Timer1, &Timer2, &Timer3, &Timer4, &Timer5, &Timer6})
        t->setEnabled(false);
}

void PoolScreen::designPanel()
{
    // Label4 shows the seconds left, Label5 and Label6 the score heading and number, and Label1
    // the black backing of the strength bar.
    Label4.Move(10680, 600, 1095, 855);
    Label4.setBackColor(vbBlack);
    Label4.setAlignment(vbCenter);
    labelLook(Label4, 36, vbYellow, true);
    Label5.Move(360, 120);
    Label5.setBackStyle(0);
    Label5.setAutoSize(true);
    labelLook(Label5, 14.25, vbYellow, false);
    Label6.Move(0, 120, 1095, 375);
    Label6.setBackStyle(0);
    labelLook(Label6, 14.25, vbYellow, false);
    Label1.Move(10680, 1560, 1095, 1935);
    Label1.setBackColor(vbBlack);
    // Ten strength segments stacked upward, segment k at top 2760 - 120k, so segment 9 sits at
    // 1680.
    for (int k = 0; k < 10; ++k) {
        Shape& seg = Shape5.add(k);
        seg.setShape(Shape::RoundedRectangle);
        seg.Move(10920, 2760 - 120 * k, 615, 135);
        seg.setFillStyle(0);
        seg.setFillColor(kSegments[k]);
        seg.ZOrder(0);
    }
    Command2.Move(10800, 3000, 375, 375);
    Command3.Move(11280, 3000, 375, 375);
    for (CommandButton* b : {&Command2, &Command3})
        b->setFont(font("Arial", 11.25, true));
    Command2.setCaption("<");
    Command3.setCaption(">");
    Command1.Move(10680, variant_.buttonTop, 975, 495);
    Command4.Move(variant_.restartLeft, variant_.buttonTop, 1095, 495);
    designHelpPic(HelpPic, 11280, variant_.helpTop);
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    Command3.Click = [this] { Command3_Click(); };
    Command4.Click = [this] { Command4_Click(); };
    HelpPic.Click = [this] { HelpPic_Click(); };
}

Control& PoolScreen::answerControl(int slot) const
{
    if (parts_.answers)
        return (*parts_.answers)(slot);
    return (*parts_.answerPictures)(slot);
}

// For clip questions the play button stands for the question, so its visibility tells whether the
// question is open.
Control& PoolScreen::questionControl() const
{
    if (parts_.questionText)
        return *parts_.questionText;
    if (parts_.questionPicture)
        return *parts_.questionPicture;
    return *parts_.play;
}

// ---- Load -----------------------------------------------------------------------------------

QStringList PoolScreen::answersOfItems() const
{
    // Item i's answer sits at index i, matching questions_ in Form_Load. Pic-Sound answers are
    // picture paths over PicSoundItemCount items; the others are the jumbled texts over itemCount.
    const auto& m = RORozoModule;
    QStringList answers;
    if (picSound()) {
        const int n = PicSoundItemCount();
        for (int i = 0; i < n; ++i)
            answers << m.PSPicturePaths[i];
        return answers;
    }
    const int n = m.itemCount();
    for (int i = 0; i < n; ++i)
        answers << m.JumbledItems.value(i).toString();
    return answers;
}

void PoolScreen::Form_Load()
{
    stopTimers();
    // Seeds the runtime generator that both the quiz draw and the table's Rnd take from.
    Randomize();
    const QStringList answers = answersOfItems();
    quiz_ = PoolQuiz::draw(answers);
    if (!quiz_) {
        refuse();
        return;
    }
    const auto& m = RORozoModule;
    questions_.clear();
    for (int i = 0; i < quiz_->items(); ++i) {
        switch (variant_.media) {
        case Media::Text: questions_ << m.FixedItems.value(i).toString(); break;
        case Media::Picture: questions_ << m.PicturePaths[i].toString(); break;
        case Media::Sound: questions_ << m.SoundPaths[i]; break;
        case Media::PicSound: questions_ << m.PSSoundPaths[i]; break;
        }
    }

    // The table reports stopped balls, a red pot with its pocket slot, and the end of a white drop
    // back into this screen. It is owned here and replaced on each load.
    table_ = std::make_unique<PoolTable>(
        probe(), [] { return Rnd(); },
        PoolTable::Reports{.stopped = [this](Ball b) { ballStopped(b); },
                           .redPotted = [this](int slot) { redPotted(slot); },
                           .whiteDropEnded = [this] { whiteDropEnded(); }});
    position_ = 0;
    showQuestion();

    setCaption(ActivityCaption(254));
    Command1.setCaption(returnCaption());
    Command4.setCaption(LangString(102));
    Label5.setCaption(LangString(118));
    if (parts_.play)
        parts_.play->setCaption(LangString(191));
    // Placed 100 to the right of Label5 only after Label5 gets its caption, since its auto-sized
    // width depends on the caption.
    Label6.setLeft(Label5.Left() + Label5.Width() + 100);

    score_ = 0;
    showScore();
    secondsLeft_ = kFirstTry;
    Label4.setCaption(QString::number(secondsLeft_));
    // Segment k shows when k <= strength - 10. Strength 10 shows segment 0 alone, 19 shows all
    // ten, and 14 shows segments 0 to 4.
    for (int k = 0; k < 10; ++k)
        Shape5(k).setVisible(k <= table_->strength - 10);
    // The white ball and the aim stay off until a right answer opens play, and the drop balls stay
    // hidden.
    Image2.setEnabled(false);
    Image1.setEnabled(false);
    Image1.setVisible(true);
    Shape6.setVisible(false);
    Shape7.setVisible(false);
    showTable();
    Show();
}

// Too few items or different answers: back to the front page, and the load fails.
void PoolScreen::refuse()
{
    Hide();
    const QString front = QString::fromLatin1(variant_.frontPage);
    // The front page is shown only if it exists. The refusalCloses form, when named and existing,
    // is unloaded before this one.
    if (Forms::exists(front))
        Forms::get(front).Show();
    if (variant_.refusalCloses && Forms::exists(variant_.refusalCloses))
        Forms::get(variant_.refusalCloses).Unload();
    Unload();
}

// ---- Questions --------------------------------------------------------------------------------

void PoolScreen::showQuestion()
{
    // Slot s shows quiz_->shown(s, i). A text question goes back to its designed 7575 by 615 box
    // before each fit; a clip question is handed to the player.
    const int i = item();
    for (int s = 0; s < PoolQuiz::kSlots; ++s) {
        if (parts_.answers) {
            Label& a = (*parts_.answers)(s);
            textfit::fitInBox(a, quiz_->shown(s, i), kFit);
        } else {
            showPicture((*parts_.answerPictures)(s), quiz_->shown(s, i));
        }
    }
    switch (variant_.media) {
    case Media::Text: {
        Label& q = *parts_.questionText;
        q.Move(1680, 3240, 7575, 615);
        textfit::fitInBox(q, questions_[i], kFit);
        break;
    }
    case Media::Picture: showPicture(*parts_.questionPicture, questions_[i]); break;
    case Media::Sound:
    case Media::PicSound: playClip(*parts_.player, questions_[i]); break;
    }
}

// Undoes the last question's marks: green backs, every answer shown and enabled, pocket borders
// black and thin, and numbers shown.
void PoolScreen::resetAnswers()
{
    for (int s = 0; s < PoolQuiz::kSlots; ++s) {
        Control& a = answerControl(s);
        if (parts_.answers)
            (*parts_.answers)(s).setBackColor(kAnswerGreen);
        a.setVisible(true);
        a.setEnabled(true);
        Shape3(s).setBorderColor(vbBlack);
        Shape3(s).setBorderWidth(1);
        Label7(s).setVisible(true);
    }
}

void PoolScreen::answerClick(int slot)
{
    const int i = item();
    // A right answer hides the question, the answers and the numbers. It marks the chosen pocket
    // with a thick yellow border and starts the countdown with the white ball and the aim live.
    if (quiz_->right(slot, i)) {
        if (parts_.player) {
            parts_.player->Stop();
        }
        questionControl().setVisible(false);
        for (int s = 0; s < PoolQuiz::kSlots; ++s) {
            answerControl(s).setVisible(false);
            Label7(s).setVisible(false);
        }
        Shape3(slot).setBorderColor(kYellow);
        Shape3(slot).setBorderWidth(5);
        Timer5.setEnabled(true);
        Image2.setEnabled(true);
        Image2.setVisible(table_->white.visible);
        Image1.setVisible(true);
        Image1.setEnabled(true);
        return;
    }
    // A wrong answer disappears. The first one, with the clock still at 30, cuts the time to 15
    // and allows another try. The second shows only the right answer, white if a label, and
    // disabled; Timer6 then moves on.
    answerControl(slot).setVisible(false);
    if (secondsLeft_ == kFirstTry) {
        secondsLeft_ = kSecondTry;
        Label4.setCaption(QString::number(secondsLeft_));
        return;
    }
    const int right = quiz_->rightSlot(i);
    for (int s = 0; s < PoolQuiz::kSlots; ++s)
        answerControl(s).setVisible(s == right);
    if (parts_.answers)
        (*parts_.answers)(right).setBackColor(vbWhite);
    answerControl(right).setEnabled(false);
    Timer6.setEnabled(true);
}

void PoolScreen::Timer5_Timer()
{
    // Time runs out on the tick that finds 1. From 30, the ticks go 29 down to 1, and the 30th
    // tick shows 0, stops the clock, tells the table and starts the pause.
    if (secondsLeft_ < 2) {
        secondsLeft_ = 0;
        Label4.setCaption("0");
        Timer5.setEnabled(false);
        Timer6.setEnabled(true);
        table_->timeOut();
        Image2.setEnabled(false);
        Image1.setEnabled(false);
        showTable();
        return;
    }
    --secondsLeft_;
    Label4.setCaption(QString::number(secondsLeft_));
}

void PoolScreen::Timer6_Timer()
{
    secondsLeft_ = kFirstTry;
    Label4.setCaption(QString::number(secondsLeft_));
    if (position_ + 1 < quiz_->items()) {
        ++position_;
        showQuestion();
        resetAnswers();
        // The balls stay where the last play left them, but out of sight until the next right
        // answer opens play: nothing of the table lies over the question's boxes.
        Image2.setVisible(false);
        Image1.setVisible(false);
        Command2.setEnabled(true);
        Command3.setEnabled(true);
        questionControl().setVisible(true);
    } else {
        MsgBox(LangString(118) + " = " + QString::number(score_), vbOKOnly, LangString(157));
    }
    // The game-over box may have outlived the screen.
    if (!dead())
        Timer6.setEnabled(false);
}

void PoolScreen::showScore() { Label6.setCaption(QString::number(score_)); }

// ---- The table's reports ----------------------------------------------------------------------

void PoolScreen::ballStopped(Ball ball)
{
    // A ball has stopped, so the strength can change and the aim shows again. Only a stopped white
    // ball can be clicked to shoot.
    Command2.setEnabled(true);
    Command3.setEnabled(true);
    Image1.setVisible(true);
    if (ball == Ball::White)
        Image2.setEnabled(true);
}

// Common end of play for a pot and for a white drop: play and countdown off, score shown, and
// Timer6 started.
void PoolScreen::endQuestion()
{
    Image2.setEnabled(false);
    Image1.setEnabled(false);
    Timer5.setEnabled(false);
    showScore();
    Timer6.setEnabled(true);
}

void PoolScreen::redPotted(int slot)
{
    // Scored with the seconds left at the pot. The right pocket with 12 seconds left adds 120; any
    // other pocket takes 100.
    score_ += PoolQuiz::potScore(quiz_->right(slot, item()), secondsLeft_);
    endQuestion();
}

void PoolScreen::whiteDropEnded()
{
    Image1.setVisible(true);
    Command2.setEnabled(true);
    Command3.setEnabled(true);
    score_ -= 100;
    endQuestion();
}

void PoolScreen::showTable()
{
    const PoolTable& t = *table_;
    // Copies the table's balls and drops onto the controls, then switches each animation timer to
    // match the table's rolling and running flags.
    Image2.Move(t.white.left, t.white.top);
    Image2.setVisible(t.white.visible);
    Shape4.Move(t.red.left, t.red.top);
    Shape4.setVisible(t.red.visible);
    Image1.Move(t.aimLeft, t.aimTop);
    for (auto [shape, drop] : {std::pair{&Shape6, &t.redDrop}, std::pair{&Shape7, &t.whiteDrop}}) {
        shape->Move(drop->left, drop->top, drop->size, drop->size);
        shape->setVisible(drop->visible);
    }
    // A timer already in the wanted state is left alone, so a running one keeps its interval.
    // Timer1 takes the table's whiteInterval only when it starts.
    auto run = [](Timer& timer, bool on, int interval) {
        if (timer.Enabled() == on)
            return;
        timer.setInterval(interval);
        timer.setEnabled(on);
    };
    run(Timer1, t.white.rolling, t.whiteInterval);
    run(Timer2, t.red.rolling, PoolTable::kRedInterval);
    run(Timer3, t.redDrop.running, PoolTable::kDropInterval);
    run(Timer4, t.whiteDrop.running, PoolTable::kDropInterval);
}

// ---- Buttons ------------------------------------------------------------------------------------

void PoolScreen::Image2_Click()
{
    // The table may refuse the shot. Otherwise the strength buttons, white ball and aim are locked
    // until a ball stops, and showTable starts the rolling.
    if (!table_->shoot())
        return;
    Command2.setEnabled(false);
    Command3.setEnabled(false);
    Image2.setEnabled(false);
    Image1.setVisible(false);
    showTable();
}

void PoolScreen::Command2_Click()
{
    // A reference, so the change goes straight into the table. Strength ranges from 10 to 19; at
    // 14 this hides segment 4 and leaves 13.
    int16_t& strength = table_->strength;
    if (strength == 10)
        return;
    Shape5(strength - 10).setVisible(false);
    --strength;
}

void PoolScreen::Command3_Click()
{
    int16_t& strength = table_->strength;
    if (strength == 19)
        return;
    // Shows the next segment up before raising the strength: at 13 it shows segment 4 and leaves
    // 14.
    Shape5(strength - 9).setVisible(true);
    ++strength;
}

void PoolScreen::Command5_Click() { parts_.player->Play(); }

void PoolScreen::HelpPic_Click()
{
    // The clip is stopped and loaded again from the question's path before help opens.
    if (parts_.player) {
        parts_.player->Stop();
        playClip(*parts_.player, questions_[item()]);
    }
    // The pause before the next question after a second wrong answer goes on after the box.
    const bool revealed = Timer6.Enabled() && questionControl().Visible();
    stopTimers();
    showHelp(variant_.helpId, nullptr);
    if (dead())
        return;
    // A hidden question means play has begun or ended, and then help restarts the screen.
    // Otherwise a running reveal pause resumes; the countdown never runs while the question shows.
    if (!questionControl().Visible()) {
        announceRestart();
        Command4_Click();
        return;
    }
    if (revealed)
        Timer6.setEnabled(true);
}

void PoolScreen::Command4_Click() { restartScreen(false); }

void PoolScreen::Command1_Click() { returnToFront(variant_.frontPage, parts_.player); }
