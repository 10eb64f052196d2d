/*
 * Builds the two-player picture pelmanism screen from PelmanismScreen, passing the layout, the two
 * card arrays and Label6 as the panel behind the scores.
 */
#include "activities/matching/frmPicPel2.h"
#include "formats/ExerciseTypes.h"

namespace {

// Six card lefts 1680 twips apart, shared by the two six-card top rows.
const std::vector<double> kPicPel2Six{120, 1800, 3480, 5160, 6840, 8520};
// Four lefts 2520 twips apart, shared by all four bottom rows.
const std::vector<double> kFour{120, 2640, 5160, 7680};

// The divider runs at y 4200, between the last top row (top 2760) and the first bottom row (top
// 4320).
const PelmanismLayout kPicPel2Layout{
    .media = PelmanismLayout::Media::Picture,
    .players = 2,
    .helpId = 9825,
    .background = 0x404000,
    .frontPage = windowOf(ExerciseType::PictureMatch),
    .matchScreen = "frmNewPicOut",
    .top = {1695, 1335, {{12, 15, 120, {1800, 3480, 5160, 6840}}, {6, 11, 1440, kPicPel2Six}, {0, 5, 2760, kPicPel2Six}}, 120, 1455, 1095},
    .bottom = {2535, 840, {{0, 3, 4320, kFour}, {4, 7, 5160, kFour}, {8, 11, 6000, kFour}, {12, 15, 6840, kFour}}},
    .divider = true, .dividerX1 = 120, .dividerY1 = 4200, .dividerX2 = 10200, .dividerY2 = 4200, .dividerColour = 0x000080,
    .fitting = &cardfit::kPicture2,
    .symbolX = {10440, 120}, .symbolO = {10440, 1440}, .colourX = 0xFFFF80,
    .restart = {10560, 6600}, .back = {10560, 7200}, .help = {11160, 6000},
};

} // namespace

frmPicPel2::frmPicPel2() : PelmanismScreen(FormName, kPicPel2Layout)
{
    design({.bottomFaces = &Label7, .pictures = &Image1, .scorePanel = &Label6});
}

RT_REGISTER_FORM(frmPicPel2)
