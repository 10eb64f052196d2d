/*
 * Sets up the Picture Match pool screen: a fixed variant goes to PoolScreen, then design receives
 * the answer labels and question picture.
 */
#include "activities/pool_type/frmPicPool.h"
#include "formats/ExerciseTypes.h"

namespace {

const PoolVariant kPicPoolVariant{
    .media = PoolVariant::Media::Picture,
    .helpId = 9826,
    .frontPage = windowOf(ExerciseType::PictureMatch),
    .refusalCloses = "frmNewPicOut",
    .buttonTop = 7080,
    .restartLeft = 9360,
    .helpTop = 6480,
};

} // namespace

frmPicPool::frmPicPool() : PoolScreen(FormName, kPicPoolVariant)
{
    // Runs in the body, so Label2 and Image3 already exist.
    design({.answers = &Label2, .questionPicture = &Image3});
}

RT_REGISTER_FORM(frmPicPool)
