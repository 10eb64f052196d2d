// Controls the container paints itself: labels, images, shapes and lines.
#include "runtime/Controls.h"
#include "runtime/ContrastRatio.h"

#include "runtime/ControlsImpl.h"
#include "runtime/Errors.h"
#include "runtime/Form.h"
#include "runtime/Services.h"
#include "runtime/Surface.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImageReader>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QtMath>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <cmath>

namespace rt {

// ---- Label ---------------------------------------------------------------------------

Label::Label(Container* parent, const QString& name, int index) : Control(parent, name, index)
{
    // A new label takes its container's back colour, so an opaque label matches what surrounds it;
    // without a container it uses the button-face system colour.
    backColor_ = parent ? parent->BackColor() : vbButtonFace;
    foreColor_ = vbButtonText;
}

void Label::copyDesignFrom(const Label& o)
{
    Control::copyDesignFrom(o);
    caption_ = o.caption_; alignment_ = o.alignment_; autoSize_ = o.autoSize_;
    wordWrap_ = o.wordWrap_; backStyle_ = o.backStyle_; borderStyle_ = o.borderStyle_;
}

// Each setter calls touch() before changing its value and changed() after; those that change the
// text, the wrapping, the border or the width also call fit(), so an AutoSize label is resized
// before changed() runs.
void Label::setCaption(const QString& c) { touch(); caption_ = c; fit(); changed(); }
void Label::setAlignment(int a) { touch(); alignment_ = a; changed(); }
void Label::setAutoSize(bool a) { touch(); autoSize_ = a; fit(); changed(); }
void Label::setWordWrap(bool w) { touch(); wordWrap_ = w; fit(); changed(); }
void Label::setBackStyle(int s) { touch(); backStyle_ = s; changed(); }
void Label::setBorderStyle(int s) { touch(); borderStyle_ = s; fit(); changed(); }
// A word-wrapped AutoSize label's height depends on its width, so a new width refits it.
void Label::setWidth(double v) { touch(); Control::setWidth(v); fit(); }

namespace {
int labelFlags(int alignment, bool wrap)
{
    int f = wrap ? Qt::TextWordWrap : 0;
    // Any alignment other than right or centre, including unknown values, falls back to left; the
    // text always starts at the top.
    f |= alignment == vbRightJustify ? Qt::AlignRight : alignment == vbCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    return f | Qt::AlignTop;
}
} // namespace

void Label::fit()
{
    // Without AutoSize the label keeps the size it was given.
    if (!autoSize_)
        return;
    // A border takes one pixel on each side: 2 * 15 = 30 twips are added to the fitted size and
    // taken off the wrapping width.
    const double border = borderStyle_ ? 2 * kTwipsPerPixel : 0;
    const QString text = breaksToNewlines(caption_);
    QFontMetricsF fm(font_.toQFont(), &measureDevice());
    if (wordWrap_) {
        // Wrapping keeps the width and refits only the height; the width is at least 1 px, so
        // boundingRect still has a box to break words in.
        double w = std::max(1.0, px(width_ - border));
        // An empty caption is measured as a space, so the label keeps one line's height instead of
        // collapsing to zero; the 1e6-pixel-tall box never limits the height.
        QRectF r = fm.boundingRect(QRectF(0, 0, w, 1e6), labelFlags(alignment_, true), text.isEmpty() ? QStringLiteral(" ") : text);
        // Example: a wrapped text 30.4 px tall rounds up to 31 px, which is 465 twips, plus 30
        // twips with a border.
        height_ = twips(std::ceil(r.height())) + border;
    } else {
        // As wide as each line's advance and as its letters' ink, which can reach past the
        // advance (the last letter's overhang in bold or italic): nothing drawn is clipped. A
        // centred line is placed by its advance, so its overhang counts on both sides.
        double w = 0;
        const QStringList lines = text.split('\n');
        for (const QString& line : lines) {
            const double advance = fm.horizontalAdvance(line);
            // An empty line has no ink, so it is given no overhang.
            const double ink = line.isEmpty() ? 0 : fm.tightBoundingRect(line).right();
            const double over = std::max(0.0, ink - advance);
            // Example: an advance of 50 px with ink reaching 52 px has 2 px of overhang, so the
            // width is 52 px, or 54 px when the label is centred.
            w = std::max(w, advance + (alignment_ == vbCenter ? 2 * over : over));
        }
        width_ = twips(std::ceil(w)) + border;
        // The height is one line height per line, and at least one line.
        height_ = twips(std::ceil(fm.height())) * std::max<qsizetype>(1, lines.size()) + border;
    }
}

namespace {

// The grey of a disabled label's words, readable on `back`: the system's grey where it stands
// out 4.5:1, otherwise the dark or the light grey, whichever stands out more.
QColor grayTextOn(const QColor& back)
{
    const QColor grey = toQColor(vbGrayText);
    // 4.5:1 is the contrast the grey must reach on `back`; the system grey is kept when it does.
    if (contrastRatio(grey, back) >= 4.5)
        return grey;
    const QColor dark(0x52, 0x52, 0x52), light(0xAB, 0xAB, 0xAB);
    return contrastRatio(dark, back) >= contrastRatio(light, back) ? dark : light;
}

// What shows behind a transparent label's middle: the last opaque shape or label under it in
// its container, or the container's back colour.
OleColor behindLabel(const Label& label, Container& in)
{
    // Only the label's middle point is tested, so a shape that covers part of the label but not
    // its middle is ignored.
    const QPointF middle(label.Left() + label.Width() / 2, label.Top() + label.Height() / 2);
    OleColor behind = in.BackColor();
    // Children listed before the label are treated as lying under it, so the loop stops at the
    // label, and a later opaque match replaces an earlier one.
    for (Control* c : in.children()) {
        if (c == &label)
            break;
        if (!c->Visible() || !QRectF(c->Left(), c->Top(), c->Width(), c->Height()).contains(middle))
            continue;
        if (auto* shape = dynamic_cast<Shape*>(c)) {
            // The same order as Shape::paint: a solid fill (FillStyle 0) is painted over the back,
            // so it wins over an opaque back (BackStyle 1).
            if (shape->FillStyle() == 0)
                behind = shape->FillColor();
            else if (shape->BackStyle() == 1)
                behind = shape->BackColor();
        } else if (auto* other = dynamic_cast<Label*>(c); other && other->BackStyle() == 1) {
            behind = other->BackColor();
        }
    }
    return behind;
}

} // namespace

void Label::paint(QPainter& p)
{
    QRectF r(left_, top_, width_, height_);
    if (backStyle_ == 1)
        p.fillRect(r, toQColor(backColor_));
    if (borderStyle_ == 1) {
        QPen pen(Qt::black);
        pen.setWidthF(kTwipsPerPixel);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // The one-pixel pen is centred on a rectangle inset by half a pixel, so the stroke lies
        // wholly inside the label; the text area then shrinks by that pixel on each side.
        p.drawRect(r.adjusted(kTwipsPerPixel / 2, kTwipsPerPixel / 2, -kTwipsPerPixel / 2, -kTwipsPerPixel / 2));
        r.adjust(kTwipsPerPixel, kTwipsPerPixel, -kTwipsPerPixel, -kTwipsPerPixel);
    }
    if (caption_.isEmpty())
        return;
    // Text is laid out in pixels at 96 DPI, as it was measured.
    p.save();
    QTransform t = p.transform();
    // The current scale is multiplied by 15 and the translation is kept, so one unit becomes one
    // pixel; the twip rectangle is converted to pixels with px() on the next line.
    p.setTransform(QTransform::fromScale(1, 1) * QTransform(t.m11() * kTwipsPerPixel, 0, 0, t.m22() * kTwipsPerPixel, t.dx(), t.dy()));
    QRectF pr(px(r.left()), px(r.top()), px(r.width()), px(r.height()));
    QFont qf = font_.toQFont();
    // Where the painter draws text unblended (the colour probe), so does the font.
    if (!p.testRenderHint(QPainter::TextAntialiasing))
        qf.setStyleStrategy(QFont::NoAntialias);
    p.setFont(qf);
    if (enabled_) {
        p.setPen(toQColor(foreColor_));
    } else {
        // A disabled transparent label picks its grey against what shows behind its middle; an
        // opaque label, or one with no container, picks it against its own back colour.
        const OleColor behind = backStyle_ == 1 || !container() ? backColor_ : behindLabel(*this, *container());
        p.setPen(grayTextOn(toQColor(behind)));
    }
    // Clipping keeps overhang and surplus wrapped lines inside the border.
    p.setClipRect(pr);
    // A label sized to its one-line text never wraps it (italic overhang would push the last
    // word onto a line of its own); any other label wraps at word boundaries.
    const bool wrap = !autoSize_ || wordWrap_;
    p.drawText(pr, labelFlags(alignment_, wrap), breaksToNewlines(caption_));
    p.restore();
}

// ---- Image ---------------------------------------------------------------------------

Image::Image(Container* parent, const QString& name, int index) : Control(parent, name, index) {}

void Image::setPicture(const rt::Picture& p)
{
    touch();
    picture_ = p;
    // Without Stretch the control takes the picture's pixel size plus the border; with Stretch the
    // control keeps its size and the picture is scaled into it.
    if (!stretch_ && !p.isNull()) {
        // Example: a 32-pixel picture with a border gives 32 * 15 + 30 = 510 twips.
        width_ = twips(p.width()) + (borderStyle_ ? 2 * kTwipsPerPixel : 0);
        height_ = twips(p.height()) + (borderStyle_ ? 2 * kTwipsPerPixel : 0);
    }
    changed();
}

void Image::setStretch(bool s) { touch(); stretch_ = s; changed(); }

QSize Image::pictureBox() const
{
    touch();
    if (!stretch_)
        return {};
    const double border = borderStyle_ ? 2 : 0;
    // The pixel box inside the border, at least 1 by 1: a 510-twip control with a border gives 34
    // - 2 = 32 px. The box is empty when the picture is not stretched.
    return QSize(qMax(1, qCeil(px(width_) - border)), qMax(1, qCeil(px(height_) - border)));
}
void Image::setBorderStyle(int s) { touch(); borderStyle_ = s; changed(); }

void Image::paint(QPainter& p)
{
    QRectF r(left_, top_, width_, height_);
    if (borderStyle_) {
        QPen pen(Qt::black);
        pen.setWidthF(kTwipsPerPixel);
        p.setPen(pen);
        p.drawRect(r.adjusted(kTwipsPerPixel / 2, kTwipsPerPixel / 2, -kTwipsPerPixel / 2, -kTwipsPerPixel / 2));
        r.adjust(kTwipsPerPixel, kTwipsPerPixel, -kTwipsPerPixel, -kTwipsPerPixel);
    }
    if (picture_.isNull())
        return;
    if (stretch_)
        picture_.draw(p, r);
    else {
        // A picture larger than the control, after the control is resized, is cut off at the
        // border.
        p.setClipRect(r);
        p.drawPixmap(QRectF(r.topLeft(), QSizeF(twips(picture_.width()), twips(picture_.height()))), picture_,
                     QRectF(picture_.rect()));
    }
}

// ---- Shape ---------------------------------------------------------------------------

Shape::Shape(Container* parent, const QString& name, int index) : Control(parent, name, index)
{
    backColor_ = vbWindowBackground;
}

void Shape::setShape(int s) { touch(); shape_ = s; changed(); }
void Shape::setFillColor(OleColor c) { touch(); fillColor_ = c; changed(); }
void Shape::setFillStyle(int s) { touch(); fillStyle_ = s; changed(); }
void Shape::setBorderColor(OleColor c) { touch(); borderColor_ = c; changed(); }
// Widths below one are raised to one.
void Shape::setBorderWidth(int w) { touch(); borderWidth_ = std::max(1, w); changed(); }
void Shape::setBorderStyle(int s) { touch(); borderStyle_ = s; changed(); }
void Shape::setBackStyle(int s) { touch(); backStyle_ = s; changed(); }

namespace {
QRectF shapeRect(int shape, const QRectF& r)
{
    // A square, a circle or a rounded square uses the largest square centred in the control.
    if (shape == Shape::Square || shape == Shape::Circle || shape == Shape::RoundedSquare) {
        double s = std::min(r.width(), r.height());
        return QRectF(r.center().x() - s / 2, r.center().y() - s / 2, s, s);
    }
    return r;
}
} // namespace

void Shape::paint(QPainter& p)
{
    const double bw = borderStyle_ ? borderWidth_ * kTwipsPerPixel : 0;
    QRectF r = shapeRect(shape_, QRectF(left_, top_, width_, height_));
    // The path is inset by half the border width, so the centred stroke stays within the shape's
    // box.
    QRectF inner = r.adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2);
    QPainterPath path;
    // Example: a 600 by 300 twip box gives corners of radius 50 twips.
    const double radius = std::min(r.width(), r.height()) / 6;
    switch (shape_) {
    case Oval:
    case Circle: path.addEllipse(inner); break;
    case RoundedRectangle:
    case RoundedSquare: path.addRoundedRect(inner, radius, radius); break;
    default: path.addRect(inner); break;
    }
    // Only curved shapes are antialiased; rectangles and squares keep crisp pixel edges.
    p.setRenderHint(QPainter::Antialiasing, shape_ != Rectangle && shape_ != Square);
    if (backStyle_ == 1)
        p.fillPath(path, toQColor(backColor_));
    if (fillStyle_ == 0)
        p.fillPath(path, toQColor(fillColor_));
    if (borderStyle_) {
        QPen pen(toQColor(borderColor_));
        pen.setWidthF(bw);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
}

bool Shape::hit(double x, double y) const
{
    return Control::hit(x, y);
}

// ---- Line ----------------------------------------------------------------------------

Line::Line(Container* parent, const QString& name, int index) : Control(parent, name, index) {}

namespace {
void lineBounds(Line& l, double x1, double y1, double x2, double y2, double& L, double& T, double& W, double& H)
{
    L = std::min(x1, x2); T = std::min(y1, y2); W = std::abs(x2 - x1); H = std::abs(y2 - y1);
}
} // namespace

void Line::setPoints(double x1, double y1, double x2, double y2)
{
    touch();
    x1_ = x1; y1_ = y1; x2_ = x2; y2_ = y2;
    // The control's box follows the end points: (300,900)-(100,200) gives Left 100, Top 200, Width
    // 200 and Height 700.
    lineBounds(*this, x1, y1, x2, y2, left_, top_, width_, height_);
    changed();
}
// Each end-point setter passes through setPoints, so the box is recomputed from all four
// coordinates.
void Line::setX1(double v) { touch(); setPoints(v, y1_, x2_, y2_); }
void Line::setY1(double v) { touch(); setPoints(x1_, v, x2_, y2_); }
void Line::setX2(double v) { touch(); setPoints(x1_, y1_, v, y2_); }
void Line::setY2(double v) { touch(); setPoints(x1_, y1_, x2_, v); }
void Line::setBorderColor(OleColor c) { touch(); borderColor_ = c; changed(); }
void Line::setBorderWidth(int w) { touch(); borderWidth_ = std::max(1, w); changed(); }

void Line::paint(QPainter& p)
{
    QPen pen(toQColor(borderColor_));
    // A width of 0 or 1 draws a one-pixel pen of 15 twips.
    pen.setWidthF(borderWidth_ <= 1 ? kTwipsPerPixel : borderWidth_ * kTwipsPerPixel);
    p.setPen(pen);
    p.drawLine(QPointF(x1_, y1_), QPointF(x2_, y2_));
}

QRect Line::paintBounds() const
{
    if (!visible_)
        return {};
    // The repaint area grows by the pen width plus 2 px on each side, so a wide or antialiased
    // stroke past the end points is included; a width of 3 adds 5 px on each side.
    const int pen = std::max(1, borderWidth_);
    return QRectF(QPointF(px(x1_), px(y1_)), QPointF(px(x2_), px(y2_))).normalized().toAlignedRect()
        .adjusted(-pen - 2, -pen - 2, pen + 2, pen + 2);
}

// No point counts as a hit on a line.
bool Line::hit(double, double) const { return false; }

} // namespace rt
