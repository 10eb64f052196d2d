// The Mix & Gap front page starts the tiles, Mix - Single, Text Mix and Space, and each comes
// back to it.
#include "testkit/TestKit.h"

#include "shell/RORozoModule.h"
#include "shell/frmExampPupStart.h"

using namespace rt;

namespace {

using MixGapLaunchTest = tk::ScreenTest;

// Each case shows the same page again before clicking that case's tile.
TEST_F(MixGapLaunchTest, EachTileShowsItsActivityInPlaceOfThePageAndItsReturnComesBack)
{
    QStringList words;
    for (int i = 1; i <= 30; ++i)
        words << QStringLiteral("word%1").arg(i);
    tk::mixGapWords(words);
    const struct {
        int tile;
        const char* activity;
        const char* returnButton;
        QString caption;
    } cases[] = {
        {0, "frmTile3x3", "Command3", "Tile 3 x 3 - Corvandel - Untitled"},
        {1, "frmTile4x4", "Command3", "Tile 4 x 4 - Corvandel - Untitled"},
        {2, "frmTile5x5", "Command3", "Tile 5 x 5 - Corvandel - Untitled"},
        {5, "frmMixSingle", "Command3", "Mix - Single - Corvandel - Untitled"},
        {6, "frmTextMix", "Command4", "Text Mix - Corvandel - Untitled"},
        {10, "frmSpacedOut", "Command1", "Space - Corvandel - Untitled"},
    };
    // The activities differ in their return button, Command3, Command4 or Command1, which is found
    // by name on each form.
    for (const auto& c : cases) {
        frmExampPupStart& page = F<frmExampPupStart>();
        page.Show();
        // A tile off the screen stops the case, since clicking it would prove nothing.
        ASSERT_TRUE(tk::onScreen(page.Image1(c.tile))) << c.activity;
        tk::click(page.Image1(c.tile));
        Form& activity = Forms::get(c.activity);
        EXPECT_TRUE(activity.Visible()) << c.activity;
        EXPECT_EQ(activity.Caption(), c.caption);
        // The page is hidden while the activity shows, then shown again once Return unloads the
        // activity.
        EXPECT_FALSE(page.Visible()) << c.activity;
        tk::click(*activity.find<CommandButton>(c.returnButton));
        EXPECT_FALSE(Forms::get(c.activity).loaded()) << c.activity;
        EXPECT_TRUE(F<frmExampPupStart>().Visible()) << c.activity;
    }
}

} // namespace
