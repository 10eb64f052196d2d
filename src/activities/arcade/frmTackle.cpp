#include "activities/arcade/frmTackle.h"

namespace {

const TackleVariant kVariant{.media = TackleVariant::Media::Text, .helpId = 9854};

} // namespace

frmTackle::frmTackle() : TackleScreen(FormName, kVariant)
{
    design({});
}

RT_REGISTER_FORM(frmTackle)
