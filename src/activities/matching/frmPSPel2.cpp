/*
 * Fills in two-player Pic-Sound pelmanism: the same card rows as the one-player screen, moved to
 * leave room for X and O at the right, plus a score panel passed to design().
 */
#include "activities/matching/frmPSPel2.h"
#include "formats/ExerciseTypes.h"

namespace {

// Each left is 240 less than on the one-player screen, leaving 10440 clear for the X and O
// symbols.
const std::vector<double> kPSPel2Six{240, 1920, 3600, 5280, 6960, 8640};

// Rows sit 120 lower, so the divider moves to 3315, between 3255 and 3360.
const PelmanismLayout kPSPel2Layout{
    .media = PelmanismLayout::Media::PicSound,
    .players = 2,
    .helpId = 9836,
    .background = 0x004800,
    .frontPage = windowOf(ExerciseType::PicSound),
    .matchScreen = nullptr,
    .top = {1695, 975, {{12, 15, 360, {1920, 3600, 5280, 6960}}, {6, 11, 1320, kPSPel2Six}, {0, 5, 2280, kPSPel2Six}}},
    .bottom = {1695, 1455, {{0, 5, 3360, kPSPel2Six}, {6, 11, 4800, kPSPel2Six}, {12, 15, 6240, {1920, 3600, 5280, 6960}}},
               120, 1455, 1155},
    .divider = true, .dividerX1 = 240, .dividerY1 = 3315, .dividerX2 = 10320, .dividerY2 = 3315, .dividerColour = 0x000080,
    .fitting = nullptr,
    .symbolX = {10440, 240}, .symbolO = {10440, 1560}, .colourX = 0xFFFF80,
    .restart = {10680, 6720}, .back = {10680, 7320}, .help = {11280, 6120},
};

} // namespace

frmPSPel2::frmPSPel2() : PelmanismScreen(FormName, kPSPel2Layout)
{
    design({.pictures = &Image1, .player = &MediaPlayer1, .scorePanel = &Label6});
}

RT_REGISTER_FORM(frmPSPel2)
