/*
 * Sets up three in a row on text. ThreeInRowScreen gets a 4 by 4 grid of squares set 2400 apart, a
 * list of 16 entries in two columns, and X and O symbols. design binds the Flip button.
 */
#include "activities/matching/frmText3inRow.h"
#include "formats/ExerciseTypes.h"

namespace {

// Four lefts by four tops give the 16 squares. Each column entry is a first entry, a last one and
// a left, so entries 0 to 7 sit at 360 and entries 8 to 15 at 5280.
const ThreeInRowLayout kText3inRowLayout{
    .media = ThreeInRowLayout::Media::Text,
    .helpId = 9855,
    .background = 0x600000,
    .frontPage = windowOf(ExerciseType::TextMatch),
    .matchScreen = "frmSoundMatchOut",
    .squareWidth = 2055, .squareHeight = 1155,
    .lefts = {480, 2880, 5280, 7680}, .tops = {120, 1320, 2520, 3720},
    .squareBack = 0x80C0FF, .chosenBack = 0xFFFFFF, .chosenFore = 0x000080,
    .claimedSize = 48, .claimedBold = true, .claimedBack = 0x80FFFF, .claimedFore = 0x000000,
    .letters = true, .letterOffset = {-360, 0},
    .columns = {{0, 7, 360}, {8, 15, 5280}},
    .listTop = 5040, .entryOffset = 480, .entryWidth = 3975, .bandWidth = 4500,
    .symbolX = {10200, 120}, .symbolO = {10200, 1440},
    .highlightBack = 0x0000ED, .symbolFore = 0xFFFFFF,
    .scorePanel = {10200, 3000},
    .restart = {10440, 6840}, .back = {10440, 7440}, .help = {10920, 6360}, .flip = {10440, 5400},
    .buttonWidth = 1215,
};

} // namespace

frmText3inRow::frmText3inRow() : ThreeInRowScreen(FormName, kText3inRowLayout)
{
    design({.flip = &Command4});
}

RT_REGISTER_FORM(frmText3inRow)
