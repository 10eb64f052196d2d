/*
 * Builds the Text Match pool screen. PoolScreen gets a fixed variant table, and design gets the
 * six answer labels and the question label.
 */
#include "activities/pool_type/frmTextPool.h"
#include "formats/ExerciseTypes.h"

namespace {

const PoolVariant kTextPoolVariant{
    .media = PoolVariant::Media::Text,
    .helpId = 9863,
    .frontPage = windowOf(ExerciseType::TextMatch),
    .refusalCloses = nullptr,
    .buttonTop = 7080,
    .restartLeft = 9480,
    .helpTop = 6600,
};

} // namespace

frmTextPool::frmTextPool() : PoolScreen(FormName, kTextPoolVariant)
{
    design({.answers = &Label2, .questionText = &Label3});
}

RT_REGISTER_FORM(frmTextPool)
