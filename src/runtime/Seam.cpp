/*
 * Each Seam accessor forwards to the matching member of the form, container, control, timer or
 * menu it is given, adding no checks or state of its own.
 */
#include "runtime/Seam.h"

#include "runtime/Surface.h"

namespace rt {

QWidget* Seam::window(const Form& f) { return f.window(); }
QWidget* Seam::surface(const Container& c) { return c.surface(); }
QWidget* Seam::widget(const Control& c) { return c.widget(); }
bool Seam::windowed(const Control& c) { return c.windowed(); }
void Seam::load(const Control& c) { c.touch(); }
bool Seam::shown(const Control& c) { return c.shown(); }
bool Seam::running(const Timer& t) { return t.running(); }
// The menu's QAction and QMenu are read straight from its fields rather than through a member
// call.
QAction* Seam::action(const Menu& m) { return m.action_; }
QMenu* Seam::menu(const Menu& m) { return m.menu_; }

} // namespace rt
