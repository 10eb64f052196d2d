/*
 * Sets up true or false on text. TorFScreen gets the boxes of the prompt and of the answer beside
 * it, the True button, the counts and the buttons. design binds the prompt label and the "out of
 * N" label.
 */
#include "activities/matching/frmTextTorF.h"
#include "formats/ExerciseTypes.h"

namespace {

const TorFLayout kTextTorFLayout{
    .media = TorFLayout::Media::Text,
    .helpId = 9864,
    .frontPage = windowOf(ExerciseType::TextMatch),
    .matchScreen = "frmSoundMatchOut",
    .item = {600, 2520, 5175, 495},
    .partner = {6000, 2520, 5175, 495},
    .picture = {0, 0},
    .trueButton = {5093, 3480, 1695, 615},
    .feedback = {5760, 1440}, .instruction = {1695, 240},
    .correct = {5520, 4560}, .total = {6480, 4560}, .wrong = {5520, 5400}, .score = {5520, 6120},
    .restart = {10200, 6600}, .back = {10200, 7200}, .help = {10800, 6000},
};

} // namespace

frmTextTorF::frmTextTorF() : TorFScreen(FormName, kTextTorFLayout) { design({.item = &Label1, .total = &Label12}); }

RT_REGISTER_FORM(frmTextTorF)
