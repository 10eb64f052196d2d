#pragma once
// Whether every text on screen reads against what lies behind it: the words of each label,
// button, option button, check box, text box and list, measured in what the window shows,
// stand out at least 4.5:1 from their background.
#include "runtime/Form.h"

#include <QStringList>

namespace tk {

// The contrast ordinary text needs.
inline constexpr double kReadableContrast = 4.5;

// One line per text on the shown form that stands out less: "frmX Label2(3): "text" at 2.1:1
// (#00C000 on #008000)". What the window shows in the text's place is read pixel by pixel:
// its commonest colour is the background, the colour that stands out most from it the text.
QStringList contrastFaults(rt::Form& form);

// The faults of every form on screen now.
QStringList contrastFaultsOnScreen();

} // namespace tk
