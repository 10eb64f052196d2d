// The front-page frame, through the Text Match page: cards and their reasons, press to
// peek, the launch of a tile, refusals, headings, scrolling, Edit and Worksheets.
#include "testkit/TestKit.h"

#include "editors/match/frmSoundMatchIn.h"

#include "runtime/Seam.h"
#include "runtime/Surface.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"
#include "shell/TextFit.h"
#include "shell/frmDialFront2.h"
#include "shell/frmExampPupStart.h"
#include "shell/frmPSFront.h"
#include "shell/frmPicFront.h"
#include "shell/frmSoundFront.h"
#include "shell/frmTextFront.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

#include <map>

using namespace rt;

namespace {

// ---- Stand-in activities ------------------------------------------------------------------
// Every activity a tile launches is stood in for (built or not) by a form that records what
// it saw at its load, shows itself or not, and may refuse the way real activities do: show
// the front page and unload itself during its load.

struct SeenAtLoad {
    QString form;
    // Taken before a refusal shows the page, so it records whether the tile hid the front page
    // before loading its activity.
    bool pageVisible = false;
    // RORozoModule.LaunchCode converted to text, so the cases compare against strings such as "3",
    // "123" or "".
    QString launchCode;
    QString questionSide;
    // Starts at -1 and is overwritten from RORozoModule.ChosenTile, which is the tile index the
    // page recorded before loading the activity.
    int chosenTile = -1;
};

std::vector<SeenAtLoad> g_seen;

void standIn(const char* name, const char* page, bool refuse = false, bool showsItself = false)
{
    // Copied into a QString so the lambda owns the page name when it runs later, at load time.
    const QString pageName = QString::fromLatin1(page);
    tk::standIn(QString::fromLatin1(name),
                {.onLoad =
                     [pageName, refuse](Form& f) {
                         const auto& m = RORozoModule;
                         // The snapshot is taken before a refusal shows the page, so pageVisible
                         // reflects what the tile left, not what the refusal did.
                         g_seen.push_back({f.Name(), Forms::get(pageName).Visible(), m.LaunchCode.toString(),
                                           m.QuestionSide.toString(), m.ChosenTile});
                         // Showing the page during its own load is the part of a refusal the page
                         // sees; failsLoad supplies the unloading.
                         if (refuse)
                             Forms::get(pageName).Show();
                     },
                 .showsItself = showsItself,
                 .failsLoad = refuse});
}

// ---- Content --------------------------------------------------------------------------------

void fillPairs(int n, const QString& answer = QString())
{
    // Left items are "word 1".."word n". Right items are "mot 1".."mot n", unless `answer` is
    // given; then all n right items equal it. For example, fillPairs(4, "same") gives four
    // identical right matches.
    tk::matchPairs(tk::numbered("word %1", n), answer.isEmpty() ? tk::numbered("mot %1", n) : QStringList(n, answer));
    // Jumbled Words is offered and the language offset is English (0) unless a test changes them
    // after this call.
    RORozoModule.JumbledWordsAvailable = 1;
    RORozoModule.LanguageOffset = 0;
}

frmTextFront& openPage()
{
    // The page's load-time layout depends on content set before this call, so tests fill pairs
    // first and open the page afterwards.
    frmTextFront& page = F<frmTextFront>();
    page.Show();
    return page;
}

// Takes its list by value, so sorting leaves the caller's list alone; used to compare contents
// regardless of order.
QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

// Reads the first n ShuffledItems. The launch tests compare them, sorted, with JumbledItems to
// check that the shuffle only reorders.
QStringList shuffledItems(int n)
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << RORozoModule.ShuffledItems[i].toString();
    return l;
}

QStringList jumbledItems(int n)
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << RORozoModule.JumbledItems[i].toString();
    return l;
}

class TextFrontTest : public tk::ScreenTest {
protected:
    void SetUp() override
    {
        tk::ScreenTest::SetUp();
        // g_seen is a file-scope global that survives between tests, so each test starts from an
        // empty record.
        g_seen.clear();
    }
};

// Card text shown on every tile that cannot run while a sound clip is attached.
const QString kSoundAttached = "Not available when there is a sound file attached.";

// ---- Cards at load ----------------------------------------------------------------------

TEST_F(TextFrontTest, TwoPairsHideTheLowerRowsAndTurnTheTilesTheyCannotSupportIntoCards)
{
    // With 2 pairs only list rows 0 and 1 have text, and each caption is the item with a leading
    // space.
    fillPairs(2);
    frmTextFront& page = openPage();
    EXPECT_TRUE(page.Visible());
    for (int r : {0, 1}) {
        EXPECT_TRUE(page.Label3(r).Visible());
        EXPECT_EQ(page.Label3(r).Caption(), QStringLiteral(" word %1").arg(r + 1));
        EXPECT_EQ(page.Label4(r).Caption(), QStringLiteral(" mot %1").arg(r + 1));
    }
    for (int r : {2, 3}) {
        EXPECT_FALSE(page.Label3(r).Visible());
        EXPECT_FALSE(page.Label4(r).Visible());
    }
    // Command2 and Command3 scroll the rows (see the scrolling test), so with nothing to scroll
    // both are hidden.
    EXPECT_FALSE(page.Command2.Visible());
    EXPECT_FALSE(page.Command3.Visible());
    EXPECT_FALSE(page.Shape1.Visible());

    // Tiles whose required input count exceeds 2 become cards. The key is the tile index and the
    // value is the exact card text; every other tile keeps its picture.
    const std::map<int, QString> cards = {
        {1, "Not Available. This exercise requires 16 inputs."},
        {6, "Not Available. This exercise requires 3 inputs."},
        {8, "Not Available. This exercise requires 3 inputs."},
        {10, "Not Available. This exercise requires 15 inputs."},
        {11, "Not Available. This exercise requires 6 inputs."},
        {13, "Not Available. This exercise requires 12 inputs."},
    };
    // Tile 14 is included: with Jumbled Words offered and 2 pairs it is expected to keep its
    // picture.
    for (int i = 0; i <= 14; ++i) {
        const bool card = cards.count(i) != 0;
        EXPECT_EQ(page.Image1(i).Visible(), !card) << "tile " << i;
        if (card) {
            EXPECT_EQ(page.Label100(i).Caption(), cards.at(i)) << "tile " << i;
        }
    }
    // Label101 keeps the tile's name even when the tile is a card.
    EXPECT_EQ(page.Label101(13).Caption(), "Football");
    EXPECT_FALSE(page.MediaPlayer1.Visible());
    EXPECT_FALSE(page.Label8.Visible());
}

TEST_F(TextFrontTest, SixteenPairsKeepEveryPictureButJumbledWordsWhenItIsNotOffered)
{
    // Runs twice, unloading the page in between, so the second pass checks a fresh load with
    // Jumbled Words withdrawn.
    for (int offered : {1, 0}) {
        fillPairs(16);
        RORozoModule.JumbledWordsAvailable = offered;
        frmTextFront& page = openPage();
        for (int i = 0; i <= 13; ++i) {
            EXPECT_TRUE(page.Image1(i).Visible()) << "tile " << i;
            // Visibility alone is not enough; the picture must actually be loaded.
            EXPECT_FALSE(page.Image1(i).Picture().isNull()) << "tile " << i;
        }
        // Among tiles 0 to 14, only tile 14 depends on JumbledWordsAvailable here.
        EXPECT_EQ(page.Image1(14).Visible(), offered == 1);
        if (!offered) {
            EXPECT_EQ(page.Label100(14).Caption(), "You have not made this exercise available.");
        }
        // 16 pairs are more than the four rows can show, so the down-scroll button appears.
        EXPECT_TRUE(page.Command3.Visible());
        page.Unload();
    }
}

TEST_F(TextFrontTest, WithAClipOnlyTheMatchTypeAndJumbledWordsTilesKeepTheirPictures)
{
    fillPairs(16);
    // Attaches a clip and returns its path, which the media player must then hold.
    const QString clip = tk::textMatchClip("hello.wav");
    // Registered so that a click that launched tile 5's activity would show up in g_seen.
    standIn("frmTextTorF", "frmTextFront");
    frmTextFront& page = openPage();
    for (int i = 0; i <= 14; ++i) {
        // Tiles 0, 12 and 14 are the ones expected to work with a clip; every other tile shows the
        // sound card.
        const bool kept = i == 0 || i == 12 || i == 14;
        EXPECT_EQ(page.Image1(i).Visible(), kept) << "tile " << i;
        if (!kept) {
            EXPECT_EQ(page.Label100(i).Caption(), kSoundAttached) << "tile " << i;
        }
    }
    EXPECT_TRUE(page.MediaPlayer1.Visible());
    EXPECT_TRUE(page.Label8.Visible());
    EXPECT_TRUE(page.Label9.Visible());
    EXPECT_EQ(page.MediaPlayer1.FileName(), clip);
    // The clip is loaded but not started when the page loads.
    EXPECT_FALSE(page.MediaPlayer1.playing());

    // Clicking a card starts nothing.
    tk::click(page.Label101(5));
    // Both the card's heading and its text are clicked, since either could carry the tile's click.
    tk::click(page.Label100(5));
    EXPECT_TRUE(page.Visible());
    EXPECT_FALSE(page.Image1(5).Visible());
    EXPECT_TRUE(g_seen.empty());
    EXPECT_FALSE(Forms::get("frmTextTorF").Visible());
}

// The clip's label speaks the exercise's language.
TEST_F(TextFrontTest, TheClipsLabelSpeaksTheExercisesLanguage)
{
    // The offsets step by 300 per language; 600 and 900 are both listed because they are expected
    // to share one caption.
    const struct {
        int language;
        const char* label;
    } cases[] = {{0, "Sound clip:"}, {300, "Clip sain:"}, {600, "Clip audio:"}, {900, "Clip audio:"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        fillPairs(2);
        // The returned path is not needed here; only the clip's presence matters.
        tk::textMatchClip("hello.wav");
        // Set after fillPairs, which resets the offset to 0.
        RORozoModule.LanguageOffset = c.language;
        frmTextFront& page = openPage();
        EXPECT_TRUE(page.Label9.Visible());
        EXPECT_EQ(page.Label9.Caption(), c.label);
        page.Unload();
    }
}

TEST_F(TextFrontTest, WithAClipTheHiddenTilesLaunchNothingAndThreeInARowOnlySetsItsSide)
{
    fillPairs(16);
    tk::textMatchClip("hello.wav");
    RORozoModule.QuestionSide = "right";
    standIn("frmText3inRow", "frmTextFront");
    frmTextFront& page = openPage();
    // A direct call reaches a tile hidden under its card. With a clip, the handler is expected
    // only to flip QuestionSide from "right" to "left" and to load nothing.
    page.Image1_Click(1);   // as the player's single-game dispatch runs it
    EXPECT_EQ(RORozoModule.QuestionSide.toString(), "left");
    EXPECT_TRUE(g_seen.empty());
    EXPECT_TRUE(page.Visible());
}

TEST_F(TextFrontTest, PressingACardShowsItsPictureAndReleasingHidesItWithoutALaunch)
{
    fillPairs(2);
    standIn("frmTextPacMan", "frmTextFront");
    frmTextFront& page = openPage();
    // Tile 8 needs 3 inputs, so with 2 pairs it starts as a card.
    ASSERT_FALSE(page.Image1(8).Visible());
    // All three card labels are tried, so a press anywhere on the card peeks at the picture.
    for (Label* l : {&page.Label100(8), &page.Label101(8), &page.Label102(8)}) {
        tk::mouseDown(*l);
        EXPECT_TRUE(page.Image1(8).Visible());
        tk::mouseUp(*l);
        EXPECT_FALSE(page.Image1(8).Visible());
    }
    EXPECT_TRUE(page.Visible());
    EXPECT_TRUE(g_seen.empty());
    // The activity is not even loaded: a release on a card must not turn into a launch.
    EXPECT_FALSE(Forms::get("frmTextPacMan").loaded());
}

// ---- Launching ----------------------------------------------------------------------------

TEST_F(TextFrontTest, ARefusedActivityTurnsItsTileIntoTheRefusalCardUntilThePageIsLoadedAgain)
{
    // Four identical right matches give frmTextTorF its reason to refuse. SingleGameCode is set so
    // the test can see the launch clear it.
    fillPairs(4, "same");
    RORozoModule.SingleGameCode = "_tof_";
    standIn("frmTextTorF", "frmTextFront", true);
    frmTextFront& page = openPage();
    ASSERT_TRUE(page.Image1(5).Visible());

    tk::click(page.Image1(5));
    EXPECT_TRUE(page.Visible());
    EXPECT_FALSE(page.Image1(5).Visible());
    EXPECT_EQ(page.Label100(5).Caption(), "Not Available. All of the right matches are the same.");
    EXPECT_EQ(RORozoModule.LaunchCode, 3);
    EXPECT_EQ(RORozoModule.ChosenTile, 5);
    EXPECT_TRUE(RORozoModule.SingleGameCode.isEmpty());
    EXPECT_FALSE(Forms::get("frmTextTorF").loaded());
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_FALSE(g_seen[0].pageVisible);   // the guarded tiles hide the page first
    EXPECT_EQ(g_seen[0].launchCode, "3");
    // A refusal does not end the program.
    EXPECT_FALSE(tk::ended());

    // The card stays for the page's life; a new load shows the picture again.
    page.Hide();
    // Hiding and showing without unloading keeps the card, because the card is page state set
    // after the load.
    page.Show();
    EXPECT_FALSE(page.Image1(5).Visible());
    page.Unload();
    // After Unload, the next openPage builds the page from scratch, so tile 5's picture is back.
    EXPECT_TRUE(openPage().Image1(5).Visible());
}

TEST_F(TextFrontTest, EachTileSetsWhatItsActivityReadsAndLoadsItInItsOwnOrder)
{
    struct Case {
        int tile;
        const char* form;
        bool showsItself;
        bool pageVisibleAtLoad;
        const char* launchCode;
        const char* questionSide;
    };
    const Case cases[] = {
        {1, "frmText3inRow", false, true, "", "left"},
        {4, "frmTextPel2", false, true, "", ""},
        {6, "frmMultiMatch", false, false, "123", ""},
        {7, "frmTextInvaders", false, true, "", ""},
        {9, "frmAsteroids", true, true, "", ""},
        {11, "frmTextPool", true, false, "123", ""},
        {12, "frmTextType", true, true, "", ""},
        {13, "frmSoccer", true, false, "10", ""},
        {14, "frmTMatchMix", true, false, "", ""},
    };
    for (const Case& c : cases) {
        // tk::reset gives each case a fresh page and module. g_seen is cleared separately because
        // it belongs to this file.
        tk::reset();
        g_seen.clear();
        fillPairs(16);
        standIn(c.form, "frmTextFront", false, c.showsItself);
        frmTextFront& page = openPage();
        tk::click(page.Image1(c.tile));
        ASSERT_EQ(g_seen.size(), 1u) << c.form;
        EXPECT_EQ(g_seen[0].pageVisible, c.pageVisibleAtLoad) << c.form;
        EXPECT_EQ(g_seen[0].launchCode, c.launchCode) << c.form;
        EXPECT_EQ(g_seen[0].questionSide, c.questionSide) << c.form;
        EXPECT_EQ(g_seen[0].chosenTile, c.tile) << c.form;
        EXPECT_FALSE(page.Visible()) << c.form;
        EXPECT_TRUE(Forms::get(c.form).Visible()) << c.form;
        // Each launch is expected to leave ShuffledItems as a reordering of all 16 JumbledItems.
        EXPECT_EQ(sorted(shuffledItems(16)), sorted(jumbledItems(16))) << c.form;
    }
}

TEST_F(TextFrontTest, TileZeroOpensTheMatchScreenAsAClickDoes)
{
    fillPairs(5);
    standIn("frmSoundMatchOut", "frmTextFront");
    frmTextFront& page = openPage();
    tk::click(page.Image1(0));
    EXPECT_EQ(RORozoModule.ChosenTile, 0);
    EXPECT_FALSE(page.Visible());
    // The page stays loaded while hidden behind the match screen.
    EXPECT_TRUE(page.loaded());
    EXPECT_TRUE(Forms::get("frmSoundMatchOut").Visible());
    EXPECT_EQ(sorted(shuffledItems(5)), sorted(jumbledItems(5)));
}

TEST_F(TextFrontTest, ATileWhoseActivityIsNotBuiltDoesNothing)
{
    fillPairs(16);
    // Marks frmTextClock as not built for this scope; the check below confirms that tile 2 uses
    // it.
    tk::NotBuilt notBuilt("frmTextClock");
    frmTextFront& page = openPage();
    ASSERT_STREQ(page.tiles()[2].activity, "frmTextClock");
    // A sentinel, so the test can tell that the click never got as far as recording the tile.
    RORozoModule.ChosenTile = -1;
    tk::click(page.Image1(2));
    EXPECT_TRUE(page.Visible());
    EXPECT_EQ(RORozoModule.ChosenTile, -1);
}

TEST_F(TextFrontTest, TheTileShuffleIsAPermutationForEveryCount)
{
    tk::fakeRandom().honourSeeds = true;
    standIn("frmTextType", "frmTextFront", false, true);
    for (int n = 1; n <= 16; ++n) {
        fillPairs(n);
        frmTextFront& page = openPage();
        tk::click(page.Image1(12));
        EXPECT_EQ(sorted(shuffledItems(n)), sorted(jumbledItems(n))) << "n = " << n;
        // Both forms are unloaded so the next count reloads the page with the new pairs.
        Forms::get("frmTextType").Unload();
        page.Unload();
    }
}

// ---- Headings -------------------------------------------------------------------------------

TEST_F(TextFrontTest, WelshCardsKeepTheEnglishNameWhileTheTooltipsAreWelsh)
{
    fillPairs(2);
    // Offset 300 selects Welsh strings from the table.
    RORozoModule.LanguageOffset = 300;
    frmTextFront& page = openPage();
    ASSERT_FALSE(page.Image1(1).Visible());
    // Even on a card, the heading stays in English while the tooltip comes from the language's
    // string table.
    EXPECT_EQ(page.Label101(1).Caption(), "3 in a Row");
    EXPECT_EQ(page.Image1(1).ToolTipText(), LangString(104, 300));
    // Fails if the Welsh entry merely repeats the English one, which would let the previous check
    // pass without Welsh text.
    EXPECT_NE(page.Image1(1).ToolTipText(), LangString(104, 0));
    EXPECT_EQ(page.Label101(0).Caption(), "Drag & Match");
    // This card hint is expected in English whatever the language.
    EXPECT_EQ(page.Label100(1).ToolTipText(), "Hold mouse down to see image.");
    EXPECT_EQ(page.Command1.Caption(), "<<<  " + LangString(180, 300));
    EXPECT_EQ(page.Command4.Caption(), LangString(275, 300));
    EXPECT_EQ(page.Text2.Text(), LangString(293, 300));
    EXPECT_EQ(page.Label7.Caption(), LangString(271, 300));

    // Resting the mouse on a tile shows its tooltip.
    QWidget* surface = Seam::surface(*page.Image1(2).container());
    // Left and Top are in twips; a point 300 twips inside the tile's corner lies on the tile, and
    // px converts it to the surface's pixels.
    const QPoint spot(int(px(page.Image1(2).Left() + 300)), int(px(page.Image1(2).Top() + 300)));
    // Qt sends a ToolTip help event when the mouse rests; sending one directly skips the hover
    // delay.
    QHelpEvent help(QEvent::ToolTip, spot, surface->mapToGlobal(spot));
    QApplication::sendEvent(surface, &help);
    EXPECT_EQ(QToolTip::text(), LangString(114, 300));
    // Hidden so the shared tooltip does not carry into later tests.
    QToolTip::hideText();
}

// A description that its box cannot hold (French's, Welsh's) takes the clip's row when there
// is no clip, and shows whole there without a scroll bar; with a clip the box keeps its size.
TEST_F(TextFrontTest, TheDescriptionShowsWholeInEveryLanguageWhereThereIsRoom)
{
    const auto whole = [](frmTextFront& page) {
        // An 8-pixel margin on each side of the box, converted to twips, is taken off before
        // measuring the fit.
        constexpr double kInset = 2 * 8 * kTwipsPerPixel;
        return textfit::fitsBox(page.Text2.Font(), page.Text2.Text(), page.Text2.Width() - kInset,
                                page.Text2.Height() - kInset);
    };
    for (const int language : {0, 300, 600, 900}) {
        SCOPED_TRACE(language);
        fillPairs(2);
        RORozoModule.LanguageOffset = language;
        frmTextFront& page = openPage();
        EXPECT_EQ(page.Text2.Text(), LangString(293, language));
        EXPECT_TRUE(whole(page));
        EXPECT_EQ(page.Text2.ScrollBars(), 0);
        // Without a clip, the box's bottom may reach down to the bottom of the hidden clip row
        // (Label8) but no further.
        EXPECT_LE(page.Text2.Top() + page.Text2.Height(), page.Label8.Top() + page.Label8.Height());
        EXPECT_FALSE(page.Label8.Visible());
        page.Unload();
    }
    fillPairs(2);
    tk::textMatchClip("hello.wav");
    frmTextFront& page = openPage();
    EXPECT_TRUE(page.Label8.Visible());
    // 705 twips is the box's designed height, which it keeps while the clip row is in use.
    EXPECT_DOUBLE_EQ(page.Text2.Height(), 705) << "the clip's row stays clear";
    page.Unload();
    // Loaded again without the clip, in French: the box grows again from its designed size.
    fillPairs(2);
    // Clears the clip attached above, which fillPairs leaves in place.
    RORozoModule.TextMatchSoundPath = QString();
    RORozoModule.LanguageOffset = 600;
    // Checks that the box grows again on a fresh load from its designed height, whatever size an
    // earlier load left.
    EXPECT_TRUE(whole(openPage()));
}

TEST_F(TextFrontTest, BannerTitleAndCaptionNameTheUnitAndTheExercise)
{
    fillPairs(4);
    auto& m = RORozoModule;
    m.CaptionBanner = "Corvandel Demo";
    // With more than one demo unit, the banner is prefixed with the current unit's number.
    m.DemoUnitCount = 2;
    m.DemoUnit = 1;
    m.ExerciseFileName = "animals.qxl";
    frmTextFront& page = openPage();
    EXPECT_EQ(page.Label5(0).Caption(), " Unit 1 - Corvandel Demo ");
    // The banner label is expected to take the width of Label5(1).
    EXPECT_EQ(page.Label5(0).Width(), page.Label5(1).Width());
    EXPECT_EQ(page.Label6.Caption(), " animals.qxl ");
    EXPECT_EQ(page.Caption(), "Text Match - Corvandel Demo - animals.qxl");
    page.Unload();

    m.DemoUnitCount = 1;
    m.ExerciseFileName.clear();
    // A long sentence, repeated, is too wide at the starting size, which forces the banner font
    // below 18.
    m.CaptionBanner = QString("A banner far too long to fit its frame at the starting size ").repeated(2);
    frmTextFront& again = openPage();
    EXPECT_EQ(again.Label5(0).Caption(), " " + m.CaptionBanner + " ");
    EXPECT_LT(again.Label5(0).FontSize(), 18);
    // After shrinking, the caption's measured width fits within Label5(1).
    EXPECT_LE(textWidthTwips(again.Label5(0).Font(), again.Label5(0).Caption()), again.Label5(1).Width());
    // With an empty file name, "Untitled Exercise" is shown in both the label and the window
    // caption.
    EXPECT_EQ(again.Label6.Caption(), " Untitled Exercise ");
    EXPECT_EQ(again.Caption(), "Text Match - " + m.CaptionBanner + " - Untitled Exercise");
}

// ---- Scrolling, Edit, Worksheets ----------------------------------------------------------

TEST_F(TextFrontTest, WithSixPairsTheDownButtonScrollsTwiceAndThenDoesNothing)
{
    // Six pairs in four rows leave two steps of scroll, moving the first row from "word 1" to
    // "word 3".
    fillPairs(6);
    frmTextFront& page = openPage();
    auto firstRow = [&] { return page.Label3(0).Caption(); };
    EXPECT_EQ(firstRow(), " word 1");
    tk::click(page.Command3);
    EXPECT_EQ(firstRow(), " word 2");
    tk::click(page.Command3);
    EXPECT_EQ(firstRow(), " word 3");
    EXPECT_EQ(page.Label4(3).Caption(), " mot 6");
    // A third press at the end changes nothing.
    tk::click(page.Command3);
    EXPECT_EQ(firstRow(), " word 3");
    // Three presses up from "word 3" reach "word 1"; the last press is ignored.
    tk::click(page.Command2);
    tk::click(page.Command2);
    tk::click(page.Command2);
    EXPECT_EQ(firstRow(), " word 1");
}

TEST_F(TextFrontTest, ViewExercisesShowsTheTypedPairsAndEditGoesBackToTheHiddenEditorWithItsRows)
{
    RORozoModule.CaptionBanner = "Corvandel";
    frmSoundMatchIn& editor = F<frmSoundMatchIn>();
    editor.Show();
    const std::pair<QString, QString> rows[] = {{"cat", "chat"}, {"dog", "chien"}, {"bird", "oiseau"}};
    for (int r = 0; r < 3; ++r) {
        // Typed into the editor's boxes, so View Exercises reads the pairs as a user would enter
        // them.
        tk::typeText(editor.Text1(r), rows[r].first);
        tk::typeText(editor.Text2(r), rows[r].second);
    }
    tk::click(editor.Command1);   // View Exercises
    frmTextFront& page = F<frmTextFront>();
    ASSERT_TRUE(page.Visible());
    EXPECT_FALSE(editor.Visible());
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(page.Label3(r).Caption(), " " + rows[r].first);
        EXPECT_EQ(page.Label4(r).Caption(), " " + rows[r].second);
    }
    EXPECT_FALSE(page.Label3(3).Visible());
    EXPECT_TRUE(page.Image1(0).Visible());
    EXPECT_TRUE(page.Image1(6).Visible());
    // Three pairs make tiles 0 and 6 (which needs 3) available, while tile 11 (which needs 6)
    // stays a card.
    EXPECT_FALSE(page.Image1(11).Visible());
    // Set before Edit, so the test can see that Edit clears it.
    RORozoModule.DemoExercisePath = "/demo/unit1/animals.qxl";

    tk::click(page.Command1);
    EXPECT_FALSE(F<frmTextFront>().loaded());
    // Edit returns to the same hidden editor instance rather than a new one, which is why the
    // typed rows survive.
    EXPECT_EQ(&F<frmSoundMatchIn>(), &editor);
    EXPECT_TRUE(editor.Visible());
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(editor.Text1(r).Text(), rows[r].first);
        EXPECT_EQ(editor.Text2(r).Text(), rows[r].second);
    }
    EXPECT_TRUE(RORozoModule.DemoExercisePath.isEmpty());
}

TEST_F(TextFrontTest, WorksheetsOpensTheWorksheetInPupilModeWithAFreshShuffle)
{
    fillPairs(8);
    // Worksheets is expected to switch the audience to "pupil" whatever it was before.
    RORozoModule.AudienceMode = "teacher";
    standIn("frmTextWS", "frmTextFront", false, false);
    frmTextFront& page = openPage();
    tk::click(page.Command4);
    EXPECT_EQ(RORozoModule.AudienceMode.toString(), "pupil");
    EXPECT_FALSE(page.Visible());
    EXPECT_TRUE(Forms::get("frmTextWS").Visible());
    EXPECT_EQ(sorted(shuffledItems(8)), sorted(jumbledItems(8)));
}

// ---- Every page ---------------------------------------------------------------------------

// Content on which every page opens with all its tiles.
void fillEverything()
{
    // Fills every page: 16 pairs, 16 picture and sound paths, numbered gap words, and two speakers
    // on each side.
    fillPairs(16);
    auto& m = RORozoModule;
    for (int i = 0; i < 16; ++i) {
        m.PSPicturePaths[i] = QStringLiteral("/nowhere/p%1.png").arg(i);
        m.PSSoundPaths[i] = QStringLiteral("/nowhere/s%1.wav").arg(i);
    }
    tk::mixGapWords(tk::numbered("w%1", 30), {3, 7});
    m.SpeakerACount = 2;
    m.SpeakerBCount = 2;
}

TEST_F(TextFrontTest, ARefusalOnEachPageShowsThatTilesOwnReason)
{
    struct Case {
        const char* page;
        int tile;
        const char* activity;
        const char* reason;
    };
    const Case cases[] = {
        {"frmPicFront", 6, "frmMultiPicMatch", "Not Available. There are fewer than 3 different text items."},
        {"frmSoundFront", 11, "frmSMatchMix", "Not Available. There are fewer than 2 words per line."},
        {"frmSoundFront", 5, "frmSoundTorF", "Not Available. All of the text items are the same."},
        {"frmPSFront", 5, "frmPSTorF", "Not Available. All of the images are the same."},
        {"frmExampPupStart", 3, "frmMaG1in3", "Not Available. There are too few different pieces of text."},
        {"frmExampPupStart", 11, "frmClicker", "Not Available. There are too few different words in the text."},
    };
    for (const Case& c : cases) {
        tk::reset();
        fillEverything();
        standIn(c.activity, c.page, true);
        // Each front page is cast to FrontPage, which gives one shared set of accessors for
        // Image1, Label100 and Command1.
        auto& page = static_cast<FrontPage&>(Forms::get(c.page));
        page.Show();
        ASSERT_TRUE(page.Image1(c.tile).Visible()) << c.activity;
        tk::click(page.Image1(c.tile));
        EXPECT_TRUE(page.Visible()) << c.activity;
        EXPECT_FALSE(page.Image1(c.tile).Visible()) << c.activity;
        EXPECT_EQ(page.Label100(c.tile).Caption(), c.reason) << c.activity;
    }
}

TEST_F(TextFrontTest, ADialogueActivityThatFailsToLoadLeavesThePageAsItWas)
{
    fillEverything();
    // Unlike the other pages, the dialogue page is expected to keep its tile's picture when the
    // activity fails to load, stay alive and not end the program.
    standIn("frmDialogueHalves", "frmDialFront2", true);
    frmDialFront2& page = F<frmDialFront2>();
    page.Show();
    tk::click(page.Image1(1));
    EXPECT_TRUE(page.Visible());
    EXPECT_TRUE(page.Image1(1).Visible());
    EXPECT_FALSE(F<frmDialFront2>().dead());
    EXPECT_FALSE(tk::ended());
}

TEST_F(TextFrontTest, EditOnEveryPageShowsItsOwnEditor)
{
    const std::pair<const char*, const char*> pages[] = {
        {"frmPicFront", "frmPicMatchIn"},     {"frmSoundFront", "frmSepSoundIn"},
        {"frmPSFront", "frmPicSoundIn"},      {"frmExampPupStart", "frmLongTextIn"},
        {"frmDialFront2", "frmDialogueIn"},
    };
    for (const auto& [pageName, editorName] : pages) {
        tk::reset();
        fillEverything();
        if (!Forms::exists(editorName))
            standIn(editorName, pageName);
        Form& editor = Forms::get(editorName);
        // Loaded and then hidden, as an editor is while its front page is in use.
        editor.Load();
        editor.Hide();
        auto& page = static_cast<FrontPage&>(Forms::get(pageName));
        page.Show();
        tk::click(page.Command1);
        EXPECT_FALSE(Forms::get(pageName).loaded()) << pageName;
        EXPECT_TRUE(editor.Visible()) << pageName;
    }
}

} // namespace
