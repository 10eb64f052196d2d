#pragma once
// Forms by name, their life cycle, event dispatch and ending the program.
#include "runtime/Controls.h"

#include <QEventLoop>
#include <QImage>
#include <functional>
#include <memory>
#include <vector>

namespace rt {

class FormWindow;

// Thrown by End(): unwinds the running handler and every handler that called it.
struct ProgramEnded {};

// A form's own properties (Caption, Visible, Left, ...) load nothing; Load, Show, Hide,
// SetFocus, capture and the drawing words load it. Its controls load it when read or set
// (runtime/Controls.h).
class Form : public Container {
public:
    explicit Form(const char* name);
    ~Form() override;
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const QString& Name() const { return name_; }

    // Life cycle. Load of a loaded form does nothing; Unload of an unloaded one does nothing
    // and runs no load. A form unloaded during its own Form_Load makes Load (and Show) throw
    // RuntimeError 364.
    void Load();
    void Show(int modal = 0);
    void Hide();
    void Unload();
    bool loaded() const { return loaded_; }
    // True once this instance was unloaded: its name now reaches a fresh instance.
    bool dead() const { return dead_; }

    QString Caption() const { return caption_; }
    void setCaption(const QString& c);
    bool Visible() const { return visible_; }
    void setVisible(bool v) { v ? Show() : Hide(); }
    bool Enabled() const { return enabled_; }
    void setEnabled(bool e);
    // Outer position and size in twips; the client size is fixed per form.
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    void setLeft(double l);
    void setTop(double t);
    void Move(double left, double top);
    void setClientSize(double w, double h);
    bool KeyPreview() const { return keyPreview_; }
    void setKeyPreview(bool k) { keyPreview_ = k; }
    int MousePointer() const { return mousePointer_; }
    void setMousePointer(int p);
    void setMouseIcon(const QCursor& c) { mouseIcon_ = c; setMousePointer(mousePointer_); }
    void SetFocus();
    void Refresh();
    void ZOrder(int position = 0);
    // The window as it looks now, for tests and tile pictures.
    QImage capture();

    // The screen's own way out (Return, Close, Cancel, Exit) run by the window's close box;
    // without one the close box unloads the form.
    std::function<void()> closeBox;
    // The close box does what a click on `button` does (its Return, Close, Cancel or Exit).
    void closeBoxClicks(Control& button);

    // Events.
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}
    virtual void Form_QueryUnload(int& Cancel, int UnloadMode) {}
    virtual void Form_Unload(int& Cancel) {}
    virtual void Form_Click() {}
    virtual void Form_DblClick() {}
    virtual void Form_MouseDown(int Button, int Shift, double X, double Y) {}
    virtual void Form_MouseMove(int Button, int Shift, double X, double Y) {}
    virtual void Form_MouseUp(int Button, int Shift, double X, double Y) {}
    virtual void Form_KeyDown(int& KeyCode, int Shift) {}
    virtual void Form_KeyUp(int& KeyCode, int Shift) {}
    virtual void Form_KeyPress(int& KeyAscii) {}
    virtual void Form_DragDrop(Control& Source, double X, double Y) {}
    virtual void Form_DragOver(Control& Source, double X, double Y, int State) {}
    virtual void Form_Paint() {}

    Form& form() override { return *this; }
    // The menu bar's titles in order.
    const std::vector<class Menu*>& menus() const { return menus_; }

private:
    RT_RUNTIME_SERVICES RT_FRIEND_Container RT_FRIEND_Control RT_FRIEND_Timer RT_FRIEND_Menu
    RT_FRIEND_MediaPlayer
    bool designing() const { return designing_; }
    bool loading() const { return loading_; }
    FormWindow* window() const { return window_; }
    void closeBoxPressed();
    void fireMouse(int kind, int button, int shift, double x, double y) override;
    void fireDragDrop(Control& source, double x, double y) override;
    void fireDragOver(Control& source, double x, double y, int state) override;
    void registerTimer(class Timer* t);
    void unregisterTimer(class Timer* t);
    void registerMenu(class Menu* m);
    void moveMenu(class Menu* m, int position);
    void menusChanged();
    void destroyQuietly();   // End: no events
    int showSerial() const { return showSerial_; }

    void createWindow();
    void dropWindow();
    // Orders the Tab key by TabIndex and, unless a control has the focus, gives it to the
    // first enabled one on screen.
    void focusFirstControl();
    void updateWindowSize();
    QString name_;
    QString caption_;
    bool designing_ = true;
    bool loaded_ = false;
    bool loading_ = false;
    bool unloading_ = false;
    bool dead_ = false;
    bool unloadedDuringLoad_ = false;
    bool visible_ = false;
    bool enabled_ = true;
    bool keyPreview_ = false;
    int mousePointer_ = 0;
    QCursor mouseIcon_;
    double left_ = -1, top_ = -1;   // -1: centred on the screen
    std::vector<class Timer*> timers_;
    std::vector<class Menu*> menus_;
    FormWindow* window_ = nullptr;
    int showSerial_ = 0;
};

class Forms {
public:
    using Factory = std::function<std::unique_ptr<Form>()>;
    static bool add(const char* name, Factory factory);
    // The current instance of a form by name, created with its design-time values when none.
    static Form& get(const QString& name);
    template <class T> static T& get() { return static_cast<T&>(get(QString::fromLatin1(T::FormName))); }
    static bool exists(const QString& name);
    // Every name a factory is registered under, in order of name.
    static QStringList names();
    // Tests: forgets a name added by the test (a stand-in for a screen not built yet) and
    // drops its instance without running events.
    static void remove(const QString& name);
    // Tests: puts `factory` under `name` (an empty one forgets the name), drops the current
    // instance without running events and gives back the factory that was there (empty
    // when none), so that a stand-in can be put in for one test and the screen restored.
    static Factory replace(const QString& name, Factory factory);
    static std::vector<Form*> loadedForms();
    // The form whose window is topmost at a global point.
    static Form* formAt(const QPoint& global);
    // Tests and End: drop every instance without running events.
    static void reset();
    static void flushGraveyard();

private:
    friend class Form;
    static void retire(Form* f);
};

template <class T> T& F() { return Forms::get<T>(); }

#define RT_FORM(T) public: static constexpr const char* FormName = #T;
#define RT_REGISTER_FORM(T) \
    static const bool rt_registered_##T = rt::Forms::add(T::FormName, [] { return std::unique_ptr<rt::Form>(new T()); });

// Unload(frmX) and Load(frmX) as free functions, for screens that read better that way.
inline void Unload(Form& f) { f.Unload(); }
inline void Load(Form& f) { f.Load(); }

// ---- Program and event dispatch ------------------------------------------------------
namespace App {
QString Title();
void setTitle(const QString& t);
bool ended();
bool testMode();
void setTestMode(bool on);
// Clears the ended state (tests).
void resetEnded();
// Which program is running.
enum class Program { Create, Play };
Program program();
void setProgram(Program p);
// Tests: runs while a form is shown modally, in place of waiting for it to close.
std::function<void(Form&)>& modalHandler();
// Font aliases and other start-up of the runtime.
void init();
}

// Ends the program at once: no further line of the running handler, or of its callers, runs.
[[noreturn]] void End();

// Runs one event's handler: traps End, reports an untrapped run-time error, and when the
// outermost handler is done frees unloaded forms and ends the program if no window is
// visible.
void dispatch(const std::function<void()>& handler);
int dispatchDepth();
// The form whose Timer's handler runs now (the innermost one); none outside such a handler.
const Form* timerForm();
// How many Timer handlers run now, each started inside a wait of the one before.
int timerDepth();
// Earliest due time of a running Timer control, or -1 (the virtual clock steps to it).
qint64 nextTimerDue();
// Where the last mouse event happened (drags start there).
QPoint lastMouseGlobal();
void setLastMouseGlobal(const QPoint& p);
// Between the steps of a long handler (a print's pages): the windows draw what waits to be
// drawn (a part uncovered, a caption changed) and the handler goes on. No user input is
// taken: the pointer is busy, clicks and keys made meanwhile are dropped when the handler is
// done (as after a slow load), and no timer fires until then.
void drawWhileBusy();
// One round of any wait of the screen's thread for work on another (the one loop of every
// wait: Jobs::wait, runApart, a wait for files, a picture's decoding budget, a print's pages):
// the events of `flags` are handled, the windows drawing; the timers of `waiting`, the window
// the wait belongs to, do not fire inside the handler that waits (once it is done, they do),
// while other windows' timers go on. With no window (null) every timer is held.
void waitRound(const Form* waiting, QEventLoop::ProcessEventsFlags flags);
// Runs `loop`, which handles events on the screen's thread inside a handler (a wait's round, a
// modal form's loop): a handler it runs that ends the program (End) does not throw through the
// loop's frames, which are Qt's and the window system's; the program's end is carried to here
// and thrown once `loop` returns.
void nestedEvents(const std::function<void()>& loop);
// A wait of the screen's thread is over: the timers it held fire once the handler is done.
void waitOver();
// Runs the jobs 0..jobs-1 on the pool's threads (runtime/Jobs.h), as many as there are cores
// (no more than there are jobs), each running the work `worker` made for it on the calling
// thread, which waits as Jobs::wait does (the windows drawing again on the screen's thread).
// The first exception a job throws stops the jobs not yet started and is thrown here once
// every thread is done.
void runWhileDrawing(size_t jobs, const std::function<std::function<void(size_t)>()>& worker);
// Screen.MousePointer.
void setScreenMousePointer(int pointer);
int screenMousePointer();

// A load that reads media files is slow: the readers call slowLoadStep() before each read.
// Inside a form's load the first call puts up the busy cursor; when the event that loaded
// the form is handled, the clicks and keys made meanwhile (still waiting in the window
// system's queue) are dropped rather than acted on, and the cursor goes back. Outside a
// load it does nothing.
void slowLoadStep();
// While a message box or dialog waits for the user during a slow load, the busy cursor
// steps aside.
class BusyCursorAside {
public:
    BusyCursorAside();
    ~BusyCursorAside();
    BusyCursorAside(const BusyCursorAside&) = delete;
    BusyCursorAside& operator=(const BusyCursorAside&) = delete;

private:
    bool aside_ = false;
};

} // namespace rt
