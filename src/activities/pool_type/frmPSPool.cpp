/*
 * Sets up the Pic-Sound pool screen: a fixed variant goes to PoolScreen, then design receives this
 * form's own controls.
 */
#include "activities/pool_type/frmPSPool.h"
#include "formats/ExerciseTypes.h"

namespace {

const PoolVariant kPSPoolVariant{
    .media = PoolVariant::Media::PicSound,
    .helpId = 9837,
    .frontPage = windowOf(ExerciseType::PicSound),
    .refusalCloses = nullptr,
    .buttonTop = 7320,
    .restartLeft = 9480,
    .helpTop = 6840,
};

} // namespace

frmPSPool::frmPSPool() : PoolScreen(FormName, kPSPoolVariant)
{
    // Runs in the body, so Image3, Command5 and MediaPlayer1 are already constructed.
    design({.answerPictures = &Image3, .play = &Command5, .player = &MediaPlayer1});
}

RT_REGISTER_FORM(frmPSPool)
