/*
 * Builds the Sound Match football question from a sound variant and its help page, handing design
 * the Play button and player.
 */
#include "activities/arcade/frmSoundTackle.h"

namespace {

const TackleVariant kSoundTackleVariant{.media = TackleVariant::Media::Sound, .helpId = 9850};

} // namespace

frmSoundTackle::frmSoundTackle() : TackleScreen(FormName, kSoundTackleVariant)
{
    design({.play = &Command2, .player = &MediaPlayer1});
}

RT_REGISTER_FORM(frmSoundTackle)
