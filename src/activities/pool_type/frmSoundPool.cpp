/*
 * Builds the Sound Match pool screen. PoolScreen gets a fixed variant table for placement, help
 * and the screens to close or show, and design gets the answer labels, the Play button and the
 * player.
 */
#include "activities/pool_type/frmSoundPool.h"
#include "formats/ExerciseTypes.h"

namespace {

const PoolVariant kSoundPoolVariant{
    .media = PoolVariant::Media::Sound,
    .helpId = 9849,
    .frontPage = windowOf(ExerciseType::SoundMatch),
    .refusalCloses = "frmSepSoundOut",
    .buttonTop = 7200,
    .restartLeft = 9360,
    .helpTop = 6600,
};

} // namespace

frmSoundPool::frmSoundPool() : PoolScreen(FormName, kSoundPoolVariant)
{
    design({.answers = &Label2, .play = &Command5, .player = &MediaPlayer1});
}

RT_REGISTER_FORM(frmSoundPool)
