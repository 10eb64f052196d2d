#include "shell/NameBox.h"

#include "runtime/Controls.h"
#include "runtime/Types.h"

#include <QFontMetricsF>

using namespace rt;

namespace {

const QString kGap = QStringLiteral("...");

// Whether `text` fits the box as the box draws it (at 96 DPI, inside its border).
bool fits(const Label& box, const QString& text)
{
    const double border = box.BorderStyle() == 1 ? 2 * kTwipsPerPixel : 0;
    const double width = px(box.Width() - border);
    const QFontMetricsF fm(box.Font().toQFont(), &measureDevice());
    const double height = qMax(px(box.Height() - border), fm.height());
    const bool wrap = box.WordWrap() || !box.AutoSize();
    const int flags = (wrap ? Qt::TextWordWrap : 0) | Qt::AlignLeft | Qt::AlignTop;
    const QRectF r = fm.boundingRect(QRectF(0, 0, qMax(1.0, width), 1e6), flags, text);
    return r.width() <= width + 0.01 && r.height() <= height + 0.01;
}

// The name with `kept` of its characters: the first half and the last, around the gap.
QString shortened(const QString& name, qsizetype kept)
{
    qsizetype tail = kept / 2;
    qsizetype head = kept - tail;
    if (head > 0 && name[head - 1].isHighSurrogate())   // never half a character
        --head;
    if (tail > 0 && name[name.size() - tail].isLowSurrogate())
        --tail;
    return name.left(head) + kGap + name.right(tail);
}

} // namespace

QString NameBox::fitted(const Label& box, const QString& name)
{
    if (name.isEmpty() || fits(box, name))
        return name;
    // The most characters that still fit, found by halving.
    qsizetype low = 0, high = name.size() - 1;
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (fits(box, shortened(name, mid)))
            low = mid;
        else
            high = mid - 1;
    }
    return shortened(name, low);
}

void NameBox::show(Label& box, const QString& name, const QString& tip)
{
    const QString shown = fitted(box, name);
    box.setCaption(shown);
    box.setToolTipText(shown == name ? tip : name);
}
