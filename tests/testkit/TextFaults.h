#pragma once
// Every check of what a window shows in words at once: captions reaching out of their place,
// covered or cut with "…", texts drawn below 8 points where their control holds them larger,
// texts that stand out too little from the pixels around their letters, and lines of other
// controls drawn across letters. Each form is drawn once for them all.
#include "testkit/Captions.h"
#include "testkit/Contrast.h"
#include "testkit/ShownControls.h"
#include "testkit/TextSizes.h"

namespace tk {

inline QStringList textFaults(rt::Form& form)
{
    const OneLook look;
    return captionFaults(form) << cutTextFaults(form) << smallTextFaults(form) << drawnTextFaults(form);
}

// The text faults of every form on screen now.
inline QStringList textFaultsOnScreen() { return faultsOnScreen(textFaults); }

} // namespace tk
