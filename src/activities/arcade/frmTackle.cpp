/*
 * Builds the Text Match football question from a text variant and its help page, with no extra
 * controls.
 */
#include "activities/arcade/frmTackle.h"

namespace {

const TackleVariant kTackleVariant{.media = TackleVariant::Media::Text, .helpId = 9854};

} // namespace

frmTackle::frmTackle() : TackleScreen(FormName, kTackleVariant)
{
    design({});
}

RT_REGISTER_FORM(frmTackle)
