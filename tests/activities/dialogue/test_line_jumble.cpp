// Line Jumble: the lines dealt over the rows, drops that move a line just before another with
// its font size, Check's messages with the right rows yellow while the message is open.
#include "testkit/TestKit.h"

#include "activities/dialogue/frmDialogueOut.h"
#include "shell/RORozoModule.h"

using namespace rt;

namespace {

// Four lines for A and three for B fill seven rows. The rows alternate A1, B1, A2 .., in the same
// order that inOrder lists them.
const QStringList kA{"Hello, Sam.", "I'm fine, thanks.", "Where are you going?", "Have a nice day!"};
const QStringList kB{"Hi, Ann. How are you?", "To the station.", "You too."};

class LineJumbleTest : public tk::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        tk::standIn("frmDialFront2");
    }
    // Draws that put line i of speaker A's then speaker B's lines into pool slot places[i].
    frmDialogueOut& open(const QStringList& a, const QStringList& b, std::vector<int> places = {})
    {
        tk::dialogue(a, b);
        RORozoModule.LineJumbleInstructions = "Put the lines in order.";
        // Each line gets the draw (slot + 0.5) / n, the middle of its slot's band, with A's lines
        // drawn first and then B's.
        const int n = int(a.size() + b.size());
        if (places.empty())
            for (int i = 0; i < n; ++i)
                places.push_back(i);
        for (int slot : places)
            tk::fakeRandom().script({(slot + 0.5) / n});
        F<frmDialogueOut>().Show();
        return F<frmDialogueOut>();
    }
    QStringList shown(frmDialogueOut& w)
    {
        QStringList rows;
        for (int p = 0; p < 7; ++p)
            rows << w.row(p).Caption();
        return rows;
    }
    // `look` runs while the message box is open, so a test can see colours that are shown only
    // during the message.
    void check(frmDialogueOut& w, const QString& message, const QString& title, std::function<void()> look = {})
    {
        tk::msgBox().answer(vbOK, message, std::move(look));
        tk::click(w.Command2);
        EXPECT_EQ(tk::msgBox().history.back().prompt, message);
        EXPECT_EQ(tk::msgBox().history.back().title, title);
    }
};

// The dialogue's lines in order: A1, B1, A2 ..
QStringList inOrder(std::initializer_list<int> order)
{
    const QStringList lines{kA[0], kB[0], kA[1], kB[1], kA[2], kB[2], kA[3]};
    QStringList out;
    for (int i : order)
        out << lines[i];
    return out;
}

TEST_F(LineJumbleTest, SpeakerALinesThenBLinesAreDealtOverThePool)
{
    // Pool: A lines into places 3, 0, 5, 1; B lines into 6, 2, 4. A rows show places 0..3,
    // B rows places 4..6.
    auto& w = open(kA, kB, {3, 0, 5, 1, 6, 2, 4});
    // Rows take places in turn from A's block and B's block: row 0 place 0 (A2), row 1 place 4
    // (B3), row 2 place 1 (A4), row 3 place 5 (A3), row 4 place 2 (B2), row 5 place 6 (B1), row 6
    // place 3 (A1).
    EXPECT_EQ(shown(w), QStringList({kA[1], kB[2], kA[3], kA[2], kB[1], kB[0], kA[0]}));
    EXPECT_FALSE(w.Label2(3).Visible());
    EXPECT_FALSE(w.Label4(3).Visible());
    EXPECT_TRUE(w.Label1(3).Visible());
    EXPECT_EQ(w.Label2(0).Tag(), "1");
    EXPECT_DOUBLE_EQ(w.Label2(0).Top(), 1200);
    EXPECT_EQ(w.Label5.Caption(), "Put the lines in order.");
    EXPECT_EQ(w.Caption(), "Line Jumble - Corvandel - Untitled");
    EXPECT_EQ(w.Command4.Caption(), "Return");
    tk::saveCapture(w, "line_jumble");
}

TEST_F(LineJumbleTest, ThreeALinesAndOneBLinePlayAllFourEachNamedForItsSpeaker)
{
    auto& w = open({"a1", "a2", "a3"}, {"b1"});
    QStringList rows, numbers;
    for (int p = 0; p < 4; ++p) {
        rows << w.row(p).Caption();
        numbers << w.number(p).Caption();
    }
    rows.sort();
    EXPECT_EQ(rows, QStringList({"a1", "a2", "a3", "b1"}));
    // After B's one line, the remaining rows are A's, numbered on as 2 A and 3 A.
    EXPECT_EQ(numbers, QStringList({"1 A:", "1 B:", "2 A:", "3 A:"}));
    EXPECT_FALSE(w.row(4).Visible());
    EXPECT_FALSE(w.number(4).Visible());
}

TEST_F(LineJumbleTest, ADroppedLineEndsUpJustBeforeTheLineItWasDroppedOn)
{
    const struct {
        int from, onto;
        QStringList after;
    } cases[] = {
        {4, 0, inOrder({4, 0, 1, 2, 3, 5, 6})},
        {0, 4, inOrder({1, 2, 3, 0, 4, 5, 6})},
        {2, 2, inOrder({0, 1, 2, 3, 4, 5, 6})},
        {2, 3, inOrder({0, 1, 2, 3, 4, 5, 6})},
        {6, 5, inOrder({0, 1, 2, 3, 4, 6, 5})},
    };
    for (const auto& c : cases) {
        auto& w = open(kA, kB);
        tk::drag(w.row(c.from), w.row(c.onto));
        EXPECT_EQ(shown(w), c.after) << c.from << " onto " << c.onto;
        // The dragged row turns black whether or not the order changed.
        EXPECT_EQ(w.row(c.from).ForeColor(), OleColor(vbBlack));
        w.Unload();
    }
}

TEST_F(LineJumbleTest, ALineCarriesItsFontSizeToItsNewRow)
{
    const QString longLine = tk::numbered("Extraordinarily%1", 7).join(' ');
    auto& w = open({longLine, "Fine."}, {"Hi."});
    const double size = w.row(0).FontSize();
    // Seven long words shrink the first row below 14 points in its 9015-wide box.
    EXPECT_LT(size, 14);
    EXPECT_TRUE(w.row(0).FontBold());
    EXPECT_DOUBLE_EQ(w.row(0).Width(), 9015);
    // Moving row 0 onto row 2 gives Hi., the long line, Fine. The long line keeps its smaller size
    // in row 1, and Hi. is back at 14 points in row 0.
    tk::drag(w.row(0), w.row(2));
    EXPECT_EQ(w.row(1).Caption(), longLine);
    EXPECT_EQ(w.row(1).FontSize(), size);
    EXPECT_EQ(w.row(0).FontSize(), 14);
    EXPECT_DOUBLE_EQ(w.row(1).Left(), 960);
    EXPECT_EQ(w.row(1).Tag(), "1");
}

TEST_F(LineJumbleTest, DropsElsewhereOnlyTurnTheLineBlackOrLeaveItDarkRed)
{
    auto& w = open(kA, kB);
    tk::drag(w.row(1), w.Label3(2));
    EXPECT_EQ(w.row(1).ForeColor(), OleColor(vbBlack));
    // A drop on the background only turns the line black. Command3 has no drop handler, so the
    // drag colour stays there.
    tk::dragTo(w.row(1), w, 11700, 4000);
    EXPECT_EQ(w.row(1).ForeColor(), OleColor(vbBlack));
    tk::drag(w.row(1), w.Command3);
    EXPECT_EQ(w.row(1).ForeColor(), OleColor(0x0000C0));
    // None of these drops changes the order.
    EXPECT_EQ(shown(w), inOrder({0, 1, 2, 3, 4, 5, 6}));
}

TEST_F(LineJumbleTest, CheckScoresTheRowsAndMarksTheRightOnesWhileTheMessageIsOpen)
{
    auto& w = open(kA, kB);
    tk::drag(w.row(0), w.row(4));
    check(w, "Score = 42%", "Some answers incorrect.", [&] {
        for (int p = 0; p < 7; ++p)
            EXPECT_EQ(w.row(p).BackColor(), OleColor(p >= 4 ? 0x80FFFF : vbWhite)) << p;
    });
    for (int p = 0; p < 7; ++p)
        EXPECT_EQ(w.row(p).BackColor(), OleColor(vbWhite)) << p;

    tk::drag(w.row(3), w.row(0));
    check(w, "100% All Correct!", "Well done!");
    w.Unload();

    // Identical lines are right in either row.
    auto& none = open({"Hi."}, {"Bye."}, {1, 0});
    check(none, "0% No correct answers!", "Wrong !!");
    none.Unload();
    // Swapping the two identical A lines changes no row's text, so every row counts as right.
    auto& same = open({"Hello.", "Hello."}, {"Hi."}, {1, 0, 2});
    check(same, "100% All Correct!", "Well done!");
}

TEST_F(LineJumbleTest, RestartDealsAgainAndReturnShowsTheFrontPage)
{
    auto& w = open({"One.", "Three."}, {"Two."});
    // Three draws for the new deal. The second, 0.1, lies in the lowest of three bands and sends
    // A's second line, Three., to place 0, which row 0 shows.
    tk::fakeRandom().script({0.9, 0.1, 0.5});
    tk::click(w.Command3);
    EXPECT_EQ(F<frmDialogueOut>().row(0).Caption(), "Three.");
    tk::msgBox().answer(vbOK, "The lines of the dialogue have been mixed up.");
    // HelpPic shows its message, and Command4 then unloads the screen and shows the front page.
    tk::click(F<frmDialogueOut>().HelpPic);
    tk::click(F<frmDialogueOut>().Command4);
    EXPECT_FALSE(F<frmDialogueOut>().loaded());
    EXPECT_TRUE(Forms::get("frmDialFront2").Visible());
}

} // namespace
