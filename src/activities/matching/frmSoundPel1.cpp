/*
 * Sets up one-player sound pelmanism. PelmanismScreen gets a fixed layout of 16 top cards in rows
 * of 3, 6 and 7, above 16 bottom cards in four rows of 4. design then binds the bottom faces and
 * the media player.
 */
#include "activities/matching/frmSoundPel1.h"
#include "formats/ExerciseTypes.h"

namespace {

const std::vector<double> kLefts{360, 3090, 5805, 8520};

// Each row gives its first and last card, its top and one left per card. So cards 13 to 15 take
// three lefts, and the divider lies flat at 3720.
const PelmanismLayout kSoundPel1Layout{
    .media = PelmanismLayout::Media::Sound,
    .players = 1,
    .helpId = 9847,
    .background = 0x400040,
    .frontPage = windowOf(ExerciseType::SoundMatch),
    .matchScreen = "frmSepSoundOut",
    .top = {1455, 1095, {{13, 15, 120, {3600, 5160, 6720}}, {7, 12, 1320, {1200, 2760, 4320, 5880, 7440, 9000}},
                         {0, 6, 2520, {360, 1920, 3480, 5040, 6600, 8160, 9720}}}},
    .bottom = {2655, 840, {{0, 3, 3840, kLefts}, {4, 7, 4800, kLefts}, {8, 11, 5760, kLefts}, {12, 15, 6720, kLefts}}},
    .divider = true, .dividerX1 = 360, .dividerY1 = 3720, .dividerX2 = 11160, .dividerY2 = 3720, .dividerColour = 0x0080FF,
    .fitting = &cardfit::kSound1,
    .attemptsHeading = {9615, 240}, .attemptsCount = {9600, 600},
    .matchedHeading = {360, 7680}, .remainingHeading = {4200, 7680},
    .restart = {9120, 7680}, .back = {10200, 7680}, .help = {11400, 7680},
    .buttonWidth = 975, .buttonHeight = 420,
};

} // namespace

frmSoundPel1::frmSoundPel1() : PelmanismScreen(FormName, kSoundPel1Layout)
{
    design({.bottomFaces = &Label6, .player = &MediaPlayer1});
}

RT_REGISTER_FORM(frmSoundPel1)
