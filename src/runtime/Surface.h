#pragma once
// Widgets behind forms, frames and picture boxes: they paint the windowless controls and
// turn mouse and keyboard input into the events of forms and controls.
#include "runtime/Controls.h"

#include <QWidget>

class QMenuBar;
class QRubberBand;

namespace rt {

class Form;

enum MouseKind { kMouseDown = 0, kMouseMove = 1, kMouseUp = 2, kClick = 3, kDblClick = 4 };

class SurfaceWidget : public QWidget {
public:
    SurfaceWidget(Container* owner, QWidget* parent);
    Container* owner() const { return owner_; }
    void detach() { owner_ = nullptr; }

protected:
    // Tooltips of the windowless controls.
    bool event(QEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void inputMethodEvent(QInputMethodEvent*) override;

private:
    // The windowless control (or the container itself when null) that took MouseDown.
    Control* target(double x, double y);
    // Notes where the mouse is; true when a drag in progress took the event.
    bool dragTook(QMouseEvent* e);
    // Raises a mouse event on a windowless control, or on the container when c is null.
    void fireAt(Control* c, int kind, int button, int shift, double x, double y);
    Container* owner_;
    QPointer<SurfaceWidget> self_;
    Control* pressed_ = nullptr;
    bool pressedOnOwner_ = false;
};

class FormWindow : public QWidget {
public:
    explicit FormWindow(Form* form);
    Form* form() const { return form_; }
    void detach() { form_ = nullptr; }
    SurfaceWidget* surface() const { return surface_; }
    QMenuBar* menuBar();
    void rebuildMenus();
    void setClientSize(int w, int h);

protected:
    void closeEvent(QCloseEvent*) override;
    bool event(QEvent*) override;

private:
    Form* form_;
    SurfaceWidget* surface_;
    QMenuBar* menuBar_ = nullptr;
};

// Key handling shared by surfaces and windowed controls: KeyPreview, KeyDown, KeyPress,
// KeyUp, Default and Cancel buttons. Returns true when the key was swallowed.
bool handleKey(Form& form, Control* control, QKeyEvent* e, bool press);
// The characters an input method made (a dead key and its letter, a compose sequence) on a
// control that is no text box: with KeyPreview each reaches the form's KeyPress, then the
// control's, as a typed key would. Returns true when the form took them.
bool handleComposed(Form& form, Control* control, const QString& committed);
// Lets the platform's input method act on a widget that is no text box while its form
// previews the keys.
void takeComposedKeys(QWidget* w, const Form& form);
int vbKeyCode(const QKeyEvent* e);
int vbShift(Qt::KeyboardModifiers m);
int vbButton(Qt::MouseButtons b);

// The drag in progress (one at a time).
class DragState {
public:
    static DragState& get();
    bool active() const { return source_ != nullptr; }
    Control* source() const { return source_; }
    void begin(Control* source, const QPoint& global);
    void move(const QPoint& global);
    void drop(const QPoint& global);
    void cancel();
    void forget(Control* c);
    QPoint lastGlobal() const { return last_; }

private:
    static QPoint controlGlobalTopLeft(Control* c);
    void showOutline(const QPoint& global);
    Control* source_ = nullptr;
    QPoint grabOffset_;   // pointer position within the source, pixels
    QPoint last_;
    QPointer<QRubberBand> outline_;
    Control* over_ = nullptr;
    Container* overContainer_ = nullptr;
};

// Installs the input filter that turns a windowed control's mouse and keys into events.
void installControlFilter(Control* c, QWidget* w);

} // namespace rt
