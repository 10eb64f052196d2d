/*
 * Sets up the Text Match front page: fifteen game tiles, a four-row window onto the exercise's
 * fixed and jumbled items with scroll buttons, a sound-clip row and a worksheet button. The
 * constructor only places and styles controls, and keeps the clip row hidden. Form_Load then reads
 * the shared exercise state in RORozoModule, decides which tiles stay, shows the clip row when a
 * sound path is set and fills the first four rows. Inside the player the kept tiles are arranged
 * into slots; outside it the others are hidden with a reason. prepareLaunch writes the chosen tile
 * into the same shared state before a game starts.
 */
#include "shell/frmTextFront.h"

#include "formats/ExerciseTypes.h"
#include "runtime/Errors.h"
#include "shell/ExerciseMedia.h"
#include "shell/Launch.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"
#include "shell/TextFit.h"

using namespace rt;

namespace {

using T = FrontTile;

// Fields left out keep their defaults. Tile 1's questionSide "left" is the same side that
// prepareLaunch sets in the module when a clip is attached.
std::vector<FrontTile> textTiles()
{
    return {
        {.index = 0, .activity = "frmSoundMatchOut", .name = "Drag & Match", .tooltipId = 284, .picture = "drag_match.png"},
        {.index = 1, .activity = "frmText3inRow", .name = "3 in a Row", .tooltipId = 104, .picture = "three_in_row.png",
         .questionSide = "left"},
        {.index = 2, .activity = "frmTextClock", .name = "Against the Clock", .tooltipId = 114, .picture = "clock.png"},
        {.index = 3, .activity = "frmTextPel1", .name = "Pelmanism - 1 Player", .tooltipId = 108, .picture = "pelmanism1.png"},
        {.index = 4, .activity = "frmTextPel2", .name = "Pelmanism - 2 Players", .tooltipId = 112, .picture = "pelmanism2.png"},
        {.index = 5, .activity = "frmTextTorF", .name = "True or False?", .tooltipId = 178, .picture = "true_false.png",
         .order = T::HideLoad, .guard = T::Refusal, .refusal = "Not Available. All of the right matches are the same.",
         .launchCode = 3},
        {.index = 6, .activity = "frmMultiMatch", .name = "Multi-Match", .tooltipId = 177, .picture = "multi_match.png",
         .order = T::HideLoad, .guard = T::Refusal,
         .refusal = "Not Available. There are fewer than 3 different matches.", .launchCode = 123},
        {.index = 7, .activity = "frmTextInvaders", .name = "Invaders", .tooltipId = 119, .picture = "invaders.png"},
        {.index = 8, .activity = "frmTextPacMan", .name = "Maze", .tooltipId = 127, .picture = "maze.png",
         .order = T::HideLoad, .show = false, .guard = T::Refusal,
         .refusal = "Not Available. There are fewer than 3 different matches.", .launchCode = 123},
        {.index = 9, .activity = "frmAsteroids", .name = "Asteroids", .tooltipId = 128, .picture = "asteroids.png",
         .show = false},
        {.index = 10, .activity = "frmTextMillion", .name = "Tower Block", .tooltipId = 249, .picture = "tower_block.png",
         .order = T::HideLoad, .guard = T::Refusal,
         .refusal = "Not Available. There are fewer than 4 different matches.", .launchCode = 123},
        {.index = 11, .activity = "frmTextPool", .name = "Pool", .tooltipId = 254, .picture = "pool.png",
         .order = T::HideLoad, .show = false, .guard = T::Refusal,
         .refusal = "Not Available. There are fewer than 6 different matches.", .launchCode = 123},
        {.index = 12, .activity = "frmTextType", .name = "Type", .tooltipId = 255, .picture = "type.png",
         .order = T::LoadHide, .show = false, .guard = T::IgnoreErrors},
        {.index = 13, .activity = "frmSoccer", .name = "Football", .tooltipId = 257, .picture = "football.png",
         .order = T::HideLoad, .show = false, .guard = T::IgnoreErrors, .launchCode = 10},
        {.index = 14, .activity = "frmTMatchMix", .name = "Jumbled Words", .tooltipId = 132, .picture = "jumbled_words.png",
         .order = T::HideLoad, .show = false, .guard = T::IgnoreErrors},
    };
}

// The single games the page starts in the player.
std::vector<SingleGame> textGames()
{
    return {
        {"_mat_", 0}, {"_3ir_", 1, true}, {"_clo_", 2, true}, {"_pl1_", 3}, {"_pl2_", 4},
        {"_tof_", 5}, {"_mul_", 6, true}, {"_inv_", 7}, {"_maz_", 8, true}, {"_ast_", 9},
        {"_tow_", 10, true}, {"_poo_", 11, true}, {"_typ_", 12}, {"_foo_", 13, true}, {"_jum_", 14, true},
    };
}

// The player's removals when no clip is attached, in this order.
const std::vector<TileRemoval> kTextRemovals = {
    {1, TileRemoval::Below, 16}, {6, TileRemoval::Below, 3},  {8, TileRemoval::Below, 3},
    {10, TileRemoval::Below, 15}, {11, TileRemoval::Below, 6}, {14, TileRemoval::NotOffered},
    {13, TileRemoval::Below, 12},
};

// An index past the end of the list gives an empty text, so a list shorter than ItemCount still
// fills its row.
QString itemText(const QVector<Variant>& items, int i) { return i < items.size() ? items[i].toString() : QString(); }

} // namespace

// Only positions and styles controls here; the items and the clip are read in Form_Load.
frmTextFront::frmTextFront()
    : ItemsFrontPage(FormName, textTiles(), {240, 2520, 4800, 7080, 9360}, {2400, 4080, 5760},
                      {RGB(0xC0, 0xC0, 0xFF), RGB(0x80, 0x80, 0xFF)}, editorOf(ExerciseType::TextMatch), true)
{
    setCaption("Text Match");
    Text2.Move(240, 1170, 5175, 705);

    frameItems(735, "Exercises are based on the following matching items:", 5520, 1020, 6015, 1320);
    // Four rows 300 apart: row r's top is 1065 + 300r, so row 3 starts at 1965. Odd rows get the
    // light tint and even rows white, and the fixed side is bold.
    for (int r = 0; r < 4; ++r) {
        const double top = 1065 + 300 * r;
        Label& fixed = Label3.add(r);
        fixed.Move(5580, top, 2745, 285);
        Label& match = Label4.add(r);
        match.Move(8385, top, 2745, 285);
        for (Label* l : {&fixed, &match}) {
            l->setFont(font("Arial", 9.75));
            l->setBackColor(r % 2 ? RGB(0xF0, 0xF0, 0xFF) : vbWhite);
            l->setForeColor(vbBlack);
        }
        fixed.setFontBold(true);
    }
    // The scroll buttons sit at x 11175, just right of the jumbled column, which ends at 8385 +
    // 2745 = 11130.
    placeScrollButtons(11175, 1065, 11175, 1665, 315, 585);

    // Clip row: Label8 is the bar, Label9 a transparent caption over its left end and the player
    // beside it. All three stay hidden until Form_Load finds a sound path.
    Label8.Move(240, 1920, 5175, 420);
    Label8.setBackColor(Label1(1).BackColor());
    Label9.Move(360, 2002, 1455, 255);
    Label9.setBackStyle(0);
    Label9.setFont(font("Arial", 9.75, true));
    Label9.setForeColor(Label5(1).BackColor());
    MediaPlayer1.Move(1860, 1927, 3495, 405);
    // With auto-start off, giving the clip in Form_Load does not start playing it.
    MediaPlayer1.setAutoStart(false);
    for (Control* c : std::initializer_list<Control*>{&Label8, &Label9, &MediaPlayer1})
        c->setVisible(false);

    layoutHeading(7500, 2520, 6735);
    placeWorksheets(Command4, 240, 7500, 2175, [this] { Command4_Click(); });

    // 15 is the number of entries in textTiles; each game code is paired with its tile index.
    setPlayerTables(textGames(), 15);
    if (inPlayer())
        placeSlotPlaceholders(&Label202, &Label201);
}

void frmTextFront::Form_Load()
{
    auto& m = RORozoModule;
    nameTiles();

    const Variant& n = m.ItemCount;
    if (inPlayer()) {
        TileSlots grid(15);
        if (!m.TextMatchSoundPath.isEmpty()) {
            // With a clip: Drag & Match, then Type, then Jumbled Words when offered.
            for (int i = 1; i <= 13; ++i)
                if (i != 12)
                    grid.remove(i);
            // With a clip only tiles 0, 12 and 14 survive the removals above, and Type takes the
            // place that tile 1 had.
            grid.moveToPlaceOf(12, 1);
            if (m.JumbledWordsAvailable != 0)
                grid.moveToPlaceOf(14, 2);
            else
                grid.remove(14);
        } else {
            // Without a clip, which tiles go depends on the item count and on whether Jumbled
            // Words is offered.
            grid.apply(kTextRemovals, {.items = n.toDouble(), .offered = m.JumbledWordsAvailable != 0});
        }
        arrangeTiles(grid);
    }
    if (!m.TextMatchSoundPath.isEmpty()) {
        if (!inPlayer()) {
            // These are the same tiles as in the player branch and in prepareLaunch, 1 to 13 apart
            // from 12, so a change here must be made in all three places.
            for (int i = 1; i <= 13; ++i)
                if (i != 12)
                    hideTile(i, "Not available when there is a sound file attached.");
            if (m.JumbledWordsAvailable == 0)
                hideTile(14, "You have not made this exercise available.");
        }
        Label8.setVisible(true);
        Label9.setCaption(LangString(319));
        Label9.setVisible(true);
        MediaPlayer1.setVisible(true);
        // A clip that cannot be opened leaves the player empty.
        ExerciseMedia::giveClip(MediaPlayer1, m.TextMatchSoundPath);
    } else if (!inPlayer()) {
        // These tile and count pairs are the same as those in kTextRemovals, which the player
        // branch uses, so the two lists must change together.
        hideTilesNeeding(n.toDouble(), {{1, 16}, {6, 3}, {8, 3}, {10, 15}, {11, 6}, {13, 12}});
        if (m.JumbledWordsAvailable == 0)
            hideTile(14, "You have not made this exercise available.");
    }

    // Each load starts the window at the first pair.
    position_ = 0;
    if (n < 4) {
        // With fewer than four items the callback hides both labels of each row that would be left
        // empty.
        hideUnusedRows(n.toInt(), 4, [this](int r) {
            Label3(r).setVisible(false);
            Label4(r).setVisible(false);
        });
    }
    showItems();

    // Without a clip, the clip's row is room for the description.
    descriptionBottom_ = m.TextMatchSoundPath.isEmpty() ? Label8.Top() + Label8.Height() : 0;
    fillHeadingAndShow(LoadResString(9900), LangString(269), Label7, 271, 293, &Command4);
}

void frmTextFront::showItems()
{
    const auto& m = RORozoModule;
    // At most four rows are filled; with no items nothing is written.
    const int rows = std::min(4, m.ItemCount.toInt());
    for (int r = 0; r < rows; ++r) {
        // A long item shows cut with "…", whole as its tooltip.
        textfit::showOnOneLine(Label3(r), " " + itemText(m.FixedItems, position_ + r), Label3(r).Width());
        textfit::showOnOneLine(Label4(r), " " + itemText(m.JumbledItems, position_ + r), Label4(r).Width());
    }
}

// True when the fourth row shows the last item: with 10 items this holds at position_ 6, where the
// rows show items 6 to 9.
bool frmTextFront::atLastItems() const { return position_ + 3 == RORozoModule.ItemCount.toInt() - 1; }

bool frmTextFront::prepareLaunch(int index)
{
    auto& m = RORozoModule;
    // ChosenTile is stored first, before DrawShuffledItems runs.
    m.ChosenTile = index;
    DrawShuffledItems();
    // Stops the clip so it does not keep playing while the chosen game runs.
    MediaPlayer1.Stop();
    // With a clip attached, the tiles hidden in Form_Load return false here; tile 1 still records
    // its question side first.
    if (!m.TextMatchSoundPath.isEmpty() && index >= 1 && index <= 13 && index != 12) {
        if (index == 1)
            m.QuestionSide = "left";
        return false;
    }
    return true;
}

void frmTextFront::Command4_Click() { openWorksheet("frmTextWS", true); }

RT_REGISTER_FORM(frmTextFront)
