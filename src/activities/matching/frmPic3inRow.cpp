/*
 * Builds the picture version of the three-in-a-row screen. It hands ThreeInRowScreen a fixed
 * layout and the Image1 array that shows the pictures in the squares, and the base does all the
 * play.
 */
#include "activities/matching/frmPic3inRow.h"
#include "formats/ExerciseTypes.h"

namespace {

// Squares 1695 twips wide on an 1800-twip step leave 105 twips between neighbours. The single
// columns entry covers items 0 to 15.
const ThreeInRowLayout kPic3inRowLayout{
    .media = ThreeInRowLayout::Media::Picture,
    .helpId = 9818,
    .background = 0x838305,
    .frontPage = windowOf(ExerciseType::PictureMatch),
    .matchScreen = "frmNewPicOut",
    .squareWidth = 1695, .squareHeight = 1695,
    .lefts = {120, 1920, 3720, 5520}, .tops = {240, 2040, 3840, 5640},
    .squareBack = 0x80C0FF, .chosenBack = 0x0000FF, .chosenFore = 0x000080,
    .claimedSize = 70, .claimedBold = false, .claimedBack = 0x80C0FF, .claimedFore = 0x003399,
    .letters = true, .letterOffset = {0, 0},
    .pictureInset = 120,
    .columns = {{0, 15, 7320}},
    .listTop = 1800, .entryOffset = 450, .entryWidth = 3975, .bandWidth = 4500,
    .symbolX = {7440, 240}, .symbolO = {9000, 240},
    .highlightBack = 0x80FF80, .symbolFore = 0x000000,
    .scorePanel = {10440, 240},
    .restart = {9720, 7680}, .back = {10800, 7680}, .help = {9120, 7680},
    .buttonWidth = 975,
};

} // namespace

frmPic3inRow::frmPic3inRow() : ThreeInRowScreen(FormName, kPic3inRowLayout)
{
    design({.pictures = &Image1});
}

RT_REGISTER_FORM(frmPic3inRow)
