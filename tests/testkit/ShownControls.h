#pragma once
// The walks of the screen checks: every control shown on a form (inside its frames and
// pictures too), a button found by its caption, and one check over every form on screen.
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

// The shown button captioned `caption` inside `in`, its frames included; null when none is.
inline rt::CommandButton* shownButton(rt::Container& in, const QString& caption)
{
    rt::CommandButton* found = nullptr;
    forEachShownControl(in, [&](rt::Control& c) {
        if (auto* b = dynamic_cast<rt::CommandButton*>(&c); b && !found && b->Caption() == caption)
            found = b;
    });
    return found;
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
