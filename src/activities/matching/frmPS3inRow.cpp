/*
 * Fills in the Pic-Sound three-in-a-row screen: the layout gives ThreeInRowScreen its squares,
 * picture places and panels, and design() passes the pictures and the player.
 */
#include "activities/matching/frmPS3inRow.h"
#include "formats/ExerciseTypes.h"

namespace {

// Squares 1320 wide and 1440 apart make a 4 by 4 grid from 360 to 6000. Pictures 0–11 fill three
// columns (6480, 8040, 9600) in rows 1560 apart, 12–15 run left along the bottom row, and X, O and
// the score sit above at top 240.
const ThreeInRowLayout kPS3inRowLayout{
    .media = ThreeInRowLayout::Media::PicSound,
    .helpId = 9831,
    .background = 0x448344,
    .frontPage = windowOf(ExerciseType::PicSound),
    .matchScreen = nullptr,
    .squareWidth = 1320, .squareHeight = 1320,
    .lefts = {360, 1800, 3240, 4680}, .tops = {360, 1800, 3240, 4680},
    .squareBack = 0xC0C0FF, .chosenBack = 0xC0FFFF, .chosenFore = 0x000080,
    .claimedSize = 50, .claimedBold = false, .claimedBack = 0xFFFFFF, .claimedFore = 0x000000,
    .columns = {},
    .pictures = {{{6480, 1680}, {8040, 1680}, {9600, 1680}, {6480, 3240}, {8040, 3240}, {9600, 3240},
                  {6480, 4800}, {8040, 4800}, {9600, 4800}, {6480, 6360}, {8040, 6360}, {9600, 6360},
                  {4920, 6360}, {3360, 6360}, {1800, 6360}, {240, 6360}}},
    .symbolX = {6480, 240}, .symbolO = {8040, 240},
    .highlightBack = 0x80FF80, .symbolFore = 0x000000,
    .scorePanel = {9600, 240},
    .restart = {10965, 6600}, .back = {10965, 7200}, .help = {11400, 6000},
    .buttonWidth = 870,
};

} // namespace

frmPS3inRow::frmPS3inRow() : ThreeInRowScreen(FormName, kPS3inRowLayout)
{
    design({.pictures = &Image1, .player = &MediaPlayer1});
}

RT_REGISTER_FORM(frmPS3inRow)
