#include "shell/TextFit.h"

#include "shell/frmFonts.h"

#include <QFontMetricsF>
#include <QSizeF>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

using namespace rt;

namespace textfit {

namespace {

const QChar kEllipsis(0x2026);

// The pixels a text box of several lines keeps round its text on each side: its frame and the
// margin inside it.
constexpr double kTextBoxInset = 5;

// A start of `text` far wider than any place a text is fitted to on one line: measured at each
// size in place of the whole, it is too wide wherever the whole is, as a start is never wider
// than the text it starts (nor any of its lines than the line it starts).
QString startOf(const QString& text) { return text.left(512); }

// True when the label shows a text an earlier fit cut, with the whole text as its tooltip.
bool cutEarlier(const Label& label)
{
    const QString caption = label.Caption();
    return caption.endsWith(kEllipsis) && !label.ToolTipText().isEmpty() &&
           label.ToolTipText().startsWith(caption.chopped(1));
}

// Gives the label what it shows of `text`, with the whole text as the tooltip when it had to
// be cut; a tooltip an earlier cut gave is taken away when the text now shows whole.
void setShown(Label& label, const QString& text, const QString& shown, bool wasCut)
{
    label.setCaption(shown);
    if (shown != text)
        label.setToolTipText(text);
    else if (wasCut)
        label.setToolTipText(QString());
}

} // namespace

double largestFitting(double start, const std::function<bool(double size)>& fits)
{
    for (double size = start;; size = nextSmallerSize(size, start))
        if (fits(size) || size <= kFloor)
            return size;
}

double formWidth(const QString& text, double size, bool bold)
{
    frmFonts& f = F<frmFonts>();
    f.Load();
    f.setFontSize(size);
    f.setFontBold(bold);
    f.setFontItalic(false);
    return f.TextWidth(text);
}

double fitInStages(const QString& text, const Stages& stages, const Measure& width)
{
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    // Each word is measured once a size, however often the text uses it.
    QStringList distinct = words;
    distinct.removeDuplicates();
    // Stage one ends on a size whose line fits, or on the first that reaches the near limit
    // with words enough to wrap.
    bool wraps = false;
    // A start of the text as wide as both limits decides as the whole text would.
    const QString head = startOf(text);
    const double atLeast = std::max(stages.oneLine, stages.nearLimit);
    const double size = largestFitting(stages.start, [&](double s) {
        const bool bold = s < stages.boldBelowOne;
        double w = width(head, s, bold);
        if (w < atLeast && head.size() < text.size())
            w = width(text, s, bold);
        wraps = s > kFloor && w >= stages.oneLine && w >= stages.nearLimit && words.size() >= 2;
        return w < stages.oneLine || wraps;
    });
    if (!wraps)
        return size;
    return largestFitting(stages.restart, [&](double s) {
        const bool bold = s < stages.boldBelowTwo;
        auto wordTooWide = [&] {
            return std::any_of(distinct.begin(), distinct.end(),
                               [&](const QString& word) { return width(word, s, bold) > stages.wordLimit; });
        };
        // The words, many of them in a long text, are measured only at a size the whole text fits.
        return stages.wholeFits(s, [&] { return width(text, s, bold); }) && !wordTooWide();
    });
}

namespace {

// The longest start of `text` that, without the blanks it ends in and with "…" after it, still
// `fits`; "…" alone when none does. Found by halving, so that a text of many thousand
// characters is measured a few dozen times and never much beyond what shows: first a length
// that no longer fits, doubling from a line's worth.
QString cutToFit(const QString& text, const std::function<bool(const QString&)>& fits)
{
    auto shownOf = [&text](qsizetype n) {
        QString cut = text.left(n);
        while (cut.endsWith(u' '))
            cut.chop(1);
        return cut + kEllipsis;
    };
    qsizetype fitting = 0, tooLong = text.size();
    for (qsizetype n = 64; n < tooLong; n *= 2) {
        if (!fits(shownOf(n))) {
            tooLong = n;
            break;
        }
        fitting = n;
    }
    while (tooLong - fitting > 1) {
        const qsizetype n = fitting + (tooLong - fitting) / 2;
        (fits(shownOf(n)) ? fitting : tooLong) = n;
    }
    return fitting > 0 ? shownOf(fitting) : QString(kEllipsis);
}

} // namespace

QString elided(const Font& font, const QString& text, double limit)
{
    // A start too wide tells that the whole is, without measuring a long text whole.
    const QString head = startOf(text);
    if (textWidthTwips(font, head) <= limit && (head.size() == text.size() || textWidthTwips(font, text) <= limit))
        return text;
    return cutToFit(text, [&](const QString& shown) { return textWidthTwips(font, shown) <= limit; });
}

double shrinkLabel(Label& label, const QString& text, double limit, Shrink how)
{
    const double left = label.Left(), top = label.Top();
    const bool wasCut = cutEarlier(label);
    if (how.start > 0)
        label.setFontSize(how.start);
    label.setWordWrap(false);
    label.setAutoSize(true);
    // While the size is sought the label holds a start of a long text, which it measures at
    // every size instead of the whole: a start too wide tells that the whole is too.
    const QString start = startOf(text);
    label.setCaption(start);
    largestFitting(label.FontSize(), [&](double size) {
        if (size != label.FontSize()) {
            label.setFontSize(size);
            if (how.boldBelow15 && size < 15)
                label.setFontBold(true);
        }
        if (label.Width() > limit || start.size() == text.size())
            return label.Width() <= limit;
        label.setCaption(text);
        const bool fits = label.Width() <= limit;
        label.setCaption(start);
        return fits;
    });
    setShown(label, text, elided(label.Font(), text, limit), wasCut);
    label.Move(left, top);
    return label.FontSize();
}

double measuredSize(const QString& text, double start, double limit, bool bold, bool boldBelow15)
{
    frmFonts& f = F<frmFonts>();
    f.Load();
    const QString head = startOf(text);
    return largestFitting(start, [&](double size) {
        f.setFontSize(size);
        f.setFontBold(bold || (boldBelow15 && size < 15));
        return f.TextWidth(head) <= limit && (head.size() == text.size() || f.TextWidth(text) <= limit);
    });
}

double fitMeasured(Label& label, const QString& text, double start, double limit, bool bold, bool boldBelow15)
{
    const double size = measuredSize(text, start, limit, bold, boldBelow15);
    label.setFontSize(size);
    label.setFontBold(bold || (boldBelow15 && size < 15));
    showOnOneLine(label, text, limit);
    return size;
}

void showOnOneLine(Label& label, const QString& text, double limit)
{
    setShown(label, text, elided(label.Font(), text, limit), cutEarlier(label));
}

namespace {
// The characters laid out on this thread so far.
thread_local qsizetype g_laidOut = 0;

// A fit asks of one long text in one font more than once (how tall it is, then whether it shows
// whole in a box that tall): the last long texts and starts of texts laid out are kept, per
// thread, enough for a page of long texts one under the other (a dialogue's fourteen lines, each
// measured for its height, then fitted to the box that height gives it, trying larger sizes on
// starts of it).
struct Laid {
    Font font;
    double width = 0;
    QString text;
    QSizeF size;
};
constexpr qsizetype kLong = 1024;
thread_local std::array<Laid, 64> t_laid;
thread_local std::size_t t_next = 0;

// The size of `text` laid out within `width` when it is one of the long texts kept.
std::optional<QSizeF> laidBefore(const Font& font, const QString& text, double width)
{
    if (text.size() >= kLong)
        for (const Laid& l : t_laid)
            if (l.width == width && l.font == font && l.text.size() == text.size() && l.text == text)
                return l.size;
    return std::nullopt;
}

// The lines of `text` broken at blanks within `width` twips: how wide the widest is and how
// tall they are down to the last line's descent (the tails of g, p and y), in twips.
QSizeF wrapped(const Font& font, const QString& text, double width)
{
    if (const std::optional<QSizeF> known = laidBefore(font, text, width))
        return *known;
    g_laidOut += text.size();
    const QFontMetricsF fm(font.toQFont(), &measureDevice());
    const QRectF r = fm.boundingRect(QRectF(0, 0, px(width), 1e6), Qt::TextWordWrap, text);
    const QSizeF size(twips(r.width()), twips(r.height()));
    if (text.size() >= kLong) {
        t_laid[t_next] = {font, width, text, size};
        t_next = (t_next + 1) % t_laid.size();
    }
    return size;
}
} // namespace

QSizeF wrappedWithin(const Font& font, const QString& text, double width, const QSizeF& limit)
{
    // A start of the text up to a blank wraps into the same lines as the whole text does, its
    // last line perhaps shorter: when the start is wider or taller than the limit, the whole is
    // too. A start with no blank is the start of one word, which runs on past the box's width
    // as far as the whole word does. Past 1,024 characters a start of 256 (more than most
    // boxes hold) is tried first, then starts from 1,024 characters that grow to the length the
    // limit holds at the rate the last start was laid out, and an eighth beyond it, so that a
    // text of many thousand characters far too long for its box is laid out only a little
    // beyond what the box holds, and one that fits is laid out about once; a shorter text is
    // laid out whole at once. A text laid out whole before needs no start.
    if (const std::optional<QSizeF> known = laidBefore(font, text, width))
        return *known;
    const qsizetype size = text.size();
    for (qsizetype n = 256; size > kLong && n < size;) {
        const qsizetype blank = text.lastIndexOf(u' ', n);
        const qsizetype taken = blank > 0 ? blank : n;
        const QSizeF need = wrapped(font, text.left(taken), width);
        if (need.width() > limit.width() || need.height() > limit.height())
            return need;
        const double holds = need.height() > 0 ? double(taken) * limit.height() / need.height() : double(size);
        const double next = n < kLong ? double(kLong) : std::max(2.0 * double(n), holds * 1.125);
        // Close to the whole, the whole is laid out at once.
        if (next >= 0.9 * double(size))
            break;
        n = qsizetype(next);
    }
    return wrapped(font, text, width);
}

bool fitsBox(const Font& font, const QString& text, double width, double height)
{
    const QSizeF need = wrappedWithin(font, text, width, {width, height});
    return need.width() <= width && need.height() <= height;
}

double wrappedHeight(const Font& font, const QString& text, double width) { return wrapped(font, text, width).height(); }

qsizetype laidOutCharacters() { return g_laidOut; }

double fitInBox(Label& label, const QString& text, double start) { return fitInBox(label, text, Shrink{.start = start}); }

double fitInBox(Label& label, const QString& text, Shrink how)
{
    const bool wasCut = cutEarlier(label);
    auto setSize = [&](double size) {
        label.setFontSize(size);
        if (how.boldBelow15)
            label.setFontBold(size < 15);
    };
    if (how.start > 0)
        setSize(how.start);
    if (label.AutoSize() && !label.WordWrap()) {
        // The label sizes itself to its one-line text.
        setShown(label, text, text, wasCut);
        return label.FontSize();
    }
    // Inside a border the text keeps a pixel clear of it on each side.
    const double border = label.BorderStyle() ? 4 * kTwipsPerPixel : 0;
    // A label sized to its wrapped text grows downwards as far as the text needs.
    const double width = label.Width() - border, height = label.AutoSize() ? 1e9 : label.Height() - border;
    auto lines = [](QString t) { return t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n'); };
    const QString shown = lines(text);
    const double start = label.FontSize();
    largestFitting(start, [&](double size) {
        setSize(size);
        return fitsBox(label.Font(), shown, width, height);
    });
    bool whole = fitsBox(label.Font(), shown, width, height);
    if (!whole && label.FontBold()) {
        // Bold letters too wide for the box even at the smallest size: regular ones, narrower,
        // at the largest size that shows the text whole, rather than a cut.
        Font regular = label.Font();
        regular.Bold = false;
        const double size = largestFitting(start, [&](double s) {
            regular.Size = s;
            return fitsBox(regular, shown, width, height);
        });
        regular.Size = size;
        if (fitsBox(regular, shown, width, height)) {
            label.setFontBold(false);
            label.setFontSize(size);
            whole = true;
        }
    }
    // Still too long at the floor: the longest start that shows whole in the box with "…".
    setShown(label, text,
             whole ? text : cutToFit(text, [&](const QString& cut) { return fitsBox(label.Font(), lines(cut), width, height); }),
             wasCut);
    return label.FontSize();
}

namespace {

QRectF boxOf(const Control& c)
{
    // A line has no width or no height: it still takes the pixel it is drawn on.
    return QRectF(c.Left(), c.Top(), std::max(c.Width(), kTwipsPerPixel), std::max(c.Height(), kTwipsPerPixel));
}

// How far a label's lines keep from another control or an edge they grow towards: two pixels.
constexpr double kLabelClear = 30;

// The label within the band from `top` down to `bottom`, rising towards `highest` as far as its
// lines at its present size need; its text as fitInBox shows it there.
double riseInBand(Label& label, const QString& text, double top, double bottom, double highest)
{
    const double border = label.BorderStyle() ? 4 * kTwipsPerPixel : 0;
    label.setAutoSize(false);
    label.setWordWrap(true);
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    const QSizeF room(label.Width() - border, bottom - highest - border);
    const double need = wrappedWithin(label.Font(), shown, room.width(), room).height() + border;
    const double from = std::clamp(bottom - need, std::min(highest, top), top);
    label.Move(label.Left(), from, label.Width(), bottom - from);
    return fitInBox(label, text);
}

} // namespace

double freeBelow(const Label& label, double bottom)
{
    const Container* in = label.container();
    if (!in)
        return bottom;
    const double left = label.Left(), right = label.Left() + label.Width();
    double lowest = in->ScaleHeight() - kLabelClear;
    for (Control* c : in->children()) {
        if (c == &label)
            continue;
        const QRectF other = boxOf(*c);
        if (other.right() <= left || other.left() >= right || other.bottom() <= bottom)
            continue;
        // A panel the label stands on keeps it inside; anything else in its column stops it
        // above, and one that reaches up into the band leaves no room below it at all.
        if (dynamic_cast<Shape*>(c) && other.left() <= left && other.right() >= right && other.top() <= label.Top())
            lowest = std::min(lowest, other.bottom() - kLabelClear);
        else
            lowest = std::min(lowest, other.top() - kLabelClear);
    }
    // On the pixel grid, as what a screen lays out is.
    return std::max(bottom, std::floor(lowest / kTwipsPerPixel) * kTwipsPerPixel);
}

namespace {

// The height the label's text takes at 8 points in its design font, wrapped at the label's width
// within `room`, its border counted.
double heightAtReadable(Label& label, const Font& design, const QString& text, double room)
{
    const double border = label.BorderStyle() ? 4 * kTwipsPerPixel : 0;
    Font readable = design;
    readable.Size = kReadableSize;
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    const double width = label.Width() - border;
    return wrappedWithin(readable, shown, width, {width, room}).height() + border;
}

} // namespace

double fitRising(Label& label, const QString& text, double top, double bottom, double highest)
{
    const Font design = label.Font();
    const double size = riseInBand(label, text, top, bottom, highest);
    if (size >= kReadableSize || design.Size < kReadableSize)
        return size;
    // Under 8 points in the band: the lines reach down into the free room below it, as far as
    // they need at 8 points, before they are drawn smaller.
    const double lowest = freeBelow(label, bottom);
    if (lowest <= bottom)
        return size;
    const double first = std::min(highest, top);
    const double need = heightAtReadable(label, design, text, lowest - first);
    const double reach = std::ceil((first + need - bottom) / kTwipsPerPixel) * kTwipsPerPixel;
    label.setFont(design);
    return riseInBand(label, text, top, std::clamp(bottom + reach, bottom, lowest), highest);
}

bool growInto(Label& label, const QString& text, const QRectF& box, double start, bool boldBelow15)
{
    const double reached = label.FontSize();
    const double border = label.BorderStyle() ? 4 * kTwipsPerPixel : 0;
    // Whole as the label draws it now it no longer sizes itself: a line just as wide as the
    // label may break where it is drawn.
    const bool whole = label.Caption() == text &&
                       fitsBox(label.Font(), text, label.Width() - border, label.Height() - border);
    if (reached >= start && whole)
        return false;
    const double width = box.width() - border, height = box.height() - border;
    Font f = label.Font();
    auto fits = [&](double s) {
        f.Size = s;
        if (boldBelow15)
            f.Bold = s < 15;
        return fitsBox(f, text, width, height);
    };
    // No larger than the size reached, a text that shows whole stays as it is, whether or not
    // the box holds it.
    const double size = largestFitting(start, [&](double s) { return (s <= reached && whole) || fits(s); });
    if (size <= reached && (whole || !fits(size))) {
        // Broken where it is drawn and no larger in the box: cut within the label's own box.
        if (!whole && label.Caption() == text)
            fitInBox(label, text, reached);
        return false;
    }
    label.setAutoSize(false);
    label.Move(box.left(), box.top(), box.width(), box.height());
    fitInBox(label, text, Shrink{.start = size, .boldBelow15 = boldBelow15});
    return true;
}

void growInBox(Label& label, const QString& text, double start, bool boldBelow15)
{
    growInto(label, text, QRectF(label.Left(), label.Top(), label.Width(), label.Height()), start, boldBelow15);
}

double twoStageSize(const QString& text, const TwoStage& limits)
{
    const bool byBox = limits.boxWidth > 0;
    const bool byLine = !byBox && limits.lineLimit > 0;
    std::function<bool(double, const LineWidth&)> wholeFits;
    if (byBox)
        wholeFits = [&limits, &text](double size, const LineWidth&) {
            return fitsBox(font("Arial", size, size < limits.boldBelow), text, limits.boxWidth, limits.boxHeight);
        };
    else if (byLine)
        wholeFits = [&limits](double size, const LineWidth& width) {
            const double w = width();
            return w <= limits.lineLimit && !(w > limits.midLine && size > limits.midSize);
        };
    else
        wholeFits = [&limits](double size, const LineWidth& width) {
            return size * 30 * (std::floor(width() / limits.wrapWidth) + 1) <= limits.heightLimit;
        };
    const Stages stages{.start = limits.start,
                        .oneLine = limits.oneLine,
                        .nearLimit = limits.nearLimit,
                        .boldBelowOne = limits.boldBelow,
                        .restart = limits.restart,
                        .wordLimit = limits.wordLimit,
                        .boldBelowTwo = byLine || byBox ? limits.boldBelow : 1000,
                        .wholeFits = wholeFits};
    return fitInStages(text, stages, [](const QString& t, double size, bool bold) {
        return std::nearbyint(formWidth(t, size, bold));
    });
}

double textBottom(const Label& label)
{
    const double border = label.BorderStyle() ? 4 * kTwipsPerPixel : 0;
    QString shown = label.Caption();
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    const double height = shown.isEmpty() ? 0 : wrappedHeight(label.Font(), shown, label.Width() - border);
    return label.Top() + border / 2 + height;
}

double fitTextBox(TextBox& box, const QString& text, double start, double designTop, double designHeight,
                  double highest, double lowest)
{
    // The box's frame and the margin round its text, top and bottom, left and right.
    constexpr double kInset = 2 * kTextBoxInset * kTwipsPerPixel;
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    Font f = box.Font();
    f.Size = start;
    const double width = box.Width() - kInset;
    const double tallest = lowest - highest;
    // The height the text takes at a size, within the tallest room.
    auto need = [&](double size) {
        f.Size = size;
        return wrappedWithin(f, shown, width, {width, tallest - kInset}).height() + kInset;
    };
    auto fits = [&](double size) {
        f.Size = size;
        return fitsBox(f, shown, width, tallest - kInset);
    };
    const double size = fits(start) ? start : largestFitting(start, fits);
    const bool whole = fits(size);
    const double height = std::clamp(whole ? need(size) : tallest, designHeight, tallest);
    // Down first, then up as far as the rest needs.
    const double top = std::clamp(std::min(designTop, lowest - height), highest, designTop);
    box.setFontSize(size);
    box.Move(box.Left(), top, box.Width(), std::min(height, lowest - top));
    box.setText(text);
    box.setScrollBars(whole ? 0 : 2);
    return size;
}

double fitInstructions(Label& label, const QString& text, double top, double bottom, double highest)
{
    constexpr double kReadable = 7;
    const double start = label.FontSize();
    const double size = fitRising(label, text, top, bottom, highest);
    if (size >= kReadable || start < kReadable || label.Caption() != text)
        return size;
    const double border = label.BorderStyle() ? 4 * kTwipsPerPixel : 0;
    Font f = label.Font();
    f.Size = kReadable;
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    if (fitsBox(f, shown, label.Width() - border, label.Height() - border))
        label.setFontSize(kReadable);
    return label.FontSize();
}

double fitInstructionsWithRoomBelow(Label& label, const QString& text, double top, double bottom, double highest,
                                    double lowest)
{
    const Font design = label.Font();
    const double size = fitInstructions(label, text, top, bottom, highest);
    if (size >= kReadableSize || design.Size < kReadableSize || lowest <= bottom)
        return size;
    const double need = heightAtReadable(label, design, text, lowest - highest);
    // Whole pixels, so that what moves down below it stays on the pixel grid.
    const double reach = std::ceil((std::min(highest, top) + need - bottom) / kTwipsPerPixel) * kTwipsPerPixel;
    label.setFont(design);
    return fitInstructions(label, text, top, std::min(lowest, bottom + std::max(0.0, reach)), highest);
}

namespace {

// What a push button keeps round its caption, in pixels: its frame and a pixel clear of it on
// either side, its frame above and below.
constexpr double kButtonFrameX = 2, kButtonFrameY = 2;
// How far a widened button keeps from another control or an edge: two pixels.
constexpr double kButtonClear = 30;

// Whether `caption` in `font` shows whole in a push button of `width` x `height` twips, broken at
// blanks.
bool buttonHolds(const Font& font, const QString& caption, double width, double height)
{
    QString shown = caption;
    shown.remove(u'&').replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    return fitsBox(font, shown, width - 2 * kButtonFrameX * kTwipsPerPixel, height - 2 * kButtonFrameY * kTwipsPerPixel);
}

void widenButton(CommandButton& b)
{
    const QString caption = b.Caption();
    if (caption.trimmed().isEmpty() || b.Style() != 0 || buttonHolds(b.Font(), caption, b.Width(), b.Height()))
        return;
    Container* in = b.container();
    const QRectF own = boxOf(b);
    double leftmost = kButtonClear, rightmost = in->ScaleWidth() - kButtonClear;
    for (Control* c : in->children()) {
        if (c == &b)
            continue;
        const QRectF other = boxOf(*c);
        // A panel the button stands on keeps it inside; anything across its row keeps it apart.
        if (dynamic_cast<Shape*>(c) && other.contains(own)) {
            leftmost = std::max(leftmost, other.left() + kButtonClear);
            rightmost = std::min(rightmost, other.right() - kButtonClear);
            continue;
        }
        if (other.bottom() <= own.top() || other.top() >= own.bottom() || other.intersects(own))
            continue;
        if (other.right() <= own.left())
            leftmost = std::max(leftmost, other.right() + kButtonClear);
        else
            rightmost = std::min(rightmost, other.left() - kButtonClear);
    }
    leftmost = std::min(leftmost, own.left());
    rightmost = std::max(rightmost, own.right());
    // The least width, in whole pixels, at which the caption shows at its size; all the room
    // where even that is too narrow.
    double narrow = own.width(), wide = rightmost - leftmost;
    if (buttonHolds(b.Font(), caption, wide, own.height()))
        while (wide - narrow > kTwipsPerPixel) {
            const double mid = narrow + std::max(1.0, std::floor((wide - narrow) / 2 / kTwipsPerPixel)) * kTwipsPerPixel;
            (buttonHolds(b.Font(), caption, mid, own.height()) ? wide : narrow) = mid;
        }
    // About its centre on the pixel grid, within its room.
    const double centred = std::round((own.center().x() - wide / 2) / kTwipsPerPixel) * kTwipsPerPixel;
    b.Move(std::clamp(centred, leftmost, rightmost - wide), own.top(), wide, own.height());
}

} // namespace

void widenButtons(Container& in)
{
    for (Control* c : in.children()) {
        if (auto* b = dynamic_cast<CommandButton*>(c))
            widenButton(*b);
        else if (auto* inner = dynamic_cast<Container*>(c))
            widenButtons(*inner);
    }
}

} // namespace textfit
