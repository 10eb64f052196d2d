/*
 * Fills in the text multi-match screen: one layout table gives the shared MultiMatchScreen every
 * position and id, and design() hands it the prompt and the option labels.
 */
#include "activities/matching/frmMultiMatch.h"
#include "formats/ExerciseTypes.h"

namespace {

const MultiMatchLayout kMultiMatchLayout{
    .media = MultiMatchLayout::Media::Text,
    .helpId = 9813,
    .frontPage = windowOf(ExerciseType::TextMatch),
    .matchScreen = "frmSoundMatchOut",
    .title = {3255, 720}, .instruction = {1680, 2160}, .sentenceTop = 2520, .sentenceGap = 50,
    .counter = {480, 3360}, .score = {7680, 3360},
    .question = {480, 3960},
    .buttons = {{{5520, 3960}, {5520, 4560}, {5520, 5160}}},
    .optionLeft = 6240,
    .previous = {4200, 6240}, .next = {6240, 6240}, .restart = {9720, 7200}, .back = {10680, 7200},
    .help = {11040, 6720},
};

} // namespace

frmMultiMatch::frmMultiMatch() : MultiMatchScreen(FormName, kMultiMatchLayout)
{
    // Text only: no play button, player, frames or pictures are passed.
    design({.question = &Label1, .optionTexts = &Label2});
}

RT_REGISTER_FORM(frmMultiMatch)
