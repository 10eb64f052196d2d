#include "activities/arcade/frmTextMillion.h"
#include "formats/ExerciseTypes.h"

namespace {

const TowerLayout kLayout{
    .media = TowerLayout::Media::Text,
    .helpId = 9858,
    .frontPage = windowOf(ExerciseType::TextMatch),
    .editor = editorOf(ExerciseType::TextMatch),
    .matchScreen = "frmSoundMatchOut",
};

} // namespace

frmTextMillion::frmTextMillion() : TowerScreen(FormName, kLayout) { design({.texts = &Label2, .prompt = &Label1, .rubble = &Image4}); }

RT_REGISTER_FORM(frmTextMillion)
