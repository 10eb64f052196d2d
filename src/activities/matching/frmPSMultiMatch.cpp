/*
 * Fills in the Pic-Sound multi-match screen: Play, the player and three framed pictures as the
 * options, placed by the layout through MultiMatchScreen.
 */
#include "activities/matching/frmPSMultiMatch.h"
#include "formats/ExerciseTypes.h"

namespace {

// Unlike the text screens, the buttons stand in a row at top 4080, 1800 apart, and optionLeft is
// 0; matchScreen is nullptr.
const MultiMatchLayout kPSMultiMatchLayout{
    .media = MultiMatchLayout::Media::PicSound,
    .helpId = 9834,
    .frontPage = windowOf(ExerciseType::PicSound),
    .matchScreen = nullptr,
    .title = {3240, 720}, .instruction = {1320, 2160}, .sentenceTop = 2520, .sentenceGap = 50,
    .counter = {1440, 3480}, .score = {6840, 3480},
    .question = {1680, 4200},
    .buttons = {{{4800, 4080}, {6600, 4080}, {8400, 4080}}},
    .optionLeft = 0,
    .previous = {3600, 6360}, .next = {4800, 6360}, .restart = {9720, 7320}, .back = {10680, 7320},
    .help = {11040, 6600},
};

} // namespace

frmPSMultiMatch::frmPSMultiMatch() : MultiMatchScreen(FormName, kPSMultiMatchLayout)
{
    design({.play = &Command1, .player = &MediaPlayer1, .frames = &Label1, .pictures = &Image1});
}

RT_REGISTER_FORM(frmPSMultiMatch)
