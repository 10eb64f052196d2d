/*
 * Builds the sound Type screen. TypeScreen gets a fixed variant, and design gets the navigation
 * and progress labels, the number grid, the Play buttons and the player, each passed under its
 * role name.
 */
#include "activities/pool_type/frmSoundType.h"
#include "formats/ExerciseTypes.h"

namespace {

const TypeVariant kSoundTypeVariant{
    .media = TypeVariant::Media::Sound,
    .helpId = 9852,
    .frontPage = windowOf(ExerciseType::SoundMatch),
    .matchScreen = "frmSepSoundOut",
};

} // namespace

frmSoundType::frmSoundType() : TypeScreen(FormName, kSoundTypeVariant)
{
    design({.backdrop = &Shape1, .previous = &Label8, .next = &Label9, .itemNumber = &Label10,
            .progressFrame = &Label11, .progressFill = &Label12, .grid = &Label13, .playButtons = &Label14,
            .player = &MediaPlayer1});
}

RT_REGISTER_FORM(frmSoundType)
