#include "quiz/frmMultiOutput.h"

#include "formats/ExerciseTypes.h"
#include "quiz/QuestionFit.h"
#include "quiz/ResultsFolder.h"
#include "quiz/TestResultFile.h"
#include "runtime/FileWaits.h"
#include "runtime/Services.h"
#include "runtime/TextFile.h"
#include "shell/ExerciseButtons.h"
#include "shell/ExerciseMedia.h"
#include "shell/HelpPicture.h"
#include "formats/ExerciseFile.h"
#include "shell/FrontPage.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"
#include "shell/TextFit.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <optional>

using namespace rt;

namespace {

constexpr int kRows = QuizRun::kRows;
constexpr double kRowTop = 3240;
constexpr double kRowStep = 480;
constexpr double kQuestionLeft = 1560, kQuestionTop = 2040, kQuestionHeight = 1095;
constexpr double kInstructionLeft = 1635, kInstructionTop = 1560, kInstructionWidth = 8265, kInstructionHeight = 375;
constexpr double kNumberTop = 2040, kArrowTop = 2760;

// Where a single-line label is fitted: its start font, the width it must keep within, and
// the place and size it takes afterwards.
struct LineFit {
    double start;
    bool bold;
    double limit;
    double left, width, height;
};
constexpr LineFit kAnswerFit{16, false, 5000, 360, 5055, 375};
constexpr LineFit kFeedbackFit{16, false, 4300, 6000, 4335, 375};

bool playerProgram() { return App::program() == App::Program::Play; }

void closeForm(const char* name)
{
    const QString n = QString::fromLatin1(name);
    if (Forms::exists(n))
        Forms::get(n).Unload();
}

// One point smaller at a time from the start size (bold below 15 points) while the text is
// wider than the limit; then the label keeps its design place and size.
void fitLine(Label& label, const QString& text, const LineFit& fit, double top)
{
    label.setFont(font("Arial", fit.start, fit.bold || fit.start < 15));
    textfit::shrinkLabel(label, text, fit.limit, {0, true});
    label.setAutoSize(false);
    label.Move(fit.left, top, fit.width, fit.height);
    textfit::growInBox(label, text, fit.start, true);
}

// The height an answer's row `width` twips wide needs to show it whole at 8 points broken at
// blanks, in whole pixels; the design's height where that holds it, or where a word is too wide
// for the row at 8 points whatever its height.
double answerHeightAt8(const QString& text, double width)
{
    const Font f = font("Arial", kReadableSize, true);
    if (textfit::fitsBox(f, text, width, kAnswerFit.height))
        return kAnswerFit.height;
    const QSizeF need = textfit::wrappedWithin(f, text, width, {width, 1e9});
    if (need.width() > width)
        return kAnswerFit.height;
    return std::ceil(need.height() / kTwipsPerPixel) * kTwipsPerPixel;
}

// A row: the answer, its letter button a little to its right, the feedback beyond the button.
constexpr double kButtonGap = 5520 - (360 + 5055), kFeedbackGap = 6000 - 5520;
// The feedback's right edge on the design, and the farthest it may go: a margin short of the
// buttons down the window's right side.
constexpr double kFeedbackRight = 6000 + 4335, kRightMargin = 10800 - 120;
// The least the feedback keeps where the answers take its room: "Correct !!" whole at 8 points
// and a longer feedback on the row's lines.
constexpr double kFeedbackLeast = 1200;
// The width of the answers `texts`: the design's where its rows hold each at 8 points; else the
// least, in whole pixels, at which the design's rows do, their feedback ending by `right`; as
// wide as that lets them where none does.
double answerWidthFor(const QStringList& texts, double right)
{
    const double widest = std::max(kAnswerFit.width, right - kFeedbackLeast - kFeedbackGap - kButtonGap - kAnswerFit.left);
    const Font f = font("Arial", kReadableSize, true);
    const auto holdsAll = [&](double width) {
        return std::all_of(texts.begin(), texts.end(),
                           [&](const QString& t) { return textfit::fitsBox(f, t, width, kAnswerFit.height); });
    };
    if (holdsAll(kAnswerFit.width))
        return kAnswerFit.width;
    if (!holdsAll(widest))
        return widest;
    // Halving in whole pixels between a width too narrow and one that holds them.
    double narrow = kAnswerFit.width, wide = widest;
    while (wide - narrow > kTwipsPerPixel) {
        const double mid = narrow + std::max(1.0, std::floor((wide - narrow) / 2 / kTwipsPerPixel)) * kTwipsPerPixel;
        (holdsAll(mid) ? wide : narrow) = mid;
    }
    return wide;
}

// An arrow for the previous (left) and next (right) buttons.
Picture arrowPicture(bool right)
{
    QPixmap pm(36, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(128, 0, 0));
    QPolygonF arrow;
    if (right)
        arrow << QPointF(4, 7) << QPointF(20, 7) << QPointF(20, 2) << QPointF(33, 10) << QPointF(20, 18)
              << QPointF(20, 13) << QPointF(4, 13);
    else
        arrow << QPointF(32, 7) << QPointF(16, 7) << QPointF(16, 2) << QPointF(3, 10) << QPointF(16, 18)
              << QPointF(16, 13) << QPointF(32, 13);
    p.drawPolygon(arrow);
    return pm;
}

// A player shown, holding its clip and stopped, while the quiz or question has a sound;
// otherwise stopped, disabled and hidden with its caption.
bool setUpSound(MediaPlayer& player, Label& caption, Label& backing, const QString& name, const QString& path)
{
    const bool shown = !name.isEmpty();
    if (shown) {
        player.setEnabled(true);
        ExerciseMedia::giveClip(player, path);
        player.Stop();
        player.Move(player.Left(), player.Top(), 1095, 615);
        backing.setWidth(caption.Width());
        backing.setHeight(std::max(backing.Height(), caption.Height()));
    } else {
        player.Stop();
        player.setEnabled(false);
    }
    player.setVisible(shown);
    caption.setVisible(shown);
    backing.setVisible(shown);
    return shown;
}

// The how-to text whole in its box beside the title: the box takes the room between the banner
// and the black rule where its lines need it, and smaller letters only where even that does not
// hold them.
void showHowTo(TextBox& box, const Label& banner, const Line& rule)
{
    constexpr double kTop = 840, kHeight = 495, kSize = 9;
    const double highest = banner.Top() + banner.Height() + kTwipsPerPixel;
    const double lowest = std::min(rule.Y1(), rule.Y2()) - kTwipsPerPixel;
    textfit::fitTextBox(box, LangString(287), kSize, kTop, kHeight, highest, lowest);
}

void styleSoundCaption(Label& caption, Label& backing, double top, double captionWidth)
{
    backing.Move(9480, top, 1215, 615);
    backing.setBackColor(RGB(255, 255, 192));
    caption.Move(9480, top, captionWidth, 615);
    caption.setBackStyle(0);
    caption.setWordWrap(true);
    caption.setAlignment(vbCenter);
    caption.setFont(font("Arial", 8.25, true));
    caption.setForeColor(RGB(128, 0, 0));
}

} // namespace

frmMultiOutput::frmMultiOutput() : Form(FormName)
{
    setClientSize(11880, 8205);
    setBackColor(RGB(255, 128, 128));
    // Its message boxes and the pupil's name box speak the exercise's language, as the test does.
    speakExerciseLanguage(*this);

    Label15.add(1).Move(120, 120, 11655, 615);
    Label15.add(0).Move(120, 120, 11655, 615);
    for (Label& l : Label15) {
        l.setFont(font("Arial", 26.25, true));
        l.setAlignment(vbCenter);
    }
    Label15(1).setBackColor(vbWhite);
    Label15(1).setBorderStyle(1);
    Label15(0).setBackStyle(0);
    Label15(0).setForeColor(RGB(128, 0, 0));

    styleSoundCaption(Label11, Label13, 120, 1245);
    MediaPlayer1.Move(10680, 120, 1095, 615);
    MediaPlayer1.setAutoStart(false);
    styleSoundCaption(Label12, Label3, 720, 1275);
    MediaPlayer2.Move(10680, 720, 1095, 615);
    MediaPlayer2.setAutoStart(false);

    Label14.Move(120, 840, 5535, 495);
    Label14.setBackColor(vbYellow);
    Label14.setFont(font("Arial", 15.75, true));
    Label14.setAlignment(vbCenter);
    Label14.setForeColor(RGB(128, 0, 0));

    Text2.Move(5760, 840, 6015, 495);
    Text2.setMultiLine(true);
    Text2.setLocked(true);
    Text2.setTabStop(false);
    Text2.setBackColor(RGB(255, 255, 192));
    Text2.setFont(font("Arial", 9));

    Line1.setPoints(120, 1440, 11760, 1440);
    Line1.setBorderColor(RGB(128, 0, 0));

    Image1.Move(9960, 1440, 1815, 1695);
    Image1.setStretch(true);
    Image1.setVisible(false);

    Label7.Move(kInstructionLeft, kInstructionTop, kInstructionWidth, kInstructionHeight);
    Label7.setBackStyle(0);
    Label7.setFont(font("Arial", 11, true));
    // Dark red, as the other words on the red ground: white would not read on it.
    Label7.setForeColor(RGB(128, 0, 0));

    Label4.Move(240, kNumberTop, 1110, 645);
    Label4.setBackColor(vbWhite);
    Label4.setFont(font("Arial", 12.75, true));
    Label4.setWordWrap(true);
    Label4.setAlignment(vbCenter);

    Label1.Move(1560, 2040, 8295, 1095);
    Label1.setBackColor(vbWhite);
    Label1.setForeColor(RGB(64, 0, 0));
    Label1.setFont(font("Arial", 20));
    Label1.setWordWrap(true);

    Command3.Move(120, kArrowTop, 615, 375);
    Command4.Move(840, kArrowTop, 615, 375);
    Command3.setStyle(1);
    Command4.setStyle(1);
    Command3.setPicture(arrowPicture(false));
    Command4.setPicture(arrowPicture(true));
    Command3.setToolTipText("Previous question");
    Command4.setToolTipText("Next question");
    Command3.Click = [this] { Command3_Click(); };
    Command4.Click = [this] { Command4_Click(); };

    for (int k = 0; k < kRows; ++k) {
        const double top = kRowTop + kRowStep * k;
        Label& answer = Label2.add(k);
        answer.Move(kAnswerFit.left, top, kAnswerFit.width, kAnswerFit.height);
        answer.setBackColor(vbWhite);
        CommandButton& button = Command1.add(k);
        button.Move(5520, top, 375, 375);
        button.setCaption(QString(QChar(u'a' + k)));
        button.setFont(font("Arial", 12, true));
        button.Click = [this](int index) { Command1_Click(index); };
        Label& feedback = Label5.add(k);
        feedback.Move(kFeedbackFit.left, top, kFeedbackFit.width, kFeedbackFit.height);
        feedback.setBackStyle(0);
        feedback.setForeColor(RGB(128, 0, 0));
    }

    Label8.Move(10830, 3720, 825, 285);
    // Under the heading's letters, tails included.
    Label9.Move(10800, 3990, 495, 255);
    Label10.Move(11400, 3990, 255, 255);
    for (Label* l : {&Label8, &Label9, &Label10}) {
        l->setFont(font("Arial", 12, true));
        l->setBackStyle(0);
    }
    Label9.setAlignment(vbRightJustify);
    Label9.setCaption("0");
    Label10.setCaption("%");

    Command5.Move(10800, 3720, 975, 735);
    Command5.setVisible(false);
    Command8.Move(10800, 4560, 975, 615);
    Command7.Move(10800, 5280, 975, 615);
    HelpPic.Move(11160, 6000, 375, 375);
    HelpPic.setStretch(true);
    HelpPic.setPicture(helpPicture());
    HelpPic.setToolTipText("Click for instructions.");
    Command6.Move(10800, 6480, 975, 615);
    Command2.Move(10800, 7200, 975, 615);
    Command5.Click = [this] { Command5_Click(); };
    Command8.Click = [this] { Command8_Click(); };
    Command7.Click = [this] { Command7_Click(); };
    HelpPic.Click = [this] { HelpPic_Click(); };
    Command6.Click = [this] { Command6_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    closeBoxClicks(Command2);
}

int frmMultiOutput::questionCount() const { return std::clamp(RORozoModule.QuestionCount, 0, MultiChoiceFile::kMaxQuestions); }

void frmMultiOutput::Form_Load()
{
    auto& m = RORozoModule;
    const int n = questionCount();
    m.AudienceMode = "pupil";

    if (m.ExerciseFileName.isEmpty()) {
        setCaption("Multiple Choice - " + m.CaptionBanner + " - Untitled Exercise");
        // The authoring program tests only a saved quiz, whose results have a folder.
        if (!playerProgram())
            Command8.setVisible(false);
    } else if (m.TestMode == -1) {
        setCaption("Multiple Choice - " + m.ExerciseFileName + " - " + m.PupilName.toString());
    } else {
        setCaption("Multiple Choice - " + m.CaptionBanner + " - " + m.ExerciseFileName);
    }

    ScorePercent = 0;
    CurrentQuestion = 1;
    Command5.setCaption(LangString(214));
    Command6.setCaption(LangString(102));
    // A score heading wider than its place reaches left from the place's right edge.
    const QString scoreHeading = LangString(118) + " :";
    const double headingRight = Label8.Left() + Label8.Width();
    const double headingWidth = std::max(Label8.Width(), rt::textWidthTwips(Label8.Font(), scoreHeading));
    Label8.Move(headingRight - headingWidth, Label8.Top(), headingWidth);
    textfit::fitInBox(Label8, scoreHeading);
    Label11.setCaption(LangString(212));
    Label12.setCaption(LangString(213));

    Randomize();
    std::vector<int> counts;
    for (int q = 0; q < n; ++q)
        counts.push_back(m.AnswerCounts[q]);
    run_.start(counts);

    for (int q = 0; q < n; ++q)
        for (int a = 0; a < run_.answerCount(q); ++a)
            if (m.AnswerFeedback[q][a].isEmpty())
                m.AnswerFeedback[q][a] = QuizRun::defaultResponse(m.AnswerCorrect[q][a].toString());

    fitInstructions(m.QuizInstructions);
    showQuestion(true);
    if (!m.QuizSoundName.isEmpty()) {
        Label15(0).setWidth(9255);
        Label15(1).setWidth(9255);
    }
    fitBanner();
    fitTitle();

    showHowTo(Text2, Label15(1), Line1);
    Command7.setCaption(LangString(276));
    Command8.setCaption(LangString(215));
    Command2.setCaption(playerProgram() ? LangString(268) : "<<<   " + LangString(180));

    // A test goes on from its first question, whichever way the quiz was opened: it cannot be
    // skipped through or scored on the way.
    if (m.TestMode == -1)
        for (Control* c : std::initializer_list<Control*>{&Command3, &Command4, &Command8, &Label8, &Label9, &Label10})
            c->setVisible(false);
    textfit::widenButtons(*this);
    Show();
}

void frmMultiOutput::showQuestion(bool text2FollowsSound)
{
    const auto& m = RORozoModule;
    const int q = CurrentQuestion - 1;
    textfit::fitInBox(Label4, LangString(173) + QString::number(CurrentQuestion) + LangString(174) +
                                  QString::number(questionCount()),
                      12.75);
    int rowsShown = 0;
    QStringList answers;
    for (int k = 0; k < kRows; ++k)
        if (const int a = run_.answerAt(q, k); a >= 0)
            answers << m.AnswerTexts[q][a];
    // Answers too long for the design's rows at 8 points take the room beside them first, then
    // taller rows.
    answerWidth_ = answerWidthFor(answers, feedbackRight());
    double heightAt8 = kAnswerFit.height;
    for (const QString& answer : answers) {
        ++rowsShown;
        heightAt8 = std::max(heightAt8, answerHeightAt8(answer, answerWidth_));
    }
    fitQuestion(rowsShown, rowsShown * (heightAt8 - kAnswerFit.height));
    // Answers that would go under 8 points in the design's rows take taller rows, as far as
    // 8 points need, from the room down to the design's lowest row; where that is too little the
    // rows stand closer, down to four pixels apart.
    answerHeight_ = kAnswerFit.height;
    answerGap_ = kRowStep - kAnswerFit.height;
    if (rowsShown > 0 && heightAt8 > kAnswerFit.height) {
        const double lowestRow = kRowTop + kRowStep * (kRows - 1) + kAnswerFit.height;
        const auto most = [&](double gap) {
            return std::floor(((lowestRow - rowTop(0) + gap) / rowsShown - gap) / kTwipsPerPixel) * kTwipsPerPixel;
        };
        constexpr double kLeastGap = 4 * kTwipsPerPixel;
        while (answerGap_ > kLeastGap && most(answerGap_) < heightAt8)
            answerGap_ -= kTwipsPerPixel;
        answerHeight_ = std::max(kAnswerFit.height, std::min(heightAt8, most(answerGap_)));
    }
    for (int k = 0; k < kRows; ++k) {
        const bool shown = run_.answerAt(q, k) >= 0;
        Label2(k).setVisible(shown);
        Command1(k).setVisible(shown);
        Command1(k).Move(kAnswerFit.left + answerWidth_ + kButtonGap, rowTop(k));
        if (!shown)
            Label5(k).setCaption(QString());
    }
    fitAnswers();
    for (int k = 0; k < kRows; ++k) {
        const int a = run_.answerAt(q, k);
        if (a >= 0)
            fitFeedback(k, run_.clicked(q, k) ? m.AnswerFeedback[q][a] : QString());
    }
    showMedia(CurrentQuestion, text2FollowsSound);
}

// The answers of the question shown stand at one size: the smallest any of them takes in its
// row.
void frmMultiOutput::fitAnswers()
{
    const auto& m = RORozoModule;
    const int q = CurrentQuestion - 1;
    double size = kAnswerFit.start;
    for (;;) {
        double smallest = size;
        for (int k = 0; k < kRows; ++k) {
            const int a = run_.answerAt(q, k);
            if (a < 0)
                continue;
            LineFit fit = kAnswerFit;
            fit.start = size;
            fit.height = answerHeight_;
            fit.limit += answerWidth_ - fit.width;
            fit.width = answerWidth_;
            fitLine(Label2(k), m.AnswerTexts[q][a], fit, rowTop(k));
            smallest = std::min(smallest, Label2(k).FontSize());
        }
        if (smallest >= size)
            return;
        size = smallest;
    }
}

// The question shows in its box; a question too long for it also takes the room of the answer
// rows that are not shown, the answers moving down under it by whole rows as far as it needs.
void frmMultiOutput::fitQuestion(int rowsShown, double answersWant)
{
    const int q = CurrentQuestion - 1;
    const QString text = q >= 0 && q < questionCount() ? RORozoModule.QuestionTexts[q] : QString();
    // Rows the instructions took from below are no longer spare.
    const int taken = int(std::ceil(questionShift_ / kRowStep));
    int spare = std::clamp(kRows - rowsShown - taken, 0, kRows);
    // The answers keep the rows they need to reach 8 points where the question reaches 8 points
    // without them; where it does not, it takes the rows it needs first.
    const int kept = std::clamp(int(std::ceil(answersWant / kRowStep)), 0, spare);
    const auto sizeIn = [&](int rows) { return questionfit::questionSize(text, kQuestionHeight + rows * kRowStep); };
    int size = sizeIn(spare - kept);
    if (kept > 0 && size < kReadableSize) {
        int rows = spare - kept;
        while (rows < spare && size < kReadableSize)
            size = sizeIn(++rows);
        spare = rows;
    } else {
        spare -= kept;
    }
    const rt::Font f = font("Arial", size, size < 15);
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    auto fits = [&](int rows) {
        return textfit::fitsBox(f, shown, questionfit::kBoxWidth, kQuestionHeight + rows * kRowStep);
    };
    rowShift_ = 0;
    if (fits(spare))
        while (rowShift_ < spare && !fits(rowShift_))
            ++rowShift_;
    Label1.setFont(f);
    Label1.setCaption(text);
    Label1.setAutoSize(false);
    Label1.Move(kQuestionLeft, kQuestionTop + questionShift_, questionfit::kBoxWidth, kQuestionHeight + rowShift_ * kRowStep);
}

// Between the black rule and the question, never across the rule: a long instruction rises to
// a pixel below it, and takes the band's whole width, from the question number's left edge to
// the question's right one, where its own width would show it smaller. Where even that shows it
// under 8 points, the question, its number, the arrows and the answers move down into the room
// the quiz's longest list of answers leaves below, as far as its lines at 8 points need.
void frmMultiOutput::fitInstructions(const QString& text)
{
    const auto& m = RORozoModule;
    const double rule = std::max(Line1.Y1(), Line1.Y2()) + Line1.BorderWidth() * kTwipsPerPixel;
    const double highest = rule + kTwipsPerPixel, bottom = kQuestionTop - kTwipsPerPixel;
    // The lowest an answer row stands on the design: the last of its ten.
    const double lowestRow = kRowTop + kRowStep * (kRows - 1) + kAnswerFit.height;
    int mostAnswers = 0;
    for (int q = 0; q < questionCount(); ++q)
        mostAnswers = std::max(mostAnswers, std::clamp(m.AnswerCounts[q], 0, kRows));
    const double room = lowestRow - (kRowTop + kRowStep * std::max(mostAnswers - 1, 0) + kAnswerFit.height);
    struct Fit {
        double size;
        bool whole;
        double shift;
    };
    const auto fitAt = [&](double left, double width) {
        Label7.setFont(font("Arial", 11, true));
        Label7.setAutoSize(false);
        Label7.Move(left, kInstructionTop, width, kInstructionHeight);
        const double size = textfit::fitInstructionsWithRoomBelow(Label7, text, kInstructionTop, bottom, highest,
                                                                   bottom + std::max(room, 0.0));
        return Fit{size, Label7.Caption() == text,
                   std::max(0.0, Label7.Top() + Label7.Height() - bottom)};
    };
    const Fit own = fitAt(kInstructionLeft, kInstructionWidth);
    Fit kept = own;
    if (!(own.size >= 11 && own.whole)) {
        const Fit wide = fitAt(Label4.Left(), kQuestionLeft + questionfit::kBoxWidth - Label4.Left());
        const bool ownBetter = wide.whole != own.whole ? own.whole
                               : wide.size != own.size ? wide.size < own.size
                                                       : own.shift <= wide.shift;
        if (ownBetter)
            fitAt(kInstructionLeft, kInstructionWidth);
        else
            kept = wide;
    }
    questionShift_ = kept.shift;
    Label4.setTop(kNumberTop + questionShift_);
    Command3.setTop(kArrowTop + questionShift_);
    Command4.setTop(kArrowTop + questionShift_);
}

double frmMultiOutput::feedbackRight()
{
    // A margin short of the buttons down the window's right, and of the score's heading (shown
    // in practice and after a test), which reaches left as far as its words need.
    return std::min(kRightMargin, Label8.Left() - 120);
}

double frmMultiOutput::rowTop(int row) const
{
    return kRowTop + questionShift_ + kRowStep * rowShift_ + (answerHeight_ + answerGap_) * row;
}

void frmMultiOutput::fitFeedback(int row, const QString& text)
{
    LineFit fit = kFeedbackFit;
    fit.height = answerHeight_;
    // Beyond its row's letter button, to the design's right edge or, past answers that took its
    // room, to the least it keeps.
    fit.left = kAnswerFit.left + answerWidth_ + kButtonGap + kFeedbackGap;
    const double right = std::max(kFeedbackRight, std::min(fit.left + kFeedbackLeast, feedbackRight()));
    fit.limit += right - fit.left - fit.width;
    fit.width = right - fit.left;
    fitLine(Label5(row), text, fit, rowTop(row));
}

void frmMultiOutput::showMedia(int question, bool text2FollowsSound)
{
    const auto& m = RORozoModule;
    const int q = std::clamp(question, 0, MultiChoiceFile::kMaxQuestions);
    // One action for the question's clips and picture: a share that does not answer is waited
    // for once, and what could not be read is named once while the quiz is up.
    MediaAction action(*this);
    setUpSound(MediaPlayer1, Label11, Label13, m.QuizSoundName, m.QuizSoundPath);
    const bool questionSound =
        setUpSound(MediaPlayer2, Label12, Label3, m.QuestionSoundNames[q], m.QuestionSoundPaths[q]);
    if (text2FollowsSound) {
        Text2.setWidth(questionSound ? 3615 : 6015);
        showHowTo(Text2, Label15(1), Line1);
    }

    // A picture that cannot be loaded is left out, and named once while the quiz is up.
    Picture picture;
    if (!m.QuestionPictureNames[q].isEmpty())
        picture = ExerciseMedia::mediaPicture(m.QuestionPicturePaths[q]);
    Image1.setPicture(picture);
    Image1.setVisible(!picture.isNull());
    action.say();
}

void frmMultiOutput::fitBanner()
{
    const auto& m = RORozoModule;
    const QString text = m.DemoUnitCount >= 2
                             ? QStringLiteral(" Unit %1 - %2 ").arg(m.DemoUnit).arg(m.CaptionBanner)
                             : " " + m.CaptionBanner + " ";
    Label& frame = Label15(1);
    Label& banner = Label15(0);
    banner.setFont(font("Arial", 26.25, true));
    textfit::shrinkLabel(banner, text, frame.Width());
    banner.setAutoSize(false);
    const double height = banner.Height();
    banner.Move(frame.Left(), frame.Top() + (frame.Height() - height) / 2, frame.Width(), height);
}

void frmMultiOutput::fitTitle()
{
    const auto& m = RORozoModule;
    QString title = m.QuizTitle.toString();
    if (title.isEmpty())
        title = m.ExerciseFileName.isEmpty() ? QStringLiteral("Untitled Exercise") : m.ExerciseFileName;
    const double left = Label14.Left(), top = Label14.Top(), width = Label14.Width(), height = Label14.Height();
    Label14.setFont(font("Arial", 15.75, true));
    textfit::shrinkLabel(Label14, " " + title + " ", width - 30);
    Label14.setAutoSize(false);
    Label14.Move(left, top, width, height);
    // Two lines where the box holds the title larger so.
    textfit::growInBox(Label14, " " + title + " ", 15.75);
}

void frmMultiOutput::Command1_Click(int index)
{
    if (run_.answerAt(CurrentQuestion - 1, index) < 0)
        return;
    if (RORozoModule.TestMode == -1)
        testAnswer(index);
    else
        practiceAnswer(index);
}

void frmMultiOutput::practiceAnswer(int row)
{
    const auto& m = RORozoModule;
    const int q = CurrentQuestion - 1;
    const int a = run_.answerAt(q, row);
    run_.practise(q, row, m.AnswerCorrect[q][a] == "True");
    fitFeedback(row, m.AnswerFeedback[q][a]);
    if (run_.correct() == 0 || run_.attempts() == 0) {
        Label9.setCaption("0");
        return;
    }
    ScorePercent = run_.percent();
    Label9.setCaption(QString::number(ScorePercent));
}

void frmMultiOutput::testAnswer(int row)
{
    const auto& m = RORozoModule;
    const int q = CurrentQuestion - 1;
    run_.record(q, row, m.AnswerCorrect[q][run_.answerAt(q, row)].toString());
    if (CurrentQuestion < questionCount()) {
        ++CurrentQuestion;
        showQuestion(false);
        return;
    }
    endTest(row);
}

void frmMultiOutput::endTest(int row)
{
    stopSounds();
    ScorePercent = run_.percent();
    if (keepResult())
        for (CommandButton& b : Command1)
            b.setEnabled(false);
    Command5.setVisible(true);
    Command6.setVisible(true);
    LastAnswerIndex = row;
    RORozoModule.TestMode = 0;
}

bool frmMultiOutput::keepResult()
{
    const auto& m = RORozoModule;
    const QString name = m.PupilName.toString();
    const QString exerciseFolder = m.ExerciseFolder.toString();
    const QString exerciseFile = m.ExerciseFileName;
    QByteArray data;
    for (const QString& line : TestResultFile::lines(ScorePercent, run_.chosenAll()))
        data += toCp1252(line) + "\r\n";
    // The pupil's answer to the replace question, asked once, when a result of that name is
    // there; and the place an earlier try chose, which a try given up may have written after all.
    std::optional<bool> replace;
    QString chosen;
    // The result stays here until it is written or the pupil gives it up: a disk that filled
    // during the test, or a share that stopped answering, can be put right and the result
    // written then. The folders are looked at and the file written on the job layer, the window
    // drawing; each try waits for the share afresh.
    for (;;) {
        const rt::FileAction action;
        std::optional<results::Unkeepable> problem;
        if (!replace) {
            const auto held = std::make_shared<bool>(false);
            problem = results::onFiles(exerciseFolder, [=] {
                return results::lookUpResult(exerciseFolder, exerciseFile, name, held.get());
            });
            if (!problem && *held)
                replace = MsgBox(LangString(216) + name + u'\r' + LangString(217), vbYesNo + vbExclamation,
                                 replaceTitle()) == vbYes;
        }
        if (!problem)
            problem = writeResult(name, replace.value_or(false), data, chosen);
        if (!problem)
            return true;
        if (MsgBox(problem->notSavedMessage(), vbRetryCancel + vbExclamation, results::Unkeepable::notSavedTitle()) !=
            vbRetry)
            break;
    }
    MsgBox(results::Unkeepable::notKept(), vbOKOnly + vbExclamation, results::Unkeepable::notSavedTitle());
    return false;
}

std::optional<results::Unkeepable> frmMultiOutput::writeResult(const QString& name, bool replace,
                                                               const QByteArray& data, QString& chosen)
{
    const auto& m = RORozoModule;
    const QString exerciseFolder = m.ExerciseFolder.toString();
    const QString exerciseFile = m.ExerciseFileName;
    const QString earlier = chosen;
    const auto place = std::make_shared<results::ResultPlace>();
    if (auto problem = results::onFiles(exerciseFolder, [=] {
            return results::placeResult(exerciseFolder, exerciseFile, name, replace, earlier, place.get());
        }))
        return problem;
    chosen = place->file;
    // Written through the handle of the folder found, waiting for that folder. A write whose
    // wait ended runs on alone: it never gives its result a name after that.
    const auto written = std::make_shared<QString>();
    const auto givenUp = std::make_shared<std::atomic<bool>>(false);
    auto problem = results::onFiles(place->folder, [=] {
        return results::writeResult(*place, data, written.get(), [givenUp] { return givenUp->load(); });
    });
    using Why = results::Unkeepable::Why;
    if (problem && (problem->why == Why::NoAnswer || problem->why == Why::WaitEnded))
        givenUp->store(true);
    else if (!written->isEmpty())
        chosen = *written;
    return problem;
}

// The replace question's title: the string table's in French, Welsh and Italian; in English the
// question is titled as it always was.
QString frmMultiOutput::replaceTitle()
{
    if (ExerciseFile::outputLanguage(RORozoModule.LanguageOffset) == 0)
        return QStringLiteral("Replace existing File?");
    return LangString(218);
}

void frmMultiOutput::Command3_Click()
{
    if (CurrentQuestion <= 1)
        return;
    --CurrentQuestion;
    showQuestion(true);
}

void frmMultiOutput::Command4_Click()
{
    if (CurrentQuestion >= questionCount())
        return;
    ++CurrentQuestion;
    showQuestion(true);
}

void frmMultiOutput::Command5_Click()
{
    const auto& m = RORozoModule;
    const int q = CurrentQuestion - 1;
    const int a = run_.answerAt(q, LastAnswerIndex);
    if (a >= 0)
        fitFeedback(LastAnswerIndex, m.AnswerFeedback[q][a]);
    for (CommandButton& b : Command1)
        b.setEnabled(true);
    Label9.setCaption(QString::number(ScorePercent));
    for (Control* c : std::initializer_list<Control*>{&Label8, &Label9, &Label10, &Command3, &Command4})
        c->setVisible(true);
    Command5.setVisible(false);
}

void frmMultiOutput::Command6_Click()
{
    RORozoModule.TestMode = 0;
    Unload();
    ignoreFailure([] { F<frmMultiOutput>().Show(); });
}

void frmMultiOutput::Command7_Click()
{
    if (!Forms::exists(QStringLiteral("frmMChWS")))
        return;
    stopSounds();
    Hide();
    if (!playerProgram())
        RORozoModule.AudienceMode = "pupil";
    Forms::get(QStringLiteral("frmMChWS")).Show();
}

void frmMultiOutput::Command8_Click()
{
    // A test begins only where its result can be kept: the pupil learns it before the first
    // question, not after the last.
    // Looked at on the job layer, the window drawing: the exercise may lie on a share.
    const auto& m = RORozoModule;
    const QString exerciseFolder = m.ExerciseFolder.toString();
    const QString exerciseFile = m.ExerciseFileName;
    const rt::FileAction action;
    if (const auto unkeepable = results::onFiles(
            exerciseFolder, [=] { return results::checkKeepable(exerciseFolder, exerciseFile); })) {
        MsgBox(unkeepable->message(), vbOKOnly + vbExclamation, results::Unkeepable::title());
        return;
    }
    if (!playerProgram())
        RORozoModule.AudienceMode = "teacher";
    ignoreFailure([] { Forms::get(QStringLiteral("frmMultiPass")).Load(); });
}

void frmMultiOutput::HelpPic_Click()
{
    stopSounds();
    MsgBox(LoadResString(9814), vbOKOnly, "Instructions");
}

void frmMultiOutput::Command2_Click()
{
    stopSounds();
    if (playerProgram()) {
        // The same close as a front page's: the quiz stands in for one.
        leaving::closeQuiz();
        return;
    }
    if (Forms::exists(editorOf(ExerciseType::MultiChoice)))
        Forms::get(editorOf(ExerciseType::MultiChoice)).Show();
    Unload();
    closeForm("frmMultiPass");
}

void frmMultiOutput::stopSounds()
{
    MediaPlayer1.Stop();
    MediaPlayer2.Stop();
}

RT_REGISTER_FORM(frmMultiOutput)
