/*
 * Builds the Mix and Gap front page: a read-only box with the exercise text, an optional sound
 * clip, a worksheet button and twelve activity tiles. The constructor lays out fixed controls and
 * hands the tile list and game table to HeadedFrontPage. Form_Load reads the shared RORozoModule
 * state, leaves at once for texts outside 2 to 250 words, and otherwise hides or removes tiles by
 * word count and gap count. In the player the tiles are removed through a TileSlots grid; in the
 * editor they are hidden one by one with a reason. clearExerciseState empties the same module
 * state that Form_Load reads.
 */
#include "shell/frmExampPupStart.h"

#include "formats/ExerciseTypes.h"
#include "runtime/Errors.h"
#include "shell/ExerciseMedia.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"

using namespace rt;

namespace {

using T = FrontTile;

// Shared refusal text for tiles 3 and 9.
const char* const kTooFewPieces = "Not Available. There are too few different pieces of text.";

// Twelve tiles with indices 0 to 11. Tiles 3 and 11 start with show set false, and tiles 3, 9 and
// 11 carry a Refusal guard and refusal text. Tile 10 is HideLoad with no guard.
std::vector<FrontTile> mixGapTiles()
{
    // Tiles 0 and 1 open the first row; 2 to 6 and 7 to 11 fill the second and third.
    return {
        {.index = 0, .activity = "frmTile3x3", .name = "Tile 3 x 3", .tooltipId = 196, .picture = "tile3x3.png", .cell = 0},
        {.index = 1, .activity = "frmTile4x4", .name = "Tile 4 x 4", .tooltipId = 197, .picture = "tile4x4.png", .cell = 1},
        {.index = 2, .activity = "frmTile5x5", .name = "Tile 5 x 5", .tooltipId = 198, .picture = "tile5x5.png", .cell = 5},
        {.index = 3, .activity = "frmMaG1in3", .name = "1 in 3", .tooltipId = 206, .picture = "one_in_three.png",
         .order = T::HideLoad, .show = false, .guard = T::Refusal, .refusal = kTooFewPieces, .cell = 6},
        {.index = 4, .activity = "frmGapOutput", .name = "Gap-Fill", .tooltipId = 229, .picture = "gap_fill.png", .cell = 7},
        {.index = 5, .activity = "frmMixSingle", .name = "Mix Single", .tooltipId = 207, .picture = "mix_single.png",
         .cell = 8},
        {.index = 6, .activity = "frmTextMix", .name = "Text Mix", .tooltipId = 211, .picture = "text_mix.png", .cell = 9},
        {.index = 7, .activity = "frmLetters", .name = "Next Letter 1", .tooltipId = 251, .picture = "next_letter1.png",
         .cell = 10},
        {.index = 8, .activity = "frmLetters2", .name = "Next Letter 2", .tooltipId = 252, .picture = "next_letter2.png",
         .cell = 11},
        {.index = 9, .activity = "frmMagMillion", .name = "Tower Block", .tooltipId = 249, .picture = "tower_block.png",
         .order = T::HideLoad, .guard = T::Refusal, .refusal = kTooFewPieces, .cell = 12},
        {.index = 10, .activity = "frmSpacedOut", .name = "Space", .tooltipId = 253, .picture = "space.png",
         .order = T::HideLoad, .cell = 13},
        {.index = 11, .activity = "frmClicker", .name = "Next Word", .tooltipId = 260, .picture = "next_word.png",
         .order = T::HideLoad, .show = false, .guard = T::Refusal,
         .refusal = "Not Available. There are too few different words in the text.", .cell = 14},
    };
}

// The single games the page starts in the player, each while its tile is on show.
std::vector<SingleGame> mixGapGames()
{
    // Listed in tile order, so the number in entry i is i. Every entry has its third field set
    // true.
    return {
        {"_3x3_", 0, true}, {"_4x4_", 1, true}, {"_5x5_", 2, true},  {"_in3_", 3, true},
        {"_gap_", 4, true}, {"_msi_", 5, true}, {"_tmx_", 6, true},  {"_nl1_", 7, true},
        {"_nl2_", 8, true}, {"_tow_", 9, true}, {"_spa_", 10, true}, {"_nwd_", 11, true},
    };
}

// The player's removals, in this order.
const std::vector<TileRemoval> kMixGapRemovals = {
    {0, TileRemoval::Below, 8},  {1, TileRemoval::Below, 15},         {2, TileRemoval::Below, 24},
    {3, TileRemoval::Below, 10}, {4, TileRemoval::AboveOrNoGaps, 200}, {5, TileRemoval::Above, 80},
    {9, TileRemoval::Below, 16}, {11, TileRemoval::Below, 10},
};

} // namespace

// Five column lefts 2280 apart and three row tops 1680 apart give 15 cells, numbered 0 to 14 row
// by row. The tiles use cells 0, 1 and 5 to 14.
frmExampPupStart::frmExampPupStart()
    : HeadedFrontPage(FormName, mixGapTiles(), {240, 2520, 4800, 7080, 9360}, {2400, 4080, 5760},
                      {RGB(0xFF, 0xC0, 0x80), RGB(0xFF, 0x80, 0x00)}, editorOf(ExerciseType::MixGap), false)
{
    setCaption("Mix and Gap");
    // Text2 is moved to the same 4455 width as Label6.
    Label6.setWidth(4455);
    Text2.Move(240, 1170, 4455, 1110);

    styleContentHeading(Label3, 4800, 735, 6735);
    Label3.setCaption("Exercises are based on the following text:");
    Text1.setMultiLine(true);
    Text1.Move(4800, 1020, 6735, 2955);
    Text1.setLocked(true);
    Text1.setScrollBars(2);
    Text1.setFont(font("Arial", 12));
    Text1.setBackColor(vbWhite);
    // The player sits over the lower part of Text1 and stays disabled and hidden until Form_Load
    // finds a sound path.
    MediaPlayer1.Move(4800, 2790, 6735, 405);
    MediaPlayer1.setAutoStart(false);
    MediaPlayer1.setEnabled(false);
    MediaPlayer1.setVisible(false);

    layoutHeading(7500, 2520, 6735);
    // The lambda routes the worksheet button's click to Command4_Click.
    placeWorksheets(Command4, 240, 7500, 2175, [this] { Command4_Click(); });

    // The second argument, 12, matches the twelve tiles and the twelve games.
    setPlayerTables(mixGapGames(), 12);
    // Only in the player do Label202 and Label201 become slot placeholders.
    if (inPlayer())
        placeSlotPlaceholders(&Label202, &Label201);
}

// Each branch below reads RORozoModule, so that state must be filled before the page loads.
void frmExampPupStart::Form_Load()
{
    const auto& m = RORozoModule;
    const int w = m.WordCount;
    // A text of 1 word or 251 words ends the load here. No tiles are named and no text is shown.
    if (w > 250 || w < 2) {
        if (inPlayer()) {
            // Back to the start page; the page goes whole, so the next text opens afresh.
            Forms::get("frmRORozoStart").Show();
            // The page is discarded without a normal close, after the start page has been shown.
            discardWithoutClosing();
        } else {
            Unload();
        }
        // The return stops the rest of Form_Load from running on a page that has gone.
        return;
    }
    nameTiles();

    // The removal table uses the same thresholds the editor branch tests below. For example, with
    // 12 words, tiles 1, 2 and 9 are removed, while tiles 0, 3 and 11 stay.
    if (inPlayer()) {
        TileSlots grid(12);
        grid.apply(kMixGapRemovals, {.items = double(w), .gaps = m.GapCount});
        arrangeTiles(grid);
    }
    // This check runs in both modes. Only the editor hides tile 0 with a message; in the player
    // the grid has already removed it. Both modes hide the worksheet button and widen Label1 items
    // 0 and 1 into the space it leaves.
    if (w < 8) {
        if (!inPlayer())
            hideTile(0, "Not Available. This exercise requires at least 8 words.");
        Command4.setVisible(false);
        for (int i : {0, 1}) {
            Label1(i).setLeft(240);
            Label1(i).setWidth(9015);
        }
    }
    if (!inPlayer()) {
        if (w < 15)
            hideTile(1, "Not Available. This exercise requires at least 15 words.");
        if (w < 24)
            hideTile(2, "Not Available. This exercise requires at least 24 words.");
        if (w < 10)
            hideTile(3, "Not Available. This exercise requires at least 10 words.");
        // Tile 4 is hidden for texts over 200 words or with no gaps. Only the no-gaps case gives a
        // reason; the other case uses hideTile's default.
        if (w > 200 || m.GapCount == 0) {
            if (m.GapCount == 0)
                hideTile(4, "Not Available. You have not created a gap-fill exercise.");
            else
                hideTile(4);
        }
        // Tile 5 is kept only for texts of up to 80 words.
        if (w > 80 || w < 2)
            hideTile(5, "Not Available. This exercise requires a maximum of 80 words.");
        if (w < 16)
            hideTile(9, "Not Available. This exercise requires at least 16 words.");
        if (w < 10)
            hideTile(11, "Not Available. This exercise requires at least 10 words.");
    }

    QString text;
    // TextWords is read from index 1. An index past its size adds an empty word, so there are
    // always w entries. Each word is followed by a space; the words "a", "b", "c" give "a b c ".
    for (int i = 1; i <= w; ++i)
        text += (i < m.TextWords.size() ? m.TextWords[i] : QString()) + " ";
    Text1.setText(text);

    if (!m.MixGapSoundPath.isEmpty()) {
        MediaPlayer1.setEnabled(true);
        MediaPlayer1.setVisible(true);
        // A clip that cannot be opened leaves the player empty.
        ExerciseMedia::giveClip(MediaPlayer1, m.MixGapSoundPath);
    }
    // With the player showing at top 2790, Text1 shrinks to 1020 + 1695 = 2715, which leaves a 75
    // gap above it.
    if (MediaPlayer1.Enabled())
        Text1.setHeight(1695);

    fillHeadingAndShow("Mix and Gap", LangString(269), Label3, 273, 289, &Command4);
}

// Empties the text, the gap list and the three instruction strings held in RORozoModule.
void frmExampPupStart::clearExerciseState()
{
    auto& m = RORozoModule;
    // WordCount bounds this loop, so it must still hold the old count here; it is zeroed only
    // after the loop.
    for (int i = 1; i <= m.WordCount; ++i) {
        if (i < m.TextWords.size())
            m.TextWords[i].clear();
        if (i < m.WordLengths.size())
            m.WordLengths[i] = 0;
    }
    // GapWords and GapPositions are indexed 1 to 60 without a size check, so each must hold at
    // least 61 entries.
    for (int i = 1; i <= 60; ++i) {
        m.GapWords[i].clear();
        m.GapPositions[i] = 0;
    }
    m.WordCount = 0;
    m.GapCount = 0;
    m.GapInstructions.clear();
    m.TileInstructions.clear();
    m.MixInstructions.clear();
}

// Stops any playing clip and always returns true, whatever the index.
bool frmExampPupStart::prepareLaunch(int index)
{
    MediaPlayer1.Stop();
    return true;
}

// The clip is stopped before the worksheet form opens.
void frmExampPupStart::Command4_Click()
{
    MediaPlayer1.Stop();
    openWorksheet("frmMagWS", false);
}

RT_REGISTER_FORM(frmExampPupStart)
