// Whether every text on screen takes the room its control gives it, measured as the runtime
// draws it.
#include "testkit/TextSizes.h"

#include "runtime/Seam.h"
#include "shell/FrontPage.h"
#include "testkit/ShownControls.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace tk {

namespace {

const QChar kEllipsis(0x2026);

QString nameOfTextSizes(const rt::Control& c)
{
    return c.Index() < 0 ? c.Name() : QStringLiteral("%1(%2)").arg(c.Name()).arg(c.Index());
}

QString lines(const QString& caption)
{
    QString s = caption;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(u'\r', u'\n');
    return s;
}

// The whole text a label stands for: its caption, or the tooltip of a caption cut with "…".
QString wholeText(const rt::Label& l)
{
    const QString caption = l.Caption();
    if (caption.endsWith(kEllipsis) && l.ToolTipText().startsWith(caption.chopped(1)))
        return l.ToolTipText();
    return caption;
}

// Whether `text` in `font`, wrapped at blanks within `width` pixels, lies whole within `height`
// pixels: every line with its ascent and descent.
bool holds(const QFont& font, const QString& text, double width, double height)
{
    const QFontMetricsF fm(font, &rt::measureDevice());
    const QRectF r = fm.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text);
    return r.width() <= width && r.height() <= height;
}

// Whether the label's own box holds its whole text at 8 points.
bool holdsReadable(const rt::Label& l)
{
    const double border = l.BorderStyle() ? 4 : 0;
    QFont readable = l.Font().toQFont();
    readable.setPointSizeF(kReadableSize);
    return holds(readable, lines(wholeText(l)), rt::px(l.Width()) - border, rt::px(l.Height()) - border);
}

// Whether a label stands at the size another label of its list (its control array) needs: the
// lines of one list share one size, the smallest any of them needs.
bool sizedByItsList(const rt::Label& l, rt::Form& form)
{
    if (l.Index() < 0)
        return false;
    bool sized = false;
    forEachShownControl(form, [&](rt::Control& c) {
        auto* other = dynamic_cast<rt::Label*>(&c);
        if (!sized && other && other != &l && other->Name() == l.Name() && other->Font().Size == l.Font().Size &&
            !wholeText(*other).trimmed().isEmpty() && !holdsReadable(*other))
            sized = true;
    });
    return sized;
}

void checkLabelTextSizes(rt::Label& l, rt::Form& form, QStringList& faults)
{
    const QString text = lines(wholeText(l));
    const double size = l.Font().Size;
    if (text.trimmed().isEmpty() || size >= kReadableSize || (l.AutoSize() && !l.WordWrap()))
        return;
    if (holdsReadable(l) && !sizedByItsList(l, form))
        faults << QStringLiteral("%1 %2: \"%3\" is drawn at %4pt where its label holds it at %5pt")
                      .arg(form.Name(), nameOfTextSizes(l), l.Caption())
                      .arg(size)
                      .arg(kReadableSize);
}

// A caption broken at blanks onto lines no wider than `width`, as a push button breaks it.
QStringList brokenAtBlanks(const QString& caption, const QFontMetricsF& fm, double width)
{
    if (caption.contains(u'\n'))
        return caption.split(u'\n');
    QStringList out;
    QString line;
    for (const QString& word : caption.split(u' ', Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + u' ' + word;
        if (!line.isEmpty() && fm.horizontalAdvance(longer) > width) {
            out << line;
            line = word;
        } else {
            line = longer;
        }
    }
    return out << line;
}

void checkButtonTextSizes(rt::CaptionedControl& c, rt::Form& form, QStringList& faults)
{
    auto* b = qobject_cast<QAbstractButton*>(rt::Seam::widget(c));
    if (!b || c.Caption().trimmed().isEmpty())
        return;
    const double drawn = b->font().pointSizeF(), given = c.Font().Size;
    if (drawn >= kReadableSize || given < kReadableSize)
        return;
    const bool push = qobject_cast<QPushButton*>(b) != nullptr;
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.rect = b->rect();
    opt.text = b->text();
    const QStyle::SubElement element = push                      ? QStyle::SE_PushButtonContents
                                       : b->inherits("QCheckBox") ? QStyle::SE_CheckBoxContents
                                                                  : QStyle::SE_RadioButtonContents;
    QRect area = b->style()->subElementRect(element, &opt, b);
    // A push button's words keep clear of its frame on either side.
    if (push)
        area.adjust(rt::kCaptionMargin, 0, -rt::kCaptionMargin, 0);
    QFont readable = b->font();
    readable.setPointSizeF(kReadableSize);
    const QFontMetricsF fm(readable, b);
    const QString caption = lines(c.Caption()).remove(u'&');
    const QStringList shown = push ? brokenAtBlanks(caption, fm, area.width()) : caption.split(u'\n');
    double widest = 0;
    for (const QString& line : shown)
        widest = std::max(widest, fm.horizontalAdvance(line));
    const double high = fm.lineSpacing() * (shown.size() - 1) + fm.ascent() + fm.descent();
    if (widest <= area.width() && high <= area.height())
        faults << QStringLiteral("%1 %2: \"%3\" is drawn at %4pt where its button holds it at %5pt")
                      .arg(form.Name(), nameOfTextSizes(c), c.Caption())
                      .arg(drawn)
                      .arg(kReadableSize);
}

void checkTextSizes(rt::Control& c, rt::Form& form, QStringList& faults)
{
    if (auto* l = dynamic_cast<rt::Label*>(&c))
        checkLabelTextSizes(*l, form, faults);
    else if (auto* b = dynamic_cast<rt::CaptionedControl*>(&c))
        checkButtonTextSizes(*b, form, faults);
}

} // namespace

QStringList smallTextFaults(rt::Form& form)
{
    QStringList faults;
    if (form.loaded() && form.Visible())
        forEachShownControl(form, [&](rt::Control& c) { checkTextSizes(c, form, faults); });
    return faults;
}

QStringList smallTextFaultsOnScreen() { return faultsOnScreen(smallTextFaults); }

QStringList cutTextFaults(rt::Form& form)
{
    QStringList faults;
    if (!form.loaded() || !form.Visible() || dynamic_cast<FrontPage*>(&form))
        return faults;
    forEachShownControl(form, [&](rt::Control& c) {
        auto* l = dynamic_cast<rt::Label*>(&c);
        if (l && l->Caption() != wholeText(*l))
            faults << QStringLiteral("%1 %2: \"%3\" is cut from \"%4\" (%5pt)")
                          .arg(form.Name(), nameOfTextSizes(*l), l->Caption(), wholeText(*l))
                          .arg(l->Font().Size);
    });
    return faults;
}

} // namespace tk
