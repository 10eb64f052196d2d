#include "activities/pool_type/frmPicType.h"

namespace {

const TypeVariant kVariant{
    .media = TypeVariant::Media::Picture,
    .helpId = 9830,
    .frontPage = "frmPicFront",
    .matchScreen = "frmNewPicOut",
};

} // namespace

frmPicType::frmPicType() : TypeScreen(FormName, kVariant)
{
    design({.backdrop = &Shape1, .previous = &Label8, .next = &Label9, .itemNumber = &Label10,
            .progressFrame = &Label11, .progressFill = &Label12, .grid = &Label13, .pictures = &Image1});
}

RT_REGISTER_FORM(frmPicType)
