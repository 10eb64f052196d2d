/*
 * Fills in one-player Pic-Sound pelmanism: the layout places the top and bottom card rows, the
 * divider and the attempt counts for PelmanismScreen.
 */
#include "activities/matching/frmPSPel1.h"
#include "formats/ExerciseTypes.h"

namespace {

// The six lefts are 1680 apart; the four-card rows start at 2160, so with cards 1695 wide both
// kinds of row centre on 5527.5.
const std::vector<double> kSix{480, 2160, 3840, 5520, 7200, 8880};

// The divider at 3195 falls between the bottom of the lowest top row (2160 + 975 = 3135) and the
// first bottom row at 3240.
const PelmanismLayout kPSPel1Layout{
    .media = PelmanismLayout::Media::PicSound,
    .players = 1,
    .helpId = 9835,
    .background = 0x004800,
    .frontPage = windowOf(ExerciseType::PicSound),
    .matchScreen = nullptr,
    .top = {1695, 975, {{12, 15, 240, {2160, 3840, 5520, 7200}}, {6, 11, 1200, kSix}, {0, 5, 2160, kSix}}},
    .bottom = {1695, 1455, {{0, 5, 3240, kSix}, {6, 11, 4680, kSix}, {12, 15, 6120, {2160, 3840, 5520, 7200}}},
               120, 1455, 1155},
    .divider = true, .dividerX1 = 480, .dividerY1 = 3195, .dividerX2 = 10560, .dividerY2 = 3195, .dividerColour = 0x000080,
    .fitting = nullptr,
    .attemptsHeading = {9855, 240}, .attemptsCount = {10410, 600},
    .matchedHeading = {2040, 7680}, .remainingHeading = {5760, 7680},
    .restart = {10680, 6840}, .back = {10680, 7440}, .help = {11160, 6240},
};

} // namespace

frmPSPel1::frmPSPel1() : PelmanismScreen(FormName, kPSPel1Layout)
{
    design({.pictures = &Image1, .player = &MediaPlayer1});
}

RT_REGISTER_FORM(frmPSPel1)
