/*
 * Builds the text Type screen. TypeScreen gets a fixed variant, and design gets only the prompt
 * rows and their row numbers.
 */
#include "activities/pool_type/frmTextType.h"
#include "formats/ExerciseTypes.h"

namespace {

const TypeVariant kTextTypeVariant{
    .media = TypeVariant::Media::Text,
    .helpId = 9865,
    .frontPage = windowOf(ExerciseType::TextMatch),
    .matchScreen = "frmSoundMatchOut",
};

} // namespace

frmTextType::frmTextType() : TypeScreen(FormName, kTextTypeVariant)
{
    design({.prompts = &Label1, .rowNumbers = &Label8});
}

RT_REGISTER_FORM(frmTextType)
