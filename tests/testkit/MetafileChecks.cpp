// Writing the test metafiles into the documents folder and finding them on screen.
#include "testkit/Metafiles.h"

#include "testkit/Exercises.h"
#include "testkit/TestKit.h"

#include "runtime/Controls.h"

#include <gtest/gtest.h>

namespace tk {

QString writeMetafile(const QString& nameOrPath, Metafile kind)
{
    // mediaPath puts a bare name under the documents folder and keeps an absolute path as it is;
    // the path is returned so the test can open it.
    const QString path = mediaPath(nameOrPath);
    putFileBytes(path, metafileBytes(kind));
    return path;
}

QColor colourIn(rt::Container& on, const rt::Control& c, double fx, double fy)
{
    // The fractions become a point of the container: for fx 0.25 on a control at left 100 and
    // width 400, x is 200. A negative colour from Point gives an invalid QColor.
    const rt::OleColor colour = on.Point(c.Left() + fx * c.Width(), c.Top() + fy * c.Height());
    return colour < 0 ? QColor() : rt::toQColor(colour);
}

bool showsRedRectangle(rt::Container& on, const rt::Control& c)
{
    const QColor left = colourIn(on, c, 0.25, 0.5);
    const QColor right = colourIn(on, c, 0.75, 0.5);
    const bool red = left.red() > 220 && left.green() < 40 && left.blue() < 40;
    const bool white = right.red() > 220 && right.green() > 220 && right.blue() > 220;
    EXPECT_TRUE(red && white) << "left " << left.name().toStdString() << ", right " << right.name().toStdString();
    return red && white;
}

} // namespace tk
