/*
 * Builds the Sound Match front page, with twelve game tiles and four rows that each hold a play
 * button and a text label, showing four items at a time from position_. The constructor builds the
 * rows and places the media player. Form_Load names the tiles, drops those that the item count or
 * the Jumbled Words setting rule out, hides the rows there are no items for and fills the rest. A
 * play button highlights its row and gives that item's clip to MediaPlayer1, which is stopped
 * before a scroll or a launch so no clip outlives the rows it belongs to.
 */
#include "shell/frmSoundFront.h"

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

// Unlike on the picture page, the first five tiles all ignore errors; 3 in a Row also sets a
// question side, and Against the Clock an hourglass.
std::vector<FrontTile> soundTiles()
{
    return {
        {.index = 0, .activity = "frmSepSoundOut", .name = "Drag & Match", .tooltipId = 284, .picture = "drag_match.png",
         .guard = T::IgnoreErrors},
        {.index = 1, .activity = "frmSound3inRow", .name = "3 in a Row", .tooltipId = 104, .picture = "three_in_row.png",
         .guard = T::IgnoreErrors, .questionSide = "right"},
        {.index = 2, .activity = "frmSoundClock", .name = "Against the Clock", .tooltipId = 114, .picture = "clock.png",
         .guard = T::IgnoreErrors, .hourglass = true},
        {.index = 3, .activity = "frmSoundPel1", .name = "Pelmanism - 1 Player", .tooltipId = 108,
         .picture = "pelmanism1.png", .guard = T::IgnoreErrors},
        {.index = 4, .activity = "frmSoundPel2", .name = "Pelmanism - 2 Players", .tooltipId = 112,
         .picture = "pelmanism2.png", .guard = T::IgnoreErrors},
        {.index = 5, .activity = "frmSoundTorF", .name = "True or False?", .tooltipId = 178, .picture = "true_false.png",
         .order = T::HideLoad, .guard = T::Refusal, .refusal = "Not Available. All of the text items are the same.",
         .launchCode = 3},
        {.index = 6, .activity = "frmMultiSoundMatch", .name = "Multi-Match", .tooltipId = 177,
         .picture = "multi_match.png", .order = T::HideLoad, .guard = T::Refusal,
         .refusal = "Not Available. There are fewer than 3 different text items."},
        {.index = 7, .activity = "frmSoundMillion", .name = "Tower Block", .tooltipId = 249, .picture = "tower_block.png",
         .order = T::HideLoad, .guard = T::Refusal,
         .refusal = "Not Available. There are fewer than 4 different text items.", .launchCode = 123},
        {.index = 8, .activity = "frmSoundPool", .name = "Pool", .tooltipId = 254, .picture = "pool.png",
         .order = T::HideLoad, .show = false, .guard = T::Refusal,
         .refusal = "Not Available. There are fewer than 6 different text items.", .launchCode = 123},
        {.index = 9, .activity = "frmSoundType", .name = "Type", .tooltipId = 255, .picture = "type.png",
         .order = T::LoadHide, .show = false, .guard = T::IgnoreErrors},
        {.index = 10, .activity = "frmSoccer", .name = "Football", .tooltipId = 257, .picture = "football.png",
         .order = T::HideLoad, .show = false, .guard = T::IgnoreErrors, .launchCode = 30},
        {.index = 11, .activity = "frmSMatchMix", .name = "Jumbled Words", .tooltipId = 132,
         .picture = "jumbled_words.png", .order = T::HideLoad, .show = false, .guard = T::Refusal,
         .refusal = "Not Available. There are fewer than 2 words per line."},
    };
}

// The single games the page starts in the player.
std::vector<SingleGame> soundGames()
{
    // The codes map to tile indexes 0 to 11 of soundTiles, each used once.
    return {
        {"_mat_", 0}, {"_3ir_", 1, true}, {"_clo_", 2, true}, {"_pl1_", 3}, {"_pl2_", 4}, {"_tof_", 5},
        {"_mul_", 6, true}, {"_tow_", 7, true}, {"_poo_", 8, true}, {"_typ_", 9}, {"_foo_", 10, true},
        {"_jum_", 11, true},
    };
}

// The player's removals, in this order.
const std::vector<TileRemoval> kSoundRemovals = {
    {1, TileRemoval::Below, 16}, {6, TileRemoval::Below, 3},   {7, TileRemoval::Below, 15},
    {8, TileRemoval::Below, 6},  {11, TileRemoval::NotOffered}, {10, TileRemoval::Below, 12},
};

} // namespace

frmSoundFront::frmSoundFront()
    : ItemsFrontPage(FormName, soundTiles(), {240, 2520, 4800, 7080, 9360}, {2400, 4080, 5760},
                      {RGB(0x00, 0x80, 0x00), RGB(0x00, 0xC0, 0x00)}, editorOf(ExerciseType::SoundMatch), true)
{
    setCaption("Sound Match");
    Text2.Move(240, 1170, 5175, 1170);
    MediaPlayer1.Move(240, 7545, 2175, 405);
    // With AutoStart on, a clip starts as soon as it is given, so a play button needs to do
    // nothing more.
    MediaPlayer1.setAutoStart(true);

    frameItems(735, "Exercises are based on the following items:", 5520, 1020, 6015, 1320);
    // Rows sit 300 apart starting at 1065, so the fourth row (r = 3) is at 1965. A row's button
    // and label share one control-array index, and Command4_Click uses that index to find the
    // row's label.
    for (int r = 0; r < 4; ++r) {
        const double top = 1065 + 300 * r;
        CommandButton& play = Command4.add(r);
        play.Move(5580, top, 555, 285);
        play.setCaption(QString::fromUtf8("\u25B6"));
        play.setToolTipText("Play");
        play.Click = [this](int index) { Command4_Click(index); };
        Label& text = Label4.add(r);
        text.Move(6195, top, 4935, 285);
        text.setFont(font("Arial", 9.75, true));
        text.setBackColor(vbWhite);
        text.setForeColor(vbBlack);
    }
    placeScrollButtons(11175, 1065, 11175, 1665, 315, 585);

    setPlayerTables(soundGames(), 15);
    if (inPlayer())
        placeSlotPlaceholders(&Label202, &Label201);
    else
        placeCreditCard(12, 12, Label202, Label201, Label200, "Corvandel", QString());

    layoutHeading(7500, 2520, 6735);
}

void frmSoundFront::Form_Load()
{
    const auto& m = RORozoModule;
    const Variant& n = m.ItemCount;
    nameTiles();
    for (CommandButton& play : Command4)
        play.setToolTipText(LangString(274));
    if (inPlayer()) {
        TileSlots grid(12);
        // The offered flag lets the NotOffered removal drop tile 11 when Jumbled Words is off; the
        // editor path instead hides that tile with a message saying why.
        grid.apply(kSoundRemovals, {.items = n.toDouble(), .offered = m.JumbledWordsAvailable != 0});
        arrangeTiles(grid);
    } else {
        hideTilesNeeding(n.toDouble(), {{1, 16}, {6, 3}, {7, 15}, {8, 6}, {10, 12}});
        if (m.JumbledWordsAvailable == 0)
            hideTile(11, "You have not made this exercise available.");
        // The credit line in the exercise's language, as on the other pages.
        Label200(12).setCaption(LangString(285));
    }

    position_ = 0;
    // hideUnusedRows picks which of the four rows are spare, and the callback hides both the
    // button and the label of each one.
    if (n < 4) {
        hideUnusedRows(n.toInt(), 4, [this](int r) {
            Command4(r).setVisible(false);
            Label4(r).setVisible(false);
        });
    }
    fillRows();
    fillHeadingAndShow(LoadResString(9902), LangString(270) + "Sound Match", Label7, 272, 292, nullptr);
}

void frmSoundFront::fillRows()
{
    const auto& m = RORozoModule;
    // Only as many rows as there are items get filled, up to four: with 2 items, rows 0 and 1 show
    // the items at position_ and position_ + 1.
    const int rows = std::min(4, m.ItemCount.toInt());
    for (int r = 0; r < rows; ++r) {
        const int p = position_ + r;
        // A long item shows cut with "…", whole as its tooltip.
        textfit::showOnOneLine(Label4(r), " " + (p < m.JumbledItems.size() ? m.JumbledItems[p].toString() : QString()),
                               Label4(r).Width());
    }
}

void frmSoundFront::Command4_Click(int index)
{
    // The clicked row turns yellow and every other row white, so only one row at a time is marked
    // as playing.
    for (auto& l : Label4)
        l.setBackColor(l.Index() == index ? vbYellow : vbWhite);
    // A position at or past kMaxMatchItems gives an empty path, which plays nothing.
    const int p = position_ + index;
    // A clip that cannot be opened plays nothing.
    ExerciseMedia::giveClip(MediaPlayer1, p < kMaxMatchItems ? RORozoModule.SoundPaths[p] : QString());
}

// The clip stops before the rows move on to other items, so it never plays under the wrong text.
void frmSoundFront::beforeScroll() { MediaPlayer1.Stop(); }

// The page ends when the fourth row shows the last item: with 7 items that happens at position 3,
// with the rows showing items 3 to 6.
bool frmSoundFront::atLastItems() const { return position_ + 3 == RORozoModule.ItemCount.toInt() - 1; }

void frmSoundFront::showItems()
{
    // The highlight is cleared because after a scroll the rows hold different items from the one
    // that was played.
    for (auto& l : Label4)
        l.setBackColor(vbWhite);
    fillRows();
}

bool frmSoundFront::prepareLaunch(int index)
{
    // The clip stops before the activity starts; then the tile is recorded and the items are
    // shuffled, and true lets the launch go on.
    MediaPlayer1.Stop();
    RORozoModule.ChosenTile = index;
    DrawShuffledItems();
    return true;
}

RT_REGISTER_FORM(frmSoundFront)
