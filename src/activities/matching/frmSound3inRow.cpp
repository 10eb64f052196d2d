/*
 * Builds the sound version of the three-in-a-row screen: ThreeInRowScreen gets the layout and
 * MediaPlayer1 to play the squares' clips.
 */
#include "activities/matching/frmSound3inRow.h"
#include "formats/ExerciseTypes.h"

namespace {

// Squares 1515 by 1365 on a 1560 by 1440 step leave 45 twips across and 75 twips down between
// them, the same grid the sound clock screen uses.
const ThreeInRowLayout kSound3inRowLayout{
    .media = ThreeInRowLayout::Media::Sound,
    .helpId = 9843,
    .background = 0x976297,
    .frontPage = windowOf(ExerciseType::SoundMatch),
    .matchScreen = "frmSepSoundOut",
    .squareWidth = 1515, .squareHeight = 1365,
    .lefts = {240, 1800, 3360, 4920}, .tops = {600, 2040, 3480, 4920},
    .squareBack = 0xC0C0FF, .chosenBack = 0x80FFFF, .chosenFore = 0x000080,
    .claimedSize = 50, .claimedBold = false, .claimedBack = 0xFFFFFF, .claimedFore = 0x000000,
    .columns = {{0, 15, 6600}},
    .listTop = 1800, .entryOffset = 450, .entryWidth = 4450, .bandWidth = 4995,
    .symbolX = {6720, 240}, .symbolO = {8160, 240},
    .highlightBack = 0x80FF80, .symbolFore = 0x000000,
    .scorePanel = {9720, 240},
    .restart = {9360, 7680}, .back = {10560, 7680}, .help = {8760, 7680},
};

} // namespace

frmSound3inRow::frmSound3inRow() : ThreeInRowScreen(FormName, kSound3inRowLayout)
{
    design({.player = &MediaPlayer1});
}

RT_REGISTER_FORM(frmSound3inRow)
