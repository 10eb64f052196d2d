/*
 * Fills in the sound multi-match screen: the layout places everything for MultiMatchScreen, and
 * design() passes the Play button, the media player and the option texts.
 */
#include "activities/matching/frmMultiSoundMatch.h"
#include "formats/ExerciseTypes.h"

namespace {

// The buttons are stacked 600 apart at left 4680, and their option texts begin 720 to the right,
// at 5400.
const MultiMatchLayout kMultiSoundMatchLayout{
    .media = MultiMatchLayout::Media::Sound,
    .helpId = 9816,
    .frontPage = windowOf(ExerciseType::SoundMatch),
    .matchScreen = "frmSepSoundOut",
    .title = {3240, 840}, .instruction = {1560, 2280}, .sentenceTop = 2640, .sentenceGap = 50,
    .counter = {1440, 3360}, .score = {6990, 3360},
    .question = {1680, 4200},
    .buttons = {{{4680, 3960}, {4680, 4560}, {4680, 5160}}},
    .optionLeft = 5400,
    .previous = {4080, 6360}, .next = {5400, 6360}, .restart = {9720, 7320}, .back = {10680, 7320},
    .help = {11160, 6840},
};

} // namespace

frmMultiSoundMatch::frmMultiSoundMatch() : MultiMatchScreen(FormName, kMultiSoundMatchLayout)
{
    design({.play = &Command1, .player = &MediaPlayer1, .optionTexts = &Label2});
}

RT_REGISTER_FORM(frmMultiSoundMatch)
