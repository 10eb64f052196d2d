#include "activities/arcade/frmPicMillion.h"

namespace {

const TowerLayout kLayout{
    .media = TowerLayout::Media::Picture,
    .helpId = 9822,
    .frontPage = "frmPicFront",
    .editor = "frmPicMatchIn",
    .matchScreen = "frmNewPicOut",
};

} // namespace

frmPicMillion::frmPicMillion() : TowerScreen(FormName, kLayout) { design({.texts = &Label2, .promptPicture = &Image3, .rubble = &Image4}); }

RT_REGISTER_FORM(frmPicMillion)
