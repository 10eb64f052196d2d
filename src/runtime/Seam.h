#pragma once
// What the test kit reaches beneath the forms' public face: windows, widgets, timers, menus.
#include "runtime/Form.h"

class QAction;
class QMenu;
class QWidget;

namespace rt {

class Seam {
public:
    // The form's top-level window; null while it is not loaded.
    static QWidget* window(const Form& f);
    // Where a form, frame or picture box paints its windowless controls and takes the mouse.
    static QWidget* surface(const Container& c);
    // A windowed control's widget; null for windowless ones and while its form is unloaded.
    static QWidget* widget(const Control& c);
    static bool windowed(const Control& c);
    // Loads the control's form, as reading one of its properties does.
    static void load(const Control& c);
    // True when the control and its containers up to its form are visible.
    static bool shown(const Control& c);
    static bool running(const Timer& t);
    static QAction* action(const Menu& m);
    static QMenu* menu(const Menu& m);
};

} // namespace rt
