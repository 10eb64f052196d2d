/*
 * Fills in the picture multi-match screen: the layout table places everything for
 * MultiMatchScreen, and design() passes the question's picture with the option texts.
 */
#include "activities/matching/frmMultiPicMatch.h"
#include "formats/ExerciseTypes.h"

namespace {

// The three answer buttons share left 4800 and stand 600 apart (3960, 4560, 5160), with their
// texts starting at 5520.
const MultiMatchLayout kMultiPicMatchLayout{
    .media = MultiMatchLayout::Media::Picture,
    .helpId = 9815,
    .frontPage = windowOf(ExerciseType::PictureMatch),
    .matchScreen = "frmNewPicOut",
    .title = {3240, 720}, .instruction = {1800, 2160}, .sentenceTop = 2520, .sentenceGap = 100,
    .counter = {1800, 3240}, .score = {7110, 3240},
    .question = {2040, 3840},
    .buttons = {{{4800, 3960}, {4800, 4560}, {4800, 5160}}},
    .optionLeft = 5520,
    .previous = {4200, 6480}, .next = {5520, 6480}, .restart = {9720, 7320}, .back = {10680, 7320},
    .help = {11160, 6840},
};

} // namespace

frmMultiPicMatch::frmMultiPicMatch() : MultiMatchScreen(FormName, kMultiPicMatchLayout)
{
    design({.picture = &Image1, .optionTexts = &Label2});
}

RT_REGISTER_FORM(frmMultiPicMatch)
