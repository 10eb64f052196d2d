/*
 * Builds the football question for Pic-Sound exercises, passing Image1 as the answer pictures and
 * Command2 with MediaPlayer1 as Play.
 */
#include "activities/arcade/frmPSTackle.h"

namespace {

const TackleVariant kVariant{.media = TackleVariant::Media::PicSound, .helpId = 9838};

} // namespace

frmPSTackle::frmPSTackle() : TackleScreen(FormName, kVariant)
{
    design({.pictures = &Image1, .play = &Command2, .player = &MediaPlayer1});
}

RT_REGISTER_FORM(frmPSTackle)
