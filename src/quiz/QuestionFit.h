#pragma once
// The font size a quiz question takes in its box of 8295 x 1095 twips, where it wraps: from
// 20 points while it nearly fits one line, else from 18 points by the bands its whole width
// must lie in at each size; never below 6 points.
#include <QString>

#include <functional>

namespace questionfit {

// Width in twips of a text on one line in Arial at a size, bold or regular.
using Measure = std::function<double(const QString& text, double size, bool bold)>;

// The size for `text`; it shows bold below 15 points.
int questionSize(const QString& text, const Measure& width);
// The same measured by the text-measuring form, which is loaded for it and unloaded after.
int questionSize(const QString& text);

} // namespace questionfit
