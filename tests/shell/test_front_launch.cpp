// A launch from a front page whose activity fails after the page was hidden: the page shows
// again, the program goes on and the hidden editor keeps its rows.
#include "testkit/TestKit.h"

#include "editors/match/frmSoundMatchIn.h"
#include "runtime/Errors.h"
#include "shell/RORozoModule.h"
#include "shell/frmExampPupStart.h"
#include "shell/frmSoundFront.h"
#include "shell/frmTextFront.h"

using namespace rt;

namespace {

// An activity whose load fails: it unloads itself without showing anything.
class FailingActivity : public Form {
public:
    enum When { AtLoad };
    FailingActivity(const char* name, When) : Form(name) { setClientSize(11880, 8205); }
    void Form_Load() override { Unload(); }
};

class FrontLaunchTest : public tk::ScreenTest {
protected:
    void TearDown() override
    {
        ScreenTest::TearDown();
        for (auto& [name, factory] : replaced_)
            Forms::replace(name, factory);
        replaced_.clear();
    }
    void failing(const char* name, FailingActivity::When when)
    {
        replaced_.emplace_back(name, Forms::replace(name, [name, when] {
                                   return std::make_unique<FailingActivity>(name, when);
                               }));
    }
    // The teacher types three pairs in the editor and views the exercises.
    frmSoundMatchIn& editorWithRows()
    {
        RORozoModule.CaptionBanner = "Corvandel";
        frmSoundMatchIn& editor = F<frmSoundMatchIn>();
        editor.Show();
        for (int r = 0; r < 3; ++r) {
            tk::typeText(editor.Text1(r), QStringLiteral("word %1").arg(r + 1));
            tk::typeText(editor.Text2(r), QStringLiteral("mot %1").arg(r + 1));
        }
        tk::click(editor.Command1);
        return editor;
    }
    std::vector<std::pair<QString, Forms::Factory>> replaced_;
};

TEST_F(FrontLaunchTest, ATileThatIgnoresErrorsShowsThePageAgainWhenItsActivityFailsAndThePageWasHidden)
{
    failing("frmTextType", FailingActivity::AtLoad);   // load (fails), then hide
    frmSoundMatchIn& editor = editorWithRows();
    frmTextFront& page = F<frmTextFront>();
    ASSERT_TRUE(page.Visible());
    tk::click(page.Image1(12));
    EXPECT_FALSE(tk::ended());
    EXPECT_TRUE(F<frmTextFront>().Visible());
    EXPECT_TRUE(page.Image1(12).Visible());   // nothing marked
    EXPECT_FALSE(editor.Visible());
    EXPECT_EQ(&F<frmSoundMatchIn>(), &editor);
    EXPECT_EQ(editor.Text1(2).Text(), "word 3");
    EXPECT_EQ(editor.Text2(2).Text(), "mot 3");

    // Edit still goes back to the editor with its rows.
    tk::click(page.Command1);
    EXPECT_TRUE(editor.Visible());
    EXPECT_EQ(editor.Text1(0).Text(), "word 1");
}

TEST_F(FrontLaunchTest, ATileWithoutATrapReportsTheErrorAndShowsThePageAgain)
{
    // Space on the Mix & Gap page hides the page first and has no trap.
    failing("frmSpacedOut", FailingActivity::AtLoad);
    auto& m = RORozoModule;
    m.WordCount = 12;
    m.TextWords.resize(13);
    for (int i = 1; i <= 12; ++i)
        m.TextWords[i] = QStringLiteral("w%1").arg(i);
    m.CaptionBanner = "Corvandel";
    frmExampPupStart& page = F<frmExampPupStart>();
    page.Show();
    tk::msgBox().answer(vbOK, "Run-time error '364'");
    tk::click(page.Image1(10));
    EXPECT_FALSE(tk::ended());
    EXPECT_TRUE(F<frmExampPupStart>().Visible());
}

TEST_F(FrontLaunchTest, InThePlayerAFailedLaunchLeavesThePageOnScreenInsteadOfEndingTheProgram)
{
    // The Sound page ignores errors on its Drag & Match tile: load, hide, show all run.
    failing("frmSepSoundOut", FailingActivity::AtLoad);
    App::setProgram(App::Program::Play);
    auto& m = RORozoModule;
    m.ItemCount = 2;
    m.JumbledItems.resize(3);
    m.JumbledItems[0] = "cat";
    m.JumbledItems[1] = "dog";
    m.ShuffledItems.resize(3);
    m.CaptionBanner = "Corvandel";
    frmSoundFront& page = F<frmSoundFront>();
    page.Show();
    tk::click(page.Image1(0));
    App::setProgram(App::Program::Create);
    EXPECT_FALSE(tk::ended());
    EXPECT_TRUE(F<frmSoundFront>().Visible());
}

} // namespace
