// The front pages in the player: the compacted tile grid with its slot placeholders, the
// captions and Close, the single game started at load, and what closing a page clears.
#include "testkit/TestKit.h"

#include "runtime/Errors.h"
#include "shell/FrontPage.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"
#include "shell/frmDialFront2.h"
#include "shell/frmExampPupStart.h"
#include "shell/frmPSFront.h"
#include "shell/frmPicFront.h"
#include "shell/frmSoundFront.h"
#include "shell/frmTextFront.h"

#include <algorithm>
#include <functional>

using namespace rt;

namespace {

class PlayerPageTest : public tk::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        App::setProgram(App::Program::Play);
        RORozoModule.CaptionBanner = "Corvandel";
        RORozoModule.ExerciseFileName = "Unit1.QXL";
    }

    // Loads the page as a reader does: the load lays it out and shows it or starts its game.
    static FrontPage& load(const QString& name)
    {
        // The reference dynamic_cast throws std::bad_cast if the named form is not a FrontPage, so
        // a wrong page name fails the test at once instead of yielding a null page.
        auto& page = dynamic_cast<FrontPage&>(Forms::get(name));
        page.Load();
        return page;
    }

    // Sets up n numbered pairs ("fixed 1" with "match 1", and so on), then sets
    // JumbledWordsAvailable to 1 or 0 so a case can switch that option off.
    static void textPairs(int n, bool jumbled = true)
    {
        tk::matchPairs(tk::numbered("fixed %1", n), tk::numbered("match %1", n));
        RORozoModule.JumbledWordsAvailable = jumbled ? 1 : 0;
    }
    // Builds w words named "w1", "w2", and so on, with the given gap positions. With no gaps
    // given, the text has no gaps at all.
    static void words(int w, std::vector<int> gaps = {}) { tk::mixGapWords(tk::numbered("w%1", w), gaps); }
    // Checks the live form list by name, which tells an unloaded page apart from one that is
    // merely hidden.
    static bool isLoaded(const char* name)
    {
        // Both iterators must come from one container, so the list is held in a local rather than
        // calling loadedForms() twice.
        const auto forms = Forms::loadedForms();
        return std::any_of(forms.begin(), forms.end(), [&](const Form* f) { return f->Name() == QLatin1String(name); });
    }
    // A player started on a file: closing its page ends it.
    static void startedOnAFile() { tk::system().command = "/ex/_xyz_Unit1._XL"; }
};

// The tiles on show stand in slotCount 0, 1, ... in index order; the removed ones are gone whole
// with no reason written; every later slot shows its placeholder.
void expectTilesInSlots(FrontPage& page, const std::vector<int>& tiles, int slotCount)
{
    // The k-th listed tile must be visible, in slot k, with Label100 at the image's left and 615
    // below its top, and Label101 120 below its top. For example, tiles {0, 2, 3} put tile 2 in
    // slot 1 and tile 3 in slot 2.
    for (int k = 0; k < int(tiles.size()); ++k) {
        const int t = tiles[k];
        EXPECT_TRUE(page.Image1(t).Visible()) << "tile " << t;
        EXPECT_EQ(page.slotOf(t), k) << "tile " << t;
        EXPECT_EQ(page.Label100(t).Left(), page.Image1(t).Left()) << "tile " << t;
        EXPECT_EQ(page.Label100(t).Top(), page.Image1(t).Top() + 615) << "tile " << t;
        EXPECT_EQ(page.Label101(t).Top(), page.Image1(t).Top() + 120) << "tile " << t;
    }
    // Any tile not in the list must have its image and all three labels hidden. Its Label100 must
    // not carry a "Not Available" reason, which separates a removed tile from an explained one.
    for (const FrontTile& tile : page.tiles()) {
        if (std::find(tiles.begin(), tiles.end(), tile.index) != tiles.end())
            continue;
        const int t = tile.index;
        EXPECT_FALSE(page.Image1(t).Visible()) << "tile " << t;
        EXPECT_FALSE(page.Label100(t).Visible() || page.Label101(t).Visible() || page.Label102(t).Visible())
            << "tile " << t;
        EXPECT_FALSE(page.Label100(t).Caption().startsWith("Not Available")) << "tile " << t;
    }
    // Slots from tiles.size() up to slotCount - 1 are empty and must show their Label200
    // placeholder. With 9 tiles on a 15-slot page, slots 9 to 14 show placeholders.
    for (int s = int(tiles.size()); s < slotCount; ++s) {
        Label& text = page.Label200(s);
        EXPECT_TRUE(text.Visible()) << "slot " << s;
        for (const FrontTile& tile : page.tiles()) {
            const Image& image = page.Image1(tile.index);
            // Any tile left visible at this slot would put its Label100 at the placeholder's
            // position, using the same 615 offset the first loop checks. So this catches a tile
            // drawn over a placeholder.
            EXPECT_FALSE(image.Visible() && image.Left() == text.Left() && image.Top() + 615 == text.Top())
                << "tile " << tile.index << " covers slot " << s;
        }
    }
}

// Each case gives the exercise data, the tile indices expected on show in slot order, and the
// page's slot count. Text Match with 2 items keeps 9 of its tiles, so 6 of its 15 slots show
// placeholders.
TEST_F(PlayerPageTest, UnavailableTilesAreRemovedAndTheRestMoveUpSlotBySlot)
{
    const struct {
        const char* what;
        const char* page;
        std::function<void()> exercise;
        std::vector<int> tiles;
        int slotCount;
    } cases[] = {
        {"Text Match, 2 items", "frmTextFront", [] { textPairs(2); }, {0, 2, 3, 4, 5, 7, 9, 12, 14}, 15},
        {"Text Match, 12 items", "frmTextFront", [] { textPairs(12); }, {0, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14}, 15},
        {"Text Match, 16 items, no jumbled words", "frmTextFront", [] { textPairs(16, false); },
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, 15},
        {"Text Match with a clip", "frmTextFront",
         [] {
             textPairs(16);
             tk::textMatchClip();
         },
         {0, 12, 14}, 15},
        {"Text Match with a clip, no jumbled words", "frmTextFront",
         [] {
             textPairs(4, false);
             tk::textMatchClip();
         },
         {0, 12}, 15},
        {"Picture Match, 6 items", "frmPicFront", [] { tk::pictureMatch(tk::numbered("p%1", 6)); },
         {0, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12}, 15},
        {"Sound Match, 5 items, no jumbled words", "frmSoundFront",
         [] {
             tk::soundMatch(tk::numbered("s%1", 5));
             RORozoModule.JumbledWordsAvailable = 0;
         },
         {0, 2, 3, 4, 5, 6, 9}, 15},
        {"Sound Match, 12 items, jumbled words", "frmSoundFront",
         [] {
             tk::soundMatch(tk::numbered("s%1", 12));
             RORozoModule.JumbledWordsAvailable = 1;
         },
         {0, 2, 3, 4, 5, 6, 8, 9, 10, 11}, 15},
        {"Pic-Sound, 3 pairs", "frmPSFront", [] { tk::picSound(3, 4); }, {0, 2, 3, 4, 5, 6}, 12},
        {"Mix & Gap, 8 words, no gaps", "frmExampPupStart", [] { words(8); }, {0, 5, 6, 7, 8, 10}, 12},
        {"Mix & Gap, 100 words with a gap", "frmExampPupStart", [] { words(100, {3}); },
         {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11}, 12},
    };
    // The kit is reset before each case so no earlier exercise data reaches the next layout.
    // Program and file name are then set again, and the exercise is set before Load, where the
    // layout is decided.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tk::reset();
        App::setProgram(App::Program::Play);
        RORozoModule.ExerciseFileName = "Unit1.QXL";
        c.exercise();
        FrontPage& page = load(c.page);
        // With no single-game code set, every page here is expected to show itself during Load.
        EXPECT_TRUE(page.Visible());
        expectTilesInSlots(page, c.tiles, c.slotCount);
    }
}

TEST_F(PlayerPageTest, APageIsCaptionedByItsFileWithCloseAndEverySlotHasItsPlaceholder)
{
    const struct {
        const char* page;
        std::function<void()> exercise;
        QString typeName;
        const char* fileLabel;
        bool strips, names;
        int placeholders;
    } cases[] = {
        {"frmTextFront", [] { textPairs(3); }, "Text Match", "Label6", true, true, 15},
        {"frmPicFront", [] { tk::pictureMatch({"a", "b"}); }, "Picture Match", "Label6", true, true, 15},
        {"frmSoundFront", [] { tk::soundMatch({"a", "b"}); }, "Sound Match", "Label6", true, true, 15},
        {"frmPSFront", [] { tk::picSound(2, 2); }, "Pic-Sound", "Label6", false, true, 12},
        {"frmExampPupStart", [] { words(30, {2}); }, "Mix and Gap", "Label6", true, true, 12},
        {"frmDialFront2", [] { tk::dialogue({"Hello."}, {"Hi."}); }, "Dialogues", "Label5", false, false, 0},
    };
    // The second pass uses a non-zero LanguageOffset, which the trace names Welsh. Command1 and
    // the placeholders must then come from LangString with that offset.
    for (int language : {0, 300}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.page) + (language ? " in Welsh" : ""));
            tk::reset();
            App::setProgram(App::Program::Play);
            c.exercise();
            auto& m = RORozoModule;
            m.CaptionBanner = "Corvandel Play";
            m.ExerciseFileName = "Unit1.QXL";
            m.LanguageOffset = language;
            FrontPage& page = load(c.page);
            EXPECT_EQ(page.Caption(), c.typeName + " - Corvandel Play - Unit1.QXL");
            EXPECT_EQ(page.find<Label>(c.fileLabel)->Caption(), " Unit1.QXL ");
            EXPECT_EQ(page.Command1.Caption(), "<<<  " + LangString(268, language));
            // This is the slot count: 15 for the match pages, 12 for Pic-Sound and Mix and Gap,
            // and 0 for Dialogues.
            EXPECT_EQ(page.Label200.Count(), c.placeholders);
            EXPECT_EQ(page.Label202.Count(), c.strips ? c.placeholders : 0);
            EXPECT_EQ(page.Label201.Count(), c.names ? c.placeholders : 0);
            for (Label& text : page.Label200)
                EXPECT_EQ(text.Caption(), LangString(285, language));
            // The name fills the card from its strip down to its text: no empty band between.
            for (Label& name : page.Label201) {
                EXPECT_EQ(name.Caption(), "Corvandel");
                const Label& text = page.Label200(name.Index());
                // The name's bottom edge must meet its text's top edge exactly. Where a strip
                // exists, the name may overlap the strip but must not start below it.
                EXPECT_EQ(name.Top() + name.Height(), text.Top());
                if (c.strips) {
                    const Label& strip = page.Label202(name.Index());
                    EXPECT_LE(name.Top(), strip.Top() + strip.Height());
                }
            }
        }
    }
}

// All 12 Mix and Gap slots, matching the slot count in the earlier tables, must give both the
// placeholder and the tile's Label101 the colour value 0x80C0FF.
TEST_F(PlayerPageTest, TheMixAndGapPlaceholdersAndTilesShareTheOrangeBack)
{
    words(7);
    FrontPage& page = load("frmExampPupStart");
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(page.Label200(i).BackColor(), 0x80C0FF) << i;
        EXPECT_EQ(page.Label101(i).BackColor(), 0x80C0FF) << i;
    }
    EXPECT_FALSE(dynamic_cast<frmExampPupStart&>(page).Command4.Visible());   // too short for worksheets
    tk::saveCapture(page, "player_mixgap_front");
}

// With an empty file name, the caption ends in "- " with nothing after it, and Label6 keeps only
// its two padding spaces.
TEST_F(PlayerPageTest, AnUntitledExerciseIsNotCalledUntitled)
{
    textPairs(2);
    RORozoModule.ExerciseFileName.clear();
    auto& page = dynamic_cast<frmTextFront&>(load("frmTextFront"));
    EXPECT_EQ(page.Caption(), "Text Match - Corvandel - ");
    EXPECT_EQ(page.Label6.Caption(), "  ");
    tk::saveCapture(page, "player_text_front");
}

// Both 251 words and 1 word make Load throw RuntimeError 364. The start page returns, and word
// count, gap count and file name are kept. The player does not end, even though it was started on
// a file.
TEST_F(PlayerPageTest, AMixAndGapTextOfTheWrongLengthGoesBackToTheStartPageAndTheNextOneOpens)
{
    Forms::get("frmRORozoStart").Load();   // started bare, hidden behind the exercise
    Forms::get("frmRORozoStart").Hide();
    for (int w : {251, 1}) {
        SCOPED_TRACE(w);
        words(w, {1});
        RORozoModule.ExerciseFileName = "Unit1.QXL";
        startedOnAFile();   // the close steps would end the player: they must not run
        bool refused = false;
        // refused stays false when Load succeeds or throws another error number, so both outcomes
        // fail the check.
        try {
            F<frmExampPupStart>().Load();
        } catch (const RuntimeError& e) {
            refused = e.number() == 364;
        }
        EXPECT_TRUE(refused);
        EXPECT_FALSE(tk::ended());
        EXPECT_TRUE(Forms::get("frmRORozoStart").Visible());
        EXPECT_EQ(RORozoModule.WordCount, w);
        EXPECT_EQ(RORozoModule.GapCount, 1);
        EXPECT_EQ(RORozoModule.ExerciseFileName, "Unit1.QXL");
        Forms::get("frmRORozoStart").Hide();
        // The command is cleared here so the 12-word load after the loop is not treated as started
        // on a file.
        tk::system().command.clear();
    }

    words(12);
    frmExampPupStart& page = F<frmExampPupStart>();
    page.Load();
    EXPECT_TRUE(page.Visible());
    // After the two refusals, a 12-word text loads and shows normally. Text1 holds the words
    // joined by single spaces, plus one trailing space.
    EXPECT_EQ(page.Text1.Text(), tk::numbered("w%1", 12).join(' ') + " ");
}

// ---- Single games ----------------------------------------------------------------------------

TEST_F(PlayerPageTest, ASingleGameStartsItsTileWithoutShowingThePage)
{
    // Each code names the activity form its page must start and the GapDialogueLevel that game
    // must see when it loads. "_gap_" gives 0, "_g23_" gives 2 and "_g33_" gives 3.
    const struct {
        const char* code;
        const char* page;
        std::function<void()> exercise;
        const char* activity;
        int gapLevel;
    } cases[] = {
        {"_pl1_", "frmTextFront", [] { textPairs(2); }, "frmTextPel1", 0},
        {"_tow_", "frmSoundFront", [] { tk::soundMatch(tk::numbered("s%1", 15)); }, "frmSoundMillion", 0},
        {"_foo_", "frmPSFront", [] { tk::picSound(12, 12); }, "frmSoccer", 0},
        {"_nwd_", "frmExampPupStart", [] { words(10); }, "frmClicker", 0},
        {"_gap_", "frmDialFront2", [] { tk::dialogue({"Hello."}, {"Hi."}); }, "frmDialogueDDStart", 0},
        {"_g23_", "frmDialFront2", [] { tk::dialogue({"Hello."}, {"Hi."}); }, "frmDialogueDDStart", 2},
        {"_g33_", "frmDialFront2", [] { tk::dialogue({"Hello."}, {"Hi."}); }, "frmDialogueDDStart", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        tk::reset();
        App::setProgram(App::Program::Play);
        c.exercise();
        RORozoModule.SingleGameCode = c.code;
        int levelAtLoad = -1;
        tk::StandIn game(c.activity, {.onLoad = [&](Form&) { levelAtLoad = RORozoModule.GapDialogueLevel; },
                                       .showsItself = true});
        FrontPage& page = load(c.page);
        // The game loads exactly once and shows itself. The page stays loaded but hidden, and the
        // code is left unchanged.
        EXPECT_EQ(game.loads(), 1);
        EXPECT_TRUE(game.shown());
        EXPECT_TRUE(page.loaded());
        EXPECT_FALSE(page.Visible());
        EXPECT_EQ(levelAtLoad, c.gapLevel);
        EXPECT_EQ(RORozoModule.SingleGameCode, c.code);
    }
}

TEST_F(PlayerPageTest, ASingleGameWithNothingToShowClosesThePageAndEndsThePlayer)
{
    const struct {
        const char* what;
        const char* code;
        const char* page;
        std::function<void()> exercise;
    } cases[] = {
        {"3 in a row with 15 items", "_3ir_", "frmTextFront", [] { textPairs(15); }},
        {"Tile 5 x 5 of 20 words", "_5x5_", "frmExampPupStart", [] { words(20); }},
        {"Pelmanism beside a clip", "_pl1_", "frmTextFront",
         [] {
             textPairs(3);
             tk::textMatchClip();
         }},
        {"Asteroids beside a clip", "_ast_", "frmTextFront",
         [] {
             textPairs(3);
             tk::textMatchClip();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tk::reset();
        App::setProgram(App::Program::Play);
        c.exercise();
        RORozoModule.SingleGameCode = c.code;
        RORozoModule.ExerciseFolder = "/ex/";
        startedOnAFile();
        // Pelmanism is watched in every case, which includes the "_pl1_" case whose code names it.
        // A load count of zero shows that no game was started in its place.
        tk::StandIn pelmanism("frmTextPel1", {.showsItself = true});
        dispatch([&] { Forms::get(c.page).Load(); });
        EXPECT_TRUE(tk::ended());
        EXPECT_EQ(pelmanism.loads(), 0);
        EXPECT_EQ(tk::settings().values[tk::FakeSettings::keyOf("Corvandel", "Run", "Third")], "/ex/");
    }
}

TEST_F(PlayerPageTest, AGameThatRefusesTheDialogueEndsThePlayerAfterItsMessage)
{
    // A single 21-word line for speaker A.
    tk::dialogue({"one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen "
                  "sixteen seventeen eighteen nineteen twenty twenty-one"},
                 {"Hi."});
    RORozoModule.SingleGameCode = "_hfl_";
    startedOnAFile();
    tk::StandIn halves("frmDialogueHalves",
                       {.onLoad = [](Form&) { MsgBox("A line of this dialogue is too long."); }, .failsLoad = true});
    // The message box is primed to answer OK to the message containing "too long".
    tk::msgBox().answer(vbOK, "too long");
    dispatch([] { F<frmDialFront2>().Load(); });
    EXPECT_TRUE(tk::ended());
    // Exactly one message is recorded, the game's own; the page adds none of its own before the
    // player ends.
    EXPECT_EQ(tk::msgBox().history.size(), 1u);
}

// The "_tof_" game fails its load, so the page shows as an ordinary one and the player does not
// end. Tile 5 keeps its reason in Label100 instead of its image and holds slot 4. The code is
// cleared.
TEST_F(PlayerPageTest, ARefusedSingleGameTurnsThePageIntoAnOrdinaryOne)
{
    textPairs(2);
    RORozoModule.SingleGameCode = "_tof_";
    startedOnAFile();
    tk::StandIn trueFalse("frmTextTorF", {.failsLoad = true});
    FrontPage& page = load("frmTextFront");
    EXPECT_FALSE(tk::ended());
    EXPECT_TRUE(page.Visible());
    EXPECT_FALSE(page.Image1(5).Visible());
    EXPECT_TRUE(page.Label100(5).Visible());
    EXPECT_EQ(page.Label100(5).Caption(), "Not Available. All of the right matches are the same.");
    EXPECT_EQ(page.slotOf(5), 4);
    EXPECT_EQ(RORozoModule.SingleGameCode, "");

    // From now on its activities return to it.
    tk::StandIn pelmanism("frmTextPel1", {.showsItself = true});
    // Once the code is cleared, clicking tile 3 opens frmTextPel1 and hides the page, as on any
    // ordinary page.
    tk::click(page.Image1(3));
    EXPECT_TRUE(pelmanism.shown());
    EXPECT_FALSE(page.Visible());
}

// An unknown code ("_jum_" on the picture page) shows the ordinary page but leaves SingleGameCode
// untouched. A refused game, by contrast, clears it.
TEST_F(PlayerPageTest, ACodeThePageDoesNotKnowOpensTheOrdinaryPageAndKeepsTheCode)
{
    tk::pictureMatch({"a", "b", "c"});
    RORozoModule.SingleGameCode = "_jum_";
    FrontPage& page = load("frmPicFront");
    EXPECT_TRUE(page.Visible());
    EXPECT_EQ(RORozoModule.SingleGameCode, "_jum_");
}

// ---- Closing ---------------------------------------------------------------------------------

TEST_F(PlayerPageTest, ClosingAMixAndGapPageClearsItsTextSoTheNextOneKeepsNothingOfIt)
{
    // The text has gaps at 2 and 5. Closing through Command1, without a start file, shows the
    // start page instead of ending the player. It empties the counts, the text and gap arrays, the
    // three instruction strings and the file name.
    words(30, {2, 5});
    auto& m = RORozoModule;
    m.GapInstructions = "Fill the gaps.";
    m.TileInstructions = "Order the tiles.";
    m.MixInstructions = "Order the words.";
    m.ExerciseFolder = "/ex/";
    frmExampPupStart& page = F<frmExampPupStart>();
    page.Load();
    tk::click(page.Command1);
    EXPECT_FALSE(tk::ended());
    EXPECT_TRUE(Forms::get("frmRORozoStart").Visible());
    EXPECT_EQ(m.WordCount, 0);
    EXPECT_EQ(m.GapCount, 0);
    EXPECT_EQ(m.TextWords[2], "");
    EXPECT_EQ(m.GapWords[1], "");
    EXPECT_EQ(m.GapPositions[2], 0);
    EXPECT_EQ(m.GapInstructions + m.TileInstructions + m.MixInstructions, "");
    EXPECT_EQ(m.ExerciseFileName, "");

    // The second text has no gaps: no gap of the first one offers Gap Fill.
    words(30);
    frmExampPupStart& again = F<frmExampPupStart>();
    again.Load();
    // Tile 4 shows only when the text has gaps (compare the 100-word and 8-word cases above). It
    // stays hidden here only if no gap data survived the close.
    EXPECT_FALSE(again.Image1(4).Visible());
}

// The Return item's caption is string 233, and clicking it unloads the page rather than hiding it.
// It resets both speaker counts, the gap level, the instructions and the file name, while the
// speaker line arrays keep their text.
TEST_F(PlayerPageTest, TheDialogueReturnItemClosesThePageClearsTheDialogueAndShowsTheStartPage)
{
    tk::dialogue({"Hello.", "Fine."}, {"Hi.", "And you?"});
    auto& m = RORozoModule;
    m.LineJumbleInstructions = "Order the lines.";
    m.GapDialogueLevel = 2;
    frmDialFront2& page = F<frmDialFront2>();
    page.Load();
    EXPECT_EQ(page.mnuReturnItem.Caption(), LangString(233, 0));
    dispatch([&] { page.mnuReturnItem_Click(); });
    EXPECT_FALSE(isLoaded("frmDialFront2"));
    EXPECT_TRUE(Forms::get("frmRORozoStart").Visible());
    EXPECT_EQ(m.SpeakerACount + m.SpeakerBCount + m.GapDialogueLevel, 0);
    EXPECT_EQ(m.LineJumbleInstructions, "");
    EXPECT_EQ(m.SpeakerALines[1], "Fine.");   // the lines themselves stay
    EXPECT_EQ(m.ExerciseFileName, "");

    // Started on a file, the player ends in the page's close.
    Forms::get("frmRORozoStart").Hide();
    tk::dialogue({"Hello."}, {"Hi."});
    // The second load is started on a file, so the same Return click must end the player.
    startedOnAFile();
    F<frmDialFront2>().Load();
    dispatch([] { F<frmDialFront2>().mnuReturnItem_Click(); });
    EXPECT_TRUE(tk::ended());
}

// The Pic-Sound page's close must unload a loaded, hidden frmPicSoundOut exactly once, leaving it
// no longer loaded.
TEST_F(PlayerPageTest, TheCloseOfThePicSoundPageTakesItsMatchScreenWithIt)
{
    tk::picSound(4, 4);
    tk::StandIn screen("frmPicSoundOut");
    FrontPage& page = load("frmPSFront");
    screen.form().Load();   // left hidden behind the page
    tk::click(page.Command1);
    EXPECT_EQ(screen.unloads(), 1);
    EXPECT_FALSE(screen.loaded());
}

// The name counts as a cache name only when "]" comes directly before ".QXL". So "verbs[1].QXL"
// and "].QXL" qualify. "verbs]a.QXL" has a letter between, and "a].QX" has another extension. The
// empty name and a bare "]" do not qualify either.
TEST(LeavingTest, ABrowserCacheNameHasABracketJustBeforeItsExtension)
{
    const struct {
        const char* name;
        bool cache;
    } cases[] = {
        {"verbs[1].QXL", true}, {"].QXL", true},  {"verbs]a.QXL", false}, {"verbs.QXL", false},
        {".QXL", false},        {"]", false},     {"", false},            {"a].QX", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(leaving::isBrowserCacheName(c.name), c.cache) << c.name;
}

// Flags, TestMode and the sound path are set to non-zero values first, so their clearing is
// visible. closeQuiz must unload both quiz forms once each and reset counts and TestMode to 0.
// Texts must be emptied and AnswerCorrect reset to the string "False". It must also clear the
// sound path and file name, and show the start page.
TEST_F(PlayerPageTest, TheQuizCloseClearsTheQuizAndLeavesTheExercise)
{
    tk::multiChoice("Quiz", {{"Which?", {"this", "that"}, 0}, {"And?", {"yes", "no"}, 1}});
    auto& m = RORozoModule;
    m.TestMode = -1;
    m.QuestionFlags[1] = 1;
    m.AnswerFlags[0][1] = 1;
    m.QuizSoundPath = "/ex/Quiz_files/song.wav";
    m.ExerciseFileName = "Quiz.QXM";
    m.ExerciseFolder = "/ex/";
    tk::StandIn quiz("frmMultiOutput", {.showsItself = true});
    tk::StandIn access("frmMultiPass");
    quiz.form().Load();
    access.form().Load();
    dispatch([] { leaving::closeQuiz(); });
    EXPECT_EQ(quiz.unloads(), 1);
    EXPECT_EQ(access.unloads(), 1);
    EXPECT_EQ(m.QuestionCount, 0);
    EXPECT_EQ(m.TestMode, 0);
    EXPECT_EQ(m.QuestionTexts[0], "");
    EXPECT_EQ(m.AnswerTexts[1][1], "");
    EXPECT_EQ(m.AnswerCorrect[0][0], "False");
    EXPECT_EQ(m.AnswerCounts[1], 0);
    EXPECT_EQ(m.QuestionFlags[1] + m.AnswerFlags[0][1], 0);
    EXPECT_EQ(m.QuizSoundPath, "");
    EXPECT_EQ(m.ExerciseFileName, "");
    EXPECT_TRUE(Forms::get("frmRORozoStart").Visible());
}

// Of the four combinations, only the Create program with the "teacher" audience shows the editor
// form. The other three show the front page named first.
TEST_F(PlayerPageTest, AWorksheetClosedShowsItsFrontPageAndOnlyATeacherGoesToTheEditor)
{
    const struct {
        App::Program program;
        const char* audience;
        bool toEditor;
    } cases[] = {
        {App::Program::Play, "pupil", false},
        {App::Program::Play, "teacher", false},
        {App::Program::Create, "pupil", false},
        {App::Program::Create, "teacher", true},
    };
    for (const auto& c : cases) {
        tk::reset();
        App::setProgram(c.program);
        RORozoModule.AudienceMode = c.audience;
        tk::StandIn front("frmTextFront");
        tk::StandIn editor("frmSoundMatchIn");
        leaving::showAfterWorksheet("frmTextFront", "frmSoundMatchIn");
        EXPECT_EQ(front.shown(), !c.toEditor) << c.audience;
        EXPECT_EQ(editor.shown(), c.toEditor) << c.audience;
    }
}

} // namespace
