#pragma once
// The walks of the screen checks: every control shown on a form (inside its frames and
// pictures too), and one check over every form on screen.
#include "runtime/Controls.h"
#include "runtime/Form.h"
#include "runtime/Seam.h"

#include <QStringList>

#include <functional>

namespace tk {

// Visits each shown control of `in`, then the shown controls inside it.
inline void forEachShownControl(rt::Container& in, const std::function<void(rt::Control&)>& visit)
{
    for (rt::Control* c : in.children()) {
        if (!rt::Seam::shown(*c))
            continue;
        visit(*c);
        if (auto* inner = dynamic_cast<rt::Container*>(c))
            forEachShownControl(*inner, visit);
    }
}

// What `check` finds on every loaded form.
inline QStringList faultsOnScreen(const std::function<QStringList(rt::Form&)>& check)
{
    QStringList faults;
    for (rt::Form* f : rt::Forms::loadedForms())
        faults << check(*f);
    return faults;
}

} // namespace tk
