#include "activities/dialogue/frmDialogueDDStart.h"

#include "activities/TypedAnswer.h"
#include "activities/dialogue/WordLimit.h"
#include "formats/ExerciseTypes.h"
#include "runtime/Services.h"
#include "shell/Launch.h"
#include "shell/RORozoModule.h"
#include "shell/Scores.h"
#include "shell/StringTable.h"
#include "shell/TextFit.h"

#include <algorithm>
#include <cmath>

using namespace rt;

namespace {

constexpr double kLineLeft = 1200, kLineEnd = 11880 - 120;
constexpr double kFirstTop = 720, kLineStep = 480, kTagHeight = 330;
// The highest a long instruction rises.
constexpr double kTopMargin = 60;
constexpr OleColor kInk = 0x000080;
constexpr OleColor kRevealed = 0x0000C0;

// The window and the oval behind the lines, by level.
struct LevelColours {
    OleColor window;
    OleColor oval;
};
constexpr LevelColours kLevelColours[] = {
    {0xFFFF80, 0xFFFFC0},
    {0x80FF80, 0xC0FFC0},
    {0x80FFFF, 0xC0FFFF},
    {0xC0C0FF, 0xFFFFFF},
};

double whole(double twips) { return std::nearbyint(twips); }

} // namespace

frmDialogueDDStart::frmDialogueDDStart() : ActivityScreen(FormName, kLevelColours[1].window)
{
    paintPanel(Shape1, 960, 600, 10455, 6855, kLevelColours[1].oval);
    Shape1.setShape(Shape::Oval);

    Label15.add(0, kLines - 1);
    for (Label& tag : Label15) {
        const int k = tag.Index();
        const bool a = k % 2 == 0;
        tag.Move(a ? 375 : 360, kFirstTop + kLineStep * k, a ? 540 : 555, kTagHeight);
        tag.setCaption(QStringLiteral("%1 %2:").arg(k / 2 + 1).arg(QLatin1Char(a ? 'A' : 'B')));
        tag.setBackStyle(0);
        tag.setFont(font("Arial", 14.25, true));
        tag.setForeColor(kInk);
    }
    Label16.Move(360, 240, 11010, 495);
    Label16.setWordWrap(true);
    Label16.setBackStyle(0);
    Label16.setFont(font("Arial", 11.25, true, true));
    Label16.setForeColor(kInk);

    words_ = {&Label1, &Label2,  &Label3,  &Label4,  &Label5,  &Label6,  &Label7,
              &Label8, &Label9, &Label10, &Label11, &Label12, &Label13, &Label14};
    boxes_ = {&Text1, &Text2,  &Text3,  &Text4,  &Text5,  &Text6,  &Text7,
              &Text8, &Text9, &Text10, &Text11, &Text12, &Text13, &Text14};
    // Check, Return and Restart come first, then the boxes in reading order.
    Command3.setTabIndex(0);
    Command2.setTabIndex(1);
    Command4.setTabIndex(2);
    int tab = 3;
    for (int k = 0; k < kLines; ++k) {
        words_[k]->add(0, gapdialogue::kMaxWords);
        for (Label& l : *words_[k]) {
            l.setAutoSize(true);
            l.setBackStyle(0);
            l.setVisible(false);
            l.Move(kLineLeft, kFirstTop + kLineStep * k);
        }
        boxes_[k]->add(1, gapdialogue::kMaxWords);
        for (TextBox& b : *boxes_[k]) {
            b.setVisible(false);
            b.setFont(font("Arial", 14));
            b.setForeColor(kInk);
            b.setTabIndex(tab++);
            // The hint letter stays: the pupil types the rest of the word after it.
            b.setTabKeepsText(true);
            b.Change = [this, k](int w) { showTypedOnce(k, w); };
        }
    }
    Command5.setTabIndex(tab++);
    Command6.setTabIndex(tab++);
    Command7.setTabIndex(tab++);
    Command1.setTabIndex(tab++);

    MediaPlayer1.Move(360, 7440, 4335, 615);
    MediaPlayer1.setAutoStart(false);
    MediaPlayer1.setTabIndex(tab++);
    Command3.Move(5160, 7560, 1095, 495);
    Command3.setFontBold(true);
    Command3.setDefault(true);
    Command1.Move(6600, 7560, 855, 495);
    Command7.Move(7560, 7560, 855, 495);
    Command5.Move(8760, 7560, 855, 495);
    Command6.Move(9720, 7560, 855, 495);
    Command2.Move(10920, 7560, 855, 495);
    Command4.Move(10920, 6960, 855, 495);
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    Command3.Click = [this] { Command3_Click(); };
    Command4.Click = [this] { Command4_Click(); };
    Command5.Click = [this] { Command5_Click(); };
    Command6.Click = [this] { Command6_Click(); };
    Command7.Click = [this] { Command7_Click(); };
    designHelpPic(HelpPic, 11400, 6360);
    HelpPic.Click = [this] { HelpPic_Click(); };
    closeBoxClicks(Command2);
}

void frmDialogueDDStart::Form_Load()
{
    auto& m = RORozoModule;
    lines_.clear();

    // A speaker of more than seven lines has no rows to go to, and a line of more than 20
    // words no boxes: the dialogue is refused and its front page shown.
    const bool fits = activitykit::dialogueFits();
    const QStringList texts = activitykit::dialogueLines();
    bool tooMany = false;
    for (const QString& text : texts)
        if (!gapdialogue::withinLimit(text)) {
            tooMany = true;
            break;
        }
    if (!fits || tooMany) {
        if (tooMany)
            MsgBox(activitykit::tooManyWordsMessage(), vbOKOnly, "Too Many Words.");
        Unload();
        Forms::get(windowOf(ExerciseType::Dialogue)).Show();
        return;
    }

    // A refused dialogue leaves the level as it was.
    m.GapDialogueLevel = gapdialogue::levelAtLoad(m.GapDialogueLevel, m.GapDialogueZeroChosen);
    const int level = std::clamp(m.GapDialogueLevel, 0, gapdialogue::kLevels);
    setBackColor(kLevelColours[level].window);
    Shape1.setBackColor(kLevelColours[level].oval);

    for (const QString& text : texts) {
        lines_.push_back(gapdialogue::split(text));
        gapdialogue::chooseGaps(lines_.back(), level);
    }
    const std::vector<DialogueTurn> turns = activitykit::dialogueTurns();
    for (int k = 0; k < lineCount(); ++k)
        Label15(k).setCaption(turns[size_t(k)].name() + QLatin1Char(':'));
    for (int k = lineCount(); k < kLines; ++k) {
        Label15(k).setVisible(false);
        for (Label& l : *words_[k])
            l.setVisible(false);
    }
    // The lines of the dialogue stand at one size: the one the line with the least room takes.
    double size = 14;
    for (int k = 0; k < lineCount(); ++k)
        size = std::min(size, layoutLine(k));
    if (size < 14)
        for (int k = 0; k < lineCount(); ++k)
            layoutLine(k, size);

    // The instructions stand above the first line's boxes, rising towards the window's top for
    // the lines a long one needs.
    textfit::fitRising(Label16, m.GapDialogueInstructions, 240, kFirstTop - 50 - kTwipsPerPixel, kTopMargin);
    setCaption(ActivityCaption(228));
    Command1.setCaption(LangString(201));
    Command2.setCaption(returnCaption());
    Command3.setCaption(LangString(101));
    Command4.setCaption(LangString(102));
    Command5.setCaption(LangString(166));
    Command6.setCaption(LangString(167));
    Command7.setCaption(LangString(221));
    setUpClip(MediaPlayer1, m.DialogueSoundPath);
    focusFirstGap();
    Show();
}

void frmDialogueDDStart::focusFirstGap()
{
    // The keyboard goes into the first gap still to fill in reading order, after its hint
    // letter; Check stays first in the tab order.
    std::vector<TextBox*> gaps;
    for (int k = 0; k < lineCount(); ++k)
        for (int w = 1; w <= lines_[k].wordCount; ++w)
            if (lines_[k].gaps[w])
                gaps.push_back(&box(k, w));
    activitykit::focusFirstOpenGap(gaps);
}

bool frmDialogueDDStart::holdsWord(int k, int w)
{
    const QString word = lines_[k].word(w);
    return activitykit::isAnswerAfterHint(box(k, w).Text(), word, word.left(1));
}

void frmDialogueDDStart::showTypedOnce(int k, int w)
{
    if (k >= lineCount() || w > lines_[k].wordCount || !lines_[k].gaps[w])
        return;
    TextBox& b = box(k, w);
    const QString word = lines_[k].word(w);
    const QString shown = activitykit::shownAfterHint(b.Text(), word, word.left(1));
    if (shown == b.Text())
        return;
    b.setText(shown);
    b.setSelStart(int(shown.size()));
}

double frmDialogueDDStart::layoutLine(int k, double start)
{
    const gapdialogue::Line& line = lines_[k];
    ControlArray<Label>& labels = *words_[k];
    const double top = Label15(k).Top();
    // A line reaches to the window's margin, or ends short of the help picture or Restart
    // beside it.
    double end = kLineEnd;
    for (const Control* c : std::initializer_list<const Control*>{&Command4, &HelpPic})
        if (top - 50 < c->Top() + c->Height() && top - 50 + kTagHeight > c->Top())
            end = std::min(end, c->Left() - 60);
    // At 14 points regular, else a point smaller at a time in bold; a line too long even at the
    // smallest size stays at that size.
    const double reached = textfit::largestFitting(start, [&](double size) {
        const rt::Font f = font("Arial", size, size < 14);
        double x = kLineLeft;
        auto place = [&](Label& l, const QString& caption) {
            l.setCaption(caption);
            l.setAutoSize(true);
            l.setFont(f);
            l.setBackStyle(0);
            l.Move(x, top);
            l.setVisible(true);
            x += whole(l.Width());
        };
        labels(0).setVisible(false);
        for (int w = 1; w <= line.wordCount; ++w) {
            if (line.gaps[w]) {
                if (w == 1)
                    place(labels(0), line.marks[0]);
                // A blank on each side of the box, as between two words: the one before it here,
                // the one after it the next word's own; a mark after it keeps a little clear.
                TextBox& b = box(k, w);
                const double width = textWidthTwips(f, line.words[w]) + 100;
                b.Move(whole(x + textWidthTwips(f, QStringLiteral(" "))), top - 50, width, kTagHeight);
                b.setFont(f);
                b.setText(line.word(w).left(1));
                b.setLocked(false);
                b.setVisible(true);
                const QString& mark = line.marks[w];
                x = b.Left() + width + (mark.isEmpty() || mark.startsWith(u' ') ? 0 : 30);
                place(labels(w), mark);
            } else {
                place(labels(w), (w == 1 ? line.marks[0] : QString()) + line.words[w] + line.marks[w]);
            }
        }
        return x <= end;
    });
    for (int w = line.wordCount + 1; w <= gapdialogue::kMaxWords; ++w) {
        labels(w).setVisible(false);
        labels(w).setFont(font("Arial", 10));
    }
    return reached;
}

void frmDialogueDDStart::placeOverBox(int k, int w, const QString& text)
{
    const gapdialogue::Line& line = lines_[k];
    Label& l = word(k, w);
    TextBox& b = box(k, w);
    // Where what follows the word begins: the next word's label (which starts with its blank),
    // or a blank before the next box.
    double next = 0;
    if (w < line.wordCount)
        next = line.gaps[w + 1] ? box(k, w + 1).Left() - textWidthTwips(l.Font(), QStringLiteral(" "))
                                : word(k, w + 1).Left();
    // The word stands where its box began, a blank after the text before it, as typed.
    if (w > 1) {
        l.setCaption(text + line.marks[w]);
        l.setLeft(b.Left());
    } else {
        l.setCaption(line.marks[0] + text + line.marks[1]);
        l.setLeft(word(k, 0).Left());
        word(k, 0).setVisible(false);
    }
    b.setVisible(false);
    // The rest of the line closes up on it, so that one blank stands after it too.
    const double shift = w < line.wordCount ? next - (l.Left() + l.Width()) : 0;
    if (shift <= 0)
        return;
    for (int v = w + 1; v <= line.wordCount; ++v) {
        word(k, v).setLeft(word(k, v).Left() - shift);
        if (line.gaps[v])
            box(k, v).setLeft(box(k, v).Left() - shift);
    }
}

void frmDialogueDDStart::Command3_Click()
{
    int gaps = 0, right = 0;
    for (int k = 0; k < lineCount(); ++k) {
        const gapdialogue::Line& line = lines_[k];
        for (int w = 1; w <= line.wordCount; ++w) {
            if (!line.gaps[w])
                continue;
            ++gaps;
            // The word typed after its hint letter, or typed whole after it.
            if (holdsWord(k, w)) {
                ++right;
                placeOverBox(k, w, line.word(w));
                word(k, w).setFontUnderline(true);
            } else {
                box(k, w).setText(line.word(w).left(1));
            }
        }
    }
    // No gap at all is all right.
    if (right == gaps)
        MsgBox("100%  " + LangString(140) + " " + LangString(149), vbOKOnly, LangString(144));
    else if (right > 0)
        MsgBox(QStringLiteral("%1 = %2%\r%3")
                   .arg(LangString(118))
                   .arg(scores::percentRight(right, gaps))
                   .arg(LangString(222)),
               vbOKOnly, LangString(141));
    else
        MsgBox("0%  " + LangString(150), vbOKOnly, QString());
    // Check emptied the wrong gaps down to their hints: the next word typed goes into the first.
    focusFirstGap();
}

void frmDialogueDDStart::Command7_Click()
{
    for (int k = 0; k < lineCount(); ++k) {
        const gapdialogue::Line& line = lines_[k];
        for (int w = 1; w <= line.wordCount; ++w) {
            if (!line.gaps[w] || !box(k, w).Visible() || holdsWord(k, w))
                continue;
            placeOverBox(k, w, line.word(w));
            word(k, w).setForeColor(kRevealed);
            return;
        }
    }
}

void frmDialogueDDStart::Command6_Click()
{
    auto& m = RORozoModule;
    if (gapdialogue::next(m.GapDialogueLevel, m.GapDialogueZeroChosen))
        rebuild();
}

void frmDialogueDDStart::Command5_Click()
{
    auto& m = RORozoModule;
    if (gapdialogue::previous(m.GapDialogueLevel, m.GapDialogueZeroChosen))
        rebuild();
}

void frmDialogueDDStart::rebuild() { restartScreen(false); }

void frmDialogueDDStart::Command1_Click() { Forms::get("frmAccents").Show(); }

void frmDialogueDDStart::Command4_Click() { rebuild(); }

void frmDialogueDDStart::Command2_Click()
{
    auto& m = RORozoModule;
    lines_.clear();
    m.GapDialogueLevel = 0;
    m.GapDialogueZeroChosen = 0;
    returnToFront(windowOf(ExerciseType::Dialogue), &MediaPlayer1);
}

void frmDialogueDDStart::HelpPic_Click() { showHelp(9803, &MediaPlayer1); }

RT_REGISTER_FORM(frmDialogueDDStart)
