/*
 * Builds the tower quiz for Pic-Sound items: four picture alternatives, a Play button driving
 * MediaPlayer1, and Image3 as rubble.
 */
#include "activities/arcade/frmPSMillion.h"
#include "formats/ExerciseTypes.h"

namespace {

const TowerLayout kPSMillionLayout{
    .media = TowerLayout::Media::PicSound,
    .helpId = 9833,
    .frontPage = windowOf(ExerciseType::PicSound),
    .editor = nullptr,
    .matchScreen = nullptr,
};

} // namespace

frmPSMillion::frmPSMillion() : TowerScreen(FormName, kPSMillionLayout) { design({.pictures = &Image4, .play = &Command5, .player = &MediaPlayer1, .rubble = &Image3}); }

RT_REGISTER_FORM(frmPSMillion)
