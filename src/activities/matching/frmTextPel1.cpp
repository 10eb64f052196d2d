/*
 * Sets up one-player text pelmanism. It has two 4 by 4 card groups on the same lefts, an attempts
 * count, and matched and remaining headings. design binds the prompt faces on the top cards and
 * the answer faces on the bottom ones.
 */
#include "activities/matching/frmTextPel1.h"
#include "formats/ExerciseTypes.h"

namespace {

const std::vector<double> kTextPel1Lefts{240, 2640, 5040, 7440};

// Top card indices grow from the bottom row up, with 0 to 3 at 2760 and 12 to 15 at 240. Bottom
// indices grow downward, starting with 0 to 3 at 3840.
const PelmanismLayout kTextPel1Layout{
    .media = PelmanismLayout::Media::Text,
    .players = 1,
    .helpId = 9861,
    .background = 0x600000,
    .frontPage = windowOf(ExerciseType::TextMatch),
    .matchScreen = "frmSoundMatchOut",
    .top = {2415, 840, {{12, 15, 240, kTextPel1Lefts}, {8, 11, 1080, kTextPel1Lefts}, {4, 7, 1920, kTextPel1Lefts}, {0, 3, 2760, kTextPel1Lefts}}},
    .bottom = {2415, 840, {{0, 3, 3840, kTextPel1Lefts}, {4, 7, 4680, kTextPel1Lefts}, {8, 11, 5520, kTextPel1Lefts}, {12, 15, 6360, kTextPel1Lefts}}},
    .divider = true, .dividerX1 = 240, .dividerY1 = 3720, .dividerX2 = 9840, .dividerY2 = 3720, .dividerColour = 0x0000C0,
    .fitting = &cardfit::kText,
    .attemptsHeading = {10200, 240}, .attemptsCount = {10200, 720},
    .matchedHeading = {2400, 7560}, .remainingHeading = {6960, 7560},
    .restart = {10680, 6840}, .back = {10680, 7560}, .help = {11280, 6240},
};

} // namespace

frmTextPel1::frmTextPel1() : PelmanismScreen(FormName, kTextPel1Layout)
{
    design({.topFaces = &Label7, .bottomFaces = &Label6});
}

RT_REGISTER_FORM(frmTextPel1)
