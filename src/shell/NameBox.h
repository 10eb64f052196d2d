#pragma once
// A file or clip name shown in a box too small for it: shortened in the middle, with the
// whole name as the box's tooltip.
#include <QString>

namespace rt {
class Label;
}

class NameBox {
public:
    // `name` as `box` can show it: whole when it fits the box (its width, its height in
    // lines when it wraps, in its own font), else its start and its end around "...".
    static QString fitted(const rt::Label& box, const QString& name);
    // Shows `name` in `box`. A shortened name puts the whole name in the tooltip; a name
    // shown whole (or none) puts back `tip`, the box's own tooltip.
    static void show(rt::Label& box, const QString& name, const QString& tip);
};
