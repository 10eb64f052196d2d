// Whether every text on screen stands out from what lies behind it, measured as shown.
#include "testkit/Contrast.h"

#include "runtime/Seam.h"
#include "testkit/Captions.h"
#include "testkit/ShownControls.h"
#include "testkit/TestKit.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <map>

namespace tk {

namespace {

QString nameOf(const rt::Control& c)
{
    return c.Index() < 0 ? c.Name() : QStringLiteral("%1(%2)").arg(c.Name()).arg(c.Index());
}

// The colours seen in a place and how often.
using Seen = std::map<rt::OleColor, int>;

// The commonest colour (the background) and the one standing out most from it (the text);
// none when the place shows one colour only.
std::optional<std::pair<rt::OleColor, rt::OleColor>> backAndText(const Seen& seen)
{
    if (seen.size() < 2)
        return std::nullopt;
    rt::OleColor back = seen.begin()->first;
    for (const auto& [c, n] : seen)
        if (n > seen.at(back))
            back = c;
    rt::OleColor text = back;
    for (const auto& [c, n] : seen)
        if (contrast(c, back) > contrast(text, back))
            text = c;
    return std::pair{back, text};
}

QString hex(rt::OleColor c) { return rt::toQColor(c).name(QColor::HexRgb).toUpper(); }

void judge(const Seen& seen, const QString& what, QStringList& faults)
{
    const auto colours = backAndText(seen);
    if (!colours)
        return;
    const auto [back, text] = *colours;
    const double ratio = contrast(back, text);
    if (ratio < kReadableContrast)
        faults << QStringLiteral("%1 at %2:1 (%3 on %4)").arg(what).arg(ratio, 0, 'f', 1).arg(hex(text), hex(back));
}

// A label's words as its container composes them: every pixel of a glyph in its fore colour.
void checkLabel(rt::Label& l, rt::Form& form, QStringList& faults)
{
    const QRectF text = shownText(l, form);
    rt::Container* in = l.container();
    if (text.isEmpty() || !in)
        return;
    Seen seen;
    for (double y = text.top() + rt::kTwipsPerPixel / 2; y < text.bottom(); y += rt::kTwipsPerPixel)
        for (double x = text.left() + rt::kTwipsPerPixel / 2; x < text.right(); x += rt::kTwipsPerPixel) {
            const rt::OleColor c = in->Point(x, y);
            if (c != rt::OleColor(-1))
                ++seen[c];
        }
    judge(seen, QStringLiteral("%1 %2: \"%3\"").arg(form.Name(), nameOf(l), l.Caption()), faults);
}

// What a windowed control shows within `area` (its own pixels).
Seen seenIn(QWidget* w, QRect area)
{
    Seen seen;
    const QImage image = w->grab().toImage();
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++seen[rt::fromQColor(QColor(image.pixel(x, y)))];
    return seen;
}

// A button's caption where its style lays it out.
void checkButton(rt::CaptionedControl& c, rt::Form& form, QStringList& faults)
{
    auto* b = qobject_cast<QAbstractButton*>(rt::Seam::widget(c));
    if (!b || b->text().trimmed().isEmpty() || !c.Enabled())
        return;
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.rect = b->rect();
    opt.text = b->text();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (!qobject_cast<QPushButton*>(b))
        element = b->inherits("QCheckBox") ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents;
    judge(seenIn(b, b->style()->subElementRect(element, &opt, b)),
          QStringLiteral("%1 %2: \"%3\"").arg(form.Name(), nameOf(c), c.Caption()), faults);
}

// A text box's or list's words inside its frame.
void checkBox(rt::Control& c, const QString& words, rt::Form& form, QStringList& faults)
{
    QWidget* w = rt::Seam::widget(c);
    if (!w || words.trimmed().isEmpty() || !c.Enabled())
        return;
    QRect area = w->contentsRect();
    if (auto* scroll = qobject_cast<QAbstractScrollArea*>(w))
        area = scroll->viewport()->geometry();
    judge(seenIn(w, area), QStringLiteral("%1 %2: \"%3\"").arg(form.Name(), nameOf(c), words.left(40)), faults);
}

void check(rt::Control& c, rt::Form& form, QStringList& faults)
{
    if (auto* l = dynamic_cast<rt::Label*>(&c))
        checkLabel(*l, form, faults);
    else if (auto* b = dynamic_cast<rt::CaptionedControl*>(&c))
        checkButton(*b, form, faults);
    else if (auto* t = dynamic_cast<rt::TextBox*>(&c))
        checkBox(*t, t->Text(), form, faults);
    else if (auto* list = dynamic_cast<rt::ListControl*>(&c))
        checkBox(*list, list->ListCount() > 0 ? list->List(0) : QString(), form, faults);
}

} // namespace

QStringList contrastFaults(rt::Form& form)
{
    QStringList faults;
    if (form.loaded() && form.Visible())
        forEachShownControl(form, [&](rt::Control& c) { check(c, form, faults); });
    return faults;
}

QStringList contrastFaultsOnScreen() { return faultsOnScreen(contrastFaults); }

} // namespace tk
