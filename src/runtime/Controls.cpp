/*
 * Implements the runtime's controls on Qt widgets plus an off-screen drawing layer. A Container
 * keeps its children in an ordered list that sets the z-order. It also owns an RGB image layer
 * that the graphics methods draw on, and a cached composite that Point reads. Windowless controls
 * paint themselves over the layer in renderWindowless, while windowed ones get a real QWidget in
 * realize. Setters store a field, then call syncWidget to push it to the widget and changed or
 * invalidate to repaint. Widget signals write back into the same fields, guarded by syncing_, and
 * raise events through dispatch.
 */
#include "runtime/Controls.h"

#include "runtime/Form.h"
#include "runtime/Services.h"
#include "runtime/Surface.h"
#include "runtime/Errors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStorageInfo>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <cmath>

namespace rt {

namespace {
// Replaces CR LF pairs before lone CRs, so "a\r\nb" becomes "a\nb" and not "a\n\nb"; the result
// uses only LF, the break that Qt text widgets and text layout expect.
QString breaksToNewlines(QString s)
{
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace('\r', '\n');
    return s;
}
// Converts a twips rectangle to whole pixels, rounding each part on its own; a negative width or
// height clamps to 0 so setGeometry never receives a negative size.
QRect pxRect(double l, double t, double w, double h)
{
    return QRect(qRound(px(l)), qRound(px(t)), std::max(0, qRound(px(w))), std::max(0, qRound(px(h))));
}
} // namespace

// The message puts the index first and the array name in parentheses, so element 3 of "Cmd" reads
// "...element '3' doesn't exist (Cmd)".
[[noreturn]] void throwNoSuchElement(const QString& name, int index)
{
    throw RuntimeError(340, QStringLiteral("Control array element '%1' doesn't exist").arg(index) + " (" + name + ")");
}

// An empty path returns a null Picture without error, which callers use to clear a picture. A path
// starting with ':' is handed to Picture's constructor as a Qt resource. Any other path must name
// an existing file that is not a folder, else error 53 is thrown. An image that is found but can't
// be read throws 50003.
Picture LoadPicture(const QString& path)
{
    if (path.isEmpty())
        return Picture();
    if (path.startsWith(QLatin1Char(':'))) {
        Picture p(path);
        if (p.isNull())
            throw RuntimeError(50003, QStringLiteral("Unexpected error"));
        return p;
    }
    QFileInfo fi(path);
    if (!fi.exists() || fi.isDir())
        throw RuntimeError(53, QStringLiteral("File not found"));
    QImageReader reader(path);
    // The format comes from the file's bytes, not its extension, so a file whose name and content
    // disagree still loads.
    reader.setDecideFormatFromContent(true);
    QImage img = reader.read();
    if (img.isNull())
        throw RuntimeError(50003, QStringLiteral("Unexpected error"));
    return Picture::fromImage(img);
}

// ---- Container -------------------------------------------------------------------------

Container::~Container() = default;

// When a layer exists, refilling it with the new color erases everything drawn on it so far.
// Without a layer there is nothing to refill, and layer() will use the new color when it creates
// one.
void Container::setBackColor(OleColor c)
{
    backColor_ = c;
    if (!layer_.isNull())
        paintBackground(layer_);
    invalidate();
}

// Searches depth first: each child is checked, then its own subtree, before the next sibling. The
// first match in that order wins. Returns null when no control in the whole tree has both the name
// and the index.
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

// Appending puts the new child on top, since renderWindowless paints the list front to back and
// the hit tests walk it backward.
void Container::addChild(Control* c) { children_.push_back(c); invalidate(); }

// Erase-remove drops every occurrence of c; a pointer that isn't in the list changes nothing but
// still triggers a repaint.
void Container::removeChild(Control* c)
{
    children_.erase(std::remove(children_.begin(), children_.end(), c), children_.end());
    invalidate();
}

// Moving c to the end makes it drawn last and hit first; moving it to the start sends it beneath
// its siblings. A pointer that isn't a child is ignored, with no repaint.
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

// The flag tells Point to rebuild its composite before reading it. Without a surface widget, only
// the flag changes.
void Container::invalidate()
{
    compositeDirty_ = true;
    if (surface_)
        surface_->update();
}

// The size is stored in twips and the layer is kept at the matching pixel size, at least 1 by 1 so
// the QImage is never null. On a size change the new image gets the background first and the old
// drawing is copied at the top-left. Shrinking therefore crops the drawing, and growing fills the
// added area with background. An unchanged size leaves the layer untouched.
void Container::setClientSizeInternal(double w, double h)
{
    clientW_ = w;
    clientH_ = h;
    QSize sz(std::max(1, qRound(px(w))), std::max(1, qRound(px(h))));
    if (layer_.isNull() || layer_.size() != sz) {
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

// Creates the layer on first use. A client size of zero or less falls back to 15 in that
// dimension.
QImage& Container::layer()
{
    if (layer_.isNull())
        setClientSizeInternal(clientW_ > 0 ? clientW_ : 15, clientH_ > 0 ? clientH_ : 15);
    return layer_;
}

// The base background is a flat fill of the whole image; PictureBox overrides this to lay its
// picture on top.
void Container::paintBackground(QImage& img)
{
    img.fill(toQColor(backColor_));
}

// This is the shared path of every graphics method. A control makes sure its form is loaded, while
// a form loads itself directly. The painter is scaled by 1/kTwipsPerPixel, so the callback draws
// in twips while the layer stays in pixels. Antialiasing is off so each pixel is set exactly,
// which XOR drawing needs to undo itself when the same figure is drawn twice. The painter is
// closed in its own scope before invalidate.
void Container::drawOnLayer(const std::function<void(QPainter&)>& paint)
{
    if (Control* c = asControl())
        c->touch();
    else
        form().Load();
    QImage& img = layer();
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.scale(1.0 / kTwipsPerPixel, 1.0 / kTwipsPerPixel);
        // These three draw modes all map to an XOR raster operation; any other mode paints with
        // Qt's default source-over composition.
        if (drawMode_ == vbXorPen || drawMode_ == vbInvert || drawMode_ == vbNotXorPen)
            p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        paint(p);
    }
    invalidate();
}

// Goes through paintBackground, so a PictureBox keeps its picture, and moves the current drawing
// position back to the origin.
void Container::Cls()
{
    paintBackground(layer());
    currentX_ = currentY_ = 0;
    invalidate();
}

// With a DrawWidth of 1 or less, the twip point is floored to the pixel that contains it and
// exactly that one pixel is filled. Wider pens fill a circle, DrawWidth pixels across, centred on
// the exact point. Either way the current position becomes (x, y).
void Container::PSet(double x, double y, OleColor color)
{
    drawOnLayer([&](QPainter& p) {
        QColor c = toQColor(color);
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

// A pen width of 0 is Qt's cosmetic one-pixel pen; larger DrawWidths are converted to twips. A box
// is normalized, so its corners may be given in any order. A filled box grows by one pixel right
// and down so it covers both corner pixels, as the outline does. A plain line is shifted half a
// pixel so it runs through pixel centres. The current position ends at the second point.
void Container::Line(double x1, double y1, double x2, double y2, OleColor color, bool box, bool fill)
{
    drawOnLayer([&](QPainter& p) {
        QPen pen(toQColor(color));
        pen.setWidthF(drawWidth_ <= 1 ? 0 : drawWidth_ * kTwipsPerPixel);
        pen.setCapStyle(Qt::SquareCap);
        p.setPen(pen);
        if (box) {
            QRectF r(QPointF(x1, y1), QPointF(x2, y2));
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
    currentX_ = x2;
    currentY_ = y2;
}

// The outline uses the same pen rule as Line. The interior is filled with FillColor only when
// FillStyle is 0; otherwise the painter's default empty brush leaves it unfilled. The same radius
// in twips is used on both axes.
void Container::Circle(double x, double y, double radius, OleColor color)
{
    drawOnLayer([&](QPainter& p) {
        QPen pen(toQColor(color));
        pen.setWidthF(drawWidth_ <= 1 ? 0 : drawWidth_ * kTwipsPerPixel);
        p.setPen(pen);
        if (fillStyle_ == 0)
            p.setBrush(toQColor(fillColor_));
        p.drawEllipse(QPointF(x, y), radius, radius);
    });
    currentX_ = x;
    currentY_ = y;
}

// The text's top edge sits at the current position. Afterwards, newline moves the position to the
// left edge and down one line height; otherwise it moves right by the text width, so the next
// Print continues the same line.
void Container::Print(const QString& text, bool newline)
{
    const QFont qf = font_.toQFont();
    drawOnLayer([&](QPainter& p) {
        p.setFont(qf);
        p.setPen(toQColor(foreColor_));
        // Fonts are sized for 96 DPI: draw unscaled at pixel positions.
        p.resetTransform();
        // The metrics are taken on the target image, so the ascent used for the baseline matches
        // the resolution the text is drawn at.
        QFontMetricsF fm(qf, p.device());
        p.drawText(QPointF(px(currentX_), px(currentY_) + fm.ascent()), text);
    });
    if (newline) {
        currentX_ = 0;
        currentY_ += textHeightTwips(font_);
    } else {
        currentX_ += textWidthTwips(font_, text);
    }
}

// A negative w or h means the picture's natural size on that axis, converted to twips. A null
// picture returns before drawOnLayer, so it neither draws nor loads the form.
void Container::PaintPicture(const Picture& pic, double x, double y, double w, double h)
{
    if (pic.isNull())
        return;
    drawOnLayer([&](QPainter& p) {
        double ww = w < 0 ? twips(pic.width()) : w;
        double hh = h < 0 ? twips(pic.height()) : h;
        p.drawPixmap(QRectF(x, y, ww, hh), pic, QRectF(pic.rect()));
    });
}

// The layer is drawn at pixel scale. Each visible windowless child is then painted in list order
// in twips, inside its own save and restore so one control's pen, clip or transform doesn't carry
// over to the next. Decoration such as a frame's border is painted last, at pixel scale, over
// everything.
void Container::renderWindowless(QPainter& p)
{
    p.save();
    p.drawImage(0, 0, layer());
    p.scale(1.0 / kTwipsPerPixel, 1.0 / kTwipsPerPixel);
    for (Control* c : children_) {
        if (c->windowed() || !c->Visible())
            continue;
        p.save();
        c->paint(p);
        p.restore();
    }
    p.restore();
    renderDecoration(p);
}

// Returns the color seen at a twip point, including windowless controls, or -1 when the point lies
// outside the layer. The composite is rebuilt only after invalidate or a size change, so repeated
// calls between drawings reuse it.
OleColor Container::Point(double x, double y)
{
    const QImage& img = layer();
    int ix = int(std::floor(px(x))), iy = int(std::floor(px(y)));
    if (x < 0 || y < 0 || ix >= img.width() || iy >= img.height())
        return -1;
    if (compositeDirty_ || composite_.size() != img.size()) {
        composite_ = QImage(img.size(), QImage::Format_RGB32);
        // 96 dots per inch divided by 0.0254 metres per inch gives about 3779.5, which rounds to
        // 3780 dots per metre; text painted into the composite then measures at 96 DPI.
        const int dpm = qRound(96.0 / 0.0254);
        composite_.setDotsPerMeterX(dpm);
        composite_.setDotsPerMeterY(dpm);
        QPainter p(&composite_);
        renderWindowless(p);
        compositeDirty_ = false;
    }
    return fromQColor(QColor(composite_.pixel(ix, iy)));
}

// Scans from the end of the list, so the control drawn last is found first. Coordinates are
// converted to be relative to each child before its hit test. A Line's hit always fails, so it is
// never returned. forMouse also skips mouse-transparent controls.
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

// Windowed children with a widget are tried first, topmost first, using their half-open bounds. A
// container that contains the point is searched recursively with local coordinates, so the deepest
// control wins; if nothing inside it is hit, the container itself is returned. Windowless children
// come next. The out-parameters are set on every path: inner is the container whose coordinates ix
// and iy use. On a miss, inner is this and the point is returned unchanged.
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

// ---- Control -------------------------------------------------------------------------

Control::Control(Container* parent, const QString& name, int index)
    : parent_(parent), name_(name), index_(index)
{
    // The control inherits its parent's font only at creation; later font changes on the parent do
    // not reach it.
    if (parent_) {
        parent_->addChild(this);
        font_ = parent_->Font();
    }
}

// The control is removed from the drag state and from its parent's list, so neither keeps a
// dangling pointer. The widget is deleted through deleteLater, by the event loop, rather than
// during a signal that widget may still be sending.
Control::~Control()
{
    DragState::get().forget(this);
    if (parent_)
        parent_->removeChild(this);
    if (widget_)
        widget_->deleteLater();
}

Form& Control::form() const { return parent_->form(); }

// Loads the form when a control is first used at run time. This is skipped while designing, once
// the form is loaded, while it is loading (which would recurse), and when it is dead().
void Control::touch() const
{
    Form& f = form();
    if (!f.designing() && !f.loaded() && !f.loading() && !f.dead())
        f.Load();
}

// A windowed control repaints through its own widget; a windowless one only shows up through the
// parent's redrawn composite.
void Control::changed()
{
    if (!windowed() && parent_)
        parent_->invalidate();
}

// Moving to a new container takes the control out of the old list and appends it to the new one,
// on top. Left and Top are kept but now count from the new container. Qt hides a widget whose
// parent changes, hence the explicit setVisible afterwards. If the new container has no surface
// yet, the widget is left where it is.
void Control::setContainer(Container* c)
{
    touch();
    if (c == parent_)
        return;
    touch();
    if (parent_)
        parent_->removeChild(this);
    parent_ = c;
    parent_->addChild(this);
    if (widget_ && c->surface()) {
        widget_->setParent(c->surface());
        applyGeometry();
        widget_->setVisible(visible_);
    }
}

void Control::applyGeometry()
{
    if (widget_)
        widget_->setGeometry(pxRect(left_, top_, width_, height_));
}

void Control::setLeft(double v) { touch(); left_ = v; applyGeometry(); changed(); }
void Control::setTop(double v) { touch(); top_ = v; applyGeometry(); changed(); }
// Width and height below 0 are stored as 0.
void Control::setWidth(double v) { touch(); width_ = std::max(0.0, v); applyGeometry(); changed(); }
void Control::setHeight(double v) { touch(); height_ = std::max(0.0, v); applyGeometry(); changed(); }

// Left and Top are always set; a negative width or height keeps the current value, so Move(100,
// 200, -1, -1) only moves. The sizes go through setWidth and setHeight so subclass overrides, such
// as Label's fit or a container's layer resize, still run.
void Control::Move(double left, double top, double width, double height)
{
    touch();
    left_ = left;
    top_ = top;
    if (width >= 0)
        setWidth(width);
    if (height >= 0)
        setHeight(height);
    applyGeometry();
    changed();
}

void Control::setVisible(bool v)
{
    touch();
    visible_ = v;
    if (widget_)
        widget_->setVisible(v);
    // Hiding the windowed control that a drag started from cancels that drag.
    if (!v && widget_ && DragState::get().source() == this)
        DragState::get().cancel();
    changed();
}

void Control::setEnabled(bool e)
{
    touch();
    enabled_ = e;
    if (widget_)
        widget_->setEnabled(e);
    changed();
}

void Control::setToolTipText(const QString& t)
{
    touch();
    toolTip_ = t;
    if (widget_)
        widget_->setToolTip(t);
}

// With TabStop off, the control can still take focus by mouse click, but Tab moves past it.
void Control::setTabStop(bool t)
{
    touch();
    tabStop_ = t;
    if (widget_)
        widget_->setFocusPolicy(t ? Qt::StrongFocus : Qt::ClickFocus);
}

// Only the custom, hourglass and arrow-hourglass pointers set a cursor; any other value unsets it,
// so the widget shows its parent's cursor.
void Control::applyCursor()
{
    if (!widget_)
        return;
    if (mousePointer_ == vbCustom)
        widget_->setCursor(mouseIcon_);
    else if (mousePointer_ == vbHourglass)
        widget_->setCursor(Qt::WaitCursor);
    else if (mousePointer_ == vbArrowHourglass)
        widget_->setCursor(Qt::BusyCursor);
    else
        widget_->unsetCursor();
}

void Control::setMousePointer(int p) { touch(); mousePointer_ = p; applyCursor(); }
void Control::setMouseIcon(const QCursor& c) { touch(); mouseIcon_ = c; applyCursor(); }

// Position 0 brings the control to the front both in the child list, which sets windowless drawing
// order and hit order, and in the Qt widget stack; any other value sends it to the back.
void Control::ZOrder(int position)
{
    touch();
    if (parent_)
        parent_->raiseChild(this, position == 0);
    if (widget_)
        position == 0 ? widget_->raise() : widget_->lower();
}

// Dragging starts only on an enabled, shown control. It reuses the last point of a drag already in
// progress, otherwise the control's last mouse position. vbEndDrag drops at the last drag point,
// and any other action cancels, but only when this control is the drag source.
void Control::Drag(int action)
{
    touch();
    DragState& d = DragState::get();
    if (action == vbBeginDrag) {
        if (!enabled_ || !shown())
            return;
        d.begin(this, d.active() ? d.lastGlobal() : lastMouseGlobal());
    } else if (action == vbEndDrag) {
        if (d.source() == this)
            d.drop(d.lastGlobal());
    } else if (d.source() == this) {
        d.cancel();
    }
}

// The form's window is activated as well, because focus inside an inactive window doesn't reach
// the keyboard. Controls without a widget ignore the call.
void Control::SetFocus()
{
    touch();
    if (widget_) {
        widget_->setFocus(Qt::OtherFocusReason);
        if (form().window())
            form().window()->activateWindow();
    }
}

void Control::Refresh()
{
    touch();
    if (widget_)
        widget_->update();
    changed();
}

void Control::applyFont()
{
    if (widget_)
        widget_->setFont(font_.toQFont());
}

// syncWidget runs after the font changes because some widgets depend on font metrics, such as
// CommandButton's caption wrapping. Each single-attribute setter below copies the font, changes
// one field and goes through setFont.
void Control::setFont(const rt::Font& f) { touch(); font_ = f; applyFont(); syncWidget(); changed(); }
void Control::setFontSize(double s) { touch(); rt::Font f = font_; f.Size = s; setFont(f); }
void Control::setFontBold(bool b) { touch(); rt::Font f = font_; f.Bold = b; setFont(f); }
void Control::setFontItalic(bool i) { touch(); rt::Font f = font_; f.Italic = i; setFont(f); }
void Control::setFontUnderline(bool u) { touch(); rt::Font f = font_; f.Underline = u; setFont(f); }
void Control::setFontName(const QString& n) { touch(); rt::Font f = font_; f.Name = n; setFont(f); }
void Control::setBackColor(OleColor c) { touch(); backColor_ = c; syncWidget(); changed(); }
void Control::setForeColor(OleColor c) { touch(); foreColor_ = c; syncWidget(); changed(); }

// The default hit test is the half-open rectangle from the origin to the control's size, so a zero
// width or height is never hit.
bool Control::hit(double x, double y) const
{
    return x >= 0 && y >= 0 && x < width_ && y < height_;
}

// The control counts as shown only if it and every enclosing container control are visible and the
// form that ends the chain is visible. A chain that ends without reaching a form gives false.
bool Control::shown() const
{
    if (!visible_)
        return false;
    Container* c = parent_;
    while (c) {
        if (Control* ctl = c->asControl()) {
            if (!ctl->visible_)
                return false;
            c = ctl->parent_;
        } else {
            return c->form().Visible();
        }
    }
    return false;
}

// Adds the offsets of enclosing container controls, stopping at the form, so the result is
// relative to the form's client area.
QPointF Control::formPos() const
{
    QPointF p(left_, top_);
    Container* c = parent_;
    while (c && c->asControl()) {
        Control* ctl = c->asControl();
        p += QPointF(ctl->left_, ctl->top_);
        c = ctl->parent_;
    }
    return p;
}

// Creates the widget once, for windowed controls only; createWidget may return null, leaving the
// control without a widget. Array elements get the object name "Name(Index)", such as "Cmd(2)".
// Stored geometry, font, cursor, tooltip, enabled state and focus policy are applied, then
// syncWidget pushes the control's own properties.
void Control::realize(QWidget* parentWidget)
{
    if (!windowed() || widget_)
        return;
    QWidget* w = createWidget(parentWidget);
    if (!w)
        return;
    widget_ = w;
    w->setObjectName(index_ >= 0 ? QStringLiteral("%1(%2)").arg(name_).arg(index_) : name_);
    applyGeometry();
    applyFont();
    applyCursor();
    w->setToolTip(toolTip_);
    w->setEnabled(enabled_);
    if (!tabStop_)
        w->setFocusPolicy(Qt::ClickFocus);
    installControlFilter(this, w);
    syncWidget();
    // Visibility is applied last, so the widget never appears before it is fully configured.
    w->setVisible(visible_);
    if (Container* sub = asContainer()) {
        // ContainerControl::createWidget returns a SurfaceWidget, which this cast relies on.
        // Children are realized into it recursively.
        sub->setSurface(static_cast<SurfaceWidget*>(w));
        for (Control* child : sub->children())
            child->realize(w);
    }
}

// Children are torn down first, then the surface is cleared, and only then is this widget
// detached, hidden and queued for deletion. All stored properties remain, so a later realize can
// rebuild the widget.
void Control::unrealize()
{
    if (Container* sub = asContainer()) {
        for (Control* child : sub->children())
            child->unrealize();
        sub->setSurface(nullptr);
    }
    if (widget_) {
        if (auto* s = dynamic_cast<SurfaceWidget*>(widget_.data()))
            s->detach();
        widget_->hide();
        widget_->deleteLater();
        widget_ = nullptr;
    }
}

// Mouse kinds carry button, shift and position; Click and DblClick carry only the index. Unknown
// kinds are ignored.
void Control::fireMouse(int kind, int button, int shift, double x, double y)
{
    switch (kind) {
    case kMouseDown: MouseDown.fire(index_, button, shift, x, y); break;
    case kMouseMove: MouseMove.fire(index_, button, shift, x, y); break;
    case kMouseUp: MouseUp.fire(index_, button, shift, x, y); break;
    case kClick: Click.fire(index_); break;
    case kDblClick: DblClick.fire(index_); break;
    }
}

// Copies the handlers of each base event from o, so this control reacts to the same handlers.
void Control::copyBaseEvents(const Control& o)
{
    Click = o.Click; DblClick = o.DblClick; Change = o.Change; GotFocus = o.GotFocus;
    LostFocus = o.LostFocus; MouseDown = o.MouseDown; MouseMove = o.MouseMove; MouseUp = o.MouseUp;
    KeyDown = o.KeyDown; KeyUp = o.KeyUp; KeyPress = o.KeyPress; DragDrop = o.DragDrop;
    DragOver = o.DragOver;
}

// Only these properties are copied. Name, index, parent, visibility and widget stay this control's
// own.
void Control::copyDesignFrom(const Control& o)
{
    left_ = o.left_; top_ = o.top_; width_ = o.width_; height_ = o.height_;
    enabled_ = o.enabled_; tag_ = o.tag_; toolTip_ = o.toolTip_; mousePointer_ = o.mousePointer_;
    mouseIcon_ = o.mouseIcon_; dragMode_ = o.dragMode_; font_ = o.font_; backColor_ = o.backColor_;
    foreColor_ = o.foreColor_; tabStop_ = o.tabStop_;
}

// ---- Label ---------------------------------------------------------------------------

Label::Label(Container* parent, const QString& name, int index) : Control(parent, name, index)
{
    // A label takes its parent's back color at creation, so an opaque label blends in; without a
    // parent it uses the button face color.
    backColor_ = parent ? parent->BackColor() : vbButtonFace;
    foreColor_ = vbButtonText;
}

void Label::copyDesignFrom(const Label& o)
{
    Control::copyDesignFrom(o);
    caption_ = o.caption_; alignment_ = o.alignment_; autoSize_ = o.autoSize_;
    wordWrap_ = o.wordWrap_; backStyle_ = o.backStyle_; borderStyle_ = o.borderStyle_;
}

void Label::setCaption(const QString& c) { touch(); caption_ = c; fit(); changed(); }
void Label::setAlignment(int a) { touch(); alignment_ = a; changed(); }
void Label::setAutoSize(bool a) { touch(); autoSize_ = a; fit(); changed(); }
void Label::setWordWrap(bool w) { touch(); wordWrap_ = w; fit(); changed(); }
void Label::setBackStyle(int s) { touch(); backStyle_ = s; changed(); }
void Label::setBorderStyle(int s) { touch(); borderStyle_ = s; fit(); changed(); }
void Label::setWidth(double v) { touch(); Control::setWidth(v); fit(); }

namespace {
int labelFlags(int alignment, bool wrap)
{
    int f = wrap ? Qt::TextWordWrap : 0;
    f |= alignment == vbRightJustify ? Qt::AlignRight : alignment == vbCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    return f | Qt::AlignTop;
}
} // namespace

// Does nothing unless AutoSize is on. With WordWrap the width is kept and the height grows to fit
// the wrapped text; an empty caption is measured as a single space, so it is still one line tall.
// Without WordWrap the width fits the widest line and the height is the line height times the
// number of lines. For example, "ab\r\ncd" gives twice the line height. A border adds one pixel on
// each side.
void Label::fit()
{
    if (!autoSize_)
        return;
    const double border = borderStyle_ ? 2 * kTwipsPerPixel : 0;
    const QString text = breaksToNewlines(caption_);
    QFontMetricsF fm(font_.toQFont(), &measureDevice());
    if (wordWrap_) {
        double w = std::max(1.0, px(width_ - border));
        // The 1e6-pixel height leaves room for any amount of wrapped text, so only the width
        // limits the layout.
        QRectF r = fm.boundingRect(QRectF(0, 0, w, 1e6), labelFlags(alignment_, true), text.isEmpty() ? QStringLiteral(" ") : text);
        height_ = twips(std::ceil(r.height())) + border;
    } else {
        double w = 0;
        const QStringList lines = text.split('\n');
        for (const QString& line : lines)
            w = std::max(w, fm.horizontalAdvance(line));
        width_ = twips(std::ceil(w)) + border;
        // Each line height is rounded up to whole pixels before multiplying, matching the pixel
        // layout paint uses.
        height_ = twips(std::ceil(fm.height())) * std::max<qsizetype>(1, lines.size()) + border;
    }
}

// The caption is drawn inside the label's own rectangle in twips. BackStyle 1 fills it with the
// back color; other values leave it see-through. A label with an empty caption stops after its
// background and border.
void Label::paint(QPainter& p)
{
    QRectF r(left_, top_, width_, height_);
    if (backStyle_ == 1)
        p.fillRect(r, toQColor(backColor_));
    // The one-pixel stroke is inset by half a pixel so it lies wholly inside the rectangle, and
    // the text area then shrinks by one pixel on each side.
    if (borderStyle_ == 1) {
        QPen pen(Qt::black);
        pen.setWidthF(kTwipsPerPixel);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(kTwipsPerPixel / 2, kTwipsPerPixel / 2, -kTwipsPerPixel / 2, -kTwipsPerPixel / 2));
        r.adjust(kTwipsPerPixel, kTwipsPerPixel, -kTwipsPerPixel, -kTwipsPerPixel);
    }
    if (caption_.isEmpty())
        return;
    // Text is laid out in pixels at 96 DPI, as it was measured.
    p.save();
    QTransform t = p.transform();
    // Multiplying the scale by kTwipsPerPixel cancels the twips scale while keeping the
    // translation, so one unit is a pixel again and the text matches what fit measured.
    p.setTransform(QTransform::fromScale(1, 1) * QTransform(t.m11() * kTwipsPerPixel, 0, 0, t.m22() * kTwipsPerPixel, t.dx(), t.dy()));
    QRectF pr(px(r.left()), px(r.top()), px(r.width()), px(r.height()));
    QFont qf = font_.toQFont();
    p.setFont(qf);
    // A disabled label always draws in the system gray text color, whatever its ForeColor.
    p.setPen(toQColor(enabled_ ? foreColor_ : vbGrayText));
    p.setClipRect(pr);
    // A label sized to its one-line text never wraps it (italic overhang would push the last
    // word onto a line of its own); any other label wraps at word boundaries.
    const bool wrap = !autoSize_ || wordWrap_;
    p.drawText(pr, labelFlags(alignment_, wrap), breaksToNewlines(caption_));
    p.restore();
}

// ---- Image ---------------------------------------------------------------------------

Image::Image(Container* parent, const QString& name, int index) : Control(parent, name, index) {}

// Without Stretch, a non-null picture resizes the control to the picture's size plus one pixel per
// side when bordered. With Stretch, or with a null picture, the size is kept.
void Image::setPicture(const rt::Picture& p)
{
    touch();
    picture_ = p;
    if (!stretch_ && !p.isNull()) {
        width_ = twips(p.width()) + (borderStyle_ ? 2 * kTwipsPerPixel : 0);
        height_ = twips(p.height()) + (borderStyle_ ? 2 * kTwipsPerPixel : 0);
    }
    changed();
}

void Image::setStretch(bool s) { touch(); stretch_ = s; changed(); }
void Image::setBorderStyle(int s) { touch(); borderStyle_ = s; changed(); }

// With Stretch, the picture is smooth-scaled into the area inside the border. Without it, the
// picture is drawn at natural size from the top-left, clipped to that area.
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
    p.setRenderHint(QPainter::SmoothPixmapTransform, stretch_);
    if (stretch_)
        p.drawPixmap(r, picture_, QRectF(picture_.rect()));
    else {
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
void Shape::setBorderWidth(int w) { touch(); borderWidth_ = std::max(1, w); changed(); }
void Shape::setBorderStyle(int s) { touch(); borderStyle_ = s; changed(); }
void Shape::setBackStyle(int s) { touch(); backStyle_ = s; changed(); }

namespace {
// Square, circle and rounded square use the largest square centred in the bounds; for example,
// 1200 by 600 gives a 600-square starting 300 in from the left.
QRectF shapeRect(int shape, const QRectF& r)
{
    if (shape == Shape::Square || shape == Shape::Circle || shape == Shape::RoundedSquare) {
        double s = std::min(r.width(), r.height());
        return QRectF(r.center().x() - s / 2, r.center().y() - s / 2, s, s);
    }
    return r;
}
} // namespace

// The path is inset by half the border width so the stroke stays inside the shape's rectangle;
// without a border the width is 0 and no inset happens.
void Shape::paint(QPainter& p)
{
    const double bw = borderStyle_ ? borderWidth_ * kTwipsPerPixel : 0;
    QRectF r = shapeRect(shape_, QRectF(left_, top_, width_, height_));
    QRectF inner = r.adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2);
    QPainterPath path;
    // Rounded corners use a sixth of the shorter side, so a 600 by 1200 rectangle gets a radius of
    // 100.
    const double radius = std::min(r.width(), r.height()) / 6;
    switch (shape_) {
    case Oval:
    case Circle: path.addEllipse(inner); break;
    case RoundedRectangle:
    case RoundedSquare: path.addRoundedRect(inner, radius, radius); break;
    default: path.addRect(inner); break;
    }
    // Antialiasing is only turned on for curved outlines; rectangles and squares keep hard pixel
    // edges. The back color goes down first, FillColor over it when FillStyle is 0, and the border
    // last.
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

// Keeps Left, Top, Width and Height equal to the line's bounding box. For example,
// (300,100)-(100,400) gives Left 100, Top 100, Width 200 and Height 300.
void Line::setPoints(double x1, double y1, double x2, double y2)
{
    touch();
    x1_ = x1; y1_ = y1; x2_ = x2; y2_ = y2;
    lineBounds(*this, x1, y1, x2, y2, left_, top_, width_, height_);
    changed();
}
void Line::setX1(double v) { touch(); setPoints(v, y1_, x2_, y2_); }
void Line::setY1(double v) { touch(); setPoints(x1_, v, x2_, y2_); }
void Line::setX2(double v) { touch(); setPoints(x1_, y1_, v, y2_); }
void Line::setY2(double v) { touch(); setPoints(x1_, y1_, x2_, v); }
void Line::setBorderColor(OleColor c) { touch(); borderColor_ = c; changed(); }
void Line::setBorderWidth(int w) { touch(); borderWidth_ = std::max(1, w); changed(); }

// A BorderWidth of 1 or less still draws one pixel wide.
void Line::paint(QPainter& p)
{
    QPen pen(toQColor(borderColor_));
    pen.setWidthF(borderWidth_ <= 1 ? kTwipsPerPixel : borderWidth_ * kTwipsPerPixel);
    p.setPen(pen);
    p.drawLine(QPointF(x1_, y1_), QPointF(x2_, y2_));
}

// A line never takes a hit, so clicks on it go to whatever lies beneath.
bool Line::hit(double, double) const { return false; }

// ---- TextBox -------------------------------------------------------------------------

namespace {
class PlainEdit : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
};
} // namespace

TextBox::TextBox(Container* parent, const QString& name, int index) : Control(parent, name, index)
{
    backColor_ = vbWindowBackground;
    foreColor_ = vbWindowText;
}

void TextBox::copyDesignFrom(const TextBox& o)
{
    Control::copyDesignFrom(o);
    text_ = o.text_; maxLength_ = o.maxLength_; multiLine_ = o.multiLine_; scrollBars_ = o.scrollBars_;
    passwordChar_ = o.passwordChar_; locked_ = o.locked_; alignment_ = o.alignment_; borderStyle_ = o.borderStyle_;
}

// MultiLine picks the widget kind only here, so setMultiLine after realize keeps the existing
// widget. Tab moves focus instead of inserting a tab. ScrollBars bit 1 turns wrapping off;
// otherwise lines wrap at the widget width.
QWidget* TextBox::createWidget(QWidget* parent)
{
    if (multiLine_) {
        auto* e = new PlainEdit(parent);
        e->setTabChangesFocus(true);
        e->setLineWrapMode(scrollBars_ & 1 ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        // The widget holds LF breaks, while text_ holds CR LF, so the text is converted before
        // comparing and measuring.
        QObject::connect(e, &QPlainTextEdit::textChanged, e, [this, e] {
            if (syncing_)
                return;
            QString t = e->toPlainText();
            t.replace('\n', QLatin1String("\r\n"));
            // MaxLength counts CR LF as two characters. When the text is too long, the widget is
            // reset to the truncated text with syncing_ set, so this handler does not run again.
            // With MaxLength 5, typing "ab", Enter, "cd" gives "ab\r\ncd" (6 characters), which is
            // cut to "ab\r\nc".
            if (maxLength_ > 0 && t.size() > maxLength_) {
                syncing_ = true;
                e->setPlainText(breaksToNewlines(t.left(maxLength_)));
                e->moveCursor(QTextCursor::End);
                syncing_ = false;
                t = t.left(maxLength_);
            }
            if (t == text_)
                return;
            text_ = t;
            dispatch([this] { Change.fire(index_); });
        });
        return e;
    }
    // A single-line box relies on QLineEdit's own length limit, set in syncWidget, so this handler
    // only records the text and raises Change.
    auto* e = new QLineEdit(parent);
    QObject::connect(e, &QLineEdit::textChanged, e, [this](const QString& t) {
        if (syncing_ || t == text_)
            return;
        text_ = t;
        dispatch([this] { Change.fire(index_); });
    });
    return e;
}

// syncing_ stays set while the properties are pushed, so the text-changed signals fired by setText
// neither write back nor raise Change. Text is replaced only when it differs, which keeps the
// cursor where it is.
void TextBox::syncWidget()
{
    if (!widget_)
        return;
    syncing_ = true;
    QPalette pal = widget_->palette();
    pal.setColor(QPalette::Base, toQColor(backColor_));
    pal.setColor(QPalette::Text, toQColor(foreColor_));
    widget_->setPalette(pal);
    if (auto* e = qobject_cast<QLineEdit*>(widget_)) {
        if (e->text() != text_)
            e->setText(text_);
        // A MaxLength of 0 or less means no user limit, and the line edit is capped at 32767
        // characters.
        e->setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
        // Any non-empty PasswordChar switches to Qt's password echo, which masks with the style's
        // own character rather than passwordChar_.
        e->setEchoMode(passwordChar_.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
        e->setReadOnly(locked_);
        e->setFrame(borderStyle_ != 0);
        e->setAlignment(alignment_ == vbCenter ? Qt::AlignHCenter : alignment_ == vbRightJustify ? Qt::AlignRight : Qt::AlignLeft);
    } else if (auto* e = qobject_cast<QPlainTextEdit*>(widget_)) {
        // The comparison is made in CR LF form so that break conversion alone never counts as a
        // change.
        QString cur = e->toPlainText();
        cur.replace('\n', QLatin1String("\r\n"));
        if (cur != text_)
            e->setPlainText(breaksToNewlines(text_));
        e->setReadOnly(locked_);
        e->setVerticalScrollBarPolicy(scrollBars_ & 2 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        e->setHorizontalScrollBarPolicy(scrollBars_ & 1 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        e->setFrameShape(borderStyle_ ? QFrame::StyledPanel : QFrame::NoFrame);
    }
    syncing_ = false;
}

QString TextBox::Text() const { touch(); return text_; }

// A single-line box drops every CR and LF, so "a\r\nb" becomes "ab". A multi-line box turns any
// break into CR LF, so "a\rb\nc" becomes "a\r\nb\r\nc". The stored selection returns to the start.
void TextBox::setText(const QString& t)
{
    touch();
    QString v = t;
    if (!multiLine_) {
        // A single-line box shows a line break as nothing.
        v.remove('\r');
        v.remove('\n');
    } else {
        v = breaksToNewlines(v);
        v.replace('\n', QLatin1String("\r\n"));
    }
    // Truncation happens after break normalization, so MaxLength counts CR LF as two characters.
    if (maxLength_ > 0 && v.size() > maxLength_)
        v = v.left(maxLength_);
    const bool differs = v != text_;
    text_ = v;
    selStart_ = 0;
    selLength_ = 0;
    syncWidget();
    // Change is raised directly, and only when the stored text changed, after the widget already
    // shows the new text.
    if (differs)
        Change.fire(index_);
}

void TextBox::setMaxLength(int m) { touch(); maxLength_ = m; syncWidget(); }
// Only stores the flag; it takes effect when the widget is next created.
void TextBox::setMultiLine(bool m) { touch(); multiLine_ = m; }
void TextBox::setScrollBars(int s) { touch(); scrollBars_ = s; syncWidget(); }
void TextBox::setPasswordChar(const QString& c) { touch(); passwordChar_ = c; syncWidget(); }
void TextBox::setLocked(bool l) { touch(); locked_ = l; syncWidget(); }
void TextBox::setAlignment(int a) { touch(); alignment_ = a; syncWidget(); }
void TextBox::setBorderStyle(int s) { touch(); borderStyle_ = s; syncWidget(); }

// Reads the widget when there is one and the stored value otherwise. The plain edit counts each
// break as one character, so the number of LFs before the position is added. For "ab\ncd" with the
// cursor before "c", widget position 3 plus one LF gives 4, the index of "c" in "ab\r\ncd".
int TextBox::SelStart() const
{
    touch();
    if (auto* e = qobject_cast<QLineEdit*>(widget_))
        return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
    if (auto* e = qobject_cast<QPlainTextEdit*>(widget_)) {
        // Positions count CR LF as two characters.
        QTextCursor c = e->textCursor();
        int pos = c.selectionStart();
        QString before = e->toPlainText().left(pos);
        return pos + int(before.count('\n'));
    }
    return selStart_;
}

// Qt reports each selected line break as a paragraph separator, which is counted twice here to
// match CR LF.
int TextBox::SelLength() const
{
    touch();
    if (auto* e = qobject_cast<QLineEdit*>(widget_))
        return int(e->selectedText().size());
    if (auto* e = qobject_cast<QPlainTextEdit*>(widget_)) {
        QString sel = e->textCursor().selectedText();
        return int(sel.size() + sel.count(QChar::ParagraphSeparator));
    }
    return selLength_;
}

// Clamps to the text length and collapses the selection. For the plain edit, the LFs in text_
// before s are subtracted. For s = 4 in "ab\r\ncd", "ab\r\n" holds one LF, so the widget position
// is 3.
void TextBox::setSelStart(int s)
{
    touch();
    s = std::clamp(s, 0, int(text_.size()));
    selStart_ = s;
    selLength_ = 0;
    if (auto* e = qobject_cast<QLineEdit*>(widget_))
        e->setCursorPosition(s);
    else if (auto* e = qobject_cast<QPlainTextEdit*>(widget_)) {
        QTextCursor c = e->textCursor();
        c.setPosition(s - int(text_.left(s).count('\n')));
        e->setTextCursor(c);
    }
}

// The length is clamped to what lies after the stored start, and the selection runs from the
// current SelStart. Both ends are converted to widget positions by subtracting the LFs before each
// of them.
void TextBox::setSelLength(int l)
{
    touch();
    l = std::clamp(l, 0, int(text_.size()) - selStart_);
    int start = SelStart();
    selStart_ = start;
    selLength_ = l;
    if (auto* e = qobject_cast<QLineEdit*>(widget_))
        e->setSelection(start, l);
    else if (auto* e = qobject_cast<QPlainTextEdit*>(widget_)) {
        QTextCursor c = e->textCursor();
        int s0 = start - int(text_.left(start).count('\n'));
        int e0 = start + l - int(text_.left(start + l).count('\n'));
        c.setPosition(s0);
        c.setPosition(e0, QTextCursor::KeepAnchor);
        e->setTextCursor(c);
    }
}

QString TextBox::SelText() const
{
    touch();
    int s = SelStart(), l = SelLength();
    return text_.mid(s, l);
}

// The replacement goes through setText, so normalization, MaxLength and Change all apply; the
// cursor then lands just after the inserted text. In "hello" with "ell" selected (start 1, length
// 3), inserting "a" gives "hao" with SelStart 2.
void TextBox::setSelText(const QString& t)
{
    touch();
    int s = SelStart(), l = SelLength();
    QString v = text_;
    v.replace(s, l, t);
    setText(v);
    setSelStart(s + int(t.size()));
}

// ---- CommandButton -------------------------------------------------------------------

CommandButton::CommandButton(Container* parent, const QString& name, int index) : CaptionedControl(parent, name, index) {}

// autoDefault off keeps a focused button from becoming the default button that Enter would press.
QWidget* CommandButton::createWidget(QWidget* parent)
{
    auto* b = new QPushButton(parent);
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, b, [this] { dispatch([this] { Click.fire(index_); }); });
    return b;
}

// A caption wider than its button breaks at blanks onto further lines, so that a long
// caption shows whole.
static QString wrappedCaption(const QString& caption, const QFontMetrics& fm, int width)
{
    // A caption that already holds a line break, or fits the width, is returned as it is.
    // Otherwise words are packed greedily; a single word wider than the limit still gets its own
    // line, unbroken. If "Save all" fits but "Save all files" does not, the result is "Save
    // all\nfiles".
    if (caption.contains(u'\n') || fm.horizontalAdvance(caption) <= width)
        return caption;
    QStringList lines;
    QString line;
    // Splitting with SkipEmptyParts collapses runs of blanks into single spaces in the wrapped
    // result.
    for (const QString& word : caption.split(u' ', Qt::SkipEmptyParts)) {
        const QString candidate = line.isEmpty() ? word : line + u' ' + word;
        if (!line.isEmpty() && fm.horizontalAdvance(candidate) > width) {
            lines << line;
            line = word;
        } else {
            line = candidate;
        }
    }
    lines << line;
    return lines.join(u'\n');
}

// A width change re-wraps the caption for the new width.
void CommandButton::setWidth(double v)
{
    touch();
    Control::setWidth(v);
    syncWidget();
}

void CommandButton::syncWidget()
{
    auto* b = qobject_cast<QPushButton*>(widget_);
    if (!b)
        return;
    // The caption wraps at 8 pixels narrower than the button.
    b->setText(wrappedCaption(caption_, b->fontMetrics(), int(px(width_)) - 8));
    // Only Style 1 shows the picture, as an icon at its natural pixel size, and applies BackColor;
    // in any other style the icon is cleared.
    if (style_ == 1 && !picture_.isNull()) {
        b->setIcon(QIcon(picture_));
        b->setIconSize(picture_.size());
    } else {
        b->setIcon(QIcon());
    }
    if (style_ == 1) {
        QPalette pal = b->palette();
        pal.setColor(QPalette::Button, toQColor(backColor_));
        b->setPalette(pal);
    }
}

void CaptionedControl::setCaption(const QString& c) { touch(); caption_ = c; syncWidget(); }
void CommandButton::setStyle(int s) { touch(); style_ = s; syncWidget(); }
void CommandButton::setPicture(const rt::Picture& p) { touch(); picture_ = p; syncWidget(); }

// Setting Value to True raises Click directly; False does nothing.
void CommandButton::setValue(bool v)
{
    touch();
    if (v)
        Click.fire(index_);
}

// ---- CheckBox and OptionButton -------------------------------------------------------

CheckBox::CheckBox(Container* parent, const QString& name, int index) : CaptionedControl(parent, name, index) {}

// A user click can only give checked or unchecked; the grayed state is reachable only through
// setValue.
QWidget* CheckBox::createWidget(QWidget* parent)
{
    auto* b = new QCheckBox(parent);
    QObject::connect(b, &QCheckBox::clicked, b, [this](bool on) {
        if (syncing_)
            return;
        value_ = on ? vbChecked : vbUnchecked;
        dispatch([this] { Click.fire(index_); });
    });
    return b;
}

// Value maps onto Qt's three check states. Alignment 1 uses right-to-left layout, which puts the
// box to the right of the caption.
void CheckBox::syncWidget()
{
    auto* b = qobject_cast<QCheckBox*>(widget_);
    if (!b)
        return;
    syncing_ = true;
    b->setText(caption_);
    b->setCheckState(value_ == vbChecked ? Qt::Checked : value_ == vbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
    QPalette pal = b->palette();
    pal.setColor(QPalette::Window, toQColor(backColor_));
    pal.setColor(QPalette::WindowText, toQColor(foreColor_));
    b->setPalette(pal);
    b->setLayoutDirection(alignment_ == 1 ? Qt::RightToLeft : Qt::LeftToRight);
    syncing_ = false;
}


// Assigning the current value does nothing. Any other value updates the widget and raises Click
// directly.
void CheckBox::setValue(int v)
{
    touch();
    if (v == value_)
        return;
    value_ = v;
    syncWidget();
    Click.fire(index_);
}

OptionButton::OptionButton(Container* parent, const QString& name, int index) : CaptionedControl(parent, name, index) {}

// A click is routed through setValue, so clearing the other option buttons and raising Click
// happen there, not in Qt.
QWidget* OptionButton::createWidget(QWidget* parent)
{
    auto* b = new QRadioButton(parent);
    QObject::connect(b, &QRadioButton::clicked, b, [this] {
        if (syncing_)
            return;
        dispatch([this] { setValue(true); });
    });
    return b;
}

void OptionButton::syncWidget()
{
    auto* b = qobject_cast<QRadioButton*>(widget_);
    if (!b)
        return;
    syncing_ = true;
    // With auto-exclusivity off, Qt never unchecks sibling buttons on its own, and the value set
    // here is exactly what shows.
    b->setAutoExclusive(false);
    b->setText(caption_);
    b->setChecked(value_);
    QPalette pal = b->palette();
    pal.setColor(QPalette::Window, toQColor(backColor_));
    pal.setColor(QPalette::WindowText, toQColor(foreColor_));
    b->setPalette(pal);
    syncing_ = false;
}


// Turning a button on clears every other option button among the parent's direct children and
// resyncs each one. Buttons in another container are not affected.
void OptionButton::setValue(bool v)
{
    touch();
    if (v) {
        for (Control* c : parent_->children())
            if (auto* o = dynamic_cast<OptionButton*>(c); o && o != this && o->value_) {
                o->value_ = false;
                o->syncWidget();
            }
    }
    const bool was = value_;
    value_ = v;
    syncWidget();
    // Click fires for every assignment of True, whether or not the button was already on;
    // assigning False raises nothing.
    if (v && !was)
        Click.fire(index_);
    else if (v)
        Click.fire(index_);
}

// ---- Lists ---------------------------------------------------------------------------

ListControl::ListControl(Container* parent, const QString& name, int index) : Control(parent, name, index)
{
    backColor_ = vbWindowBackground;
    foreColor_ = vbWindowText;
}

// An index outside 0 to the count appends the item, or for a sorted list inserts it after the last
// item that compares less than or equal, ignoring case. Equal items therefore keep their insertion
// order. Adding "banana" to ["apple", "Cherry"] puts it at 1. A valid explicit index is used as
// given, even when the list is sorted. New items get ItemData 0.
void ListControl::AddItem(const QString& item, int index)
{
    touch();
    if (index < 0 || index > items_.size()) {
        if (sorted_) {
            index = 0;
            while (index < items_.size() && QString::compare(items_[index], item, Qt::CaseInsensitive) <= 0)
                ++index;
        } else {
            index = int(items_.size());
        }
    }
    items_.insert(index, item);
    itemData_.insert(itemData_.begin() + index, 0);
    // The selection index moves up when the insertion lands at or before it, so the same item
    // stays selected.
    if (listIndex_ >= index)
        ++listIndex_;
    itemsChanged();
}

// Removing the selected item clears the selection; removing one above it shifts the index down by
// one.
void ListControl::RemoveItem(int index)
{
    touch();
    if (index < 0 || index >= items_.size())
        throw RuntimeError(5, QStringLiteral("Invalid procedure call or argument"));
    items_.removeAt(index);
    itemData_.erase(itemData_.begin() + index);
    if (listIndex_ == index)
        listIndex_ = -1;
    else if (listIndex_ > index)
        --listIndex_;
    itemsChanged();
}

void ListControl::Clear()
{
    touch();
    items_.clear();
    itemData_.clear();
    listIndex_ = -1;
    itemsChanged();
}

// An index out of range returns an empty string rather than an error, like ItemData below.
QString ListControl::List(int index) const
{
    touch();
    return index >= 0 && index < items_.size() ? items_[index] : QString();
}

void ListControl::setList(int index, const QString& text)
{
    touch();
    if (index >= 0 && index < items_.size()) {
        items_[index] = text;
        itemsChanged();
    }
}

// -1 selects nothing; any other index outside the list throws 380. Click fires even when the index
// doesn't change.
void ListControl::setListIndex(int i)
{
    touch();
    if (i < -1 || i >= items_.size())
        throw RuntimeError(380, QStringLiteral("Invalid property value"));
    listIndex_ = i;
    selectionChanged();
    Click.fire(index_);
}

// Ignores changes made while syncing, and rows that are already selected, so only a real user
// change raises Click.
void ListControl::selectFromWidget(int i)
{
    if (syncing_ || i == listIndex_)
        return;
    listIndex_ = i;
    dispatch([this] { Click.fire(index_); });
}

int ListControl::ItemData(int index) const
{
    touch();
    return index >= 0 && index < int(itemData_.size()) ? itemData_[index] : 0;
}

void ListControl::setItemData(int index, int data)
{
    touch();
    if (index >= 0 && index < int(itemData_.size()))
        itemData_[index] = data;
}

QString ListControl::Text() const
{
    touch();
    return listIndex_ >= 0 && listIndex_ < items_.size() ? items_[listIndex_] : QString();
}

// TopIndex is always stored, but the list scrolls only when there is a list widget and the index
// names an existing row.
void ListControl::setTopIndex(int t)
{
    touch();
    topIndex_ = t;
    if (auto* l = qobject_cast<QListWidget*>(widget_))
        if (t >= 0 && t < l->count())
            l->scrollToItem(l->item(t), QAbstractItemView::PositionAtTop);
}

// Collects the texts a widget shows, so syncWidget can compare them with items_ and rebuild the
// widget only when they differ.
QStringList ListControl::shownItems(int count, const std::function<QString(int)>& text)
{
    QStringList shown;
    for (int i = 0; i < count; ++i)
        shown << text(i);
    return shown;
}

// Replaces the whole list, resets every ItemData to 0 and clears the selection, without raising
// Click.
void ListControl::setItems(const QStringList& items)
{
    touch();
    items_ = items;
    itemData_.assign(items.size(), 0);
    listIndex_ = -1;
    itemsChanged();
}

namespace {
// Draws item texts with tab stops at fixed pixel positions.
class TabDelegate : public QStyledItemDelegate {
public:
    // Tab stop positions in twips, converted to pixels when drawn.
    std::vector<double> stops;
    using QStyledItemDelegate::QStyledItemDelegate;
    // Items without a tab, or lists without stops, paint normally. Otherwise the style draws the
    // background and selection with the text removed, and each tab-separated part is then drawn at
    // a stop. Part i uses stop i-1, and parts beyond the last stop reuse that stop. With two
    // stops, "a\tb\tc\td" draws both "c" and "d" at the second stop.
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& idx) const override
    {
        QString text = idx.data().toString();
        if (stops.empty() || !text.contains('\t')) {
            QStyledItemDelegate::paint(p, opt, idx);
            return;
        }
        QStyleOptionViewItem o = opt;
        initStyleOption(&o, idx);
        o.text.clear();
        o.widget->style()->drawControl(QStyle::CE_ItemViewItem, &o, p, o.widget);
        p->save();
        p->setPen(o.state & QStyle::State_Selected ? o.palette.color(QPalette::HighlightedText) : o.palette.color(QPalette::Text));
        const QStringList parts = text.split('\t');
        double x = o.rect.left() + 2;
        for (int i = 0; i < parts.size(); ++i) {
            // The 2-pixel offset matches the left margin of the first part.
            if (i > 0)
                x = o.rect.left() + 2 + px(stops[std::min<size_t>(i - 1, stops.size() - 1)]);
            p->drawText(QRectF(x, o.rect.top(), o.rect.right() - x, o.rect.height()), Qt::AlignVCenter | Qt::AlignLeft, parts[i]);
        }
        p->restore();
    }
};
} // namespace

ListBox::ListBox(Container* parent, const QString& name, int index) : ListControl(parent, name, index) {}

// The current row feeds ListIndex and Click. The selection set feeds selected_ for multi-select. A
// double click raises DblClick through dispatch.
QWidget* ListBox::createWidget(QWidget* parent)
{
    auto* l = new QListWidget(parent);
    l->setItemDelegate(new TabDelegate(l));
    QObject::connect(l, &QListWidget::currentRowChanged, l, [this](int row) { selectFromWidget(row); });
    // The flags are rebuilt from scratch, sized to items_, from the widget's selected rows.
    QObject::connect(l, &QListWidget::itemSelectionChanged, l, [this, l] {
        if (syncing_)
            return;
        selected_.assign(items_.size(), false);
        for (auto* it : l->selectedItems())
            selected_[l->row(it)] = true;
    });
    QObject::connect(l, &QListWidget::itemDoubleClicked, l, [this] { dispatch([this] { DblClick.fire(index_); }); });
    return l;
}

// syncing_ is set for the whole update, so the signals it triggers don't write back into ListIndex
// or selected_.
void ListBox::syncWidget()
{
    auto* l = qobject_cast<QListWidget*>(widget_);
    if (!l)
        return;
    syncing_ = true;
    static_cast<TabDelegate*>(l->itemDelegate())->stops = tabStops_;
    // MultiSelect 0 selects one row, 1 toggles rows on click, and any other value gives Qt's
    // extended selection with Shift and Ctrl.
    l->setSelectionMode(multiSelect_ == 0 ? QAbstractItemView::SingleSelection
                        : multiSelect_ == 1 ? QAbstractItemView::MultiSelection
                                            : QAbstractItemView::ExtendedSelection);
    // Rebuilding clears the widget's scroll position and selection, so it happens only when the
    // texts differ.
    if (shownItems(l->count(), [l](int i) { return l->item(i)->text(); }) != items_) {
        l->clear();
        l->addItems(items_);
    }
    l->setCurrentRow(listIndex_);
    if (multiSelect_)
        for (int i = 0; i < l->count() && i < int(selected_.size()); ++i)
            l->item(i)->setSelected(selected_[i]);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Base, toQColor(backColor_));
    pal.setColor(QPalette::Text, toQColor(foreColor_));
    l->setPalette(pal);
    syncing_ = false;
}

// Keeps one flag per item, adding false flags at the end when the list grows.
void ListBox::itemsChanged()
{
    selected_.resize(items_.size(), false);
    syncWidget();
}

// In single-select mode, the flags are reset so the only set flag is the ListIndex item.
void ListBox::selectionChanged()
{
    if (listIndex_ >= 0 && multiSelect_ == 0) {
        selected_.assign(items_.size(), false);
        selected_[listIndex_] = true;
    }
    syncWidget();
}

void ListBox::setMultiSelect(int m) { touch(); multiSelect_ = m; syncWidget(); }

// In single-select mode the answer comes from ListIndex alone, so only one index can be selected.
bool ListBox::Selected(int index) const
{
    touch();
    if (multiSelect_ == 0)
        return index == listIndex_;
    return index >= 0 && index < int(selected_.size()) && selected_[index];
}

// An index out of range is ignored. In single-select mode, True selects the item through
// setListIndex, which raises Click, and False changes nothing.
void ListBox::setSelected(int index, bool s)
{
    touch();
    if (index < 0 || index >= items_.size())
        return;
    selected_.resize(items_.size(), false);
    if (multiSelect_ == 0) {
        if (s)
            setListIndex(index);
        return;
    }
    selected_[index] = s;
    syncWidget();
}

int ListBox::SelCount() const
{
    touch();
    return int(std::count(selected_.begin(), selected_.end(), true));
}

void ListBox::setTabStops(const std::vector<double>& stops) { touch(); tabStops_ = stops; syncWidget(); }

ComboBox::ComboBox(Container* parent, const QString& name, int index) : ListControl(parent, name, index) {}

// Style 0 is editable and tracks typed text in text_. Other styles are plain drop-down lists. Only
// user activation changes the selection, not programmatic index changes.
QWidget* ComboBox::createWidget(QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setEditable(style_ == 0);
    QObject::connect(c, QOverload<int>::of(&QComboBox::activated), c, [this](int i) { selectFromWidget(i); });
    if (style_ == 0)
        QObject::connect(c, &QComboBox::editTextChanged, c, [this](const QString& t) {
            if (syncing_ || t == text_)
                return;
            text_ = t;
            dispatch([this] { Change.fire(index_); });
        });
    return c;
}

// In the editable style, the edit line is reset to text_, which may differ from every item.
void ComboBox::syncWidget()
{
    auto* c = qobject_cast<QComboBox*>(widget_);
    if (!c)
        return;
    syncing_ = true;
    if (shownItems(c->count(), [c](int i) { return c->itemText(i); }) != items_) {
        c->clear();
        c->addItems(items_);
    }
    c->setCurrentIndex(listIndex_);
    if (style_ == 0)
        c->setEditText(Text());
    syncing_ = false;
}

void ComboBox::itemsChanged() { syncWidget(); }
// Choosing an item copies its text into text_, so the editable style shows it.
void ComboBox::selectionChanged()
{
    if (listIndex_ >= 0)
        text_ = items_[listIndex_];
    syncWidget();
}

// The editable style returns whatever was typed; other styles return the selected item's text.
QString ComboBox::Text() const
{
    touch();
    if (style_ == 0)
        return text_;
    return ListControl::Text();
}

// An exact, case-sensitive match selects that item; otherwise the selection is kept. Change fires
// on every assignment.
void ComboBox::setText(const QString& t)
{
    touch();
    text_ = t;
    int i = int(items_.indexOf(t));
    if (i >= 0)
        listIndex_ = i;
    syncWidget();
    Change.fire(index_);
}

// ---- File system lists ----------------------------------------------------------------

FileListBox::FileListBox(Container* parent, const QString& name, int index) : ListBox(parent, name, index) {}

// An empty path gives an empty list. The pattern splits at ';' and "*.*" becomes "*", so names
// without a dot match too; "*.txt;*.*" becomes ["*.txt", "*"]. Only files are listed, sorted by
// name ignoring case. setItems clears the selection.
void FileListBox::reread()
{
    QStringList files;
    if (!path_.isEmpty()) {
        QDir dir(path_);
        QStringList patterns;
        for (const QString& p : pattern_.split(';', Qt::SkipEmptyParts))
            patterns << (p.trimmed() == QLatin1String("*.*") ? QStringLiteral("*") : p.trimmed());
        dir.setNameFilters(patterns);
        dir.setFilter(QDir::Files | QDir::NoDotAndDotDot);
        dir.setSorting(QDir::Name | QDir::IgnoreCase);
        files = dir.entryList();
    }
    setItems(files);
}

// The cleaned path must be an existing folder, else 76 is thrown. The list is always reread, but
// PathChange fires only when the path changed.
void FileListBox::setPath(const QString& p)
{
    touch();
    QString np = QDir::cleanPath(p);
    if (!QFileInfo(np).isDir())
        throw RuntimeError(76, QStringLiteral("Path not found"));
    const bool differs = np != path_;
    path_ = np;
    reread();
    if (differs)
        PathChange.fire(index_);
}

// The list is reread and PatternChange fires on every assignment, even of the same pattern.
void FileListBox::setPattern(const QString& p)
{
    touch();
    pattern_ = p;
    // Linux names are case-sensitive: match patterns without regard to case.
    reread();
    PatternChange.fire(index_);
}

QString FileListBox::FileName() const { touch(); return Text(); }

// A folder name sets Path, and a name with '*' or '?' sets Pattern. Any other name selects the
// matching listed file, and does nothing when no file matches.
void FileListBox::setFileName(const QString& f)
{
    touch();
    QFileInfo fi(f);
    if (fi.isDir()) {
        setPath(f);
        return;
    }
    if (f.contains('*') || f.contains('?')) {
        setPattern(f);
        return;
    }
    int i = int(items_.indexOf(f));
    if (i >= 0)
        setListIndex(i);
}

// The selection follows the same file name after rereading, or clears when that file is gone; no
// Click is raised.
void FileListBox::Refresh()
{
    touch();
    QString cur = Text();
    reread();
    int i = int(items_.indexOf(cur));
    listIndex_ = i;
    syncWidget();
}

DirListBox::DirListBox(Container* parent, const QString& name, int index) : ListBox(parent, name, index) {}

// parents_ starts with the current folder and then lists each ancestor up to the root; subdirs_
// holds full subfolder paths sorted ignoring case. For /usr/share, parents_ is ["/usr/share",
// "/usr", "/"]. The list shows "/", " usr", "  share", then the subfolders with three leading
// spaces.
void DirListBox::reread()
{
    parents_.clear();
    subdirs_.clear();
    QDir d(path_);
    QString cur = d.absolutePath();
    parents_ << cur;
    QDir up(cur);
    while (up.cdUp())
        parents_ << up.absolutePath();
    QDir here(cur);
    here.setFilter(QDir::Dirs | QDir::NoDotAndDotDot);
    here.setSorting(QDir::Name | QDir::IgnoreCase);
    for (const QString& s : here.entryList())
        subdirs_ << here.absoluteFilePath(s);
    // The parents from the root down, then the subfolders, each indented one step deeper.
    QStringList shown;
    for (int i = int(parents_.size()) - 1; i >= 0; --i) {
        QString n = QFileInfo(parents_[i]).fileName();
        // The root's fileName is empty, so its full path is shown instead.
        shown << QString(int(parents_.size()) - 1 - i, ' ') + (n.isEmpty() ? parents_[i] : n);
    }
    for (const QString& s : subdirs_)
        shown << QString(int(parents_.size()), ' ') + QFileInfo(s).fileName();
    syncing_ = true;
    setItems(shown);
    listIndex_ = int(parents_.size()) - 1;
    syncWidget();
    syncing_ = false;
    // The double-click handler is disconnected and reconnected on each reread, so only one handler
    // runs and it uses the current parents_ and subdirs_.
    if (widget_) {
        auto* l = qobject_cast<QListWidget*>(widget_);
        QObject::disconnect(l, &QListWidget::itemDoubleClicked, nullptr, nullptr);
        QObject::connect(l, &QListWidget::itemDoubleClicked, l, [this, l](QListWidgetItem* it) {
            int row = l->row(it);
            int np = int(parents_.size());
            // Display rows count from the root, while parents_ counts from the current folder.
            // With three parents, row 0 maps to parents_[2], the root. A subfolder row past the
            // end gives an empty path and is ignored.
            QString target = row < np ? parents_[np - 1 - row] : subdirs_.value(row - np);
            if (!target.isEmpty())
                dispatch([this, target] { setPath(target); });
        });
    }
}

void DirListBox::setPath(const QString& p)
{
    touch();
    QString np = QDir::cleanPath(p);
    if (!QFileInfo(np).isDir())
        throw RuntimeError(76, QStringLiteral("Path not found"));
    const bool differs = np != path_;
    path_ = np;
    reread();
    if (differs)
        Change.fire(index_);
}

// Negative indexes count up the chain: -1 is the current folder, -2 its parent, and so on. Indexes
// from 0 name subfolders. Any index out of range returns an empty string.
QString DirListBox::DirList(int index) const
{
    touch();
    if (index < 0) {
        int i = -index - 1;
        return i < parents_.size() ? parents_[i] : QString();
    }
    return index < subdirs_.size() ? subdirs_[index] : QString();
}

void DirListBox::Refresh() { touch(); reread(); }

// Style 2 is the non-editable list. The drive starts as the first root found and is selected, or
// "/" with no selection if none are found.
DriveListBox::DriveListBox(Container* parent, const QString& name, int index) : ComboBox(parent, name, index)
{
    style_ = 2;
    Refresh();
    drive_ = items_.isEmpty() ? QStringLiteral("/") : items_.first();
    listIndex_ = items_.isEmpty() ? -1 : 0;
}

namespace {
// Requiring a trailing slash excludes the folder itself and look-alikes: "/mnt" and "/mntx/a"
// fail, "/mnt/a" passes.
bool under(const QString& root, const char* folder)
{
    return root.startsWith(QLatin1String(folder) + QLatin1Char('/'));
}
} // namespace

// The home folder comes first, then "/", then mounts under /media, /run/media or /mnt. Duplicates
// are removed keeping the first occurrence, so the order stays stable.
QStringList driveRoots(const std::vector<Volume>& volumes, const QString& home)
{
    static const QList<QByteArray> networkTypes{"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs"};
    QStringList roots{home, QStringLiteral("/")};
    for (const Volume& v : volumes) {
        if (!(under(v.root, "/media") || under(v.root, "/run/media") || under(v.root, "/mnt")))
            continue;
        // A volume of one's own is a block device or a network share mounted whole.
        const bool device = v.device.startsWith("/dev/") || networkTypes.contains(v.fileSystem);
        if (device && !v.bindOfFolder)
            roots << v.root;
    }
    roots.removeDuplicates();
    return roots;
}

void DriveListBox::Refresh()
{
    touch();
    std::vector<Volume> volumes;
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
        if (!s.isValid() || !s.isReady())
            continue;
        const QByteArray sub = s.subvolume();
        // A subvolume other than empty or "/" marks a mount that binds part of another volume.
        volumes.push_back({s.rootPath(), s.device(), s.fileSystemType(), !sub.isEmpty() && sub != "/"});
    }
    setItems(driveRoots(volumes, QDir::homePath()));
}

// The drive must be an existing folder on valid, ready storage, else 68 is thrown. A root not yet
// in the list is added with AddItem and selected. Change fires only when the drive differs.
void DriveListBox::setDrive(const QString& d)
{
    touch();
    QString root = d;
    QStorageInfo si(root);
    if (!QFileInfo(root).isDir() || !si.isValid() || !si.isReady())
        throw RuntimeError(68, QStringLiteral("Device unavailable"));
    const bool differs = root != drive_;
    drive_ = root;
    int i = int(items_.indexOf(root));
    if (i < 0) {
        AddItem(root);
        i = int(items_.size()) - 1;
    }
    listIndex_ = i;
    syncWidget();
    if (differs)
        Change.fire(index_);
}

// ---- Frame and PictureBox --------------------------------------------------------------

ContainerControl::ContainerControl(Container* parent, const QString& name, int index) : Control(parent, name, index)
{
    // Control and Container each keep their own back color and font; both start equal. The client
    // size starts as the control's size.
    if (parent)
        Container::backColor_ = parent->BackColor();
    Control::backColor_ = Container::backColor_;
    Container::font_ = Control::font_;
    clientW_ = width_;
    clientH_ = height_;
}

// The layer is sized to the control before the surface shows it.
QWidget* ContainerControl::createWidget(QWidget* parent)
{
    auto* s = new SurfaceWidget(this, parent);
    setClientSizeInternal(width_, height_);
    return s;
}

void ContainerControl::syncWidget() { invalidate(); }
void ContainerControl::setBorderStyle(int s) { touch(); borderStyle_ = s; invalidate(); }
// These setters update both copies, so the widget side and the drawing side stay in step.
void ContainerControl::setBackColor(OleColor c) { touch(); Control::setBackColor(c); Container::setBackColor(c); }
void ContainerControl::setFont(const rt::Font& f) { touch(); Control::setFont(f); Container::setFont(f); }
void ContainerControl::setForeColor(OleColor c) { touch(); Control::setForeColor(c); Container::setForeColor(c); }
// Resizing the control also resizes the layer, keeping the drawing at its top-left.
void ContainerControl::setWidth(double v) { touch(); Control::setWidth(v); setClientSizeInternal(width_, height_); }
void ContainerControl::setHeight(double v) { touch(); Control::setHeight(v); setClientSizeInternal(width_, height_); }

void ContainerControl::fireMouse(int kind, int button, int shift, double x, double y)
{
    Control::fireMouse(kind, button, shift, x, y);
}
void ContainerControl::fireDragDrop(Control& source, double x, double y) { DragDrop.fire(index_, source, x, y); }
void ContainerControl::fireDragOver(Control& source, double x, double y, int state) { DragOver.fire(index_, source, x, y, state); }

Frame::Frame(Container* parent, const QString& name, int index) : ContainerControl(parent, name, index) {}

void Frame::setCaption(const QString& c) { touch(); caption_ = c; invalidate(); }

// Drawn at pixel scale. With BorderStyle 0, neither the border nor the caption is drawn. The gray
// border's top runs through the middle of the caption line. The caption's gap is filled with the
// back color so the line stops at the text, and the caption is drawn 8 pixels in.
void Frame::renderDecoration(QPainter& p)
{
    if (borderStyle_ == 0)
        return;
    p.save();
    QFont qf = Control::font_.toQFont();
    QFontMetricsF fm(qf, p.device());
    // Without a caption, the border's top sits one pixel down.
    const double top = caption_.isEmpty() ? 1 : fm.height() / 2;
    QRectF r(0.5, top, px(width_) - 1, px(height_) - top - 1);
    p.setPen(QColor(160, 160, 160));
    p.drawRect(r);
    if (!caption_.isEmpty()) {
        double w = fm.horizontalAdvance(caption_);
        p.fillRect(QRectF(6, 0, w + 4, fm.height()), toQColor(Control::backColor_));
        p.setFont(qf);
        p.setPen(toQColor(Control::foreColor_));
        p.drawText(QPointF(8, fm.ascent()), caption_);
    }
    p.restore();
}

PictureBox::PictureBox(Container* parent, const QString& name, int index) : ContainerControl(parent, name, index)
{
    Container::backColor_ = Control::backColor_ = vbButtonFace;
}

// With AutoSize, the control takes the picture's size plus two pixels per side when bordered. The
// background is then repainted, which erases any drawing; a null picture leaves just the back
// color.
void PictureBox::setPicture(const rt::Picture& p)
{
    touch();
    picture_ = p;
    if (autoSize_ && !p.isNull()) {
        const double b = borderStyle_ ? 4 * kTwipsPerPixel : 0;
        setWidth(twips(p.width()) + b);
        setHeight(twips(p.height()) + b);
    }
    // A new picture replaces the background and what was drawn on it.
    paintBackground(layer());
    invalidate();
}

// Reapplies the current picture so the new AutoSize setting takes effect at once, which also
// erases any drawing.
void PictureBox::setAutoSize(bool a) { touch(); autoSize_ = a; setPicture(picture_); }

void PictureBox::paintBackground(QImage& img)
{
    // The picture lies under the drawing and the controls; Cls keeps it.
    Container::paintBackground(img);
    // The picture is drawn at its natural pixel size at the top-left, never stretched.
    if (!picture_.isNull()) {
        QPainter p(&img);
        p.drawPixmap(0, 0, picture_);
    }
}

void PictureBox::renderDecoration(QPainter& p)
{
    if (borderStyle_) {
        p.save();
        p.setPen(QColor(128, 128, 128));
        p.drawRect(QRectF(0.5, 0.5, px(width_) - 1, px(height_) - 1));
        p.restore();
    }
}

// ---- Timer ---------------------------------------------------------------------------

Timer::Timer(Container* parent, const QString& name, int index) : Control(parent, name, index)
{
    // Timers are never visible and register with the form, which runs them; the destructor
    // unregisters.
    visible_ = false;
    form().registerTimer(this);
}

Timer::~Timer() { form().unregisterTimer(this); }

// A timer runs only when enabled, with a positive interval, on a loaded form that is not dead().
bool Timer::running() const
{
    const Form& f = const_cast<Timer*>(this)->form();
    return enabled_ && interval_ > 0 && f.loaded() && !f.dead();
}

// A negative interval is stored as 0, which stops the timer.
void Timer::setInterval(int ms)
{
    touch();
    interval_ = std::max(0, ms);
    reschedule();
}

void Timer::setEnabled(bool e)
{
    touch();
    enabled_ = e;
    reschedule();
}

// ---- Menu ----------------------------------------------------------------------------

Menu::Menu(Form* form, const QString& name, int index) : form_(form), name_(name), index_(index)
{
    // A top-level menu registers with its form; a submenu is appended to its parent's items in
    // creation order.
    form_->registerMenu(this);
}

Menu::Menu(Menu* parent, const QString& name, int index) : form_(parent->form_), parent_(parent), name_(name), index_(index)
{
    parent_->items_.push_back(this);
}

void Menu::setCaption(const QString& c) { caption_ = c; sync(); }
// Only a top-level menu's visibility makes the form rebuild its menus.
void Menu::setVisible(bool v) { visible_ = v; sync(); if (!parent_) form_->menusChanged(); }
void Menu::setEnabled(bool e) { enabled_ = e; sync(); }
void Menu::setChecked(bool c) { checked_ = c; sync(); }

// Top-level menus are reordered by the form. A submenu is taken out of its parent's list and
// reinserted at the position clamped to the list's range, so 99 among three others lands last.
void Menu::setPosition(int position)
{
    if (!parent_) {
        form_->moveMenu(this, position);
        return;
    }
    auto& items = parent_->items_;
    items.erase(std::remove(items.begin(), items.end(), this), items.end());
    items.insert(items.begin() + std::clamp<std::ptrdiff_t>(position, 0, std::ptrdiff_t(items.size())), this);
    form_->menusChanged();
}

// Does nothing until the menu has an action.
void Menu::sync()
{
    if (!action_)
        return;
    action_->setText(caption_);
    action_->setVisible(visible_);
    action_->setEnabled(enabled_);
    // Checkable follows Checked, so an unchecked item shows no check mark space.
    action_->setCheckable(checked_);
    action_->setChecked(checked_);
    // A caption of a single "-" turns the item into a separator.
    action_->setSeparator(caption_ == QLatin1String("-"));
}

// ---- MediaPlayer ---------------------------------------------------------------------

MediaPlayer::MediaPlayer(Container* parent, const QString& name, int index) : Control(parent, name, index)
{
    // The default size, in twips.
    height_ = 405;
    width_ = 2400;
}

MediaPlayer::~MediaPlayer() = default;

// The clip is created on first use. When playback ends, the buttons are refreshed and EndOfStream
// is raised through dispatch.
MediaClip& MediaPlayer::clip()
{
    if (!clip_) {
        clip_ = services().media->createClip();
        clip_->onEnd = [this] {
            if (widget_)
                syncWidget();
            dispatch([this] { EndOfStream.fire(index_); });
        };
    }
    return *clip_;
}

// Stops current playback. An empty name opens an empty clip and leaves the buttons disabled.
void MediaPlayer::setFileName(const QString& f)
{
    touch();
    clip().stop();
    fileName_ = f;
    if (f.isEmpty()) {
        clip().open(QString());
        syncWidget();
        return;
    }
    // If opening fails, the name is cleared and the buttons updated before the error goes on to
    // the caller.
    try {
        clip().open(f);
    } catch (...) {
        fileName_.clear();
        syncWidget();
        throw;
    }
    if (autoStart_)
        clip().play();
    syncWidget();
}

void MediaPlayer::Play()
{
    touch();
    if (!fileName_.isEmpty())
        clip().play();
    syncWidget();
}

// Stop never creates a clip; with none, it only refreshes the buttons.
void MediaPlayer::Stop()
{
    touch();
    if (clip_)
        clip_->stop();
    syncWidget();
}

// Without a file, Duration is 0 and no clip is created.
double MediaPlayer::Duration()
{
    touch();
    return fileName_.isEmpty() ? 0 : clip().duration();
}

bool MediaPlayer::playing() const { return clip_ && clip_->playing(); }

// The object names let syncWidget find the buttons later. Clicks go through dispatch to Play and
// Stop, as script calls would.
QWidget* MediaPlayer::createWidget(QWidget* parent)
{
    auto* bar = new QWidget(parent);
    auto* play = new QPushButton(QString::fromUtf8("\u25B6"), bar);
    auto* stop = new QPushButton(QString::fromUtf8("\u25A0"), bar);
    play->setObjectName("play");
    stop->setObjectName("stop");
    play->setToolTip(QStringLiteral("Play"));
    stop->setToolTip(QStringLiteral("Stop"));
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(play);
    layout->addWidget(stop);
    layout->addStretch();
    QObject::connect(play, &QPushButton::clicked, bar, [this] { dispatch([this] { Play(); }); });
    QObject::connect(stop, &QPushButton::clicked, bar, [this] { dispatch([this] { Stop(); }); });
    return bar;
}

// Both buttons are enabled only while a file name is set.
void MediaPlayer::syncWidget()
{
    if (!widget_)
        return;
    if (auto* play = widget_->findChild<QPushButton*>("play"))
        play->setEnabled(!fileName_.isEmpty());
    if (auto* stop = widget_->findChild<QPushButton*>("stop"))
        stop->setEnabled(!fileName_.isEmpty());
}

// ---- CommonDialog --------------------------------------------------------------------

CommonDialog::CommonDialog(Container* parent, const QString& name, int index) : Control(parent, name, index)
{
    visible_ = false;
}

void CommonDialog::ShowOpen() { touch(); show(false); }
void CommonDialog::ShowSave() { touch(); show(true); }

// The request is built from the stored properties. An empty result counts as cancel: FileName and
// FileTitle are cleared, and 32755 is thrown when CancelError is set.
void CommonDialog::show(bool save)
{
    FileDialogRequest r;
    r.save = save;
    r.title = dialogTitle_;
    r.filter = filter_;
    r.filterIndex = filterIndex_;
    r.initDir = initDir_;
    r.fileName = fileName_;
    const QString chosen = services().fileDialog->choose(r);
    // On success, FileName gets native path separators and FileTitle is the bare file name.
    if (chosen.isEmpty()) {
        fileName_.clear();
        fileTitle_.clear();
        if (cancelError_)
            throw RuntimeError(32755, QStringLiteral("Cancel was selected."));
        return;
    }
    fileName_ = QDir::toNativeSeparators(chosen);
    fileTitle_ = QFileInfo(chosen).fileName();
}

} // namespace rt
