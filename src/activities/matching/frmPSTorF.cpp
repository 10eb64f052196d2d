/*
 * Fills in Pic-Sound true or false: the layout places the picture, the partner or waiting text and
 * the counts for TorFScreen.
 */
#include "activities/matching/frmPSTorF.h"
#include "formats/ExerciseTypes.h"

namespace {

// No item label is passed, so .item stays {0, 0}; the "TRUE ?" button shares the picture's left
// and width and sits 225 below its bottom (1920 + 1695 = 3615).
const TorFLayout kPSTorFLayout{
    .media = TorFLayout::Media::PicSound,
    .helpId = 9839,
    .frontPage = windowOf(ExerciseType::PicSound),
    .matchScreen = nullptr,
    .item = {0, 0},
    .partner = {2213, 2280, 7455, 495},
    .picture = {5093, 1920, 1815, 1695},
    .trueButton = {5093, 3840, 1815, 615},
    .feedback = {5858, 1080}, .instruction = {1620, 600},
    .correct = {5640, 5040}, .total = {6720, 5040}, .wrong = {5640, 5760}, .score = {5520, 6600},
    .restart = {10560, 6360}, .back = {10560, 7080}, .help = {11280, 5760},
};

} // namespace

frmPSTorF::frmPSTorF() : TorFScreen(FormName, kPSTorFLayout)
{
    design({.total = &Label12, .picture = &Image1, .player = &MediaPlayer1});
}

RT_REGISTER_FORM(frmPSTorF)
