// Gap Fill: marks moved off gap words, the flow of words and boxes, the bank dragged into
// boxes, Check with its wrong attempts and messages, the size estimate, Accents and Return.
#include "testkit/TestKit.h"

#include "activities/reconstruction/frmGapOutput.h"
#include "runtime/Errors.h"
#include "runtime/Seam.h"
#include "shell/RORozoModule.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <map>
#include <utility>

using namespace rt;

namespace {

class GapFillTest : public tk::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        tk::standIn("frmExampPupStart");
        tk::standIn("frmGapInput");
    }
    frmGapOutput& open(const QString& text, const std::vector<int>& gaps)
    {
        tk::mixGapText(text, gaps);
        RORozoModule.GapInstructions = "Fill in the gaps.";
        F<frmGapOutput>().Show();
        return F<frmGapOutput>();
    }
    // Checks and expects the message and its title.
    void check(frmGapOutput& w, const QString& message, const QString& title)
    {
        tk::msgBox().answer(vbOK, message);
        tk::click(w.Command2);
        EXPECT_EQ(tk::msgBox().history.back().prompt, message);
        EXPECT_EQ(tk::msgBox().history.back().title, title);
    }
};

TEST_F(GapFillTest, AMarkEndingAGapWordMovesOntoTheNextWord)
{
    auto& w = open("He left. Then he left!? home ok?", {2, 5, 7});
    EXPECT_EQ(w.Label1(1).Caption(), " He");
    EXPECT_FALSE(w.Label1(2).Visible());
    EXPECT_TRUE(w.Text1(1).Visible());
    EXPECT_EQ(w.Label1(3).Caption(), " . Then");
    EXPECT_GT(w.Label1(3).Left(), w.Text1(1).Left() + w.Text1(1).Width());
    EXPECT_EQ(w.Label1(6).Caption(), " ? home");
    EXPECT_EQ(w.Label1(8).Caption(), " ? ");
    EXPECT_FALSE(w.Label1(9).Visible());
    EXPECT_FALSE(w.Text1(4).Visible());

    w.Text1(1).setText("left.");
    w.Text1(2).setText("Left");
    w.Text1(3).setText("ok");
    check(w, "Score = 20%", "");
    EXPECT_TRUE(w.Text1(1).Text().isEmpty());
    EXPECT_FALSE(w.Text1(3).Visible());
    EXPECT_EQ(w.Label1(7).Caption(), "ok");
    EXPECT_TRUE(w.Label1(7).Visible());
    EXPECT_TRUE(w.Label1(7).Font().Bold);
    EXPECT_EQ(w.Label1(7).ForeColor(), OleColor(0x0000C0));
    EXPECT_EQ(w.Label1(8).Caption(), " ? ");

    w.Text1(1).setText("left");
    w.Text1(2).setText("left!");
    check(w, "Finished!\r\rYour final score is 60%", "Well done!");
    EXPECT_EQ(w.Label1(3).Caption(), " . Then");
    EXPECT_EQ(w.Label1(2).Caption(), "left");
    w.Unload();

    // A gap right after a gap that ended in a mark: the mark stands alone between the boxes.
    auto& two = open("Go now. Run", {2, 3});
    EXPECT_EQ(two.Label1(3).Caption(), " .");
    EXPECT_TRUE(two.Label1(3).Visible());
    EXPECT_GE(two.Text1(2).Left(), two.Label1(3).Left() + two.Label1(3).Width() - 1);
    two.Text1(1).setText("now");
    two.Text1(2).setText("Run");
    check(two, "Finished!\r\rYour final score is 100%", "Well done!");
    EXPECT_EQ(two.Label1(3).Caption(), " .Run");
}

TEST_F(GapFillTest, AMarkAfterAGapStaysOnTheGapsLineWhereverTheLineEnds)
{
    // The gap with its comma walks along the first line until it meets the line's end.
    for (int before = 10; before <= 30; ++before) {
        QStringList words = tk::numbered("word%1", before);
        words << "answer," << "afterwards" << "more" << "words";
        auto& w = open(words.join(' '), {before + 1});
        const int p = before + 2;   // the word that carries the comma
        ASSERT_EQ(w.Label1(p).Caption(), " , afterwards");
        EXPECT_EQ(w.Label1(p).Top(), w.Label1(p - 1).Top()) << before;
        EXPECT_GT(w.Label1(p).Left(), w.Text1(1).Left()) << before;
        EXPECT_LT(w.Label1(p).Left() + w.Label1(p).Width(), 12000 - 800) << before;
        w.Unload();
    }
}

// What the text shows, line by line from the left: visible word labels and open boxes.
struct Shown {
    double left;
    QString text;
};
std::map<int, std::vector<Shown>> linesOf(frmGapOutput& w)
{
    std::map<int, std::vector<Shown>> lines;
    auto add = [&](const Control& c, const QString& text) {
        lines[qRound((c.Top() + c.Height() / 2) / 100)].push_back({c.Left(), text});
    };
    for (int p = 1; p <= 201; ++p)
        if (w.Label1(p).Visible() && !w.Label1(p).Caption().trimmed().isEmpty())
            add(w.Label1(p), w.Label1(p).Caption().trimmed());
    for (int k = 1; k <= 60; ++k) {
        if (w.Text1(k).Visible())
            add(w.Text1(k), "[]");
        if (w.Label4(k).Visible())
            add(w.Label4(k), w.Label4(k).Caption().trimmed());
    }
    for (auto& [y, items] : lines)
        std::sort(items.begin(), items.end(), [](const Shown& a, const Shown& b) { return a.left < b.left; });
    return lines;
}

TEST_F(GapFillTest, InARunOfGapsWithMarksNoMarkStartsALineBeforeOrAfterCheck)
{
    // The run of three gaps walks along the first line until each of its marks has met the
    // line's end.
    for (int before = 6; before <= 30; ++before) {
        SCOPED_TRACE(before);
        QStringList words = tk::numbered("word%1", before);
        words << "bread," << "milk," << "eggs," << "and" << "butter.";
        auto& w = open(words.join(' '), {before + 1, before + 2, before + 3, before + 5});
        for (int k = 1; k <= 4; ++k)
            w.Text1(k).setText(RORozoModule.GapWords[k].chopped(1));
        for (bool checked : {false, true}) {
            if (checked)
                check(w, "Finished!\r\rYour final score is 100%", "Well done!");
            QString text;
            for (const auto& [y, items] : linesOf(w)) {
                const QChar first = items.front().text.front();
                EXPECT_FALSE(first == u',' || first == u'.') << "a line starts with " << items.front().text.toStdString();
                for (const Shown& item : items)
                    text += item.text + ' ';
                for (const Shown& item : items)
                    EXPECT_LT(item.left, 12000 - 800) << item.text.toStdString();
            }
            // After Check the words read in order, each mark after its word.
            if (checked) {
                EXPECT_TRUE(text.remove(u' ').endsWith("bread,milk,eggs,andbutter.")) << text.toStdString();
            }
        }
        w.Unload();
    }
}

TEST_F(GapFillTest, WrongAttemptsLowerTheScoreUntilTheEnd)
{
    auto& w = open("one two three four five", {1, 2, 3, 4});
    check(w, "Score = 0%", "");
    for (int k = 1; k <= 3; ++k)
        w.Text1(k).setText(RORozoModule.GapWords[k]);
    w.Text1(4).setText("wrong");
    check(w, "Score = 60%", "");
    EXPECT_TRUE(w.Text1(4).Text().isEmpty());
    EXPECT_TRUE(w.Text1(4).Visible());
    tk::typeText(w.Text1(4), "four");
    check(w, "Finished!\r\rYour final score is 80%", "Well done!");
    check(w, "Finished!\r\rYour final score is 80%", "Well done!");
}

TEST_F(GapFillTest, BlanksAtTheEndsOfATypedAnswerDoNotMakeItWrong)
{
    auto& w = open("bore da ma nos", {2, 3, 4});
    tk::typeText(w.Text1(1), "da ");
    tk::typeText(w.Text1(2), QString::fromUtf8("  ma\u00a0"));   // a non-breaking space too
    w.Text1(3).setText("   ");                                     // only blanks: not an attempt
    check(w, "Score = 67%", "");
    EXPECT_FALSE(w.Text1(1).Visible());
    EXPECT_FALSE(w.Text1(2).Visible());
    EXPECT_EQ(w.Label1(3).Caption(), "ma");   // the word shown as it is written
    EXPECT_TRUE(w.Text1(3).Visible());
    tk::typeText(w.Text1(3), "no s");          // a blank inside a word still counts
    check(w, "Score = 50%", "");
    tk::typeText(w.Text1(3), "nos ");
    check(w, "Finished!\r\rYour final score is 75%", "Well done!");
}

TEST_F(GapFillTest, ScoresRoundHalvesToEven)
{
    const struct {
        int right;
        QString message;
    } cases[] = {{1, "Score = 12%"}, {7, "Score = 88%"}};
    for (const auto& c : cases) {
        auto& w = open("a b c d e f g h", {1, 2, 3, 4, 5, 6, 7, 8});
        for (int k = 1; k <= c.right; ++k)
            w.Text1(k).setText(RORozoModule.GapWords[k]);
        check(w, c.message, "");
        w.Unload();
    }
}

TEST_F(GapFillTest, BankWordsDropIntoEmptyBoxesOnly)
{
    tk::fakeRandom().script({0.9, 0.0, 0.5});
    auto& w = open("cats like warm milk", {1, 3, 4});
    ASSERT_EQ(w.Label2(1).Caption(), "warm");
    EXPECT_EQ(w.Label2(3).Caption(), "cats");
    EXPECT_FALSE(w.Label2(4).Visible());
    tk::drag(w.Label2(1), w.Text1(2));
    tk::drag(w.Label2(1), w.Text1(3));
    tk::drag(w.Label2(3), w.Text1(2));
    EXPECT_EQ(w.Text1(2).Text(), "warm");
    EXPECT_EQ(w.Text1(3).Text(), "warm");
    EXPECT_TRUE(w.Label2(1).Visible());
    tk::drag(w.Label2(3), w.Text1(1));
    EXPECT_EQ(w.Text1(1).Text(), "cats");
    check(w, "Score = 50%", "");
}

// Where the text's lowest word or box ends.
double textBottom(frmGapOutput& w)
{
    double bottom = 0;
    for (Label& l : w.Label1)
        if (l.Visible())
            bottom = std::max(bottom, l.Top() + l.Height());
    for (TextBox& b : w.Text1)
        if (b.Visible())
            bottom = std::max(bottom, b.Top() + b.Height());
    return bottom;
}

TEST_F(GapFillTest, TheTextTakesTheLargestSizeItsRoomAboveTheBankHolds)
{
    // A short text stands at 20 points; longer ones at the largest size whose lines, as laid out,
    // end above the bank's room at 4800 twips, each within the line's end.
    const struct {
        int words;
        double below, above;
        double reaches;   // where its lowest line ends at least
    } cases[] = {{3, 20, 20, 0}, {120, 8, 8, 3900}, {200, 7, 7, 4500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        auto& w = open(tk::numbered("sentence%1", c.words).join(' '), {1, c.words / 2 + 1, c.words});
        const double size = w.Text1(1).FontSize();
        EXPECT_GE(size, c.below);
        EXPECT_LE(size, c.above);
        EXPECT_EQ(w.Label1(2).FontSize(), size);
        EXPECT_LE(textBottom(w), 4800);
        for (Label& l : w.Label1) {
            if (l.Visible()) {
                EXPECT_LE(l.Left() + l.Width(), 11200 + 1);
            }
        }
        // The lines take the height down to the bank's room.
        EXPECT_GE(textBottom(w), c.reaches);
        w.Unload();
    }
}

TEST_F(GapFillTest, GapsOrWordsPastTheWindowRefuseTheLoad)
{
    tk::mixGapText("a b", {1});
    RORozoModule.GapCount = 61;
    EXPECT_THROW(F<frmGapOutput>().Show(), RuntimeError);
    tk::mixGapText(tk::numbered("w%1", 201).join(' '), {1});
    EXPECT_THROW(F<frmGapOutput>().Show(), RuntimeError);
    tk::mixGapText("a b", {1});
    RORozoModule.GapCount = 0;
    EXPECT_THROW(F<frmGapOutput>().Show(), RuntimeError);
    EXPECT_TRUE(Forms::get("frmExampPupStart").Visible());
}

TEST_F(GapFillTest, ReturnGoesBackToWhereTheGapFillCameFrom)
{
    RORozoModule.GapFillPreview = -1;
    auto& w = open("a b c", {2});
    tk::click(w.Command3);
    EXPECT_TRUE(Forms::get("frmGapInput").Visible());
    EXPECT_EQ(RORozoModule.GapFillPreview, 0);
    EXPECT_FALSE(F<frmGapOutput>().loaded());

    auto& again = open("a b c", {2});
    tk::click(again.Command3);
    EXPECT_TRUE(Forms::get("frmExampPupStart").Visible());

    App::setProgram(App::Program::Play);
    RORozoModule.SingleGameCode = "_gap_";
    Forms::get("frmExampPupStart").Load();
    auto& single = open("a b c", {2});
    EXPECT_EQ(single.Command3.Caption(), "Close");
    tk::click(single.Command3);
    App::setProgram(App::Program::Create);
    EXPECT_FALSE(Forms::get("frmExampPupStart").loaded());
}

TEST_F(GapFillTest, AccentsOpenBesideTheActivity)
{
    auto& w = open("a b c", {2});
    EXPECT_FALSE(w.MediaPlayer1.Visible());
    tk::click(w.Command1);
    EXPECT_TRUE(Forms::get("frmAccents").Visible());
    EXPECT_TRUE(w.Visible());
}

// A pupil who types at once types into the first gap: no letter is lost, and the blank after
// the word opens no palette.
TEST_F(GapFillTest, TheKeyboardStartsInTheFirstGap)
{
    auto& w = open(QString::fromUtf8("Je me l\u00e8ve t\u00f4t"), {3, 4});
    for (const QChar c : QString::fromUtf8("l\u00e8ve "))
        tk::typeCharacter(w, QString(c));
    EXPECT_EQ(w.Text1(1).Text(), QString::fromUtf8("l\u00e8ve "));
    EXPECT_TRUE(w.Text1(2).Text().isEmpty());
    EXPECT_FALSE(tk::isLoaded("frmAccents"));
    // So after Restart.
    tk::click(w.Command4);
    auto& again = F<frmGapOutput>();
    tk::typeCharacter(again, "t");
    EXPECT_EQ(again.Text1(1).Text(), "t");
}

// After Check the keyboard is back in the first gap still to fill, past the solved ones: what
// the pupil types next goes into it, not onto the Check button.
TEST_F(GapFillTest, AfterCheckTheKeyboardIsInTheFirstGapLeftToFill)
{
    const struct {
        QStringList typed;
        int expected;
    } cases[] = {
        {{"one", "too", ""}, 2},     // the first wrong one, with an empty one after it
        {{"", "two", "thre"}, 1},    // an empty one before a wrong one
        {{"one", "two", ""}, 3},     // only an empty one left
    };
    for (const auto& c : cases) {
        auto& w = open("one two three four", {1, 2, 3});
        for (int k = 1; k <= 3; ++k)
            w.Text1(k).setText(c.typed[k - 1]);
        tk::msgBox().answer(vbOK);
        w.Command2.SetFocus();   // where a pupil's click leaves the keyboard
        tk::click(w.Command2);
        tk::typeCharacter(w, "x");
        for (int k = 1; k <= 3; ++k)
            EXPECT_EQ(w.Text1(k).Text() == "x", k == c.expected) << c.expected << " " << k;
        w.Unload();
    }
}

// A word typed into a gap shows whole in its box at any size the text takes: the box centres its
// line in the room inside its frame, and every letter, the tails of g and p and a comma
// included, lies within that room.
TEST_F(GapFillTest, ATypedWordShowsWholeInItsBox)
{
    const QString shortText = "I bambini giocano, poi mangiano.";
    const QString longText = tk::numbered("parola%1", 190).join(' ') + " giocano, poi.";
    for (const auto& [text, gap] : {std::pair{shortText, 3}, std::pair{longText, 191}}) {
        auto& w = open(text, {gap});
        TextBox& box = w.Text1(1);
        tk::typeText(box, QStringLiteral("giocano,"));
        auto* edit = qobject_cast<QLineEdit*>(Seam::widget(box));
        ASSERT_NE(edit, nullptr);
        QStyleOptionFrame frame;
        frame.initFrom(edit);
        frame.rect = QRect(0, 0, qRound(px(box.Width())), qRound(px(box.Height())));
        frame.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, edit);
        const QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &frame, edit);
        const QFontMetrics fm(edit->font(), edit);
        const int baseline = room.top() + (room.height() - fm.height() + 1) / 2 + fm.ascent();
        const QRectF letters = QFontMetricsF(edit->font(), edit).tightBoundingRect(edit->text());
        EXPECT_EQ(edit->text(), "giocano,");
        EXPECT_GE(baseline + letters.top(), room.top()) << box.FontSize();
        EXPECT_LE(baseline + letters.bottom(), room.bottom() + 1) << box.FontSize();
        // The box still stands on its line, between the lines above and below.
        EXPECT_LT(box.Height(), 35 * box.FontSize()) << box.FontSize();
        w.Unload();
    }
}

// Its messages' buttons speak the exercise's language, as the screen does.
TEST_F(GapFillTest, ItsMessagesButtonsSpeakTheExercisesLanguage)
{
    for (const auto& [language, ok] : {std::pair{0, "OK"}, std::pair{300, "Iawn"}}) {
        auto& w = open("bore da", {2});
        RORozoModule.LanguageOffset = language;
        w.Text1(1).setText("da");
        tk::msgBox().answer(vbOK);
        tk::click(w.Command2);
        EXPECT_EQ(tk::msgBox().history.back().buttons, QStringList{QString::fromLatin1(ok)});
        w.Unload();
    }
}

TEST_F(GapFillTest, ALongTextAndItsBankShowWhole)
{
    QStringList words;
    std::vector<int> gaps;
    for (int p = 1; p <= 120; ++p) {
        words << (p % 7 == 0 ? QStringLiteral("evening.") : QStringLiteral("word%1").arg(p));
        if (p % 4 == 0)
            gaps.push_back(p);
    }
    auto& w = open(words.join(' '), gaps);
    for (int k = 1; k <= int(gaps.size()); ++k)
        EXPECT_LE(w.Text1(k).Left() + w.Text1(k).Width(), 11880) << k;
    EXPECT_LE(w.Label2(int(gaps.size())).Top() + w.Label2(int(gaps.size())).Height(), 7680);
    tk::saveCapture(w, "frmGapOutput");
}

} // namespace
