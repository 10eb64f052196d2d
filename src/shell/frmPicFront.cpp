/*
 * Builds the Picture Match front page on the shared items page. It has fourteen game tiles and
 * shows one item at a time, as a picture in Image2 with its text in Label4 over Label9, with
 * scroll buttons to step through the items. The constructor lays out the controls and the player
 * tables. Form_Load names the tiles, drops those the item count cannot support, goes back to the
 * first item and then shows it. The base page calls showItems, atLastItems and prepareLaunch as
 * the teacher scrolls or picks a tile, and each of them reads the shared RORozoModule state at
 * position_.
 */
#include "shell/frmPicFront.h"

#include "formats/ExerciseTypes.h"
#include "runtime/Errors.h"
#include "runtime/FileAccess.h"
#include "shell/ExerciseMedia.h"
#include "shell/Launch.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"

using namespace rt;

namespace {

using T = FrontTile;

// Shared by the Multi-Match and Maze tiles, which both refuse to start when fewer than three items
// differ.
const char* const kFewerThan3 = "Not Available. There are fewer than 3 different text items.";

// Each entry gives the tile's index, the form it starts, its name, its tooltip string and its
// picture; a tile that leaves out order, show, guard or launch code takes FrontTile's defaults.
std::vector<FrontTile> pictureTiles()
{
    return {
        {.index = 0, .activity = "frmNewPicOut", .name = "Click & Match", .tooltipId = 283, .picture = "click_match.png"},
        {.index = 1, .activity = "frmPic3inRow", .name = "3 in a Row", .tooltipId = 104, .picture = "three_in_row.png"},
        {.index = 2, .activity = "frmPicClock", .name = "Against the Clock", .tooltipId = 114, .picture = "clock.png"},
        {.index = 3, .activity = "frmPicPel1", .name = "Pelmanism - 1 Player", .tooltipId = 108, .picture = "pelmanism1.png"},
        {.index = 4, .activity = "frmPicPel2", .name = "Pelmanism - 2 Players", .tooltipId = 112, .picture = "pelmanism2.png"},
        {.index = 5, .activity = "frmPicTorF", .name = "True or False?", .tooltipId = 178, .picture = "true_false.png",
         .order = T::HideLoad, .show = false, .guard = T::Refusal,
         .refusal = "Not Available. All of the text items are the same.", .launchCode = 10},
        {.index = 6, .activity = "frmMultiPicMatch", .name = "Multi-Match", .tooltipId = 177, .picture = "multi_match.png",
         .order = T::HideLoad, .show = false, .guard = T::Refusal, .refusal = kFewerThan3},
        {.index = 7, .activity = "frmPicInvaders", .name = "Invaders", .tooltipId = 190, .picture = "invaders.png"},
        {.index = 8, .activity = "frmPicPacMan", .name = "Maze", .tooltipId = 127, .picture = "maze.png",
         .order = T::HideLoad, .show = false, .guard = T::Refusal, .refusal = kFewerThan3},
        {.index = 9, .activity = "frmPicAsteroids", .name = "Asteroids", .tooltipId = 128, .picture = "asteroids.png",
         .show = false},
        {.index = 10, .activity = "frmPicMillion", .name = "Tower Block", .tooltipId = 249, .picture = "tower_block.png",
         .order = T::HideLoad, .guard = T::Refusal,
         .refusal = "Not Available. There are fewer than 4 different text items.", .launchCode = 123},
        {.index = 11, .activity = "frmPicPool", .name = "Pool", .tooltipId = 254, .picture = "pool.png",
         .order = T::HideLoad, .show = false, .guard = T::Refusal,
         .refusal = "Not Available. There are fewer than 6 different text items."},
        {.index = 12, .activity = "frmPicType", .name = "Type", .tooltipId = 255, .picture = "type.png",
         .order = T::LoadHide, .show = false, .guard = T::IgnoreErrors},
        {.index = 13, .activity = "frmSoccer", .name = "Football", .tooltipId = 257, .picture = "football.png",
         .order = T::HideLoad, .show = false, .guard = T::IgnoreErrors, .launchCode = 20},
    };
}

// The single games the page starts in the player.
std::vector<SingleGame> pictureGames()
{
    // Each code is paired with a tile index from pictureTiles, and the fourteen tiles, 0 to 13,
    // each appear once.
    return {
        {"_mat_", 0}, {"_3ir_", 1, true}, {"_clo_", 2, true}, {"_pl1_", 3}, {"_pl2_", 4},
        {"_tof_", 5}, {"_mul_", 6, true}, {"_inv_", 7}, {"_maz_", 8, true}, {"_ast_", 9},
        {"_tow_", 10, true}, {"_poo_", 11, true}, {"_typ_", 12}, {"_foo_", 13, true},
    };
}

// The player's removals, in this order.
const std::vector<TileRemoval> kPictureRemovals = {
    {1, TileRemoval::Below, 16}, {6, TileRemoval::Below, 3},  {8, TileRemoval::Below, 3},
    {10, TileRemoval::Below, 15}, {11, TileRemoval::Below, 6}, {13, TileRemoval::Below, 12},
};

} // namespace

frmPicFront::frmPicFront()
    : ItemsFrontPage(FormName, pictureTiles(), {240, 2520, 4800, 7080, 9360}, {2520, 4200, 5880},
                      {RGB(0x00, 0x80, 0x80), RGB(0x00, 0xC0, 0xC0)}, editorOf(ExerciseType::PictureMatch), true)
{
    setCaption("Picture Match");
    Text2.Move(240, 1170, 5175, 1245);

    frameItems(735, "Exercises are based on the following items:", 5520, 1020, 6015, 1395);
    Image2.Move(5595, 1080, 1800, 1275);
    Image2.setStretch(true);
    Image2.setBorderStyle(1);
    Label9.Move(7500, 1080, 3975, 735);
    // The text panel takes the back colour of Label1(1), so it matches the page's framing.
    Label9.setBackColor(Label1(1).BackColor());
    Label4.Move(7500, 1290, 3975, 330);
    Label4.setBackStyle(0);
    Label4.setForeColor(vbBlack);
    Label4.setFont(font("Arial", 14, true));
    placeScrollButtons(7500, 1890, 9540, 1890, 1935, 465);
    Command2.setFont(font("Arial", 9.75, true));
    Command3.setFont(font("Arial", 9.75, true));

    setPlayerTables(pictureGames(), 15);
    // In the player the credit labels only mark slot places; elsewhere they make up the credit
    // card.
    if (inPlayer())
        placeSlotPlaceholders(&Label202, &Label201);
    else
        placeCreditCard(14, 14, Label202, Label201, Label200, "Corvandel", "Made with Corvandel authoring software");

    layoutHeading(7620, 2520, 6735);
    placeWorksheets(Command4, 240, 7620, 2175, [this] { Command4_Click(); });
}

void frmPicFront::Form_Load()
{
    const Variant& n = RORozoModule.ItemCount;
    nameTiles();
    if (inPlayer()) {
        TileSlots grid(14);
        // The removals are applied in the order of kPictureRemovals against the item count. The
        // editor path below uses the same tile and count pairs, so both paths hide the same tiles
        // for the same number of items.
        grid.apply(kPictureRemovals, {.items = n.toDouble()});
        arrangeTiles(grid);
    } else {
        hideTilesNeeding(n.toDouble(), {{1, 16}, {6, 3}, {8, 3}, {10, 15}, {11, 6}, {13, 12}});
    }
    Command2.setCaption(QString::fromUtf8("\u25C0  ") + LangString(166));
    Command3.setCaption(LangString(167) + QString::fromUtf8("  \u25B6"));
    // Each load starts at the first item, so a reopened page does not resume where it was last
    // scrolled to.
    position_ = 0;
    Label200(14).setCaption(LangString(285));
    fillHeadingAndShow(LoadResString(9901), LangString(269), Label7, 272, 290, &Command4);
    // The item comes once the page is up: its picture may lie on a share that is slow to answer.
    if (loaded())
        showItems();
}

void frmPicFront::showItems()
{
    const auto& m = RORozoModule;
    // The size is reset before fitting, so an earlier long item that shrank the text does not
    // leave the next one small.
    const int p = position_;
    // From 14 points, on two or three lines of the frame where one line would shrink it.
    Label4.setFontSize(14);
    // A position past the end of JumbledItems shows only a space instead of reading past the list.
    fitOnFrame(Label4, " " + (p < m.JumbledItems.size() ? m.JumbledItems[p].toString() : QString()), Label9);
    // A picture that cannot be read leaves the frame empty; its share is waited for once.
    MediaAction action(*this);
    Image2.setPicture(ExerciseMedia::mediaPicture(m.PicturePaths[p].toString(), Image2.pictureBox()));
    action.say();
}

// One item shows at a time, so the end is position ItemCount − 1: with 5 items the page ends at
// position 4, and with no items 0 ≥ −1 already counts as the end.
bool frmPicFront::atLastItems() const { return position_ >= RORozoModule.ItemCount.toInt() - 1; }

bool frmPicFront::prepareLaunch(int index)
{
    // The chosen tile is recorded before the items are shuffled, and true lets the base page go on
    // with the launch.
    RORozoModule.ChosenTile = index;
    DrawShuffledItems();
    return true;
}

void frmPicFront::Command4_Click() { openWorksheet("frmPicWS", true); }

RT_REGISTER_FORM(frmPicFront)
