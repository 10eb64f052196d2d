// The tower block on a Mix & Gap text: the pieces asked in text order, the text rebuilt in
// its box, the sizes, the refusal to the front page from either launcher, the caption with
// its unit, and the character count left at 0 by Return.
#include "activities/arcade/frmMagMillion.h"
#include "editors/text/frmLongTextIn.h"
#include "runtime/Errors.h"
#include "shell/FrontPage.h"
#include "shell/RORozoModule.h"
#include "testkit/TestKit.h"

using namespace rt;

namespace {

// Fixture: every test starts from the kit's screen setup with a file name and banner set, and the
// expected captions end in " - Corvandel - story.QTX".
class TowerTextTest : public tk::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        RORozoModule.ExerciseFileName = "story.QTX";
        RORozoModule.CaptionBanner = "Corvandel";
    }
};

// n texts taken from `texts` over and over.
QStringList cycleTowerText(const QStringList& texts, int n)
{
    QStringList list;
    // The modulo repeats `texts` in order, so {"la","di","da"} with n = 16 gives la, di, da, la, …
    // ending on "la".
    for (int i = 0; i < n; ++i)
        list << texts[i % texts.size()];
    return list;
}

QStringList words(int n) { return tk::numbered("w%1", n); }

// Reads from the form's quiz which answer label holds the right piece, so the test can click it
// without knowing the layout.
int rightSlot(frmMagMillion& f)
{
    return f.quiz().rightSlot();
}

TEST_F(TowerTextTest, SixteenWordsAreAskedOneByOneAndTheWholeTextStandsAtTheEnd)
{
    tk::StandIn front("frmExampPupStart");
    tk::mixGapWords(words(16));
    // Starting the count at 0 makes the value checked below exactly what Show adds for this text.
    RORozoModule.TextLength = 0;
    frmMagMillion& f = F<frmMagMillion>();
    f.Show();
    EXPECT_EQ(f.Caption(), "Tower Block - Unit 0 - Corvandel - story.QTX");
    EXPECT_EQ(f.Text1.Text(), " w1");
    EXPECT_EQ(f.Text1.FontSize(), 18);
    // Each piece carries its leading blank: " w1".." w9" are 3 characters (27) and " w10".." w16"
    // are 4 (28), so 55 = 16*3 + 7.
    EXPECT_EQ(RORozoModule.TextLength, 16 * 3 + 7 * 1);   // " w1".." w9", " w10".." w16"
    // Fifteen questions, not sixteen: " w1" already stands in Text1 when the form shows, so q = 0
    // asks for " w2".
    for (int q = 0; q < 15; ++q) {
        const int right = rightSlot(f);
        ASSERT_EQ(f.Label2(right).Caption(), QStringLiteral(" w%1").arg(q + 2)) << q;
        EXPECT_EQ(f.Label2(right).FontSize(), 16);
        tk::click(f.Label2(right));
        // Lets 2650 of test time pass after the click, before the next right slot is read.
        tk::advance(2650);
    }
    const QString whole = " " + words(16).join(' ');
    EXPECT_EQ(f.Text1.Text(), whole);
    EXPECT_EQ(f.Text1.SelStart(), whole.size());
    tk::saveCapture(f, "tower_text");

    // Command4 is Return: it clears the count, shows the front page and unloads the game.
    tk::click(f.Command4);
    EXPECT_EQ(RORozoModule.TextLength, 0);
    EXPECT_TRUE(Forms::get("frmExampPupStart").Visible());
    EXPECT_FALSE(Forms::get("frmMagMillion").loaded());
}

TEST_F(TowerTextTest, TheCharacterCountSaturatesOverRestartsOfALongText)
{
    tk::StandIn front("frmExampPupStart");
    tk::mixGapWords(tk::numbered("longerword%1", 250));
    // Starting near the cap means Show and the two restarts push the count past 32767, where it
    // stays.
    RORozoModule.TextLength = 30000;
    F<frmMagMillion>().Show();
    tk::click(F<frmMagMillion>().Command1);
    tk::click(F<frmMagMillion>().Command1);
    EXPECT_EQ(RORozoModule.TextLength, 32767);
    EXPECT_EQ(F<frmMagMillion>().Text1.FontSize(), 15);
    tk::click(F<frmMagMillion>().Command4);
    EXPECT_EQ(RORozoModule.TextLength, 0);
}

TEST_F(TowerTextTest, ARefrainOfFewerThanFourPiecesGoesToTheFrontPageFromEitherLauncher)
{
    const QStringList refrain = cycleTowerText({"la", "di", "da"}, 16);
    tk::mixGapWords(refrain);
    // Slot 9 of the front page is this game's launcher; Label100(9) takes the refusal message.
    auto& page = static_cast<FrontPage&>(Forms::get("frmExampPupStart"));
    page.Show();
    ASSERT_TRUE(page.Image1(9).Visible());
    tk::click(page.Image1(9));
    EXPECT_TRUE(page.Visible());
    EXPECT_EQ(page.Label100(9).Caption(), "Not Available. There are too few different pieces of text.");
    EXPECT_FALSE(Forms::get("frmMagMillion").loaded());

    tk::reset();
    frmLongTextIn& editor = F<frmLongTextIn>();
    editor.Show();
    editor.Text1.setText(refrain.join(' '));
    tk::clickMenu(editor.mnuMillionaireItem);
    EXPECT_TRUE(Forms::get("frmExampPupStart").Visible());
    EXPECT_FALSE(editor.Visible());
    EXPECT_FALSE(Forms::get("frmMagMillion").loaded());

    // A text it can use: the editor only loads the game, which shows itself.
    editor.Show();
    editor.Text1.setText(words(16).join(' '));
    tk::clickMenu(editor.mnuMillionaireItem);
    EXPECT_TRUE(Forms::get("frmMagMillion").Visible());
    EXPECT_FALSE(editor.Visible());
}

TEST_F(TowerTextTest, ThePlayerShowsNoUnitAndAnUntitledTextNeither)
{
    tk::StandIn front("frmExampPupStart");
    tk::mixGapWords(words(20));
    RORozoModule.DemoUnit = 4;
    // Loads and unloads the form on each call, so every caption is built afresh from the module
    // settings of that moment.
    auto caption = [] {
        Form& f = Forms::get("frmMagMillion");
        f.Load();
        const QString c = f.Caption();
        f.Unload();
        return c;
    };
    EXPECT_EQ(caption(), "Tower Block - Unit 4 - Corvandel - story.QTX");
    RORozoModule.ExerciseFileName.clear();
    EXPECT_EQ(caption(), "Tower Block - Corvandel - Untitled");
    // In the player the unit is left out even with a named file.
    App::setProgram(App::Program::Play);
    RORozoModule.ExerciseFileName = "story.QTX";
    EXPECT_EQ(caption(), "Tower Block - Corvandel - story.QTX");
}

} // namespace
