/*
 * Builds a TypeScreen with picture cues; its Return goes to the Picture Match front page and
 * closes frmNewPicOut.
 */
#include "activities/pool_type/frmPicType.h"
#include "formats/ExerciseTypes.h"

namespace {

const TypeVariant kPicTypeVariant{
    .media = TypeVariant::Media::Picture,
    .helpId = 9830,
    .frontPage = windowOf(ExerciseType::PictureMatch),
    .matchScreen = "frmNewPicOut",
};

} // namespace

frmPicType::frmPicType() : TypeScreen(FormName, kPicTypeVariant)
{
    // Unnamed parts stay nullptr, so cue shows pictures and stopClip does nothing without a
    // player.
    design({.backdrop = &Shape1, .previous = &Label8, .next = &Label9, .itemNumber = &Label10,
            .progressFrame = &Label11, .progressFill = &Label12, .grid = &Label13, .pictures = &Image1});
}

RT_REGISTER_FORM(frmPicType)
