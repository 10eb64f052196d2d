/*
 * Sets up two-player text pelmanism. It has two 4 by 4 card groups on the same lefts, X and O
 * symbols and a score panel. design binds the prompt faces, the answer faces and the panel.
 */
#include "activities/matching/frmTextPel2.h"
#include "formats/ExerciseTypes.h"

namespace {

const std::vector<double> kTextPel2Lefts{360, 2760, 5160, 7560};

const PelmanismLayout kTextPel2Layout{
    .media = PelmanismLayout::Media::Text,
    .players = 2,
    .helpId = 9862,
    .background = 0x600000,
    .frontPage = windowOf(ExerciseType::TextMatch),
    .matchScreen = "frmSoundMatchOut",
    .top = {2415, 840, {{12, 15, 360, kTextPel2Lefts}, {8, 11, 1200, kTextPel2Lefts}, {4, 7, 2040, kTextPel2Lefts}, {0, 3, 2880, kTextPel2Lefts}}},
    .bottom = {2415, 840, {{0, 3, 3960, kTextPel2Lefts}, {4, 7, 4800, kTextPel2Lefts}, {8, 11, 5640, kTextPel2Lefts}, {12, 15, 6480, kTextPel2Lefts}}},
    .divider = true, .dividerX1 = 360, .dividerY1 = 3840, .dividerX2 = 9960, .dividerY2 = 3840, .dividerColour = 0x000080,
    .fitting = &cardfit::kText,
    .symbolX = {10200, 120}, .symbolO = {10200, 1440}, .colourX = 0xFFC0C0,
    .restart = {10680, 6840}, .back = {10680, 7440}, .help = {11280, 6240},
};

} // namespace

frmTextPel2::frmTextPel2() : PelmanismScreen(FormName, kTextPel2Layout)
{
    // Label8 is a control array. Element 0 is added first so that Label8(0) exists when its
    // address goes to design.
    Label8.add(0);
    design({.topFaces = &Label7, .bottomFaces = &Label6, .scorePanel = &Label8(0)});
}

RT_REGISTER_FORM(frmTextPel2)
