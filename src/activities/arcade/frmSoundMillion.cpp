#include "activities/arcade/frmSoundMillion.h"
#include "formats/ExerciseTypes.h"

namespace {

const TowerLayout kLayout{
    .media = TowerLayout::Media::Sound,
    .helpId = 9846,
    .frontPage = windowOf(ExerciseType::SoundMatch),
    .editor = editorOf(ExerciseType::SoundMatch),
    .matchScreen = "frmSepSoundOut",
};

} // namespace

frmSoundMillion::frmSoundMillion() : TowerScreen(FormName, kLayout) { design({.texts = &Label2, .play = &Command5, .player = &MediaPlayer1, .rubble = &Image4}); }

RT_REGISTER_FORM(frmSoundMillion)
