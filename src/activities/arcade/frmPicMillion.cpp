/*
 * Builds the tower quiz for Picture Match items, with Image3 as the prompt picture, Label2 as the
 * text alternatives and Image4 as rubble.
 */
#include "activities/arcade/frmPicMillion.h"
#include "formats/ExerciseTypes.h"

namespace {

// Of the three layouts shown, only this one names an editor and a match screen, so a refusal can
// write back to the editor.
const TowerLayout kPicMillionLayout{
    .media = TowerLayout::Media::Picture,
    .helpId = 9822,
    .frontPage = windowOf(ExerciseType::PictureMatch),
    .editor = editorOf(ExerciseType::PictureMatch),
    .matchScreen = "frmNewPicOut",
};

} // namespace

frmPicMillion::frmPicMillion() : TowerScreen(FormName, kPicMillionLayout) { design({.texts = &Label2, .promptPicture = &Image3, .rubble = &Image4}); }

RT_REGISTER_FORM(frmPicMillion)
