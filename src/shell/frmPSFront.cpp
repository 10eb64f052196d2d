/*
 * Builds the Pic-Sound front page: ten activity tiles, a sound player and a five-row list of the
 * exercise's pictures, each row with a Play label. The constructor creates the five rows;
 * Form_Load counts the items, hides or removes tiles by that count, and then loads the pictures.
 * position_ is the item shown in row 0. showPictures, Label9_Click and atLastItems all add a row
 * number to it, and scrolling goes through beforeScroll and showItems. Clicking a Play label hands
 * that row's clip to MediaPlayer1, and ChosenTile records the tile picked for launch.
 */
#include "shell/frmPSFront.h"

#include "formats/ExerciseTypes.h"
#include "runtime/Errors.h"
#include "runtime/FileAccess.h"
#include "shell/ExerciseMedia.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"
#include "shell/TextFit.h"

#include <algorithm>

using namespace rt;

namespace {

using T = FrontTile;

// Ten tiles, with no cell fields given. Tiles 5 to 8 start hidden behind a Refusal guard and use
// launch code 3. Tile 9 starts hidden with IgnoreErrors and launch code 40, and only tile 2 has
// the hourglass.
std::vector<FrontTile> picSoundTiles()
{
    return {
        {.index = 0, .activity = "frmPicSoundOut", .name = "Click & Match", .tooltipId = 283, .picture = "click_match.png"},
        {.index = 1, .activity = "frmPS3inRow", .name = "3 in a Row", .tooltipId = 104, .picture = "three_in_row.png"},
        {.index = 2, .activity = "frmPSClock", .name = "Against the Clock", .tooltipId = 114, .picture = "clock.png",
         .hourglass = true},
        {.index = 3, .activity = "frmPSPel1", .name = "Pelmanism - 1 Player", .tooltipId = 108, .picture = "pelmanism1.png"},
        {.index = 4, .activity = "frmPSPel2", .name = "Pelmanism - 2 Players", .tooltipId = 112, .picture = "pelmanism2.png"},
        {.index = 5, .activity = "frmPSTorF", .name = "True or False?", .tooltipId = 178, .picture = "true_false.png",
         .order = T::HideLoad, .show = false, .guard = T::Refusal,
         .refusal = "Not Available. All of the images are the same.", .launchCode = 3},
        {.index = 6, .activity = "frmPSMultiMatch", .name = "Multi-Match", .tooltipId = 177, .picture = "multi_match.png",
         .order = T::HideLoad, .show = false, .guard = T::Refusal,
         .refusal = "Not Available. There are fewer than 3 different images.", .launchCode = 3},
        {.index = 7, .activity = "frmPSMillion", .name = "Tower Block", .tooltipId = 249, .picture = "tower_block.png",
         .order = T::HideLoad, .show = false, .guard = T::Refusal,
         .refusal = "Not Available. There are fewer than 4 different images.", .launchCode = 3},
        {.index = 8, .activity = "frmPSPool", .name = "Pool", .tooltipId = 254, .picture = "pool.png",
         .order = T::HideLoad, .show = false, .guard = T::Refusal,
         .refusal = "Not Available. There are fewer than 6 different images.", .launchCode = 3},
        {.index = 9, .activity = "frmSoccer", .name = "Football", .tooltipId = 257, .picture = "football.png",
         .order = T::HideLoad, .show = false, .guard = T::IgnoreErrors, .launchCode = 40},
    };
}

// The single games the page starts in the player.
std::vector<SingleGame> picSoundGames()
{
    // Entry i belongs to tile i. Tiles 1, 2 and 6 to 9 set the third field true; the others leave
    // it out.
    return {
        {"_mat_", 0}, {"_3ir_", 1, true}, {"_clo_", 2, true}, {"_pl1_", 3}, {"_pl2_", 4},
        {"_tof_", 5}, {"_mul_", 6, true}, {"_tow_", 7, true}, {"_poo_", 8, true}, {"_foo_", 9, true},
    };
}

// The player's removals, in this order.
const std::vector<TileRemoval> kPicSoundRemovals = {
    {1, TileRemoval::Below, 16}, {6, TileRemoval::Below, 3}, {7, TileRemoval::Below, 15},
    {8, TileRemoval::Below, 6},  {9, TileRemoval::Below, 12},
};

// The five rows run from 2520 to 2520 + 5 × 987 = 7455. The item frame is 30 shorter, at 4905.
constexpr double kRowTop = 2520, kRowHeight = 987;

} // namespace

frmPSFront::frmPSFront()
    : ItemsFrontPage(FormName, picSoundTiles(), {240, 2520, 4800, 7080}, {2520, 4200, 5880},
                      {RGB(0x80, 0x00, 0x80), RGB(0xC0, 0x00, 0xC0)}, editorOf(ExerciseType::PicSound), true)
{
    setCaption("Pic-Sound");
    Text2.Move(5520, 735, 6015, 1410);
    MediaPlayer1.Move(240, 1740, 5175, 405);
    MediaPlayer1.setAutoStart(true);

    // The frame starts at kRowTop with a height equal to the five rows less 30, so each row's
    // controls fit inside it.
    frameItems(2235, "Exercises are based on the following items:", 9360, kRowTop, 2175, 5 * kRowHeight - 30);
    // Row r starts at 2520 + 987r. For r = 1 the top is 3507. The background label starts 45 lower
    // and the picture 75 lower. The Play label is centred at 3507 + 313.5 − 15 = 3805.5.
    for (int r = 0; r < 5; ++r) {
        const double top = kRowTop + r * kRowHeight;
        Label& frame = Label3.add(r);
        frame.Move(9405, top + 45, 2085, kRowHeight - 120);
        // Odd rows get a light tint and even rows white, so neighbouring rows can be told apart.
        frame.setBackColor(r % 2 ? RGB(0xF8, 0xEE, 0xF8) : vbWhite);
        Image& picture = Image2.add(r);
        picture.Move(9450, top + 75, 1110, kRowHeight - 180);
        picture.setStretch(true);
        picture.setBorderStyle(1);
        Label& play = Label9.add(r);
        play.Move(10635, top + (kRowHeight - 360) / 2 - 15, 810, 330);
        play.setFont(font("Arial", 9.75, true));
        play.setAlignment(vbCenter);
        play.setBorderStyle(1);
        play.setBackColor(vbWhite);
        // Label5(1) must already have its back colour set, since the Play text copies it.
        play.setForeColor(Label5(1).BackColor());
        play.setCaption("Play");
        play.setMousePointer(vbUpArrow);
        // The handler gets the row index, which Label9_Click adds to position_.
        play.Click = [this](int index) { Label9_Click(index); };
    }
    placeScrollButtons(9360, 7560, 10500, 7560, 1035, 495);

    // The ten games fill ten of the twelve player slots.
    setPlayerTables(picSoundGames(), 12);
    if (inPlayer())
        placeSlotPlaceholders(nullptr, &Label201);
    else
        placeCreditCard(10, 12, Label202, Label201, Label200, "Corvandel", QString());
    layoutHeading(1215, 240, 5175);
    Command1.Move(7080, 7560, 2175, 495);
}

void frmPSFront::Form_Load()
{
    count_ = PicSoundItemCount();
    position_ = 0;
    // With four items or fewer, the lambda hides the background, Play label and picture of each
    // unused row.
    if (count_ <= 4) {
        hideUnusedRows(count_, 5, [this](int r) {
            Label3(r).setVisible(false);
            Label9(r).setVisible(false);
            Image2(r).setVisible(false);
        });
    }

    nameTiles();
    // The removal table and the editor's hideTilesNeeding list give the same tile and count pairs.
    if (inPlayer()) {
        TileSlots grid(10);
        grid.apply(kPicSoundRemovals, {.items = double(count_)});
        arrangeTiles(grid);
    } else {
        hideTilesNeeding(count_, {{1, 16}, {6, 3}, {7, 15}, {8, 6}, {9, 12}});
        // The credit line in the exercise's language, as on the other pages.
        Label200(12).setCaption(LangString(285));
    }
    // Each Play label's text is fitted to its box in the exercise's language, replacing the
    // English caption set by the constructor.
    for (auto& l : Label9)
        textfit::fitInBox(l, LangString(274));
    fillHeadingAndShow(LoadResString(9903), LangString(270) + "Pic-Sound", Label7, 272, 291, nullptr);
    // The pictures come once the page is up: they may lie on a share that is slow to answer.
    if (loaded())
        showPictures(std::min(count_, 5));
}

// Loads the pictures for rows 0 to count − 1 from items position_ onward. position_ + count must
// stay within PSPicturePaths.
void frmPSFront::showPictures(int count)
{
    // One action: a share that does not answer is waited for once, not once per picture.
    MediaAction action(*this);
    // The lambda runs at once and builds the path and box-size pairs for the same rows that the
    // loop below fills.
    ExerciseMedia::readPicturesAhead([&] {
        std::vector<std::pair<QString, QSize>> pictures;
        for (int r = 0; r < count; ++r)
            pictures.emplace_back(RORozoModule.PSPicturePaths[position_ + r], Image2(r).pictureBox());
        return pictures;
    }());
    for (int r = 0; r < count; ++r) {
        Image& picture = Image2(r);
        picture.setPicture(ExerciseMedia::mediaPicture(RORozoModule.PSPicturePaths[position_ + r], picture.pictureBox()));
    }
    // The action's message is given once, after every row has its picture.
    action.say();
}

// Only the clicked row's Play label turns yellow. The clip comes from item position_ + index: with
// position_ 3, row 1 plays item 4.
void frmPSFront::Label9_Click(int index)
{
    for (auto& l : Label9)
        l.setBackColor(l.Index() == index ? vbYellow : vbWhite);
    // A clip that cannot be opened plays nothing.
    ExerciseMedia::giveClip(MediaPlayer1, RORozoModule.PSSoundPaths[position_ + index]);
}

// Stops the playing clip before the rows change to new items.
void frmPSFront::beforeScroll() { MediaPlayer1.Stop(); }

// True only when row 4 holds the last item. With 8 items that happens at position_ 3.
bool frmPSFront::atLastItems() const { return count_ == position_ + 5; }

// The yellow mark is cleared because its row now shows another item. All five rows are reloaded.
void frmPSFront::showItems()
{
    for (auto& l : Label9)
        l.setBackColor(vbWhite);
    showPictures(5);
}

void frmPSFront::Form_Unload(int& Cancel)
{
    // The Pic-Sound screen goes with its page, so that no later exercise finds it.
    if (Forms::exists("frmPicSoundOut"))
        Forms::get("frmPicSoundOut").Unload();
    // The base class's unload runs after the Pic-Sound screen is gone, with the same Cancel flag.
    ItemsFrontPage::Form_Unload(Cancel);
}

// The tile index is stored for the launched activity to read, and the launch always proceeds.
bool frmPSFront::prepareLaunch(int index)
{
    RORozoModule.ChosenTile = index;
    return true;
}

// Passes frmPSFront to RT_REGISTER_FORM.
RT_REGISTER_FORM(frmPSFront)
