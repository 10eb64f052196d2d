#pragma once
// Helpers shared by the control families' source files.
#include <QRect>
#include <QString>

#include "runtime/Types.h"

#include <algorithm>

namespace rt {

inline QString breaksToNewlines(QString s)
{
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace('\r', '\n');
    return s;
}

inline QRect pxRect(double l, double t, double w, double h)
{
    return QRect(qRound(px(l)), qRound(px(t)), std::max(0, qRound(px(w))), std::max(0, qRound(px(h))));
}

} // namespace rt
