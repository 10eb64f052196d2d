#pragma once
// Small Windows metafiles made record by record for the picture tests.
#include <QByteArray>
#include <QColor>
#include <QString>

namespace rt {
class Container;
class Control;
}

namespace tk {

enum class Metafile {
    // Placeable, 2 x 1 inches (192 x 96 pixels): white, its left half a red rectangle.
    RedRectangle,
    // The same drawing without the placeable header.
    Plain,
    // Placeable, 2 x 1 inches: "HELLO" in black capitals half as tall as it, on white.
    Text,
    // RedRectangle cut off in the middle of its records.
    Truncated,
    // The placeable key followed by bytes that mean nothing.
    Garbage,
};
QByteArray metafileBytes(Metafile kind);
// The metafile written at a name under the documents folder of the system double, or at
// an absolute path (as tk::mediaPath).
QString writeMetafile(const QString& nameOrPath, Metafile kind);

// The colour `on` (the form or frame holding the control) shows at a point of the control,
// given as fractions of its width and height.
QColor colourIn(rt::Container& on, const rt::Control& c, double fx, double fy);
// True when the control shows RedRectangle stretched over it: red on the left, white on
// the right.
bool showsRedRectangle(rt::Container& on, const rt::Control& c);

} // namespace tk
