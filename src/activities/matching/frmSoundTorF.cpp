/*
 * Sets up true or false on sound. TorFScreen gets the places of the partner text, the True button,
 * the counts and the buttons, and design binds the "out of N" label and the player. No item label
 * is bound, since the item is a clip.
 */
#include "activities/matching/frmSoundTorF.h"
#include "formats/ExerciseTypes.h"

namespace {

const TorFLayout kSoundTorFLayout{
    .media = TorFLayout::Media::Sound,
    .helpId = 9851,
    .frontPage = windowOf(ExerciseType::SoundMatch),
    .matchScreen = "frmSepSoundOut",
    .item = {0, 0},
    .partner = {2213, 2280, 7455, 495},
    .picture = {0, 0},
    .trueButton = {5040, 3000, 1455, 615},
    .feedback = {5490, 1320}, .instruction = {1665, 480},
    .correct = {5280, 4080}, .total = {6360, 4080}, .wrong = {5280, 4800}, .score = {5160, 5520},
    .restart = {10440, 6240}, .back = {10440, 6960}, .help = {11160, 5640},
};

} // namespace

frmSoundTorF::frmSoundTorF() : TorFScreen(FormName, kSoundTorFLayout) { design({.total = &Label12, .player = &MediaPlayer1}); }

RT_REGISTER_FORM(frmSoundTorF)
