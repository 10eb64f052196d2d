// Containers of controls: adding and finding controls, the drawing layer and reading colours back.
#include "runtime/Controls.h"

#include "runtime/ControlsImpl.h"
#include "runtime/Errors.h"
#include "runtime/Form.h"
#include "runtime/Services.h"
#include "runtime/Surface.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <cmath>

namespace rt {

[[noreturn]] void throwNoSuchElement(const QString& name, int index)
{
    throw RuntimeError(340, QStringLiteral("Control array element '%1' doesn't exist").arg(index) + " (" + name + ")");
}

// ---- Container -------------------------------------------------------------------------

Container::~Container() = default;

// Stores the colour and, if the layer already exists, refills it with that colour. This erases
// anything drawn with PSet, Line, Circle or Print. With no layer yet, renderWindowless fills with
// backColor_ directly, so storing the value is enough.
void Container::setBackColor(OleColor c)
{
    backColor_ = c;
    if (!layer_.isNull())
        paintBackground(layer_);
    invalidate();
}

// Searches depth first in list order: each child is tested, then its own subtree, before the next
// child is tried. The first match in that order wins. The name comparison is QString equality, so
// case counts. It returns nullptr when nothing matches.
Control* Container::findControl(const QString& name, int index) const
{
    for (Control* c : children_) {
        if (c->name_ == name && c->index_ == index)
            return c;
        if (Container* sub = c->asContainer())
            if (Control* found = sub->findControl(name, index))
                return found;
    }
    return nullptr;
}

// Appending puts the control on top: renderWindowless paints the list front to back, and the hit
// tests walk it back to front. Nothing checks for duplicates.
void Container::addChild(Control* c) { children_.push_back(c); invalidate(); }

// Erase-remove drops every occurrence of the pointer. A pointer that is not in the list leaves it
// unchanged but still invalidates.
void Container::removeChild(Control* c)
{
    children_.erase(std::remove(children_.begin(), children_.end(), c), children_.end());
    invalidate();
}

// The order of children_ is the z-order: the last is painted last and hit first. front moves the
// control to the end, otherwise to the start. A control that is not a child here is ignored and
// nothing is invalidated.
void Container::raiseChild(Control* c, bool front)
{
    auto it = std::find(children_.begin(), children_.end(), c);
    if (it == children_.end())
        return;
    children_.erase(it);
    if (front)
        children_.push_back(c);
    else
        children_.insert(children_.begin(), c);
    invalidate();
}

// Forces Point to rebuild the whole composite on its next read, and asks the surface, if any, to
// repaint.
void Container::invalidate()
{
    compositeDirty_ = true;
    if (surface_)
        surface_->update();
}

void Container::invalidateControl(Control& c)
{
    // Only what the control covered and covers now must be composed again for Point. Once
    // the whole composite is out of date, or the stale part is in many pieces, it is
    // composed again whole.
    if (!compositeDirty_) {
        // Both where the control was last composed and where it is now go into the stale region.
        // composedBounds_ then becomes the new rectangle, so the next change adds only from here.
        // A control moved clear of its old place adds two separate rectangles.
        const QRect now = c.paintBounds();
        compositeStale_ += c.composedBounds_;
        compositeStale_ += now;
        c.composedBounds_ = now;
        // Past 24 rectangles, clipping to the region costs more than a full rebuild, so the stale
        // region is dropped in favour of the dirty flag.
        if (compositeStale_.rectCount() > 24) {
            compositeDirty_ = true;
            compositeStale_ = QRegion();
        }
    }
    if (surface_)
        surface_->update();
}

// w and h are in twips. Each side is at least one pixel, so a zero or negative size still gives a
// valid 1×1 image.
void Container::setClientSizeInternal(double w, double h)
{
    clientW_ = w;
    clientH_ = h;
    QSize sz(std::max(1, qRound(px(w))), std::max(1, qRound(px(h))));
    // The layer is made when something is first drawn on it (layer()); until then the
    // container shows its back colour alone, and a window never drawn on needs no image.
    if (!layer_.isNull() && layer_.size() != sz) {
        // The old image is drawn at the top-left of the new one after the background is painted.
        // Growing shows background in the new area; shrinking crops the right and bottom.
        QImage old = layer_;
        layer_ = QImage(sz, QImage::Format_RGB32);
        paintBackground(layer_);
        if (!old.isNull()) {
            QPainter p(&layer_);
            p.drawImage(0, 0, old);
        }
    }
    invalidate();
}

// Creates the layer on first use. A non-positive client size becomes 15 twips per side, and that
// value stays in clientW_ and clientH_. RGB32 has no alpha, so every pixel is opaque.
QImage& Container::layer()
{
    if (layer_.isNull()) {
        if (clientW_ <= 0)
            clientW_ = 15;
        if (clientH_ <= 0)
            clientH_ = 15;
        layer_ = QImage(QSize(std::max(1, qRound(px(clientW_))), std::max(1, qRound(px(clientH_)))),
                        QImage::Format_RGB32);
        paintBackground(layer_);
    }
    return layer_;
}

void Container::paintBackground(QImage& img)
{
    // Fills the whole image, discarding whatever was drawn on it.
    img.fill(toQColor(backColor_));
}

void Container::drawOnLayer(const std::function<void(QPainter&)>& paint)
{
    // Drawing loads the form first: through touch for a control container, or directly for a form.
    if (Control* c = asControl())
        c->touch();
    else
        form().Load();
    QImage& img = layer();
    {
        // The painter is scoped so that it ends before invalidate asks for a repaint of the image.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, false);
        // The scale lets callers paint in twips. All three XOR-like draw modes map to the same XOR
        // raster operation.
        p.scale(1.0 / kTwipsPerPixel, 1.0 / kTwipsPerPixel);
        if (drawMode_ == vbXorPen || drawMode_ == vbInvert || drawMode_ == vbNotXorPen)
            p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        paint(p);
    }
    invalidate();
}

void Container::Cls()
{
    // The background is repainted through paintBackground, so a picture box keeps its picture. The
    // current point goes back to 0,0.
    paintBackground(layer());
    currentX_ = currentY_ = 0;
    invalidate();
}

void Container::PSet(double x, double y, OleColor color)
{
    drawOnLayer([&](QPainter& p) {
        QColor c = toQColor(color);
        // At width 1 or less, exactly one pixel cell is filled. x is floored to whole pixels and
        // converted back to twips, so a point at 2.7 pixels fills the pixel from 2 to 3. Wider
        // pens draw a disc drawWidth_ pixels across, centred on x,y.
        if (drawWidth_ <= 1)
            p.fillRect(QRectF(std::floor(px(x)) * kTwipsPerPixel, std::floor(px(y)) * kTwipsPerPixel,
                              kTwipsPerPixel, kTwipsPerPixel), c);
        else {
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            double r = drawWidth_ * kTwipsPerPixel / 2;
            p.drawEllipse(QPointF(x, y), r, r);
        }
    });
    currentX_ = x;
    currentY_ = y;
}

void Container::Line(double x1, double y1, double x2, double y2, OleColor color, bool box, bool fill)
{
    drawOnLayer([&](QPainter& p) {
        QPen pen(toQColor(color));
        // A pen width of 0 is Qt's cosmetic one-pixel pen.
        pen.setWidthF(drawWidth_ <= 1 ? 0 : drawWidth_ * kTwipsPerPixel);
        pen.setCapStyle(Qt::SquareCap);
        p.setPen(pen);
        if (box) {
            QRectF r(QPointF(x1, y1), QPointF(x2, y2));
            // Normalising lets the corners be given in any order. The filled box grows by one
            // pixel so that its far edge is included, as the outline's is.
            r = r.normalized();
            if (fill)
                p.fillRect(r.adjusted(0, 0, kTwipsPerPixel, kTwipsPerPixel), toQColor(color));
            else
                p.drawRect(r);
        } else {
            // The end point is left undrawn, so that lines joined end to start draw each
            // point once (which an XOR pen relies on).
            p.drawLine(QPointF(x1 + kTwipsPerPixel / 2, y1 + kTwipsPerPixel / 2),
                       QPointF(x2 + kTwipsPerPixel / 2, y2 + kTwipsPerPixel / 2));
        }
    });
    // The current point moves to the second corner, for boxes as well as lines.
    currentX_ = x2;
    currentY_ = y2;
}

void Container::Circle(double x, double y, double radius, OleColor color)
{
    drawOnLayer([&](QPainter& p) {
        QPen pen(toQColor(color));
        pen.setWidthF(drawWidth_ <= 1 ? 0 : drawWidth_ * kTwipsPerPixel);
        p.setPen(pen);
        // The fill colour is used only when fillStyle_ is 0. Otherwise no brush is set on the
        // fresh painter, so only the outline is drawn.
        if (fillStyle_ == 0)
            p.setBrush(toQColor(fillColor_));
        p.drawEllipse(QPointF(x, y), radius, radius);
    });
    currentX_ = x;
    currentY_ = y;
}

void Container::Print(const QString& text, bool newline)
{
    const QFont qf = font_.toQFont();
    drawOnLayer([&](QPainter& p) {
        p.setFont(qf);
        p.setPen(toQColor(foreColor_));
        // Fonts are sized for 96 DPI: draw unscaled at pixel positions.
        p.resetTransform();
        QFontMetricsF fm(qf, p.device());
        // Adding the ascent makes currentY_ the top of the text line rather than its baseline.
        p.drawText(QPointF(px(currentX_), px(currentY_) + fm.ascent()), text);
    });
    // After a newline, x returns to 0 and y moves down one text height. Otherwise x advances by
    // the text's width and y stays put.
    if (newline) {
        currentX_ = 0;
        currentY_ += textHeightTwips(font_);
    } else {
        currentX_ += textWidthTwips(font_, text);
    }
}

void Container::PaintPicture(const Picture& pic, double x, double y, double w, double h)
{
    // A null picture returns before anything loads or draws, and PaintPicture never moves the
    // current point.
    if (pic.isNull())
        return;
    drawOnLayer([&](QPainter& p) {
        // A negative width or height means the picture's own size, converted to twips.
        double ww = w < 0 ? twips(pic.width()) : w;
        double hh = h < 0 ? twips(pic.height()) : h;
        pic.draw(p, QRectF(x, y, ww, hh));
    });
}

// Paints in this order: the layer (or the plain back colour if the layer was never made), then
// visible windowless children in list order, then renderDecoration in unscaled pixels. Windowed
// children are skipped because their widgets paint themselves. With only given, children outside
// the region are skipped; clipping is left to the caller.
void Container::renderWindowless(QPainter& p, const QRegion* only)
{
    p.save();
    if (layer_.isNull())
        p.fillRect(QRectF(0, 0, px(clientW_), px(clientH_)), toQColor(backColor_));
    else
        p.drawImage(0, 0, layer_);
    // Children paint in twips.
    p.scale(1.0 / kTwipsPerPixel, 1.0 / kTwipsPerPixel);
    for (Control* c : children_) {
        if (c->windowed() || !c->Visible())
            continue;
        if (only && !only->intersects(c->paintBounds()))
            continue;
        p.save();
        c->paint(p);
        p.restore();
    }
    p.restore();
    renderDecoration(p);
}

// Reads the composite of the layer and windowless children, not the screen. Coordinates outside
// the layer give -1. Calling it creates the layer if needed.
OleColor Container::Point(double x, double y)
{
    const QImage& img = layer();
    int ix = int(std::floor(px(x))), iy = int(std::floor(px(y)));
    if (x < 0 || y < 0 || ix >= img.width() || iy >= img.height())
        return -1;
    // Rebuilds the composite whole when it is marked dirty or when the layer was resized.
    if (compositeDirty_ || composite_.size() != img.size()) {
        composite_ = QImage(img.size(), QImage::Format_RGB32);
        // This is 96 DPI expressed in dots per metre, so fonts measured against this image are
        // sized as Print sizes them.
        const int dpm = qRound(96.0 / 0.0254);
        composite_.setDotsPerMeterX(dpm);
        composite_.setDotsPerMeterY(dpm);
        QPainter p(&composite_);
        // Text is read unblended: every pixel of a glyph shows its label's fore colour.
        p.setRenderHint(QPainter::TextAntialiasing, false);
        renderWindowless(p);
        compositeDirty_ = false;
        compositeStale_ = QRegion();
        // Records what each windowless child covered in this build, so invalidateControl can add
        // its old place later.
        for (Control* c : children_)
            c->composedBounds_ = c->windowed() ? QRect() : c->paintBounds();
    } else if (!compositeStale_.isEmpty()) {
        // A game moving a few pieces between reads composes only where they were and are.
        QPainter p(&composite_);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        // The clip and the region filter repaint only the stale parts; everything else in the
        // composite is kept.
        p.setClipRegion(compositeStale_);
        renderWindowless(p, &compositeStale_);
        compositeStale_ = QRegion();
    }
    return fromQColor(QColor(composite_.pixel(ix, iy)));
}

// Tests topmost first, skipping windowed and hidden controls, and for the mouse those that are
// transparent to it. hit receives coordinates relative to the control's top-left. It returns
// nullptr if nothing is hit.
Control* Container::windowlessAt(double x, double y, bool forMouse)
{
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        Control* c = *it;
        if (c->windowed() || !c->Visible() || (forMouse && c->mouseTransparent()))
            continue;
        if (c->hit(x - c->Left(), y - c->Top()))
            return c;
    }
    return nullptr;
}

// inner, ix and iy are written on every path, so none may be null. With a control at Left 100 and
// Top 50, the point (130, 80) gives ix 30 and iy 30.
Control* Container::controlAt(double x, double y, Container** inner, double* ix, double* iy)
{
    // Windowed controls lie above windowless ones; later ones above earlier ones.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        Control* c = *it;
        if (!c->windowed() || !c->Visible() || !c->widget())
            continue;
        double lx = x - c->Left(), ly = y - c->Top();
        if (lx < 0 || ly < 0 || lx >= c->Width() || ly >= c->Height())
            continue;
        // The search descends into windowed containers first. If nothing inside is hit, the
        // container itself is returned, with inner reset to this.
        if (Container* sub = c->asContainer()) {
            Control* found = sub->controlAt(lx, ly, inner, ix, iy);
            if (found)
                return found;
        }
        *inner = this;
        *ix = lx;
        *iy = ly;
        return c;
    }
    if (Control* c = windowlessAt(x, y, true)) {
        *inner = this;
        *ix = x - c->Left();
        *iy = y - c->Top();
        return c;
    }
    *inner = this;
    *ix = x;
    *iy = y;
    return nullptr;
}

} // namespace rt
