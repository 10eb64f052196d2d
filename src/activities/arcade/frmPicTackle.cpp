/*
 * Builds the football question for Picture Match exercises, passing Image1 to design as the prompt
 * picture.
 */
#include "activities/arcade/frmPicTackle.h"

namespace {

const TackleVariant kPicTackleVariant{.media = TackleVariant::Media::Picture, .helpId = 9828};

} // namespace

frmPicTackle::frmPicTackle() : TackleScreen(FormName, kPicTackleVariant)
{
    design({.prompt = &Image1});
}

RT_REGISTER_FORM(frmPicTackle)
