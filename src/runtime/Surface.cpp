/*
 * Turns Qt input on a form's window into the runtime's key, mouse, focus, drag and menu events,
 * and runs every handler inside dispatch. Windowless controls drawn on a SurfaceWidget get their
 * mouse events through hit tests on it; windowed controls get theirs through a ControlFilter on
 * their widget. Both paths hand keys to handleKey and composed text to handleComposed. While the
 * one process-wide DragState is active, mouse events go to it and not to controls. Handlers may
 * unload the form, so most steps after a handler check form.dead() again.
 */
#include "runtime/Surface.h"

#include "runtime/Form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRubberBand>
#include <QToolTip>
#include <QVBoxLayout>

namespace rt {

// Only Shift, Control and Alt count; for example Shift+Control gives vbShiftMask | vbCtrlMask, and
// Meta or the keypad flag add nothing.
int vbShift(Qt::KeyboardModifiers m)
{
    int s = 0;
    if (m & Qt::ShiftModifier) s |= vbShiftMask;
    if (m & Qt::ControlModifier) s |= vbCtrlMask;
    if (m & Qt::AltModifier) s |= vbAltMask;
    return s;
}

// Takes a set of buttons: a press or release passes the single button that changed, a move passes
// every button held, so several bits can be set at once.
int vbButton(Qt::MouseButtons b)
{
    int r = 0;
    if (b & Qt::LeftButton) r |= vbLeftButton;
    if (b & Qt::RightButton) r |= vbRightButton;
    if (b & Qt::MiddleButton) r |= vbMiddleButton;
    return r;
}

// Returns 0 for a key with no code, and handleKey then goes by the event's text alone.
int vbKeyCode(const QKeyEvent* e)
{
    const int k = e->key();
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    // Keypad digits are tested before plain digits, so keypad 5 gives vbKeyNumpad0 + 5 and not the
    // digit's own code.
    if (keypad && k >= Qt::Key_0 && k <= Qt::Key_9)
        return vbKeyNumpad0 + (k - Qt::Key_0);
    // Qt's codes for letters and digits are their upper-case ASCII values, so they pass through
    // unchanged.
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return k;
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return k;
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return vbKeyF1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Backspace: return vbKeyBack;
    case Qt::Key_Tab: case Qt::Key_Backtab: return vbKeyTab;
    case Qt::Key_Return: case Qt::Key_Enter: return vbKeyReturn;
    case Qt::Key_Shift: return vbKeyShift;
    case Qt::Key_Control: return vbKeyControl;
    case Qt::Key_Alt: return vbKeyMenu;
    case Qt::Key_Escape: return vbKeyEscape;
    case Qt::Key_Space: return vbKeySpace;
    case Qt::Key_PageUp: return vbKeyPageUp;
    case Qt::Key_PageDown: return vbKeyPageDown;
    case Qt::Key_End: return vbKeyEnd;
    case Qt::Key_Home: return vbKeyHome;
    case Qt::Key_Left: return vbKeyLeft;
    case Qt::Key_Up: return vbKeyUp;
    case Qt::Key_Right: return vbKeyRight;
    case Qt::Key_Down: return vbKeyDown;
    case Qt::Key_Insert: return vbKeyInsert;
    case Qt::Key_Delete: return vbKeyDelete;
    // These keys get a keypad code only when the keypad flag is set, and a fixed code otherwise.
    case Qt::Key_Asterisk: return keypad ? vbKeyMultiply : 56;
    case Qt::Key_Plus: return keypad ? vbKeyAdd : 187;
    case Qt::Key_Minus: return keypad ? vbKeySubtract : 189;
    case Qt::Key_Period: return keypad ? vbKeyDecimal : 190;
    case Qt::Key_Slash: return keypad ? vbKeyDivide : 191;
    case Qt::Key_Comma: return 188;
    case Qt::Key_Semicolon: return 186;
    case Qt::Key_Apostrophe: return 222;
    default: return 0;
    }
}

// Returns true when the key was used up, so the caller keeps Qt's own handling from it; false
// hands it back to the widget.
bool handleKey(Form& form, Control* control, QKeyEvent* e, bool press)
{
    // The form's Default (or Cancel) button that is on screen and enabled.
    std::function<CommandButton*(Container&, bool)> findButton = [&](Container& c, bool wantDefault) -> CommandButton* {
        // Searches depth first in children order and goes into a nested container before the next
        // sibling, so the first match found wins.
        for (Control* ctl : c.children()) {
            if (auto* b = dynamic_cast<CommandButton*>(ctl)) {
                if ((wantDefault ? b->Default() : b->Cancel()) && b->shown() && b->Enabled())
                    return b;
            }
            if (Container* sub = ctl->asContainer())
                if (CommandButton* b = findButton(*sub, wantDefault))
                    return b;
        }
        return nullptr;
    };
    // A held key repeats as release and press pairs; dropping the repeated releases lets KeyDown
    // repeat while KeyUp fires once, at the real release.
    if (!press && e->isAutoRepeat())
        return true;
    int code = vbKeyCode(e);
    const int shift = vbShift(e->modifiers());
    bool swallow = false;
    dispatch([&] {
        if (code == 0 && e->text().isEmpty())
            return;
        if (code != 0) {
            // Handlers get k and may set it to 0 to cancel the key; the control's event and
            // KeyPress are then skipped and the widget never sees the key.
            int k = code;
            // The form sees the key first when it previews keys, or always when the key came from
            // the form's own surface, which has no control.
            if (form.KeyPreview() || !control) {
                press ? form.Form_KeyDown(k, shift) : form.Form_KeyUp(k, shift);
                if (k == 0) {
                    swallow = true;
                    return;
                }
            }
            if (control && !form.dead()) {
                press ? control->KeyDown.fire(control->Index(), k, shift) : control->KeyUp.fire(control->Index(), k, shift);
                if (k == 0) {
                    swallow = true;
                    return;
                }
            }
        }
        // KeyPress follows only a press, and only while the form is still loaded.
        if (!press || form.dead())
            return;
        // A layout that sends a letter and its combining accent sends one character.
        const QString text = e->text().normalized(QString::NormalizationForm_C);
        // Return, Escape and Backspace get their control codes; any other key counts only if it
        // typed one printable character, so Ctrl+C, whose text is below 32, fires no KeyPress.
        int ascii = 0;
        if (code == vbKeyReturn) ascii = 13;
        else if (code == vbKeyEscape) ascii = 27;
        else if (code == vbKeyBack) ascii = 8;
        else if (text.size() == 1 && text[0].unicode() >= 32) ascii = text[0].unicode();
        if (ascii == 0)
            return;
        const int typed = ascii;
        if (form.KeyPreview() || !control)
            form.Form_KeyPress(ascii);
        // The form's handler may already have set ascii to 0, and then the control's KeyPress is
        // skipped.
        if (ascii != 0 && control && !form.dead())
            control->KeyPress.fire(control->Index(), ascii);
        if (ascii == 0) {
            swallow = true;
            return;
        }
        // A changed character is typed only into a text box, replacing its selection; any other
        // control falls through with the original event.
        if (ascii != typed && control) {
            // A handler changed the key: type the new character instead.
            if (auto* tb = dynamic_cast<TextBox*>(control)) {
                tb->setSelText(QString(QChar(ascii)));
                swallow = true;
                return;
            }
        }
        // Enter clicks the focused button, else the Default button; Escape the Cancel button.
        if (ascii == 13 && dynamic_cast<CommandButton*>(control)) {
            if (control->Enabled())
                static_cast<CommandButton*>(control)->Click.fire(control->Index());
            swallow = true;
            return;
        }
        const bool multiLineText = control && dynamic_cast<TextBox*>(control) && static_cast<TextBox*>(control)->MultiLine();
        // A multi-line text box keeps Enter for a new line. With no enabled, visible Default or
        // Cancel button, the key is not used up and goes on to the widget.
        if (ascii == 13 && !multiLineText && !dynamic_cast<CommandButton*>(control)) {
            if (CommandButton* b = findButton(form, true)) {
                b->Click.fire(b->Index());
                swallow = true;
            }
        } else if (ascii == 27) {
            if (CommandButton* b = findButton(form, false)) {
                b->Click.fire(b->Index());
                swallow = true;
            }
        }
    });
    return swallow;
}

// Composed text goes to KeyPress only on a form that previews keys; otherwise it returns false and
// the widget takes the text itself.
bool handleComposed(Form& form, Control* control, const QString& committed)
{
    if (!form.KeyPreview() || committed.isEmpty())
        return false;
    const QString text = committed.normalized(QString::NormalizationForm_C);
    dispatch([&] {
        // Characters below 32 are skipped, and the loop stops once a handler unloads the form.
        // Handlers cannot cancel composed text, since the result is true whatever they set.
        for (QChar ch : text) {
            if (form.dead())
                return;
            int ascii = ch.unicode();
            if (ascii < 32)
                continue;
            form.Form_KeyPress(ascii);
            if (ascii != 0 && control && !form.dead())
                control->KeyPress.fire(control->Index(), ascii);
        }
    });
    return true;
}

void takeComposedKeys(QWidget* w, const Form& form)
{
    // Qt sends input-method events only to widgets with this attribute; it is turned on here and
    // never turned off.
    if (form.KeyPreview())
        w->setAttribute(Qt::WA_InputMethodEnabled);
}

// ---- Drag ----------------------------------------------------------------------------

DragState& DragState::get()
{
    // A function-local static, so there is at most one drag at a time across all forms.
    static DragState s;
    return s;
}

QPoint DragState::controlGlobalTopLeft(Control* c)
{
    Form& f = c->form();
    // With no window the result is (0, 0), so the grab offset becomes the mouse point itself and
    // begin replaces it with the centre.
    if (!f.window() || !f.window()->surface())
        return QPoint();
    QPointF p = c->formPos();
    return f.window()->surface()->mapToGlobal(QPoint(qRound(px(p.x())), qRound(px(p.y()))));
}

void DragState::begin(Control* source, const QPoint& global)
{
    // Ends any earlier drag and hides its outline before this one starts.
    cancel();
    source_ = source;
    QPoint tl = controlGlobalTopLeft(source);
    grabOffset_ = global - tl;
    // A grab point outside the control is replaced by its centre; a control 100 by 40 pixels gets
    // the offset (50, 20).
    if (grabOffset_.x() < 0 || grabOffset_.y() < 0 || grabOffset_.x() > px(source->Width()) || grabOffset_.y() > px(source->Height()))
        grabOffset_ = QPoint(qRound(px(source->Width()) / 2), qRound(px(source->Height()) / 2));
    last_ = global;
    over_ = nullptr;
    overContainer_ = nullptr;
    showOutline(global);
}

void DragState::showOutline(const QPoint& global)
{
    if (!source_)
        return;
    Form& f = source_->form();
    if (!f.window() || !f.window()->surface())
        return;
    SurfaceWidget* s = f.window()->surface();
    // The outline is made once, as a child of the source form's surface, and then reused; Qt clips
    // a child widget to its parent.
    if (!outline_) {
        outline_ = new QRubberBand(QRubberBand::Rectangle, s);
    }
    // The outline's top-left is the mouse point less the grab offset, so the point grabbed stays
    // under the mouse.
    QPoint tl = s->mapFromGlobal(global - grabOffset_);
    outline_->setGeometry(QRect(tl, QSize(qRound(px(source_->Width())), qRound(px(source_->Height())))));
    outline_->show();
}

void DragState::move(const QPoint& global)
{
    if (!source_)
        return;
    last_ = global;
    showOutline(global);
    // Outside every form nothing fires, and the control last entered keeps its place.
    Form* f = Forms::formAt(global);
    if (!f || !f->window())
        return;
    QPoint local = f->window()->surface()->mapFromGlobal(global);
    Container* inner = nullptr;
    double ix = 0, iy = 0;
    Control* target = f->controlAt(twips(local.x()), twips(local.y()), &inner, &ix, &iy);
    Control* src = source_;
    dispatch([&] {
        // When the control or container under the mouse changes, the old control gets vbLeave at
        // (0, 0) and the new one gets vbEnter; staying over it fires vbOver.
        if (target != over_ || inner != overContainer_) {
            if (over_)
                over_->DragOver.fire(over_->Index(), *src, 0, 0, vbLeave);
            over_ = target;
            overContainer_ = inner;
            if (target)
                target->DragOver.fire(target->Index(), *src, ix, iy, vbEnter);
            else if (inner)
                inner->fireDragOver(*src, ix, iy, vbEnter);
        } else if (target) {
            target->DragOver.fire(target->Index(), *src, ix, iy, vbOver);
        } else if (inner) {
            inner->fireDragOver(*src, ix, iy, vbOver);
        }
    });
}

void DragState::drop(const QPoint& global)
{
    if (!source_)
        return;
    Control* src = source_;
    // The drag is over before DragDrop fires; dropping outside every form just ends it.
    source_ = nullptr;
    over_ = nullptr;
    if (outline_)
        outline_->hide();
    Form* f = Forms::formAt(global);
    if (!f || !f->window())
        return;
    QPoint local = f->window()->surface()->mapFromGlobal(global);
    Container* inner = nullptr;
    double ix = 0, iy = 0;
    Control* target = f->controlAt(twips(local.x()), twips(local.y()), &inner, &ix, &iy);
    dispatch([&] {
        if (target)
            target->DragDrop.fire(target->Index(), *src, ix, iy);
        else if (inner)
            inner->fireDragDrop(*src, ix, iy);
    });
}

void DragState::cancel()
{
    source_ = nullptr;
    over_ = nullptr;
    overContainer_ = nullptr;
    if (outline_)
        outline_->hide();
}

// Called for a control that goes away, so that the drag does not keep a pointer to it as its
// source or as the control under the mouse.
void DragState::forget(Control* c)
{
    if (source_ == c || over_ == c)
        cancel();
}

// ---- Surface -------------------------------------------------------------------------

SurfaceWidget::SurfaceWidget(Container* owner, QWidget* parent) : QWidget(parent), owner_(owner), self_(this)
{
    // Mouse tracking lets moves with no button held arrive, for MouseMove and the pointer shape;
    // opaque painting tells Qt the owner covers the whole area.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

void SurfaceWidget::paintEvent(QPaintEvent* e)
{
    if (!owner_)
        return;
    QPainter p(this);
    // Controls wholly outside what is repainted (below the window's edge, say) are not drawn.
    owner_->renderWindowless(p, &e->region());
}

bool SurfaceWidget::event(QEvent* e)
{
    if (e->type() != QEvent::ToolTip || !owner_)
        return QWidget::event(e);
    // Tooltips come from the windowless control under the point; an empty tip hides any shown tip,
    // and the event counts as handled either way.
    auto* help = static_cast<QHelpEvent*>(e);
    Control* c = owner_->windowlessAt(twips(help->pos().x()), twips(help->pos().y()), true);
    const QString tip = c ? c->ToolTipText() : QString();
    if (tip.isEmpty()) {
        QToolTip::hideText();
        e->ignore();
    } else {
        QToolTip::showText(help->globalPos(), tip, this);
    }
    return true;
}

// x and y are in twips on this surface.
Control* SurfaceWidget::target(double x, double y)
{
    Control* c = owner_->windowlessAt(x, y, true);
    if (c && !c->Enabled())
        return nullptr;   // a disabled control passes the mouse to its container
    return c;
}

bool SurfaceWidget::dragTook(QMouseEvent* e)
{
    const QPoint global = e->globalPosition().toPoint();
    // The last mouse point is recorded for every event, even the ones the drag does not take.
    setLastMouseGlobal(global);
    DragState& d = DragState::get();
    if (!d.active())
        return false;
    // While a drag is on, a move moves it and a press or release drops it.
    e->type() == QEvent::MouseMove ? d.move(global) : d.drop(global);
    return true;
}

void SurfaceWidget::mousePressEvent(QMouseEvent* e)
{
    if (!owner_ || dragTook(e))
        return;
    DragState& d = DragState::get();
    const double x = twips(e->position().x()), y = twips(e->position().y());
    Control* c = target(x, y);
    // The pressed control takes the moves and the release that follow; pressedOnOwner_ tells a
    // press on the owner's bare area apart from no press on this surface.
    pressed_ = c;
    pressedOnOwner_ = c == nullptr;
    const int button = vbButton(e->button());
    const int shift = vbShift(e->modifiers());
    QPointer<SurfaceWidget> guard(this);
    // An automatic drag starts on the press, and no MouseDown fires for it.
    if (c && c->DragMode() == vbAutomatic) {
        d.begin(c, e->globalPosition().toPoint());
        return;
    }
    fireAt(c, kMouseDown, button, shift, x, y);
}

// A control gets coordinates from its own Left and Top, the owner gets surface coordinates; x =
// 1500 over a control at Left 1000 gives 500.
void SurfaceWidget::fireAt(Control* c, int kind, int button, int shift, double x, double y)
{
    Container* owner = owner_;
    dispatch([&] {
        if (c)
            c->fireMouse(kind, button, shift, x - c->Left(), y - c->Top());
        else
            owner->fireMouse(kind, button, shift, x, y);
    });
}

void SurfaceWidget::mouseMoveEvent(QMouseEvent* e)
{
    if (!owner_ || dragTook(e))
        return;
    const double x = twips(e->position().x()), y = twips(e->position().y());
    const int button = vbButton(e->buttons());
    const int shift = vbShift(e->modifiers());
    // While a button is held after a press here, moves go to the pressed control, or to the owner,
    // even outside it.
    Control* c = (button && (pressed_ || pressedOnOwner_)) ? pressed_ : target(x, y);
    // A windowless control shows its own mouse pointer while the mouse is over it.
    const int pointer = c ? c->MousePointer() : 0;
    // Set on every move, so the pointer follows whichever control the mouse is over, or the
    // pressed one while it holds the mouse.
    if (pointer == vbCustom)
        setCursor(c->MouseIcon());
    else if (pointer == vbHourglass)
        setCursor(Qt::WaitCursor);
    else if (pointer == vbUpArrow)
        setCursor(Qt::UpArrowCursor);
    else if (pointer == vbCrosshair)
        setCursor(Qt::CrossCursor);
    else if (pointer != 0)
        setCursor(Qt::ArrowCursor);
    else
        unsetCursor();
    fireAt(c, kMouseMove, button, shift, x, y);
}

void SurfaceWidget::mouseReleaseEvent(QMouseEvent* e)
{
    if (!owner_)
        return;
    if (dragTook(e)) {
        pressed_ = nullptr;
        pressedOnOwner_ = false;
        return;
    }
    const double x = twips(e->position().x()), y = twips(e->position().y());
    Control* c = pressed_;
    const bool onOwner = pressedOnOwner_;
    pressed_ = nullptr;
    pressedOnOwner_ = false;
    // A release whose press happened elsewhere fires nothing.
    if (!c && !onOwner)
        return;
    const int button = vbButton(e->button());
    const int shift = vbShift(e->modifiers());
    Container* owner = owner_;
    dispatch([&] {
        if (c) {
            const double lx = x - c->Left(), ly = y - c->Top();
            c->fireMouse(kMouseUp, button, shift, lx, ly);
            // The MouseUp handler may unload the form or hide or disable the control; Click then
            // does not fire.
            if (c->form().dead() || !c->Visible() || !c->Enabled())
                return;
            // Click needs the left button and the release still over the control that was pressed.
            if (button == vbLeftButton && owner->windowlessAt(x, y, true) == c)
                c->fireMouse(kClick, button, shift, lx, ly);
        } else {
            owner->fireMouse(kMouseUp, button, shift, x, y);
            if (button == vbLeftButton && !owner->form().dead())
                owner->fireMouse(kClick, button, shift, x, y);
        }
    });
}

void SurfaceWidget::mouseDoubleClickEvent(QMouseEvent* e)
{
    setLastMouseGlobal(e->globalPosition().toPoint());
    if (!owner_)
        return;
    const double x = twips(e->position().x()), y = twips(e->position().y());
    Control* c = target(x, y);
    // Recorded as a press would be, so the release Qt sends after a double click brings MouseUp
    // and, for the left button, Click.
    pressed_ = c;
    pressedOnOwner_ = c == nullptr;
    const int button = vbButton(e->button());
    const int shift = vbShift(e->modifiers());
    fireAt(c, kDblClick, button, shift, x, y);
}

void SurfaceWidget::keyPressEvent(QKeyEvent* e)
{
    // owner_->asControl() gives no control for the form's own surface, so the form itself gets the
    // key.
    if (!owner_ || !handleKey(owner_->form(), owner_->asControl(), e, true))
        QWidget::keyPressEvent(e);
}

void SurfaceWidget::keyReleaseEvent(QKeyEvent* e)
{
    if (!owner_ || !handleKey(owner_->form(), owner_->asControl(), e, false))
        QWidget::keyReleaseEvent(e);
}

void SurfaceWidget::focusInEvent(QFocusEvent* e)
{
    // Checked again on each focus, so a form that starts previewing keys later still gets composed
    // text here.
    if (owner_)
        takeComposedKeys(this, owner_->form());
    QWidget::focusInEvent(e);
}

void SurfaceWidget::inputMethodEvent(QInputMethodEvent* e)
{
    if (!owner_ || !handleComposed(owner_->form(), owner_->asControl(), e->commitString()))
        QWidget::inputMethodEvent(e);
}

// ---- Windowed controls' input ----------------------------------------------------------

// Puts an editor's caret at the character boundary nearest a point of the screen.
static void placeCaret(QWidget* editor, const QPoint& global)
{
    if (auto* e = qobject_cast<QLineEdit*>(editor))
        e->setCursorPosition(e->cursorPositionAt(e->mapFromGlobal(global)));
    else if (auto* e = qobject_cast<QPlainTextEdit*>(editor))
        e->setTextCursor(e->cursorForPosition(e->viewport()->mapFromGlobal(global)));
}

class ControlFilter : public QObject {
public:
    // Parented to the control's lifetime object, so the filter goes away with it.
    explicit ControlFilter(Control* c) : QObject(c->lifetime()), c_(c) {}
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        DragState& d = DragState::get();
        if (ev->type() == QEvent::MouseButtonPress || ev->type() == QEvent::MouseMove || ev->type() == QEvent::MouseButtonRelease)
            setLastMouseGlobal(static_cast<QMouseEvent*>(ev)->globalPosition().toPoint());
        switch (ev->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease: {
            // Set while the press is sent to the text box's editor again below, so the filter lets
            // that copy through.
            if (editorFirst_)
                return false;
            auto* e = static_cast<QMouseEvent*>(ev);
            const bool press = ev->type() == QEvent::MouseButtonPress;
            const bool move = ev->type() == QEvent::MouseMove;
            if (d.active()) {
                move ? d.move(e->globalPosition().toPoint()) : d.drop(e->globalPosition().toPoint());
                return true;
            }
            // Surfaces make their own mouse events, but an active drag still takes theirs first.
            if (dynamic_cast<SurfaceWidget*>(obj))
                return false;   // frames and picture boxes do their own
            if (press && c_->DragMode() == vbAutomatic) {
                d.begin(c_, e->globalPosition().toPoint());
                return true;
            }
            // The point may come from a viewport or another child, so it is mapped into the
            // control's widget first.
            QPointF pos = static_cast<QWidget*>(obj)->mapTo(c_->widget(), e->position().toPoint());
            const int b = vbButton(move ? e->buttons() : e->button()), s = vbShift(e->modifiers());
            const int kind = press ? kMouseDown : move ? kMouseMove : kMouseUp;
            Control* c = c_;
            if (auto* box = press ? dynamic_cast<TextBox*>(c) : nullptr) {
                // A text box puts its caret where it was pressed before its MouseDown runs, so
                // the handler reads the caret the press set.
                editorFirst_ = true;
                QCoreApplication::sendEvent(obj, ev);
                editorFirst_ = false;
                if (e->button() != Qt::LeftButton && box->AnyButtonPlacesCaret())
                    placeCaret(box->widget(), e->globalPosition().toPoint());
                dispatch([&] { c->fireMouse(kind, b, s, twips(pos.x()), twips(pos.y())); });
                return true;
            }
            dispatch([&] { c->fireMouse(kind, b, s, twips(pos.x()), twips(pos.y())); });
            // Moves and releases always reach the widget; a press is kept from it only when the
            // MouseDown handler began a drag.
            return press && d.active();
        }
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // Surfaces already send their keys to handleKey from their own key handlers.
            if (dynamic_cast<SurfaceWidget*>(obj))
                return false;
            return handleKey(c_->form(), c_, static_cast<QKeyEvent*>(ev), ev->type() == QEvent::KeyPress);
        case QEvent::InputMethod:
            // Text boxes handle composed text themselves.
            if (dynamic_cast<TextBox*>(c_) || dynamic_cast<SurfaceWidget*>(obj))
                return false;
            return handleComposed(c_->form(), c_, static_cast<QInputMethodEvent*>(ev)->commitString());
        case QEvent::FocusIn:
            // Text boxes take input methods themselves; on any other control the characters
            // they make go to a form that previews the keys (also when it began to later).
            if (!dynamic_cast<TextBox*>(c_) && !dynamic_cast<SurfaceWidget*>(obj))
                takeComposedKeys(static_cast<QWidget*>(obj), c_->form());
            // Focus moved by a popup, such as a menu or drop-down opening, fires neither GotFocus
            // nor LostFocus.
            if (static_cast<QFocusEvent*>(ev)->reason() != Qt::PopupFocusReason) {
                Control* c = c_;
                dispatch([c] { c->GotFocus.fire(c->Index()); });
            }
            // Returns false so the widget still handles the focus change.
            return false;
        case QEvent::FocusOut:
            if (static_cast<QFocusEvent*>(ev)->reason() != Qt::PopupFocusReason) {
                Control* c = c_;
                dispatch([c] { c->LostFocus.fire(c->Index()); });
            }
            return false;
        default:
            return false;
        }
    }

private:
    Control* c_;
    bool editorFirst_ = false;
};

void installControlFilter(Control* c, QWidget* w)
{
    // One filter serves both the widget and its viewport, so events from either reach the same
    // control.
    auto* f = new ControlFilter(c);
    w->installEventFilter(f);
    // Editors and lists take the mouse on their viewport.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
        area->viewport()->installEventFilter(f);
}

// ---- Form window ---------------------------------------------------------------------

FormWindow::FormWindow(Form* form) : QWidget(nullptr), form_(form)
{
    // Closing never deletes the window; closeEvent refuses it and leaves the choice to the form.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Every form keeps the size it was designed at (setClientSize), so its title bar offers
    // no maximize: minimize and close only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // With no margins or spacing the surface fills the client area; the menu bar sits above it.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    surface_ = new SurfaceWidget(form, this);
    takeComposedKeys(surface_, *form);
    layout->addWidget(surface_);
    setObjectName(form->Name());
}

QMenuBar* FormWindow::menuBar()
{
    if (!menuBar_) {
        menuBar_ = new QMenuBar(this);
        // setMenuBar puts the bar at the top of the layout, apart from its items, so its height
        // joins the window's size hint.
        static_cast<QVBoxLayout*>(layout())->setMenuBar(menuBar_);
    }
    return menuBar_;
}

void FormWindow::rebuildMenus()
{
    if (!form_)
        return;
    // Only top-level menus are checked; if none is visible the bar is hidden, not rebuilt.
    bool any = false;
    for (Menu* m : form_->menus())
        any = any || m->Visible();
    if (!any) {
        if (menuBar_)
            menuBar_->hide();
        return;
    }
    QMenuBar* bar = menuBar();
    // The whole tree is rebuilt each time, and each Menu gets its new action, plus its QMenu when
    // it has items.
    bar->clear();
    std::function<void(Menu*, QMenu*)> add = [&](Menu* m, QMenu* into) {
        // A menu without items fires Click when chosen; a menu with items fires Click as it opens,
        // before its items are shown.
        if (m->items().empty()) {
            QAction* a = into ? into->addAction(m->Caption()) : bar->addAction(m->Caption());
            m->action_ = a;
            QObject::connect(a, &QAction::triggered, this, [this, m] {
                if (form_)   // not once the form has let this window go
                    dispatch([m] { m->Click.fire(m->Index()); });
            });
        } else {
            QMenu* sub = into ? into->addMenu(m->Caption()) : bar->addMenu(m->Caption());
            m->menu_ = sub;
            m->action_ = sub->menuAction();
            QObject::connect(sub, &QMenu::aboutToShow, this, [this, m] {
                if (form_)
                    dispatch([m] { m->Click.fire(m->Index()); });
            });
            for (Menu* item : m->items())
                add(item, sub);
        }
        m->sync();
    };
    for (Menu* m : form_->menus())
        add(m, nullptr);
    bar->show();
}

void FormWindow::setClientSize(int w, int h)
{
    // Sizes are in pixels. If the menu bar is 22 pixels tall, a 400 by 300 surface gives a fixed
    // window of 400 by 322.
    surface_->setFixedSize(w, h);
    layout()->activate();
    setFixedSize(sizeHint());
}

void FormWindow::closeEvent(QCloseEvent* e)
{
    // The window never closes by itself; the form decides what the close box does.
    e->ignore();
    if (form_)
        form_->closeBoxPressed();
}

bool FormWindow::event(QEvent* e)
{
    // Form_Activate fires each time the window becomes active, and the event still goes on to
    // QWidget.
    if (form_ && e->type() == QEvent::WindowActivate) {
        Form* f = form_;
        dispatch([f] { f->Form_Activate(); });
    }
    return QWidget::event(e);
}

} // namespace rt
