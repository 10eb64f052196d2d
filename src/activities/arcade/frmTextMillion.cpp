/*
 * Sets up the tower-block quiz for Text Match items: a text layout with its help page, front page
 * and editor, and the alternatives, prompt and rubble handed to design.
 */
#include "activities/arcade/frmTextMillion.h"
#include "formats/ExerciseTypes.h"

namespace {

const TowerLayout kTextMillionLayout{
    .media = TowerLayout::Media::Text,
    .helpId = 9858,
    .frontPage = windowOf(ExerciseType::TextMatch),
    .editor = editorOf(ExerciseType::TextMatch),
    .matchScreen = "frmSoundMatchOut",
};

} // namespace

frmTextMillion::frmTextMillion() : TowerScreen(FormName, kTextMillionLayout) { design({.texts = &Label2, .prompt = &Label1, .rubble = &Image4}); }

RT_REGISTER_FORM(frmTextMillion)
