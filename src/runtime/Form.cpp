#include "runtime/Form.h"

#include "runtime/AfterHandler.h"
#include "runtime/FreedMemory.h"
#include "runtime/Jobs.h"
#include "runtime/WarmUp.h"

#include "runtime/ButtonWords.h"
#include "runtime/Services.h"
#include "runtime/Surface.h"
#include "runtime/Errors.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QScopeGuard>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <map>
#include <new>
#include <stdexcept>
#include <utility>

namespace rt {

namespace {

struct Registry {
    std::map<QString, Forms::Factory> factories;
    std::map<QString, std::unique_ptr<Form>> instances;
    std::vector<std::unique_ptr<Form>> graveyard;
};
Registry& registry()
{
    static Registry r;
    return r;
}

int g_depth = 0;
// The event loops of the screen's thread running inside a handler now (waits, modal forms),
// and, for each handler running, how many ran when it started: a handler started from inside
// such a loop sits above Qt's and the window system's own frames, which no exception may
// cross.
int g_loops = 0;
std::vector<int> g_loopsAtHandler;
// The program was ended by a handler that an event loop inside another handler ran: it is
// carried past the loop's frames, to be thrown in the handler that runs the loop once the loop
// returns (nestedEvents).
bool g_endCarried = false;

// The event loops running inside handlers now: those of the runtime's waits (nestedEvents)
// and those a dialog runs (exec).
int loopsNow()
{
    const QThread* thread = QThread::currentThread();
    return g_loops + (thread ? thread->loopLevel() : 0);
}
// The forms whose Timer's handler runs now, the innermost last.
std::vector<const Form*> g_timerForms;
// Forms being torn down (reset, unloaded, freed): what their widgets send meanwhile, such as
// the focus moving from a hidden box to the next, runs no handler, and no teardown starts
// inside another.
int g_teardown = 0;
class Teardown {
public:
    Teardown() { ++g_teardown; }
    ~Teardown() { --g_teardown; }
    Teardown(const Teardown&) = delete;
    Teardown& operator=(const Teardown&) = delete;
};
bool g_ended = false;
bool g_testMode = false;
bool g_everShown = false;
int g_serial = 0;
QString g_title = QStringLiteral("Corvandel");
App::Program g_program = App::Program::Create;
int g_screenPointer = 0;

// Slow loads: forms loading now, whether one of them read media, and whether the busy
// cursor it put up is on show.
int g_loads = 0;
bool g_slowLoad = false;
// While the screen's thread waits in the middle of a handler (drawWhileBusy, waitRound), the
// timers of the windows the waits belong to are held: they fire once the handler is done.
std::vector<const Form*> g_timersHeldFor;
bool g_busyCursor = false;
// Input waiting when a slow load's event is done was made during the load: it is taken
// from the queue for this long at most, and dropped.
constexpr int kDropInputMs = 100;

// Timers that run: ordered by due time, then by when they were armed.
std::vector<Timer*>& activeTimers()
{
    static std::vector<Timer*> v;
    return v;
}
qint64 g_timerSeq = 0;

void stopTimer(Timer* t)
{
    auto& v = activeTimers();
    v.erase(std::remove(v.begin(), v.end(), t), v.end());
}

void armClock()
{
    const qint64 next = nextUnheldTimerDue();
    if (next >= 0 && services().clock)
        services().clock->armWakeUp(next);
}

bool anyVisible()
{
    for (auto& [name, f] : registry().instances)
        if (f && f->loaded() && f->Visible())
            return true;
    return false;
}

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
        return true;
    default:
        return false;
    }
}

// Swallows every click and key delivered while it is installed.
class AllInputDropper : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* e) override { return isUserInput(e->type()); }
};

// Swallows the input delivered while it is installed, except inside a handler (a message
// box a timer opens meanwhile takes its clicks).
class InputDropper : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* e) override { return g_depth == 0 && isUserInput(e->type()); }
};

// What waits for the outermost handler to be done (whenHandled).
std::vector<std::function<void()>>& whenHandledQueue()
{
    static std::vector<std::function<void()>> queue;
    return queue;
}

void runWhenHandled()
{
    std::vector<std::function<void()>> queue = std::exchange(whenHandledQueue(), {});
    for (const std::function<void()>& f : queue)
        f();
}

// After a slow load the input made meanwhile is taken from the queue and dropped, then the
// busy cursor goes.
void finishSlowLoadInput()
{
    if (!g_slowLoad)
        return;
    g_slowLoad = false;   // a slow load started by an event taken here finishes on its own
    if (!g_ended) {
        if (QCoreApplication* app = QCoreApplication::instance()) {
            InputDropper dropper;
            app->installEventFilter(&dropper);
            QCoreApplication::processEvents(QEventLoop::AllEvents, kDropInputMs);
            app->removeEventFilter(&dropper);
        }
    }
    if (g_busyCursor) {
        g_busyCursor = false;
        QGuiApplication::restoreOverrideCursor();
    }
}

// Run when the outermost event is handled: the input of a slow load dropped, then what waited
// for the handler to be done run.
void finishSlowLoad()
{
    finishSlowLoadInput();
    if (!g_ended)
        runWhenHandled();
    else
        whenHandledQueue().clear();
}

// The busy cursor is up until the outermost event is handled, and the input made meanwhile is
// dropped then (finishSlowLoad).
void busyUntilHandled()
{
    g_slowLoad = true;
    if (!g_busyCursor && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        g_busyCursor = true;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

void endNow()
{
    g_ended = true;
    DragState::get().cancel();
    Forms::reset();
    if (!g_testMode)
        QCoreApplication::exit(0);
}

} // namespace

// ---- Program -------------------------------------------------------------------------

namespace App {
QString Title() { return g_title; }
void setTitle(const QString& t) { g_title = t; }
bool ended() { return g_ended; }
bool testMode() { return g_testMode; }
void setTestMode(bool on) { g_testMode = on; }
void resetEnded()
{
    g_ended = false;
    g_everShown = false;
}
Program program() { return g_program; }
std::function<void(Form&)>& modalHandler()
{
    static std::function<void(Form&)> handler;
    return handler;
}
void setProgram(Program p) { g_program = p; }
void init()
{
    // A window's title is exactly its caption: Qt appends the display name to every title
    // unless it is set and empty.
    QGuiApplication::setApplicationDisplayName(QString());
    freedMemoryGoesBack();
    // The font configuration read in the background since start-up is ready before any text
    // is measured.
    awaitFontWarmUp();
    // Arial and the dialog font measure as Liberation Sans, whose metrics match Arial's.
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    QApplication::setFont(Font().toQFont());
}
} // namespace App

void End()
{
    g_ended = true;
    throw ProgramEnded{};
}

int dispatchDepth() { return g_depth; }

const Form* timerForm() { return g_timerForms.empty() ? nullptr : g_timerForms.back(); }

int timerDepth() { return int(g_timerForms.size()); }

namespace {
// Load, Show and Unload called outside any handler (start-up code, tests) run as an event of
// their own for End, while a failed load still reaches the caller.
template <class F>
void outermost(F&& f)
{
    if (g_depth > 0) {
        f();
        return;
    }
    ++g_depth;
    g_loopsAtHandler.push_back(loopsNow());
    const auto level = qScopeGuard([] { g_loopsAtHandler.pop_back(); });
    try {
        f();
    } catch (const ProgramEnded&) {
        --g_depth;
        g_endCarried = false;
        endNow();
        Forms::flushGraveyard();
        finishSlowLoad();
        return;
    } catch (...) {
        --g_depth;
        finishSlowLoad();
        throw;
    }
    --g_depth;
    finishSlowLoad();
}
} // namespace

namespace {
// The box of an error no handler trapped; true when the user's answer ended the program.
bool reportUntrapped(int number, const QString& description)
{
    if (g_ended)
        return false;
    try {
        MsgBox(QStringLiteral("Run-time error '%1':\r\r%2").arg(number).arg(description), vbCritical);
    } catch (const ProgramEnded&) {
        return true;
    }
    return false;
}
} // namespace

void dispatch(const std::function<void()>& handler)
{
    if (g_ended && g_depth == 0 && !g_testMode)
        return;
    if (g_teardown > 0)
        return;
    ++g_depth;
    g_loopsAtHandler.push_back(loopsNow());
    bool endedHere = false;
    try {
        handler();
    } catch (const ProgramEnded&) {
        endedHere = true;
    } catch (const RuntimeError& e) {
        endedHere = reportUntrapped(e.number(), e.description());
    } catch (const std::bad_alloc&) {
        endedHere = reportUntrapped(err::OutOfMemory, errorDescription(err::OutOfMemory));
    } catch (const std::exception& e) {
        // Any other failure of a handler is reported like a run-time error; the program goes on.
        endedHere = reportUntrapped(err::InternalError, QString::fromLocal8Bit(e.what()));
    }
    --g_depth;
    const int loopsHere = g_loopsAtHandler.back();
    g_loopsAtHandler.pop_back();
    if (endedHere && g_depth > 0) {
        // The handler that called this one unwinds too: at once when it called it itself; when
        // an event loop it runs started this one, once that loop returns (nestedEvents), for
        // this handler was called from Qt's frames, which no exception crosses.
        if (loopsHere > g_loopsAtHandler.back()) {
            g_endCarried = true;
            return;
        }
        throw ProgramEnded{};
    }
    if (g_depth == 0) {
        // An end carried out of a loop that no wait of the runtime ran ends the program here.
        if (std::exchange(g_endCarried, false))
            endedHere = true;
        if (endedHere) {
            endNow();
        } else if (g_everShown && !anyVisible()) {
            // Never run on unseen.
            endNow();
        }
        Forms::flushGraveyard();
        finishSlowLoad();
    }
}

void whenHandled(std::function<void()> f)
{
    if (g_depth == 0) {
        f();
        return;
    }
    whenHandledQueue().push_back(std::move(f));
}

bool isUserInputEvent(QEvent::Type type) { return isUserInput(type); }

void drawWhileBusy()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || g_ended)
        return;
    // The pointer is busy, and the input the window system holds back now is dropped, until
    // the handler is done.
    if (g_depth > 0)
        busyUntilHandled();
    AllInputDropper dropper;
    app->installEventFilter(&dropper);
    waitRound(frontForm(), QEventLoop::ExcludeUserInputEvents);
    app->removeEventFilter(&dropper);
}

void nestedEvents(const std::function<void()>& loop)
{
    ++g_loops;
    {
        const auto back = qScopeGuard([] { --g_loops; });
        loop();
    }
    // A handler the loop ran ended the program: the handler running the loop unwinds now.
    if (g_endCarried && g_depth > 0) {
        g_endCarried = false;
        throw ProgramEnded{};
    }
}

void waitRound(const Form* waiting, QEventLoop::ProcessEventsFlags flags)
{
    if (!QCoreApplication::instance() || g_ended)
        return;
    g_timersHeldFor.push_back(waiting);
    const auto back = qScopeGuard([] { g_timersHeldFor.pop_back(); });
    nestedEvents([flags] { QCoreApplication::processEvents(flags); });
}

void waitOver()
{
    // A held timer that came due meanwhile fires once the handler that waited is done.
    static bool armLater = false;
    if (!g_timersHeldFor.empty() || armLater || !QCoreApplication::instance())
        return;
    armLater = true;
    whenHandled([] {
        armLater = false;
        if (!g_ended)
            armClock();
    });
}

void runWhileDrawing(size_t jobs, const std::function<std::function<void(size_t)>()>& worker)
{
    if (jobs == 0)
        return;
    const size_t threads = std::min(jobs, size_t(std::max(1, QThread::idealThreadCount())));
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    Jobs running;
    try {
        for (size_t t = 0; t < threads; ++t)
            running.add([&next, &failed, jobs, work = worker()] {
                try {
                    for (size_t i; !failed && (i = next++) < jobs;)
                        work(i);
                } catch (...) {
                    failed = true;
                    throw;
                }
            });
    } catch (...) {
        // A worker not made: the jobs started stop after the one each is on.
        failed = true;
        throw;
    }
    running.wait();
}

void setScreenMousePointer(int pointer)
{
    if (g_screenPointer != 0)
        QApplication::restoreOverrideCursor();
    g_screenPointer = pointer;
    if (pointer == vbHourglass)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (pointer == vbArrowHourglass)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else if (pointer != 0)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
}

int screenMousePointer() { return g_screenPointer; }

void slowLoadStep()
{
    if (g_loads == 0 || g_slowLoad)
        return;
    busyUntilHandled();
}

BusyCursorAside::BusyCursorAside() : aside_(g_busyCursor)
{
    if (aside_)
        QGuiApplication::restoreOverrideCursor();
}

BusyCursorAside::~BusyCursorAside()
{
    if (aside_)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

// ---- Timers --------------------------------------------------------------------------

void Timer::reschedule()
{
    stopTimer(this);
    if (running()) {
        due_ = services().clock->nowMs() + interval_;
        seq_ = ++g_timerSeq;
        activeTimers().push_back(this);
    }
    armClock();
}

qint64 nextTimerDue()
{
    qint64 next = -1;
    for (Timer* t : activeTimers())
        if (next < 0 || t->due_ < next)
            next = t->due_;
    return next;
}

namespace {
QPoint g_lastMouse;
}
QPoint lastMouseGlobal() { return g_lastMouse; }
void setLastMouseGlobal(const QPoint& p) { g_lastMouse = p; }

namespace {

// Whether `t` belongs to a window whose timers a wait holds now.
bool timerHeld(const Timer* t)
{
    if (g_timersHeldFor.empty())
        return false;
    const Form* f = &t->form();
    return std::any_of(g_timersHeldFor.begin(), g_timersHeldFor.end(),
                       [f](const Form* held) { return !held || held == f; });
}

} // namespace

qint64 nextUnheldTimerDue()
{
    qint64 next = -1;
    for (Timer* t : activeTimers())
        if (!timerHeld(t) && (next < 0 || t->due_ < next))
            next = t->due_;
    return next;
}

void fireDueTimers()
{
    if (!services().clock)
        return;
    const qint64 now = services().clock->nowMs();
    for (;;) {
        Timer* next = nullptr;
        for (Timer* t : activeTimers())
            if (t->due_ <= now && !timerHeld(t) &&
                (!next || t->due_ < next->due_ || (t->due_ == next->due_ && t->seq_ < next->seq_)))
                next = t;
        if (!next)
            break;
        // The next tick counts from this one; a late tick does not queue more.
        next->due_ = std::max(next->due_ + next->Interval(), now + 1);
        next->seq_ = ++g_timerSeq;
        Timer* t = next;
        g_timerForms.push_back(&t->form());
        const auto back = qScopeGuard([] { g_timerForms.pop_back(); });
        dispatch([t] { t->TimerEvent.fire(t->Index()); });
        if (g_ended)
            break;
    }
    armClock();
}

// ---- Form ----------------------------------------------------------------------------

Form::Form(const char* name) : name_(QString::fromLatin1(name))
{
    backColor_ = vbButtonFace;
    foreColor_ = vbButtonText;
    clientW_ = 11880;
    clientH_ = 8205;
}

Form::~Form()
{
    for (Timer* t : timers_)
        stopTimer(t);
    dropWindow();
    forgetButtonWords(*this);
}

void Form::dropWindow()
{
    if (window_) {
        window_->detach();
        window_->surface()->detach();
        window_->hide();
        window_->deleteLater();
        window_ = nullptr;
    }
    surface_ = nullptr;   // the controls' repaints go nowhere from now on
}

namespace {

// What a title bar keeps beside its words, in pixels: the window's icon and its three buttons as
// a common desktop draws them, and a margin on either side of the words.
constexpr int kTitleBarRoom = 32 + 3 * 46 + 2 * 8;

// A window narrower than its title (with the room its bar keeps) grows to it, as far as the
// screen allows; its controls keep their places, centred in the wider window, and a window
// the program centred stays centred.
void widenForTitle(FormWindow& window, const QString& title, int clientWidth, bool centred, OleColor back)
{
    const QFontMetrics fm(QFontDatabase::systemFont(QFontDatabase::TitleFont));
    int wanted = fm.horizontalAdvance(title) + kTitleBarRoom;
    if (const QScreen* s = window.screen() ? window.screen() : QGuiApplication::primaryScreen())
        wanted = std::min(wanted, s->availableGeometry().width() - (window.frameGeometry().width() - window.width()));
    window.layout()->setAlignment(window.surface(), Qt::AlignHCenter);
    const int width = std::max({clientWidth, window.sizeHint().width(), wanted});
    if (width == window.width())
        return;
    if (width > clientWidth) {
        // The room beside the controls in the form's own colour.
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, toQColor(back));
        window.setPalette(palette);
        window.setAutoFillBackground(true);
    }
    const int grown = width - window.width();
    window.setFixedWidth(width);
    if (centred)
        window.move(window.x() - grown / 2, window.y());
}

} // namespace

void Form::setCaption(const QString& c)
{
    caption_ = c;
    if (window_) {
        window_->setWindowTitle(c);
        widenForTitle(*window_, c, qRound(px(clientW_)), left_ < 0, BackColor());
    }
}

void Form::setEnabled(bool e)
{
    enabled_ = e;
    if (window_)
        window_->setEnabled(e);
}

void Form::setClientSize(double w, double h)
{
    setClientSizeInternal(w, h);
    updateWindowSize();
}

void Form::updateWindowSize()
{
    if (window_) {
        window_->setClientSize(qRound(px(clientW_)), qRound(px(clientH_)));
        widenForTitle(*window_, caption_, qRound(px(clientW_)), left_ < 0, BackColor());
    }
}

double Form::Left() const { return window_ ? twips(window_->x()) : std::max(0.0, left_); }
double Form::Top() const { return window_ ? twips(window_->y()) : std::max(0.0, top_); }
double Form::Width() const { return window_ ? twips(window_->frameGeometry().width()) : clientW_ + 120; }
double Form::Height() const { return window_ ? twips(window_->frameGeometry().height()) : clientH_ + 405; }
void Form::setLeft(double l) { Move(l, top_ < 0 ? Top() : top_); }
void Form::setTop(double t) { Move(left_ < 0 ? Left() : left_, t); }

void Form::Move(double left, double top)
{
    left_ = left;
    top_ = top;
    if (window_)
        window_->move(qRound(px(left)), qRound(px(top)));
}

void Form::setMousePointer(int p)
{
    mousePointer_ = p;
    if (!window_)
        return;
    if (p == vbCustom)
        window_->setCursor(mouseIcon_);
    else if (p == vbHourglass)
        window_->setCursor(Qt::WaitCursor);
    else if (p == vbArrowHourglass)
        window_->setCursor(Qt::BusyCursor);
    else
        window_->unsetCursor();
}

void Form::SetFocus()
{
    Load();
    if (window_) {
        window_->activateWindow();
        window_->surface()->setFocus();
    }
}

void Form::Refresh()
{
    if (window_)
        window_->surface()->repaint();
}

void Form::ZOrder(int position)
{
    if (window_)
        position == 0 ? window_->raise() : window_->lower();
}

QImage Form::capture()
{
    Load();
    if (!window_)
        return QImage();
    return window_->grab().toImage();
}

void Form::createWindow()
{
    window_ = new FormWindow(this);
    window_->setWindowTitle(caption_);
    window_->setWindowIcon(QApplication::windowIcon());
    setSurface(window_->surface());
    if (!layer_.isNull() && layer_.size() != QSize(qRound(px(clientW_)), qRound(px(clientH_))))
        setClientSizeInternal(clientW_, clientH_);
    window_->rebuildMenus();
    for (Control* c : children_)
        c->realize(window_->surface());
    updateWindowSize();
    setMousePointer(mousePointer_);
    window_->setEnabled(enabled_);
    if (left_ >= 0 && top_ >= 0) {
        window_->move(qRound(px(left_)), qRound(px(top_)));
    } else if (QScreen* s = QGuiApplication::primaryScreen()) {
        QRect avail = s->availableGeometry();
        QSize sz = window_->size();
        window_->move(avail.center() - QPoint(sz.width() / 2, sz.height() / 2));
    }
}

void Form::Load()
{
    if (loaded_ || loading_ || dead_)
        return;
    if (g_depth == 0) {
        outermost([this] { Load(); });
        return;
    }
    loading_ = true;
    loaded_ = true;
    createWindow();
    for (Timer* t : timers_)
        t->reschedule();
    struct Done {
        Form* f;
        ~Done()
        {
            f->loading_ = false;
            --g_loads;
        }
    } done{this};
    ++g_loads;
    Form_Load();
    if (unloadedDuringLoad_ || dead_)
        throw RuntimeError(364, QStringLiteral("Object was unloaded"));
}

void Form::Show(int modal)
{
    if (g_depth == 0) {
        outermost([this, modal] { Show(modal); });
        return;
    }
    Load();
    if (dead_)
        throw RuntimeError(364, QStringLiteral("Object was unloaded"));
    if (!window_)
        return;
    const bool wasVisible = visible_;
    visible_ = true;
    g_everShown = true;
    showSerial_ = ++g_serial;
    noteShown(*this);
    window_->show();
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        window_->raise();
        window_->activateWindow();
    }
    if (!wasVisible)
        focusFirstControl();
    if (!wasVisible && g_testMode)
        Form_Activate();
    if (modal && g_testMode) {
        // Tests answer a modal form as they answer a message box.
        if (App::modalHandler())
            App::modalHandler()(*this);
        if (g_ended)
            throw ProgramEnded{};
        return;
    }
    if (modal) {
        // A modal form: wait here until it is hidden or unloaded.
        const BusyCursorAside aside;
        QEventLoop loop;
        QPointer<FormWindow> w = window_;
        while (w && w->isVisible() && !g_ended)
            nestedEvents([&loop] { loop.processEvents(QEventLoop::WaitForMoreEvents); });
        if (g_ended)
            throw ProgramEnded{};
    }
}

void Form::Hide()
{
    Load();
    visible_ = false;
    if (window_)
        window_->hide();
}

void Form::Unload()
{
    if (!loaded_ || unloading_ || dead_)
        return;
    if (g_depth == 0) {
        outermost([this] { Unload(); });
        return;
    }
    unloading_ = true;
    int cancel = 0;
    try {
        Form_QueryUnload(cancel, vbFormCode);
        if (!cancel)
            Form_Unload(cancel);
    } catch (...) {
        unloading_ = false;
        throw;
    }
    unloading_ = false;
    if (cancel)
        return;
    if (loading_)
        unloadedDuringLoad_ = true;
    destroyQuietly();
}

void Form::destroyQuietly()
{
    if (dead_)
        return;
    {
        const Teardown tearingDown;
        dead_ = true;
        loaded_ = false;
        visible_ = false;
        for (Timer* t : timers_)
            stopTimer(t);
        for (Control* c : children_) {
            DragState::get().forget(c);
            if (auto* m = dynamic_cast<MediaPlayer*>(c))
                m->Stop();
        }
        for (Control* c : children_)
            c->unrealize();
        dropWindow();
        Forms::retire(this);
    }
    // This form may be freed here.
    if (g_depth == 0 && !g_testMode)
        Forms::flushGraveyard();
}

void Form::focusFirstControl()
{
    if (!window_)
        return;
    // Controls that take the focus by the Tab key, at any depth of frames and picture boxes.
    std::vector<Control*> order;
    std::function<void(const Container&)> collect = [&](const Container& c) {
        for (Control* ctl : c.children()) {
            if (Container* sub = ctl->asContainer()) {
                collect(*sub);
                continue;
            }
            QWidget* w = ctl->widget();
            if (w && ctl->TabStop() && (w->focusPolicy() & Qt::TabFocus))
                order.push_back(ctl);
        }
    };
    collect(*this);
    std::stable_sort(order.begin(), order.end(), [](Control* a, Control* b) { return a->TabIndex() < b->TabIndex(); });
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1]->widget(), order[i]->widget());
    // A control the screen gave the focus to keeps it.
    QWidget* current = window_->focusWidget();
    if (current && current != window_->surface())
        return;
    for (Control* c : order) {
        if (c->Enabled() && c->shown()) {
            c->widget()->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void Form::closeBoxClicks(Control& button)
{
    closeBox = [&button] { button.Click.fire(button.Index()); };
}

void Form::closeBoxPressed()
{
    dispatch([this] {
        if (closeBox) {
            closeBox();
            return;
        }
        int cancel = 0;
        Form_QueryUnload(cancel, vbFormControlMenu);
        if (cancel)
            return;
        unloading_ = true;
        try {
            Form_Unload(cancel);
        } catch (...) {
            unloading_ = false;
            throw;
        }
        unloading_ = false;
        if (!cancel)
            destroyQuietly();
    });
}

void Form::fireMouse(int kind, int button, int shift, double x, double y)
{
    switch (kind) {
    case 0: Form_MouseDown(button, shift, x, y); break;
    case 1: Form_MouseMove(button, shift, x, y); break;
    case 2: Form_MouseUp(button, shift, x, y); break;
    case 3: Form_Click(); break;
    case 4: Form_DblClick(); break;
    }
}

void Form::fireDragDrop(Control& source, double x, double y) { Form_DragDrop(source, x, y); }
void Form::fireDragOver(Control& source, double x, double y, int state) { Form_DragOver(source, x, y, state); }

void Form::registerTimer(Timer* t) { timers_.push_back(t); }

void Form::unregisterTimer(Timer* t)
{
    timers_.erase(std::remove(timers_.begin(), timers_.end(), t), timers_.end());
    stopTimer(t);
}

void Form::registerMenu(Menu* m) { menus_.push_back(m); }

void Form::moveMenu(Menu* m, int position)
{
    auto it = std::find(menus_.begin(), menus_.end(), m);
    if (it == menus_.end())
        return;
    menus_.erase(it);
    menus_.insert(menus_.begin() + std::clamp<std::ptrdiff_t>(position, 0, std::ptrdiff_t(menus_.size())), m);
    menusChanged();
}

void Form::menusChanged()
{
    if (window_) {
        window_->rebuildMenus();
        updateWindowSize();
    }
}

// ---- Forms ---------------------------------------------------------------------------

bool Forms::add(const char* name, Factory factory)
{
    registry().factories[QString::fromLatin1(name)] = std::move(factory);
    return true;
}

QStringList Forms::names()
{
    QStringList list;
    for (const auto& [name, factory] : registry().factories)
        list << name;
    return list;
}

bool Forms::exists(const QString& name) { return registry().factories.count(name) != 0; }

void Forms::remove(const QString& name)
{
    auto& r = registry();
    auto it = r.instances.find(name);
    if (it != r.instances.end() && it->second)
        it->second->destroyQuietly();   // retires the instance: `it` is gone
    r.instances.erase(name);
    r.factories.erase(name);
}

Forms::Factory Forms::replace(const QString& name, Factory factory)
{
    auto& r = registry();
    Factory old;
    if (auto f = r.factories.find(name); f != r.factories.end())
        old = f->second;
    remove(name);
    if (factory)
        r.factories[name] = std::move(factory);
    return old;
}

Form& Forms::get(const QString& name)
{
    auto& r = registry();
    auto it = r.instances.find(name);
    if (it != r.instances.end() && it->second)
        return *it->second;
    auto f = r.factories.find(name);
    if (f == r.factories.end())
        throw RuntimeError(424, QStringLiteral("Object required: ") + name);
    std::unique_ptr<Form> form = f->second();
    form->designing_ = false;
    Form& ref = *form;
    r.instances[name] = std::move(form);
    return ref;
}

std::vector<Form*> Forms::loadedForms()
{
    std::vector<Form*> v;
    for (auto& [name, f] : registry().instances)
        if (f && f->loaded())
            v.push_back(f.get());
    return v;
}

Form* Forms::formAt(const QPoint& global)
{
    Form* best = nullptr;
    for (auto& [name, f] : registry().instances) {
        if (!f || !f->loaded() || !f->Visible() || !f->window())
            continue;
        QRect r(f->window()->surface()->mapToGlobal(QPoint(0, 0)), f->window()->surface()->size());
        if (r.contains(global) && (!best || f->showSerial() > best->showSerial()))
            best = f.get();
    }
    return best;
}

void Forms::retire(Form* f)
{
    auto& r = registry();
    auto it = r.instances.find(f->Name());
    if (it != r.instances.end() && it->second.get() == f) {
        r.graveyard.push_back(std::move(it->second));
        r.instances.erase(it);
    }
}

void Forms::flushGraveyard()
{
    if (g_teardown > 0)
        return;   // the teardown under way frees them once it is done
    const Teardown tearingDown;
    auto& g = registry().graveyard;
    while (!g.empty()) {
        std::vector<std::unique_ptr<Form>> dead;
        dead.swap(g);
        dead.clear();
    }
}

void Forms::reset()
{
    auto& r = registry();
    {
        const Teardown tearingDown;
        std::vector<Form*> all;
        for (auto& [name, f] : r.instances)
            if (f)
                all.push_back(f.get());
        for (Form* f : all)
            f->destroyQuietly();
        r.instances.clear();
    }
    if (g_depth == 0)
        flushGraveyard();
    activeTimers().clear();
}

} // namespace rt
