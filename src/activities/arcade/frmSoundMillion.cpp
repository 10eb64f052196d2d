/*
 * Sets up the tower-block quiz for Sound Match items: a sound layout with its help page, front
 * page and editor, and the texts, Play button, player and rubble handed to design.
 */
#include "activities/arcade/frmSoundMillion.h"
#include "formats/ExerciseTypes.h"

namespace {

const TowerLayout kSoundMillionLayout{
    .media = TowerLayout::Media::Sound,
    .helpId = 9846,
    .frontPage = windowOf(ExerciseType::SoundMatch),
    .editor = editorOf(ExerciseType::SoundMatch),
    .matchScreen = "frmSepSoundOut",
};

} // namespace

frmSoundMillion::frmSoundMillion() : TowerScreen(FormName, kSoundMillionLayout) { design({.texts = &Label2, .play = &Command5, .player = &MediaPlayer1, .rubble = &Image4}); }

RT_REGISTER_FORM(frmSoundMillion)
