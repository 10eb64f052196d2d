/*
 * Builds the picture true-or-false screen: TorFScreen gets the layout, the Label1 total and the
 * Image1 picture.
 */
#include "activities/matching/frmPicTorF.h"
#include "formats/ExerciseTypes.h"

namespace {

// The picture, at top 1200 and 1575 high, ends at 2775, just above the partner text, whose top is
// 2880.
const TorFLayout kPicTorFLayout{
    .media = TorFLayout::Media::Picture,
    .helpId = 9829,
    .frontPage = windowOf(ExerciseType::PictureMatch),
    .matchScreen = "frmNewPicOut",
    .item = {0, 0},
    .partner = {2040, 2880, 7455, 495},
    .picture = {2040, 1200, 1695, 1575},
    .trueButton = {5040, 3840, 1575, 615},
    .feedback = {4560, 1560}, .instruction = {1920, 600},
    .correct = {5400, 5160}, .total = {6360, 5160}, .wrong = {5400, 6000}, .score = {5400, 6720},
    .restart = {10440, 6720}, .back = {10440, 7320}, .help = {11040, 6120},
};

} // namespace

frmPicTorF::frmPicTorF() : TorFScreen(FormName, kPicTorFLayout) { design({.total = &Label1, .picture = &Image1}); }

RT_REGISTER_FORM(frmPicTorF)
