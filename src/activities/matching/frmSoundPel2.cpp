/*
 * Sets up two-player sound pelmanism. The top 16 cards sit in rows of 4, 6 and 6 and the bottom 16
 * in four rows of 4. X and O symbols and a score panel take the place of attempt counts. design
 * binds the bottom faces, the player and the panel.
 */
#include "activities/matching/frmSoundPel2.h"
#include "formats/ExerciseTypes.h"

namespace {

// Shared by the two six-card top rows, cards 6 to 11 and cards 0 to 5.
const std::vector<double> kSix{120, 1800, 3480, 5160, 6840, 8520};
const std::vector<double> kFour{120, 2640, 5160, 7680};

const PelmanismLayout kSoundPel2Layout{
    .media = PelmanismLayout::Media::Sound,
    .players = 2,
    .helpId = 9848,
    .background = 0x400040,
    .frontPage = windowOf(ExerciseType::SoundMatch),
    .matchScreen = "frmSepSoundOut",
    .top = {1695, 1095, {{12, 15, 240, {1800, 3480, 5160, 6840}}, {6, 11, 1320, kSix}, {0, 5, 2400, kSix}}},
    .bottom = {2535, 960, {{0, 3, 3720, kFour}, {4, 7, 4680, kFour}, {8, 11, 5640, kFour}, {12, 15, 6600, kFour}}},
    .divider = true, .dividerX1 = 120, .dividerY1 = 3600, .dividerX2 = 10200, .dividerY2 = 3600, .dividerColour = 0x000080,
    .fitting = &cardfit::kSound2,
    .symbolX = {10440, 240}, .symbolO = {10440, 1560}, .colourX = 0xFFFF80,
    .restart = {10680, 6840}, .back = {10680, 7440}, .help = {11280, 6240},
};

} // namespace

frmSoundPel2::frmSoundPel2() : PelmanismScreen(FormName, kSoundPel2Layout)
{
    design({.bottomFaces = &Label7, .player = &MediaPlayer1, .scorePanel = &Label6});
}

RT_REGISTER_FORM(frmSoundPel2)
