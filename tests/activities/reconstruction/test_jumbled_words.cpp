// Jumbled Words on Text Match and Sound Match: rows as drawn, refusals, drops by the mouse,
// the Check's locking and messages, the numbers' clips, Return.
#include "testkit/TestKit.h"

#include "activities/reconstruction/frmSMatchMix.h"
#include "activities/reconstruction/frmTMatchMix.h"
#include "runtime/Errors.h"
#include "shell/RORozoModule.h"

using namespace rt;

namespace {

// Collects the captions of a row's visible labels in index order. The tests read that as
// left-to-right order, because a drop rewrites captions over labels that keep their places, as the
// margin check at the end of the mouse-drop test shows.
QStringList shown(const ControlArray<Label>& row)
{
    QStringList out;
    for (const Label& l : row)
        if (l.Visible())
            out << l.Caption();
    return out;
}

// Each test runs ScreenTest's setup, then tk::standIn for the two front pages and the two sound
// output forms that the Return tests show or expect unloaded.
class JumbledWordsTest : public tk::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        tk::standIn("frmTextFront");
        tk::standIn("frmSoundFront");
        tk::standIn("frmSoundMatchOut");
        tk::standIn("frmSepSoundOut");
    }
    // Three Text Match rows "a b c", "d e f", "g h i", drawn reversed unless fractions are
    // given.
    frmTMatchMix& openText(std::initializer_list<double> draws = {0.9, 0.4, 0.0, 0.9, 0.4, 0.0, 0.9, 0.4, 0.0})
    {
        // A row holds the words of both parts of its item, so each row here has three words and
        // consumes three scripted fractions; 0.9, 0.4, 0.0 lays a row out reversed, as c b a.
        tk::matchPairs({"a b", "d e", "g h"}, {"c", "f", "i"});
        tk::fakeRandom().script(draws);
        F<frmTMatchMix>().Show();
        return F<frmTMatchMix>();
    }
    // Puts a row's words in the given order, each in turn sent to the end of its row.
    static void arrange(Form& w, ControlArray<Label>& row, const QStringList& words)
    {
        // A word dropped on the background goes to its row's end, so moving the words in the
        // wanted order leaves them in it: from c b a, moving a, then b, then c gives c b a, c a b,
        // a b c.
        for (const QString& word : words)
            for (Label& l : row)
                if (l.Visible() && l.Caption() == "  " + word) {
                    tk::dragTo(l, w, 300, 300);
                    break;
                }
    }
};

TEST_F(JumbledWordsTest, ARowShowsTheItemsWordsAfterTwoBlanksInDrawnOrder)
{
    tk::matchPairs({"Good morning"}, {"Bonjour"});
    tk::fakeRandom().script({0.9, 0.0, 0.5});
    auto& w = F<frmTMatchMix>();
    w.Show();
    // The one item's three words come from both of its parts, each caption led by two blanks, in
    // the order the three fractions chose.
    EXPECT_EQ(shown(w.Label1), (QStringList{"  morning", "  Bonjour", "  Good"}));
    EXPECT_EQ(w.Caption(), "Jumbled Words - Corvandel - Untitled");
    // With a single item only row number 0 shows, and index 0 of the word labels and the whole
    // second row stay hidden.
    EXPECT_TRUE(tk::onScreen(w.Label17(0)));
    EXPECT_FALSE(w.Label17(1).Visible());
    EXPECT_FALSE(w.Label2(1).Visible());
    EXPECT_FALSE(w.Label1(0).Visible());
    EXPECT_FALSE(w.MediaPlayer1.Visible());

    tk::matchPairs({"a b"}, {"c"});
    tk::fakeRandom().script({0.9, 0.9, 0.1, 0.5});
    // After Command3 the screen shows the new pair in a new order, so it is read again through F
    // rather than through w.
    tk::click(w.Command3);
    EXPECT_EQ(shown(F<frmTMatchMix>().Label1), (QStringList{"  b", "  c", "  a"}));
}

TEST_F(JumbledWordsTest, AnItemOfTwoDifferentWordsNeverShowsInItsOwnOrder)
{
    tk::matchPairs({"dog", "la"}, {"ci", "la"});
    tk::fakeRandom().script({0.0, 0.9, 0.0, 0.9});   // both first drawn as typed
    auto& w = F<frmTMatchMix>();
    w.Show();
    // Both items drew their typed order, yet dog and ci show reversed, while la la looks the same
    // in every order and shows as it is.
    EXPECT_EQ(shown(w.Label1), (QStringList{"  ci", "  dog"}));
    EXPECT_EQ(shown(w.Label2), (QStringList{"  la", "  la"}));
}

TEST_F(JumbledWordsTest, AnItemOfTooManyOrTooFewWordsRefusesTheLoad)
{
    const struct {
        QString text;
        QString message, title;
    } cases[] = {
        {tk::numbered("w%1", 20).join(' '), "The maximum number of words is 20", "Too many words"},
        {"", "The minimum number of words is 2", "Too few words"},
    };
    for (const auto& c : cases) {
        // The fixed part one adds a word, so twenty jumbled words make 21, over the maximum, and
        // an empty part leaves 1, under the minimum.
        tk::matchPairs({"one"}, {c.text});
        tk::msgBox().answer(vbOK, c.message);
        EXPECT_THROW(F<frmTMatchMix>().Show(), RuntimeError);
        EXPECT_EQ(tk::msgBox().history.back().title, c.title);
        EXPECT_FALSE(F<frmTMatchMix>().loaded());
        // A refused load shows the front page instead; hiding it again lets the next case prove
        // that it was shown anew.
        EXPECT_TRUE(Forms::get("frmTextFront").Visible());
        Forms::get("frmTextFront").Hide();
    }
    // More items than rows: refused without indexing past the rows.
    tk::matchPairs(tk::numbered("p %1", 17), tk::numbered("a %1", 17));
    EXPECT_THROW(F<frmTMatchMix>().Show(), RuntimeError);
}

TEST_F(JumbledWordsTest, WordsDroppedWithTheMouseMoveWithinTheirRowOnly)
{
    auto& w = openText();
    arrange(w, w.Label1, {"a", "b", "c"});
    arrange(w, w.Label2, {"d", "e", "f"});
    const QStringList abc{"  a", "  b", "  c"};
    const struct {
        const char* what;
        std::function<void()> drop;
        QStringList row1;
    } cases[] = {
        {"on itself", [&] { tk::drag(w.Label1(2), w.Label1(2)); }, abc},
        {"on its right neighbour", [&] { tk::drag(w.Label1(1), w.Label1(2)); }, abc},
        {"on another row", [&] { tk::drag(w.Label1(1), w.Label2(3)); }, abc},
        {"on a row number", [&] { tk::drag(w.Label1(1), w.Label17(0)); }, abc},
        {"first on last", [&] { tk::drag(w.Label1(1), w.Label1(3)); }, {"  b", "  a", "  c"}},
        {"on the frame", [&] { tk::dragTo(w.Label1(1), w, 5000, 7500); }, {"  b", "  c", "  a"}},
        {"on the background", [&] { tk::dragTo(w.Label1(1), w, 300, 300); }, {"  b", "  c", "  a"}},
        {"last on the background", [&] { tk::dragTo(w.Label1(3), w, 300, 300); }, abc},
    };
    // A drop on a word puts the dragged word just before it, so a on c gives b a c; a drop on the
    // frame or background sends it to the end, and a drop off its row changes nothing.
    for (const auto& c : cases) {
        c.drop();
        EXPECT_EQ(shown(w.Label1), c.row1) << c.what;
        EXPECT_EQ(shown(w.Label2), (QStringList{"  d", "  e", "  f"})) << c.what;
        // Back to a b c for the next case.
        // Each word in turn to the end of its row.
        for (const QString& word : abc)
            for (int k = 1; k <= 3; ++k)
                if (w.Label1(k).Caption() == word) {
                    tk::dragTo(w.Label1(k), w, 300, 300);
                    break;
                }
        ASSERT_EQ(shown(w.Label1), abc) << c.what;
    }
    // The row is laid out again, touching words from the left margin.
    tk::drag(w.Label1(3), w.Label1(1));
    // After c is dropped on a the row reads c a b, its first word at the 800-twip margin and the
    // next within a twip of the first's right edge.
    EXPECT_DOUBLE_EQ(w.Label1(1).Left(), 800);
    EXPECT_NEAR(w.Label1(2).Left(), w.Label1(1).Left() + w.Label1(1).Width(), 1);
}

TEST_F(JumbledWordsTest, CheckLocksCompleteRowsAndReportsTheCount)
{
    // Row 1 put in order; rows 2 and 3 reversed.
    auto& w = openText();
    arrange(w, w.Label1, {"a", "b", "c"});
    // Only row 1 is in order, so the count is one of three.
    tk::msgBox().answer(vbOK, "1 out of 3.");
    tk::click(w.Command2);
    EXPECT_EQ(tk::msgBox().history.back().title, "Some answers incorrect.");
    // A complete row is locked: disabled, BackStyle 1 and two more blanks after its last word,
    // while unfinished rows stay enabled.
    EXPECT_FALSE(w.Label1(1).Enabled());
    EXPECT_EQ(w.Label1(1).BackStyle(), 1);
    EXPECT_EQ(w.Label1(3).Caption(), "  c  ");
    EXPECT_TRUE(w.Label2(1).Enabled());

    // A word of another row dropped on a locked row changes nothing.
    tk::drag(w.Label2(1), w.Label1(2));
    EXPECT_EQ(shown(w.Label1), (QStringList{"  a", "  b", "  c  "}));
    EXPECT_EQ(shown(w.Label2), (QStringList{"  f", "  e", "  d"}));

    // Rows 2 and 3 read f e d: sending f to the end gives e d f, then dropping d on e gives d e f.
    for (auto* row : {&w.Label2, &w.Label3}) {
        tk::dragTo((*row)(1), w, 300, 300);
        tk::drag((*row)(2), (*row)(1));
    }
    // A second Check repeats the finish message, and the locked rows' last captions keep a single
    // pair of trailing blanks.
    for (int twice = 0; twice < 2; ++twice) {
        tk::msgBox().answer(vbOK, "Well done! All Correct!");
        tk::click(w.Command2);
        EXPECT_EQ(tk::msgBox().history.back().title, "Finished!");
    }
    EXPECT_EQ(w.Label1(3).Caption(), "  c  ");
    EXPECT_EQ(w.Label3(3).Caption(), "  i  ");
}

TEST_F(JumbledWordsTest, CheckMessagesOfBothKinds)
{
    const double reversed[] = {0.9, 0.4, 0.0};
    const struct {
        bool sound;
        int inOrder;
        QString message, title;
    } cases[] = {
        {false, 0, "0 out of 3.", "No correct answers!"},
        {true, 1, "Score = 1 out of 3.", "Some answers incorrect."},
        {true, 0, "Score = 0 out of 3", "No correct answers!"},
    };
    for (const auto& c : cases) {
        std::deque<double> draws;
        for (int r = 0; r < 3; ++r)
            for (double d : reversed)
                draws.push_back(d);
        tk::fakeRandom().scripted = draws;
        // One pointer serves both screens; Label1 is reached through JumbledWordsScreen, and the
        // reference cast throws std::bad_cast if a screen is not one.
        ActivityScreen* w;
        if (c.sound) {
            tk::soundMatch({"a b c", "d e f", "g h i"});
            w = &F<frmSMatchMix>();
        } else {
            tk::matchPairs({"a b", "d e", "g h"}, {"c", "f", "i"});
            w = &F<frmTMatchMix>();
        }
        w->Show();
        if (c.inOrder)
            arrange(*w, dynamic_cast<JumbledWordsScreen&>(*w).Label1, {"a", "b", "c"});
        // Sound Match messages start with Score = and its zero case has no full stop, unlike Text
        // Match's.
        tk::msgBox().answer(vbOK, c.message);
        tk::click(*w->find<CommandButton>("Command2", -1));
        EXPECT_EQ(tk::msgBox().history.back().prompt, c.message);
        EXPECT_EQ(tk::msgBox().history.back().title, c.title);
        w->Unload();
    }
}

TEST_F(JumbledWordsTest, ARowNumberPlaysItsItemsClipAndStaysYellow)
{
    tk::soundMatch({"a b", "c d", "e f", "g h", "i j"});
    auto& w = F<frmSMatchMix>();
    w.Show();
    EXPECT_FALSE(w.MediaPlayer1.Visible());
    // After clicks on rows 2 and 4 only row 4's number stays yellow, and the player loads and
    // plays the sound path at index 4.
    tk::click(w.Label17(2));
    tk::click(w.Label17(4));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(w.Label17(i).BackColor(), i == 4 ? vbYellow : vbWhite) << i;
    EXPECT_EQ(w.MediaPlayer1.FileName(), RORozoModule.SoundPaths[4]);
    EXPECT_EQ(tk::media().log.back(), "play(" + RORozoModule.SoundPaths[4] + ")");
}

TEST_F(JumbledWordsTest, ALongRowShrinksAloneAndEndsByTheButtons)
{
    const QString longRow = QStringList(16, "cats").join(' ');
    tk::matchPairs({"short", longRow.section(' ', 0, 7)}, {"row", longRow.section(' ', 8)});
    auto& w = F<frmTMatchMix>();
    w.Show();
    // The short row keeps 14 points; only the sixteen-word row shrinks, staying above 6 points and
    // ending by 10500.5 twips.
    EXPECT_EQ(w.Label1(1).FontSize(), 14);
    EXPECT_LT(w.Label2(1).FontSize(), 14);
    EXPECT_GT(w.Label2(1).FontSize(), 6);
    EXPECT_LE(w.Label2(16).Left() + w.Label2(16).Width(), 10500.5);

    // Past the floor the fitting still ends, at 6 points.
    tk::matchPairs({"x"}, {QStringList(15, QString(60, 'W')).join(' ')});
    // Command3 reloads with fifteen words of sixty letters each, too wide at any size, and the
    // fitting stops at the 6-point floor.
    tk::click(w.Command3);
    EXPECT_EQ(F<frmTMatchMix>().Label1(1).FontSize(), 6);
}

TEST_F(JumbledWordsTest, ReturnShowsTheFrontPageAndClosesTheMatchScreen)
{
    // A loaded Sound Match output form must be unloaded by Return along with the match screen.
    Forms::get("frmSoundMatchOut").Load();
    tk::textMatchClip();
    auto& w = openText();
    EXPECT_TRUE(w.MediaPlayer1.Visible());
    EXPECT_EQ(w.MediaPlayer1.FileName(), RORozoModule.TextMatchSoundPath);
    // With a clip set the player shows its path, and the last media log entry, if any, is an open.
    EXPECT_TRUE(tk::media().log.empty() || tk::media().log.back().startsWith("open("));
    tk::click(w.Command1);
    EXPECT_TRUE(Forms::get("frmTextFront").Visible());
    EXPECT_FALSE(Forms::get("frmSoundMatchOut").loaded());
    EXPECT_FALSE(Forms::get("frmTMatchMix").loaded());

    // Sound Match returns to its own front page and unloads the separate sound output form.
    tk::soundMatch({"a b"});
    Forms::get("frmSepSoundOut").Load();
    F<frmSMatchMix>().Show();
    tk::click(F<frmSMatchMix>().Command1);
    EXPECT_TRUE(Forms::get("frmSoundFront").Visible());
    EXPECT_FALSE(Forms::get("frmSepSoundOut").loaded());
}

TEST_F(JumbledWordsTest, ASingleGameReturnClosesThePlayer)
{
    // In the player with a single-game code the return button reads Close, and it unloads the
    // front page as well as the screen.
    App::setProgram(App::Program::Play);
    RORozoModule.SingleGameCode = "_jum_";
    auto& w = openText();
    EXPECT_EQ(w.Command1.Caption(), "Close");
    Forms::get("frmTextFront").Load();
    tk::click(w.Command1);
    App::setProgram(App::Program::Create);
    EXPECT_FALSE(Forms::get("frmTextFront").loaded());
    EXPECT_FALSE(Forms::get("frmTMatchMix").loaded());
}

TEST_F(JumbledWordsTest, SixteenRowsShowWhole)
{
    QStringList fixed, jumbled;
    for (int i = 1; i <= 16; ++i) {
        fixed << QStringLiteral("Where is the station number %1").arg(i);
        jumbled << "Où est la gare, s'il vous plaît ?";
    }
    tk::matchPairs(fixed, jumbled);
    auto& w = F<frmTMatchMix>();
    w.Show();
    // Word 13 of row 16 must end within 10500.5 twips and above the bottom edge of Shape1.
    ASSERT_TRUE(w.Label16(13).Visible());
    EXPECT_LE(w.Label16(13).Left() + w.Label16(13).Width(), 10500.5);
    EXPECT_LE(w.Label16(13).Top() + w.Label16(13).Height(), w.Shape1.Top() + w.Shape1.Height());
    tk::saveCapture(w, "frmTMatchMix");
}

} // namespace
