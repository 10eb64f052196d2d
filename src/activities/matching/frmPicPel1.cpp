/*
 * Builds the one-player picture pelmanism screen. PelmanismScreen gets the layout below, plus the
 * Image1 and Label6 arrays for the top cards' pictures and the bottom cards' texts.
 */
#include "activities/matching/frmPicPel1.h"
#include "formats/ExerciseTypes.h"

namespace {


// Each card row gives its first and last card, its top and one left per card. The top rows hold
// cards 13-15, 7-12 and 0-6 (3 + 6 + 7 = 16); the bottom rows hold four each, every row starting
// 240 twips further right than the one above.
const PelmanismLayout kPicPel1Layout{
    .media = PelmanismLayout::Media::Picture,
    .players = 1,
    .helpId = 9824,
    .background = 0x404000,
    .frontPage = windowOf(ExerciseType::PictureMatch),
    .matchScreen = "frmNewPicOut",
    .top = {1575, 1335, {{13, 15, 120, {3600, 5160, 6720}}, {7, 12, 1440, {1200, 2760, 4320, 5880, 7440, 9000}},
                         {0, 6, 2760, {360, 1920, 3480, 5040, 6600, 8160, 9720}}},
            120, 1335, 1095},
    .bottom = {2415, 840, {{0, 3, 4200, {360, 3360, 6000, 8880}}, {4, 7, 5040, {600, 3240, 6120, 8760}},
                           {8, 11, 5880, {840, 3360, 6000, 8520}}, {12, 15, 6720, {1080, 3480, 5880, 8280}}}},
    .divider = false, .dividerX1 = 0, .dividerY1 = 0, .dividerX2 = 0, .dividerY2 = 0, .dividerColour = 0,
    .fitting = &cardfit::kPicture1,
    .attemptsHeading = {120, 240}, .attemptsCount = {120, 720},
    .matchedHeading = {3120, 7680}, .remainingHeading = {6840, 7680},
    .restart = {10920, 6960}, .back = {10920, 7560}, .help = {11400, 6360},
    .buttonWidth = 855,
};

} // namespace

frmPicPel1::frmPicPel1() : PelmanismScreen(FormName, kPicPel1Layout)
{
    design({.bottomFaces = &Label6, .pictures = &Image1});
}

RT_REGISTER_FORM(frmPicPel1)
