#pragma once
// The font size a quiz question takes in its box, 8295 twips wide, where it wraps: from 20
// points while it nearly fits one line, else from 18 points down the largest size at which it
// shows whole in the box and no word is wider than a line; never below 6 points.
#include <QString>

#include <functional>

namespace questionfit {

// Width in twips of a text on one line in Arial at a size, bold or regular.
using Measure = std::function<double(const QString& text, double size, bool bold)>;

// Whether the text broken at blanks lies within the box at a size, bold or regular.
using Fits = std::function<bool(double size, bool bold)>;

// The width of the question's box in twips.
inline constexpr double kBoxWidth = 8295;

// The size for `text`; it shows bold below 15 points.
int questionSize(const QString& text, const Measure& width, const Fits& fits);
// The same measured by the text-measuring form (loaded for it and unloaded after) in a box of
// kBoxWidth x `boxHeight` twips, as a label draws it.
int questionSize(const QString& text, double boxHeight);

} // namespace questionfit
