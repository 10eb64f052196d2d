// What every control shares: geometry, visibility, focus, fonts, colours, widgets and loading its form.
#include "runtime/Controls.h"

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
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <cmath>

namespace rt {

// ---- Control -------------------------------------------------------------------------

Control::Control(Container* parent, const QString& name, int index)
    : parent_(parent), name_(name), index_(index)
{
    // Registering with the parent puts the new control on top. It starts with the parent's font.
    if (parent_) {
        parent_->addChild(this);
        font_ = parent_->Font();
    }
}

Control::~Control()
{
    // The lifetime object goes first. The drag state then forgets this control, and it leaves its
    // parent's list. The widget is deleted later, once the event loop runs.
    lifetime_.reset();
    DragState::get().forget(this);
    if (parent_)
        parent_->removeChild(this);
    if (widget_)
        widget_->deleteLater();
}

QObject* Control::lifetime()
{
    // Created on the first request; unrealize and the destructor destroy it.
    if (!lifetime_)
        lifetime_ = std::make_unique<QObject>();
    return lifetime_.get();
}

// Dereferences parent_, so the control needs a container.
Form& Control::form() const { return parent_->form(); }

void Control::touch() const
{
    Form& f = form();
    // Any property access on a form that is not designing, loaded, loading or dead loads that form
    // first.
    if (!f.designing() && !f.loaded() && !f.loading() && !f.dead())
        f.Load();
}

void Control::changed()
{
    // Only windowless controls report to the container's stale region; windowed ones repaint
    // through their widgets.
    if (!windowed() && parent_)
        parent_->invalidateControl(*this);
}

QRect Control::paintBounds() const
{
    // Bounds are in pixels and empty when the control is hidden. toAlignedRect rounds outward, so
    // a 10-pixel control at 0,0 gives a rectangle from -2,-2 that is 14 pixels square.
    if (!visible_)
        return {};
    // A pixel of margin on each side for pens and text drawn on the control's edge.
    return QRectF(px(left_), px(top_), px(width_), px(height_)).toAlignedRect().adjusted(-2, -2, 2, 2);
}

void Control::setContainer(Container* c)
{
    touch();
    // Moving to the same container does nothing. c must not be null.
    if (c == parent_)
        return;
    touch();
    if (parent_)
        parent_->removeChild(this);
    parent_ = c;
    parent_->addChild(this);
    // The widget changes parent only if the new container already has a surface.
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
// Sizes are clamped to zero.
void Control::setWidth(double v) { touch(); width_ = std::max(0.0, v); applyGeometry(); changed(); }
void Control::setHeight(double v) { touch(); height_ = std::max(0.0, v); applyGeometry(); changed(); }

// Left and top are always set, while a negative width or height keeps the current one. So
// Move(100, 200, -1, -1) only moves the control.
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
    // Hiding the drag source cancels the drag, but only when the control has a widget.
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

void Control::setTabStop(bool t)
{
    touch();
    tabStop_ = t;
    // With TabStop off the control can still take focus by click, just not by Tab.
    if (widget_)
        widget_->setFocusPolicy(t ? Qt::StrongFocus : Qt::ClickFocus);
}

void Control::applyCursor()
{
    if (!widget_)
        return;
    // Any pointer value other than the three handled here falls back to the inherited cursor.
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

void Control::ZOrder(int position)
{
    touch();
    // Position 0 brings the control to the front; any other value sends it to the back, both in
    // the list and among the widgets.
    if (parent_)
        parent_->raiseChild(this, position == 0);
    if (widget_)
        position == 0 ? widget_->raise() : widget_->lower();
}

void Control::Drag(int action)
{
    touch();
    DragState& d = DragState::get();
    if (action == vbBeginDrag) {
        // Only an enabled, shown control can start a drag. It starts from the last position of a
        // drag already in progress, or else from the last mouse position.
        if (!enabled_ || !shown())
            return;
        d.begin(this, d.active() ? d.lastGlobal() : lastMouseGlobal());
    } else if (action == vbEndDrag) {
        // EndDrag drops at the last position, and any other action cancels; both apply only if
        // this control is the source.
        if (d.source() == this)
            d.drop(d.lastGlobal());
    } else if (d.source() == this) {
        d.cancel();
    }
}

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

void Control::setFont(const rt::Font& f) { touch(); font_ = f; applyFont(); syncWidget(); changed(); }
void Control::setFontSize(double s) { touch(); rt::Font f = font_; f.Size = s; setFont(f); }
void Control::setFontBold(bool b) { touch(); rt::Font f = font_; f.Bold = b; setFont(f); }
void Control::setFontItalic(bool i) { touch(); rt::Font f = font_; f.Italic = i; setFont(f); }
void Control::setFontUnderline(bool u) { touch(); rt::Font f = font_; f.Underline = u; setFont(f); }
void Control::setFontName(const QString& n) { touch(); rt::Font f = font_; f.Name = n; setFont(f); }
void Control::setBackColor(OleColor c) { touch(); backColor_ = c; syncWidget(); changed(); }
void Control::setForeColor(OleColor c) { touch(); foreColor_ = c; syncWidget(); changed(); }

bool Control::hit(double x, double y) const
{
    return x >= 0 && y >= 0 && x < width_ && y < height_;
}

bool Control::shown() const
{
    // The control is shown only if it and every containing control are visible and the form is
    // Visible. A control with no container is never shown.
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

// Adds the offsets of each containing control up to the form, giving twips relative to the form's
// client area.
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

void Control::realize(QWidget* parentWidget)
{
    // Only windowed controls that have no widget yet are realised, and a null widget leaves the
    // control unrealised.
    if (!windowed() || widget_)
        return;
    QWidget* w = createWidget(parentWidget);
    if (!w)
        return;
    widget_ = w;
    // Array elements are named with their index, such as "Frame1(2)".
    w->setObjectName(index_ >= 0 ? QStringLiteral("%1(%2)").arg(name_).arg(index_) : name_);
    applyGeometry();
    applyFont();
    applyCursor();
    w->setToolTip(toolTip_);
    w->setEnabled(enabled_);
    if (!tabStop_)
        w->setFocusPolicy(Qt::ClickFocus);
    installControlFilter(this, w);
    // Every widget except a text box's routes composed keys to the form.
    if (!dynamic_cast<TextBox*>(this))
        takeComposedKeys(w, form());
    syncWidget();
    w->setVisible(visible_);
    // A container's widget becomes its surface, and its children are realised into it in turn.
    if (Container* sub = asContainer()) {
        sub->setSurface(static_cast<SurfaceWidget*>(w));
        for (Control* child : sub->children())
            child->realize(w);
    }
}

void Control::unrealize()
{
    // Children are unrealised before the container loses its surface.
    if (Container* sub = asContainer()) {
        for (Control* child : sub->children())
            child->unrealize();
        sub->setSurface(nullptr);
    }
    lifetime_.reset();   // before the widget hides: its focus leaving sends nothing here
    if (widget_) {
        // The surface is detached before it is deleted, and deletion waits for the event loop.
        if (auto* s = dynamic_cast<SurfaceWidget*>(widget_.data()))
            s->detach();
        widget_->hide();
        widget_->deleteLater();
        widget_ = nullptr;
    }
}

void Control::fireMouse(int kind, int button, int shift, double x, double y)
{
    // Any other kind of event is ignored.
    switch (kind) {
    case kMouseDown: MouseDown.fire(index_, button, shift, x, y); break;
    case kMouseMove: MouseMove.fire(index_, button, shift, x, y); break;
    case kMouseUp: MouseUp.fire(index_, button, shift, x, y); break;
    case kClick: Click.fire(index_); break;
    case kDblClick: DblClick.fire(index_); break;
    }
}

void Control::copyBaseEvents(const Control& o)
{
    // Copies the event handlers.
    Click = o.Click; DblClick = o.DblClick; Change = o.Change; GotFocus = o.GotFocus;
    LostFocus = o.LostFocus; MouseDown = o.MouseDown; MouseMove = o.MouseMove; MouseUp = o.MouseUp;
    KeyDown = o.KeyDown; KeyUp = o.KeyUp; KeyPress = o.KeyPress; DragDrop = o.DragDrop;
    DragOver = o.DragOver;
}

void Control::copyDesignFrom(const Control& o)
{
    // Copies design-time properties without touching, loading or updating any widget. Position,
    // visibility, name and index are set by the caller.
    left_ = o.left_; top_ = o.top_; width_ = o.width_; height_ = o.height_;
    enabled_ = o.enabled_; tag_ = o.tag_; toolTip_ = o.toolTip_; mousePointer_ = o.mousePointer_;
    mouseIcon_ = o.mouseIcon_; dragMode_ = o.dragMode_; font_ = o.font_; backColor_ = o.backColor_;
    foreColor_ = o.foreColor_; tabStop_ = o.tabStop_;
}

} // namespace rt
