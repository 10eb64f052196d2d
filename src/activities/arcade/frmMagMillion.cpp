/*
 * Builds the tower quiz for Mix & Gap pieces, with Label2 as the alternatives, Image4 as rubble
 * and Text1 as the text rebuilt so far.
 */
#include "activities/arcade/frmMagMillion.h"
#include "formats/ExerciseTypes.h"

namespace {

// With no editor and no match screen, a refusal leads back only to the front page.
const TowerLayout kLayout{
    .media = TowerLayout::Media::Pieces,
    .helpId = 9811,
    .frontPage = windowOf(ExerciseType::MixGap),
    .editor = nullptr,
    .matchScreen = nullptr,
};

} // namespace

frmMagMillion::frmMagMillion() : TowerScreen(FormName, kLayout) { design({.texts = &Label2, .rubble = &Image4, .text = &Text1}); }

RT_REGISTER_FORM(frmMagMillion)
