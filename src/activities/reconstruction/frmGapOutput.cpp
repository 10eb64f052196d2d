#include "activities/reconstruction/frmGapOutput.h"

#include "activities/TypedAnswer.h"
#include "formats/ExerciseTypes.h"
#include "runtime/Services.h"
#include "runtime/TextBoxLine.h"
#include "shell/Launch.h"
#include "shell/RORozoModule.h"
#include "shell/Scores.h"
#include "shell/StringTable.h"
#include "shell/TextFit.h"

#include <algorithm>
#include <cmath>

using namespace rt;

namespace {

constexpr double kWrapAt = 12000 - 800;   // the window's outer width less 800
constexpr double kTextBottom = 4800;
constexpr OleColor kSolved = 0x0000C0;

double whole(double twips) { return std::nearbyint(twips); }

} // namespace

frmGapOutput::frmGapOutput() : ActivityScreen(FormName, 0xC0FFFF)
{
    Label3.Move(440, 120, 11000, 300);
    Label3.setWordWrap(true);
    Label3.setAutoSize(true);
    Label3.setBackStyle(0);
    Label3.setFont(font("Arial", 11.25, true, true));

    Label1.add(0, GapText::kMaxWords + 1);
    for (Label& l : Label1) {
        l.setAutoSize(true);
        l.setBackStyle(0);
        l.setVisible(false);
    }
    Text1.add(0, GapText::kMaxGaps);
    for (TextBox& box : Text1) {
        box.setVisible(false);
        box.DragDrop = [this](int index, Control& s, double, double) { Text1_DragDrop(index, s); };
    }
    Label4.add(0, GapText::kMaxGaps);
    for (Label& l : Label4) {
        l.setAutoSize(true);
        l.setBackStyle(0);
        l.setVisible(false);
    }
    Label2.add(0, 100);
    for (Label& l : Label2) {
        l.setAutoSize(true);
        l.setBackStyle(0);
        l.setVisible(false);
        l.MouseDown = [this](int index, int, int, double, double) { Label2_MouseDown(index); };
    }

    Line1.setX1(360);
    Line1.setY1(5640);
    Line1.setX2(11040);
    Line1.setY2(5640);
    MediaPlayer1.Move(360, 4920, 4335, 615);
    MediaPlayer1.setAutoStart(false);

    Command1.Move(8760, 5040, 1095, 375);
    Command2.Move(9960, 5040, 1095, 375);
    Command4.Move(8760, 7680, 1095, 375);
    Command3.Move(9960, 7680, 1095, 375);
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    Command4.Click = [this] { Command4_Click(); };
    Command3.Click = [this] { Command3_Click(); };
    designHelpPic(HelpPic, 11280, 7680);
    HelpPic.Click = [this] { HelpPic_Click(); };
    closeBoxClicks(Command3);
}

double frmGapOutput::fitText(double top)
{
    // As the text is laid out: its lines, boxes and all, end above the bank's room.
    return textfit::largestFitting(20, [&](double size) {
        for (int k = 1; k <= gaps_.gapCount(); ++k)
            Text1(k).setFont(font("Arial", size));
        return layoutText(top, size) <= kTextBottom;
    });
}

void frmGapOutput::Form_Load()
{
    const auto& m = RORozoModule;
    setCaption(ActivityCaption(229));
    Command1.setCaption(LangString(201));
    Command2.setCaption(LangString(101));
    Command4.setCaption(LangString(102));
    Command3.setCaption(returnCaption());
    setUpClip(MediaPlayer1, m.MixGapSoundName.isEmpty() ? QString() : m.MixGapSoundPath);

    // A text of more words or gaps than the window holds cannot be played.
    QStringList words, gapWords;
    std::vector<int> positions;
    const bool inRange = m.WordCount >= 1 && m.WordCount <= GapText::kMaxWords && m.GapCount >= 1 &&
                         m.GapCount <= GapText::kMaxGaps && m.TextWords.size() > m.WordCount;
    if (inRange) {
        for (int p = 1; p <= m.WordCount; ++p)
            words << m.TextWords[p];
        for (int k = 1; k <= m.GapCount; ++k) {
            positions.push_back(m.GapPositions[k]);
            gapWords << m.GapWords[k];
        }
    }
    if (!inRange || !gaps_.build(words, positions, gapWords)) {
        Unload();
        Forms::get(windowOf(ExerciseType::MixGap)).Show();
        return;
    }

    Label3.setCaption(m.GapInstructions);
    const double top = 700 + Label3.Height();
    const double size = fitText(top);
    for (int k = 1; k <= gaps_.gapCount(); ++k) {
        Text1(k).setVisible(true);
        Label2(k).setFont(font("Arial", size));
    }
    layoutBank(size);
    wrongAttempts_ = 0;
    // The keyboard starts in the first gap: what the pupil types at once goes into it.
    activitykit::focusFirstOpenGap(gapBoxes());
    // Shown by whoever loads it: its buttons take the room their captions need first.
    textfit::widenButtons(*this);
}

void frmGapOutput::layoutBank(double size)
{
    const QStringList bank = gaps_.drawBank();
    double x = 400, y = 5800;
    for (int r = 1; r <= bank.size(); ++r) {
        Label& l = Label2(r);
        l.setCaption(bank[r - 1]);
        if (x + l.Width() >= 11000) {
            x = 400;
            y += 35 * size;
        }
        l.setLeft(x);
        l.setTop(y);
        l.setVisible(true);
        x += whole(l.Width() + 100);
    }
}

double frmGapOutput::boxWidth(const Label& word, const QString& shown)
{
    static const double f = [this] { return TextWidth(QStringLiteral("f")); }();
    return shown.size() > 9 ? word.Width() + 240 : word.Width() + (11 - shown.size()) * f + 40;
}

// How far the gap at word p (gap k, 0-based) reaches along its line: the mark it carries, the
// box, and the mark moved onto the next word with that word, so that a mark never starts a line
// of its own but goes down with its gap.
double frmGapOutput::gapFootprint(int p, int k, const Label& word)
{
    const QString shown = gaps_.shown(p);
    auto widthOf = [&word](const QString& text) { return textWidthTwips(word.Font(), text); };
    const double blank = widthOf(QStringLiteral(" "));
    double reach = blank + boxWidth(word, shown) + 40;
    if (gaps_.carriesMark(p))
        reach += widthOf(QLatin1Char(' ') + shown.left(1));
    if (p + 1 <= gaps_.wordCount() && gaps_.carriesMark(p + 1)) {
        const QString next = gaps_.shown(p + 1);
        const bool nextIsGap = k + 1 < gaps_.gapCount() && gaps_.position(k + 1) == p + 1;
        reach += widthOf(QLatin1Char(' ') + (nextIsGap ? next.left(1) : next));
    }
    return reach;
}

double frmGapOutput::layoutText(double top, double size)
{
    double x = 400, y = top, bottom = top;
    const int n = gaps_.wordCount();
    const double step = 35 * size;
    belowItsMark_.assign(gaps_.gapCount(), false);
    int k = 0;
    for (int p = 1; p <= n + 1; ++p) {
        Label& l = Label1(p);
        l.setFont(font("Arial", size));
        const QString shown = gaps_.shown(p);
        l.setCaption(QLatin1Char(' ') + shown);
        const bool gap = k < gaps_.gapCount() && gaps_.position(k) == p;
        const double reach = gap ? gapFootprint(p, k, l) : l.Width();
        // A mark moved off a gap stays on that gap's line, which kept room for it: a mark never
        // starts a line.
        if (p <= n && x > 400 && !gaps_.carriesMark(p) && x + reach >= kWrapAt) {
            x = 400;
            y += step;
        }
        l.setLeft(x);
        l.setTop(y);
        l.setVisible(true);
        x += whole(l.Width());
        bottom = std::max(bottom, y + l.Height());
        if (!gap)
            continue;
        TextBox& box = Text1(++k);
        const double width = boxWidth(l, shown);
        const double blank = textWidthTwips(l.Font(), QStringLiteral(" "));
        if (!gaps_.carriesMark(p)) {
            l.setVisible(false);
            x = l.Left();
        } else {
            l.setCaption(QLatin1Char(' ') + shown.left(1));
            x = whole(l.Left() + l.Width());
            // The box, with what must stay beside it, goes down a line when it does not fit
            // after its mark; the mark stays behind.
            if (x + reach - l.Width() >= kWrapAt) {
                x = 400;
                y += step;
                belowItsMark_[k - 1] = true;
            }
        }
        // The box stands on the line of words, centred on it and no lower than its words, a
        // blank after the word or mark before it; tall enough that a typed word shows whole in
        // it, the tails of its letters and a comma included.
        // A pixel more than the style's line, so that a comma's tail stays inside at every size.
        const double height =
            std::max({20 * size, l.Height(), oneLineBoxHeight(box.Font(), box.BorderStyle()) + kTwipsPerPixel});
        box.Move(whole(x + blank), y + (l.Height() - height) / 2, width, height);
        x = box.Left() + width + 40;
        bottom = std::max(bottom, box.Top() + height);
    }
    for (int p = n + 2; p <= GapText::kMaxWords + 1; ++p)
        Label1(p).setVisible(false);
    return bottom;
}

void frmGapOutput::Label2_MouseDown(int index) { Label2(index).Drag(vbBeginDrag); }

void frmGapOutput::Text1_DragDrop(int index, Control& Source)
{
    auto* word = dynamic_cast<Label*>(&Source);
    if (!word || word->Name() != Label2.Name())
        return;
    if (Text1(index).Text().isEmpty())
        Text1(index).setText(word->Caption());
}

void frmGapOutput::Command2_Click()
{
    const int gaps = gaps_.gapCount();
    int right = 0, wrong = 0;
    for (int k = 1; k <= gaps; ++k) {
        TextBox& box = Text1(k);
        const QString typed = activitykit::typedAnswer(box.Text());
        if (!activitykit::isAnswer(typed, gaps_.answer(k - 1))) {
            if (!typed.isEmpty())
                ++wrong;
            box.setText(QString());
            continue;
        }
        ++right;
        if (!box.Visible())
            continue;
        const int p = gaps_.position(k - 1);
        // The word goes where its box was; a mark left on the line above stays there.
        Label& l = belowItsMark_[k - 1] ? Label4(k) : Label1(p);
        l.setFont(Label1(p).Font());
        l.setVisible(true);
        l.setFontBold(true);
        l.setForeColor(kSolved);
        l.setCaption(gaps_.carriesMark(p) && !belowItsMark_[k - 1] ? l.Caption() + typed : typed);
        // Back on the line of words the box was centred on.
        l.setTop(box.Top() + (box.Height() - l.Height()) / 2);
        l.setLeft(box.Left() + (box.Width() - l.Width()) / 2);
        box.setVisible(false);
    }
    wrongAttempts_ += wrong;
    const int score = scores::percentRounded(right, gaps + wrongAttempts_);
    if (right == 0)
        MsgBox(LangString(118) + " = 0%", vbOKOnly, QString());
    else if (right < gaps)
        MsgBox(QStringLiteral("%1 = %2%").arg(LangString(118)).arg(score), vbOKOnly, QString());
    else
        MsgBox(LangString(144) + "\r\r" + LangString(176) + QString::number(score) + "%", vbOKOnly, LangString(140));
    // The keyboard goes back to the first gap still to fill (Check emptied the wrong ones).
    activitykit::focusFirstOpenGap(gapBoxes());
}

std::vector<TextBox*> frmGapOutput::gapBoxes()
{
    std::vector<TextBox*> boxes;
    for (int k = 1; k <= gaps_.gapCount(); ++k)
        boxes.push_back(&Text1(k));
    return boxes;
}

void frmGapOutput::Command1_Click() { Forms::get("frmAccents").Show(); }

void frmGapOutput::Command4_Click() { restartScreen(false); }

void frmGapOutput::Command3_Click()
{
    auto& m = RORozoModule;
    if (m.GapFillPreview == -1 && !singleGame()) {
        MediaPlayer1.Stop();
        Unload();
        Forms::get("frmGapInput").Show();
        m.GapFillPreview = 0;
        return;
    }
    returnToFront(windowOf(ExerciseType::MixGap), &MediaPlayer1);
}

void frmGapOutput::HelpPic_Click() { showHelp(9807, &MediaPlayer1); }

RT_REGISTER_FORM(frmGapOutput)
