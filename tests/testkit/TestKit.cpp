/*
 * Test support for the runtime's screens. installTestServices() prepares the runtime once, and
 * reset() returns it to a known state around every ScreenTest; TearDown also fails the test for
 * scripted answers left unused or forms shown with no answer. The input helpers find the Qt widget
 * behind a runtime control and send mouse, key and input-method events to it synchronously, except
 * queueClick, which posts them. advance() and tick() drive the runtime's timers by a virtual
 * clock. UserEndsWaits and DrawsThroughWait install the file wait clock and act on the wait strip
 * each time the waiting program reads that clock.
 */
#include "testkit/TestKit.h"

#include <cmath>
#include <deque>
#include <algorithm>

#include "runtime/FileAccess.h"
#include "runtime/FileExecutor.h"
#include "runtime/ContrastRatio.h"
#include "runtime/Seam.h"
#include "runtime/Surface.h"
#include "runtime/TextFile.h"
#include "testkit/ScreenFileGuard.h"
#include "shell/RORozoModule.h"
#include "shell/TeacherPasswords.h"

#include <QComboBox>
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QThreadPool>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPointer>
#include <QKeyEvent>

#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <unistd.h>

namespace tk {

namespace {
// Scripted answers for modal forms, taken front first by the handler set in reset(); each modal
// form shown with none left adds its name to g_modalFailures.
std::deque<std::function<void(rt::Form&)>> g_modalAnswers;
std::vector<QString> g_modalFailures;
// The title right after init, restored by every reset().
QString g_startTitle;
} // namespace

namespace {

// No settings of the machine the tests run on count: an empty folder stands in for the system's.
void ignoreMachineSettings()
{
    // Static, so one empty folder serves the whole run; reset() calls this again so the system
    // folder and XDG_CONFIG_DIRS point back at it.
    static const QTemporaryDir none;
    rt::setSystemConfigFolder(none.path());
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(none.path()));
}

} // namespace

void installTestServices()
{
    ignoreMachineSettings();
    rt::App::setTestMode(true);
    rt::App::init();
    // The title is read after init, so reset() can restore what init set.
    g_startTitle = rt::App::Title();
    installDoubles();
}

void answerModal(std::function<void(rt::Form&)> answer) { g_modalAnswers.push_back(std::move(answer)); }

namespace {

// The threads of this program the system still counts: one that ended is counted until it has
// let go of all it held.
int threadsCounted()
{
    int n = 0;
    // /proc/self/task holds one entry per thread; names starting with a dot ("." and "..") are
    // skipped.
    if (DIR* tasks = ::opendir("/proc/self/task")) {
        while (const dirent* entry = ::readdir(tasks))
            n += entry->d_name[0] != '.';
        ::closedir(tasks);
    }
    return n;
}

} // namespace

void endThreads()
{
    // Waits up to 10 s for the pool and 10 s for the file threads, then polls once a millisecond,
    // at most 10,000 times, until only the calling thread is counted.
    QThreadPool::globalInstance()->waitForDone(10'000);
    rt::endFileThreads(std::chrono::seconds(10));
    for (int i = 0; i < 10'000 && threadsCounted() > 1; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool fileWorkDone()
{
    // The executor's threads leave once no work is left, queued or running, and are joined.
    const bool done = rt::endFileThreads(std::chrono::minutes(1));
    EXPECT_TRUE(done) << "the file executor still had work after a minute";
    return done;
}

void reset()
{
    g_modalAnswers.clear();
    g_modalFailures.clear();
    // Each modal form takes the next scripted answer. With none left, its name is recorded and the
    // handler returns at once, so the test goes on and TearDown reports it.
    rt::App::modalHandler() = [](rt::Form& f) {
        if (g_modalAnswers.empty()) {
            g_modalFailures.push_back(f.Name());
            return;
        }
        auto answer = std::move(g_modalAnswers.front());
        g_modalAnswers.pop_front();
        answer(f);
    };
    rt::DragState::get().cancel();
    rt::Forms::reset();
    rt::Forms::flushGraveyard();
    ResetRORozoModule();
    rt::App::resetEnded();
    rt::App::setProgram(rt::App::Program::Create);
    rt::App::setTitle(g_startTitle);
    rt::setScreenMousePointer(0);
    rt::setLastMouseGlobal(QPoint());
    rt::clearWriteFailure();
    rt::setGroupChangeRefused(false);
    ignoreMachineSettings();
    rt::forgetPictures();
    rt::setFileWaitClock({});
    // Cheap hashes: the real cost has a test of its own, which sets it itself.
    TeacherPasswords::setCost(1, 8192);
    TeacherPasswords::setInPlaceWriteFailure(0);
    TeacherPasswords::setInPlacePieces(0, nullptr);
    TeacherPasswords::setLockPatience(0, nullptr);
    TeacherPasswords::setWrittenWatch(nullptr);
    rt::setLockFailure(0);
    rt::setOpenForWritingFailure(0);
    // The doubles are installed last, over a runtime already reset.
    installDoubles();
}

void ScreenTest::SetUp() { reset(); }

void ScreenTest::TearDown()
{
    // Every leftover script is reported before reset() clears it, so a test that shows too few or
    // too many dialogs fails instead of passing silently.
    for (const QString& f : msgBox().failures)
        ADD_FAILURE() << "message box: " << f.toStdString();
    for (const QString& f : fileDialog().failures)
        ADD_FAILURE() << "file dialog: " << f.toStdString();
    if (!msgBox().answers.empty())
        ADD_FAILURE() << msgBox().answers.size() << " scripted message box answer(s) not used";
    for (const QString& f : g_modalFailures)
        ADD_FAILURE() << "unexpected modal form: " << f.toStdString();
    if (!g_modalAnswers.empty())
        ADD_FAILURE() << g_modalAnswers.size() << " scripted modal answer(s) not used";
    if (!fileDialog().answers.empty())
        ADD_FAILURE() << fileDialog().answers.size() << " scripted file dialog answer(s) not used";
    endTestStandIns();
    reset();
}

namespace {

// The widget that receives the mouse for a control and the point there (pixels).
struct Spot {
    QWidget* widget = nullptr;
    QPoint local;
};

// Loads the control so its widget exists. A windowed control is hit inside its own widget at the
// fractions fx, fy of its size: width 200 and fx 0.5 give x 100. A windowless one is hit on its
// container's surface at its own position, converted to pixels by rt::px.
Spot spotOf(rt::Control& c, double fx = 0.5, double fy = 0.5)
{
    rt::Seam::load(c);
    Spot s;
    if (rt::Seam::windowed(c)) {
        s.widget = rt::Seam::widget(c);
        if (s.widget)
            s.local = QPoint(int(s.widget->width() * fx), int(s.widget->height() * fy));
        return s;
    }
    rt::Container* box = c.container();
    s.widget = box ? rt::Seam::surface(*box) : nullptr;
    s.local = QPoint(int(rt::px(c.Left() + c.Width() * fx)), int(rt::px(c.Top() + c.Height() * fy)));
    return s;
}

void sendMouse(QWidget* w, QEvent::Type type, const QPoint& local, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // A null widget, or one deleted by earlier events, gets no event.
    QPointer<QWidget> guard(w);
    if (!guard)
        return;
    QMouseEvent e(type, QPointF(local), QPointF(w->mapToGlobal(local)), button, buttons, mods);
    QApplication::sendEvent(w, &e);
}

Qt::MouseButton qtButton(int b)
{
    // Any value other than right or middle is taken as the left button.
    return b == rt::vbRightButton ? Qt::RightButton : b == rt::vbMiddleButton ? Qt::MiddleButton : Qt::LeftButton;
}

Qt::KeyboardModifiers qtMods(int shift)
{
    Qt::KeyboardModifiers m;
    if (shift & rt::vbShiftMask) m |= Qt::ShiftModifier;
    if (shift & rt::vbCtrlMask) m |= Qt::ControlModifier;
    if (shift & rt::vbAltMask) m |= Qt::AltModifier;
    return m;
}

// Both controls and windowless controls need their form visible; only windowed controls must also
// be shown themselves.
bool requireOnScreen(rt::Control& c, const char* what)
{
    if (!c.form().Visible()) {
        ADD_FAILURE() << what << ": form " << c.form().Name().toStdString() << " is not shown";
        return false;
    }
    if (rt::Seam::windowed(c) && !onScreen(c)) {
        ADD_FAILURE() << what << ": " << c.Name().toStdString() << "(" << c.Index() << ") is not shown";
        return false;
    }
    return true;
}

void keyEvent(QWidget* w, QEvent::Type type, int vbKey, int shift, bool autoRepeat, const QString& textOverride = QString())
{
    int qtKey = 0;
    QString text;
    Qt::KeyboardModifiers mods = qtMods(shift);
    // Letters share their codes with Qt's keys. The text is lower case unless Shift is held: 65
    // with no Shift gives 'a' (65 + 32).
    if (vbKey >= rt::vbKeyA && vbKey <= rt::vbKeyZ) {
        qtKey = vbKey;
        text = QString(QChar(shift & rt::vbShiftMask ? vbKey : vbKey + 32));
    } else if (vbKey >= rt::vbKey0 && vbKey <= rt::vbKey0 + 9) {
        qtKey = vbKey;
        text = QString(QChar(vbKey));
    } else if (vbKey >= rt::vbKeyNumpad0 && vbKey <= rt::vbKeyNumpad0 + 9) {
        qtKey = Qt::Key_0 + (vbKey - rt::vbKeyNumpad0);
        text = QString(QChar('0' + vbKey - rt::vbKeyNumpad0));
        mods |= Qt::KeypadModifier;
    } else if (vbKey >= rt::vbKeyF1 && vbKey < rt::vbKeyF1 + 12) {
        qtKey = Qt::Key_F1 + (vbKey - rt::vbKeyF1);
    } else {
        switch (vbKey) {
        case rt::vbKeyBack: qtKey = Qt::Key_Backspace; text = "\b"; break;
        case rt::vbKeyTab: qtKey = Qt::Key_Tab; text = "\t"; break;
        case rt::vbKeyReturn: qtKey = Qt::Key_Return; text = "\r"; break;
        case rt::vbKeyShift: qtKey = Qt::Key_Shift; break;
        case rt::vbKeyControl: qtKey = Qt::Key_Control; break;
        case rt::vbKeyMenu: qtKey = Qt::Key_Alt; break;
        case rt::vbKeyEscape: qtKey = Qt::Key_Escape; text = QString(QChar(27)); break;
        case rt::vbKeySpace: qtKey = Qt::Key_Space; text = " "; break;
        case rt::vbKeyPageUp: qtKey = Qt::Key_PageUp; break;
        case rt::vbKeyPageDown: qtKey = Qt::Key_PageDown; break;
        case rt::vbKeyEnd: qtKey = Qt::Key_End; break;
        case rt::vbKeyHome: qtKey = Qt::Key_Home; break;
        case rt::vbKeyLeft: qtKey = Qt::Key_Left; break;
        case rt::vbKeyUp: qtKey = Qt::Key_Up; break;
        case rt::vbKeyRight: qtKey = Qt::Key_Right; break;
        case rt::vbKeyDown: qtKey = Qt::Key_Down; break;
        case rt::vbKeyInsert: qtKey = Qt::Key_Insert; break;
        case rt::vbKeyDelete: qtKey = Qt::Key_Delete; break;
        case rt::vbKeyMultiply: qtKey = Qt::Key_Asterisk; text = "*"; mods |= Qt::KeypadModifier; break;
        case rt::vbKeyAdd: qtKey = Qt::Key_Plus; text = "+"; mods |= Qt::KeypadModifier; break;
        case rt::vbKeySubtract: qtKey = Qt::Key_Minus; text = "-"; mods |= Qt::KeypadModifier; break;
        // Other codes pass unchanged as the Qt key, with no text.
        default: qtKey = vbKey; break;
        }
    }
    // typeText uses the override for characters with no key code (key 0), which are then sent as
    // Key_unknown carrying the character as their text.
    if (!textOverride.isNull()) {
        text = textOverride;
        if (qtKey == 0)
            qtKey = Qt::Key_unknown;
    }
    QPointer<QWidget> guard(w);
    // Only the press carries text; the release carries none.
    QKeyEvent e(type, qtKey, mods, type == QEvent::KeyPress ? text : QString(), autoRepeat);
    if (guard)
        QApplication::sendEvent(w, &e);
}

// Keys go to the focused widget when it can take them, and to the form's surface otherwise; a form
// with no window after loading gets none.
QWidget* keyTarget(rt::Form& f)
{
    f.Load();
    if (!rt::Seam::window(f))
        return nullptr;
    QWidget* w = rt::Seam::window(f)->focusWidget();
    if (!w || !w->isVisible() || !w->isEnabled())
        w = rt::Seam::surface(f);
    return w;
}

} // namespace

void click(rt::Control& c, int button)
{
    if (!requireOnScreen(c, "click"))
        return;
    Spot s = spotOf(c);
    if (!s.widget)
        return;
    // The press reports the button as held; the release reports none held.
    sendMouse(s.widget, QEvent::MouseButtonPress, s.local, qtButton(button), qtButton(button));
    sendMouse(s.widget, QEvent::MouseButtonRelease, s.local, qtButton(button), Qt::NoButton);
}

// No on-screen check here. The events are posted, so Qt owns them and they are handled when the
// event loop runs, at takeQueuedInput() or later.
void queueClick(rt::Control& c)
{
    Spot s = spotOf(c);
    if (!s.widget) {
        ADD_FAILURE() << "queueClick: " << c.Name().toStdString() << " has no window";
        return;
    }
    const QPointF local(s.local), global(s.widget->mapToGlobal(s.local));
    QCoreApplication::postEvent(s.widget, new QMouseEvent(QEvent::MouseButtonPress, local, global, Qt::LeftButton,
                                                          Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(s.widget, new QMouseEvent(QEvent::MouseButtonRelease, local, global, Qt::LeftButton,
                                                          Qt::NoButton, Qt::NoModifier));
}

void takeQueuedInput() { QCoreApplication::processEvents(); }

void dblClick(rt::Control& c)
{
    if (!requireOnScreen(c, "dblClick"))
        return;
    Spot s = spotOf(c);
    if (!s.widget)
        return;
    // Qt's order for a double click: press, release, double-click, release.
    sendMouse(s.widget, QEvent::MouseButtonPress, s.local, Qt::LeftButton, Qt::LeftButton);
    sendMouse(s.widget, QEvent::MouseButtonRelease, s.local, Qt::LeftButton, Qt::NoButton);
    sendMouse(s.widget, QEvent::MouseButtonDblClick, s.local, Qt::LeftButton, Qt::LeftButton);
    sendMouse(s.widget, QEvent::MouseButtonRelease, s.local, Qt::LeftButton, Qt::NoButton);
}

void clickAt(rt::Form& f, double x, double y, int button)
{
    f.Load();
    if (!f.Visible()) {
        ADD_FAILURE() << "clickAt: form " << f.Name().toStdString() << " is not shown";
        return;
    }
    QWidget* w = rt::Seam::surface(f);
    QPoint local(int(rt::px(x)), int(rt::px(y)));
    // A windowed control there takes the click itself.
    if (QWidget* child = w->childAt(local)) {
        QPoint l = child->mapFrom(w, local);
        sendMouse(child, QEvent::MouseButtonPress, l, qtButton(button), qtButton(button));
        sendMouse(child, QEvent::MouseButtonRelease, l, qtButton(button), Qt::NoButton);
        return;
    }
    sendMouse(w, QEvent::MouseButtonPress, local, qtButton(button), qtButton(button));
    sendMouse(w, QEvent::MouseButtonRelease, local, qtButton(button), Qt::NoButton);
}

void mouseDown(rt::Control& c, int button, int shift)
{
    if (!requireOnScreen(c, "mouseDown"))
        return;
    Spot s = spotOf(c);
    // No widget check: sendMouse ignores a null widget.
    sendMouse(s.widget, QEvent::MouseButtonPress, s.local, qtButton(button), qtButton(button), qtMods(shift));
}

void mouseUp(rt::Control& c, int button, int shift)
{
    // Unlike mouseDown, there is no on-screen check, so a release is still sent after the control
    // is hidden.
    Spot s = spotOf(c);
    sendMouse(s.widget, QEvent::MouseButtonRelease, s.local, qtButton(button), Qt::NoButton, qtMods(shift));
}

void pressAt(rt::TextBox& box, int index, int button)
{
    if (!requireOnScreen(box, "pressAt"))
        return;
    const QString text = box.Text();
    if (index < 0 || index > text.size()) {
        ADD_FAILURE() << "pressAt: " << index << " is outside the text of " << box.Name().toStdString();
        return;
    }
    QWidget* w = rt::Seam::widget(box);
    QWidget* target = w;
    QPoint at;
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
        QTextCursor c(e->document());
        // One position is taken off for each '\n' before the index, as the document counts a line
        // break one shorter than Text: index 5 in "ab\r\ncd" becomes document position 4.
        c.setPosition(index - int(text.left(index).count(u'\n')));
        const QRect r = e->cursorRect(c);
        target = e->viewport();
        at = QPoint(r.left(), r.center().y());
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        // The cursor is moved only to read its rectangle and is put back, so the press itself
        // places it. Other widgets are pressed at their origin.
        const int kept = e->cursorPosition();
        e->setCursorPosition(index);
        const QRect r = e->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        e->setCursorPosition(kept);
        at = QPoint(r.left(), r.center().y());
    }
    sendMouse(target, QEvent::MouseButtonPress, at, qtButton(button), qtButton(button));
    sendMouse(target, QEvent::MouseButtonRelease, at, qtButton(button), Qt::NoButton);
}

void mouseMoveTo(rt::Form& f, double x, double y, int buttons)
{
    f.Load();
    QWidget* w = rt::Seam::surface(f);
    // Any nonzero `buttons` is sent as the left button held.
    sendMouse(w, QEvent::MouseMove, QPoint(int(rt::px(x)), int(rt::px(y))), Qt::NoButton,
              buttons ? Qt::LeftButton : Qt::NoButton);
}

namespace {
// Press, a move to halfway, a move to the target, then release, all sent to the source widget with
// points mapped into it. From global (100,100) to (300,200), the middle move goes to (200,150).
// The widget is checked after each step because a handler may delete it.
void dragToGlobal(rt::Control& source, const QPoint& global)
{
    if (!requireOnScreen(source, "drag"))
        return;
    Spot s = spotOf(source);
    if (!s.widget)
        return;
    QPointer<QWidget> w = s.widget;
    sendMouse(w, QEvent::MouseButtonPress, s.local, Qt::LeftButton, Qt::LeftButton);
    if (!w)
        return;
    const QPoint mid = (w->mapToGlobal(s.local) + global) / 2;
    sendMouse(w, QEvent::MouseMove, w->mapFromGlobal(mid), Qt::NoButton, Qt::LeftButton);
    if (!w)
        return;
    sendMouse(w, QEvent::MouseMove, w->mapFromGlobal(global), Qt::NoButton, Qt::LeftButton);
    if (!w)
        return;
    sendMouse(w, QEvent::MouseButtonRelease, w->mapFromGlobal(global), Qt::LeftButton, Qt::NoButton);
}
} // namespace

void drag(rt::Control& source, rt::Control& target)
{
    Spot t = spotOf(target);
    if (!t.widget) {
        ADD_FAILURE() << "drag: target not shown";
        return;
    }
    dragToGlobal(source, t.widget->mapToGlobal(t.local));
}

void dragTo(rt::Control& source, rt::Form& form, double x, double y)
{
    form.Load();
    QWidget* w = rt::Seam::surface(form);
    dragToGlobal(source, w->mapToGlobal(QPoint(int(rt::px(x)), int(rt::px(y)))));
}

void clickMenu(rt::Menu& m)
{
    // A menu missing from the menu bar, or one hidden or disabled, is a test failure.
    if (!rt::Seam::action(m)) {
        ADD_FAILURE() << "clickMenu: " << m.Name().toStdString() << " is not on a menu bar";
        return;
    }
    if (!rt::Seam::action(m)->isVisible() || !rt::Seam::action(m)->isEnabled()) {
        ADD_FAILURE() << "clickMenu: " << m.Name().toStdString() << " cannot be chosen";
        return;
    }
    // A menu with a submenu only has aboutToShow emitted, as opening it would; a leaf item is
    // triggered.
    if (rt::Seam::menu(m))
        emit rt::Seam::menu(m)->aboutToShow();
    else
        rt::Seam::action(m)->trigger();
}

void selectItem(rt::ListControl& list, int index)
{
    if (!requireOnScreen(list, "selectItem"))
        return;
    // The list takes its new row directly. A combo box also gets activated emitted, since
    // setCurrentIndex alone emits only the index-change signals.
    if (auto* l = qobject_cast<QListWidget*>(rt::Seam::widget(list)))
        l->setCurrentRow(index);
    else if (auto* cb = qobject_cast<QComboBox*>(rt::Seam::widget(list))) {
        cb->setCurrentIndex(index);
        emit cb->activated(index);
    }
}

void closeWindow(rt::Form& f)
{
    if (!rt::Seam::window(f)) {
        ADD_FAILURE() << "closeWindow: form " << f.Name().toStdString() << " has no window";
        return;
    }
    rt::Seam::window(f)->close();
}

void pressKey(rt::Form& f, int vbKey, int shift)
{
    keyDown(f, vbKey, shift);
    // A key that closes its window (Escape on a Cancel button) leaves no window to release it
    // on: the form may be freed already, and reloading it would show it again.
    const std::vector<rt::Form*> forms = rt::Forms::loadedForms();
    // The key is released only if the form is still loaded.
    if (std::find(forms.begin(), forms.end(), &f) != forms.end())
        keyUp(f, vbKey, shift);
}

void keyDown(rt::Form& f, int vbKey, int shift, bool autoRepeat)
{
    if (QWidget* w = keyTarget(f))
        keyEvent(w, QEvent::KeyPress, vbKey, shift, autoRepeat);
}

void keyUp(rt::Form& f, int vbKey, int shift)
{
    if (QWidget* w = keyTarget(f))
        keyEvent(w, QEvent::KeyRelease, vbKey, shift, false);
}

void typeCharacter(rt::Form& f, const QString& text)
{
    QWidget* w = keyTarget(f);
    if (!w)
        return;
    // Qt names a Latin-1 letter's key by its capital, as the platform does.
    const int key = text.size() == 1 && text[0].unicode() < 256 ? text[0].toUpper().unicode() : int(Qt::Key_unknown);
    QPointer<QWidget> guard(w);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString());
    if (guard)
        QApplication::sendEvent(w, &release);
}

void compose(rt::Form& f, const QString& text)
{
    QWidget* w = keyTarget(f);
    if (!w)
        return;
    // Sends a circumflex dead key. If the widget reports an input method enabled, the text is then
    // committed the way an input method commits it.
    QPointer<QWidget> guard(w);
    QKeyEvent dead(QEvent::KeyPress, Qt::Key_Dead_Circumflex, Qt::NoModifier, QString());
    QApplication::sendEvent(w, &dead);
    if (!guard)
        return;
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QApplication::sendEvent(w, &query);
    if (!query.value(Qt::ImEnabled).toBool())
        return;   // no input method acts here: the dead key made nothing
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(w, &commit);
}

void typeText(rt::TextBox& box, const QString& text)
{
    if (!requireOnScreen(box, "typeText"))
        return;
    QWidget* w = rt::Seam::widget(box);
    w->setFocus();
    // Letters and digits keep their key codes. Every other character is sent as key 0 carrying its
    // own text, and a line break as Return.
    for (QChar ch : text) {
        int key = ch.toUpper().unicode();
        if (!(key >= 'A' && key <= 'Z') && !(key >= '0' && key <= '9'))
            key = 0;
        // Upper-case characters are sent with Shift held.
        int shift = ch.isUpper() ? rt::vbShiftMask : 0;
        if (ch == '\r' || ch == '\n') {
            keyEvent(w, QEvent::KeyPress, rt::vbKeyReturn, 0, false);
            keyEvent(w, QEvent::KeyRelease, rt::vbKeyReturn, 0, false);
            continue;
        }
        keyEvent(w, QEvent::KeyPress, key, shift, false, QString(ch));
        keyEvent(w, QEvent::KeyRelease, key, shift, false, QString(ch));
    }
}

void advance(qint64 ms)
{
    VirtualClock& clock = virtualClock();
    const qint64 target = clock.now + ms;
    // Fires timers in order of their due time and moves the clock to each one, never backwards.
    // The loop stops when no timer is due (negative), the next is past the target, or the program
    // ended; then the clock lands on the target. Example: now 0, advance(250), with a timer due at
    // 100 and then at 200: both fire, and now ends at 250.
    for (;;) {
        const qint64 due = rt::nextTimerDue();
        if (due < 0 || due > target || rt::App::ended())
            break;
        clock.now = std::max(clock.now, due);
        rt::fireDueTimers();
    }
    clock.now = target;
}

void tick(rt::Timer& t, int n)
{
    if (!rt::Seam::running(t)) {
        ADD_FAILURE() << "tick: timer " << t.Name().toStdString() << " is not running";
        return;
    }
    // One handler run holds the unloaded forms until it is done, so `t` stays valid.
    rt::Timer* tp = &t;
    // The ticks run in one dispatch and stop early if a handler stops the timer.
    rt::dispatch([tp, n] {
        for (int i = 0; i < n && rt::Seam::running(*tp); ++i)
            tp->TimerEvent.fire(tp->Index());
    });
}

bool ended() { return rt::App::ended(); }

bool isLoaded(const QString& name)
{
    const std::vector<rt::Form*> forms = rt::Forms::loadedForms();
    return std::any_of(forms.begin(), forms.end(), [&](const rt::Form* f) { return f->Name() == name; });
}

QByteArray fileBytes(const QString& path)
{
    // The guard is off only for the length of the call.
    const ScreenFileGuardOff kits;
    QFile f(path);
    // A file that cannot be opened reads as empty bytes, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void putFileBytes(const QString& path, const QByteArray& data)
{
    const ScreenFileGuardOff kits;
    QFile f(path);
    // ASSERT_TRUE returns from this void function when the open fails, so nothing is written.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(data);
}

QStringList readTextLines(const QString& path)
{
    const ScreenFileGuardOff kits;
    return rt::splitTextLines(rt::fileText(rt::readFileBytes(path)));
}

QStringList splitAtLineBreaks(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    // Each '\r' and each '\n' ends a line, so "a\r\nb" gives "a", "", "b"; a trailing break adds
    // no empty last line, so "a\n" gives just "a".
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            lines.append(text.mid(start, i - start));
            start = i + 1;
        }
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

void removeFile(const QString& path)
{
    // The file is removed with unlink, and errno's text is shown when it fails.
    EXPECT_EQ(::unlink(QFile::encodeName(path).constData()), 0) << path.toStdString() << ": " << std::strerror(errno);
}

bool lockedElsewhere(int fd)
{
    // Asks whether a write lock over the whole file (l_start and l_len 0) would conflict.
    // Open-file-description locks held through this same descriptor do not conflict, so only locks
    // held elsewhere report a type other than F_UNLCK.
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
}

gid_t otherGroup()
{
    // As root, the "users" group is used when it differs from the effective group; otherwise a
    // fixed id is used.
    if (::geteuid() == 0) {
        const struct group* users = ::getgrnam("users");
        return users && users->gr_gid != ::getegid() ? users->gr_gid : gid_t(4242);
    }
    gid_t groups[256];
    // Otherwise the first supplementary group other than the effective one is used. When getgroups
    // fails, n is negative and the loop does not run.
    const int n = ::getgroups(256, groups);
    for (int i = 0; i < n; ++i)
        if (groups[i] != ::getegid())
            return groups[i];
    ADD_FAILURE() << "needs root, or an account in a second group";
    return ::getegid();
}

bool onScreen(const rt::Control& c) { return rt::Seam::shown(c); }

QImage capture(rt::Form& f) { return f.capture(); }

bool showsSomething(const QImage& image)
{
    if (image.isNull())
        return false;
    // Compares every pixel with the top-left one: a null image, or one of a single colour, shows
    // nothing.
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first)
                return true;
    return false;
}

int pixelsOf(const QImage& image, rt::OleColor colour)
{
    // Counts pixels that match the colour exactly.
    const QRgb want = rt::toQColor(colour).rgb();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == want;
    return n;
}

QImage saveCapture(rt::Form& f, const QString& name)
{
    if (!f.Visible())
        ADD_FAILURE() << "saveCapture: form " << f.Name().toStdString() << " is not shown";
    const QImage image = f.capture();
    EXPECT_TRUE(showsSomething(image)) << "the capture " << name.toStdString() << " shows nothing";
    // When CORVANDEL_CAPTURE_DIR is set, the capture is also written there as <name>.png, creating
    // the folder if needed.
    const QByteArray dir = qgetenv("CORVANDEL_CAPTURE_DIR");
    if (!dir.isEmpty()) {
        const QString path = QString::fromLocal8Bit(dir) + "/" + name + ".png";
        QDir().mkpath(QString::fromLocal8Bit(dir));
        EXPECT_TRUE(image.save(path)) << "cannot write " << path.toStdString();
    }
    return image;
}

double contrast(rt::OleColor a, rt::OleColor b) { return rt::contrastRatio(rt::toQColor(a), rt::toQColor(b)); }

void clickButton(QAbstractButton* button)
{
    // Press and release are sent to the button's centre.
    const QPointF at = QRectF(button->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, button->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(button, &release);
}

namespace {

// The strip shown on `window`, if any.
WaitStripShown stripOn(QWidget* window)
{
    WaitStripShown strip;
    // The strip is found by its object names and counts only while its Cancel button is visible;
    // the text stays empty when no label is found.
    auto* cancel = window ? window->findChild<QPushButton*>(QStringLiteral("fileWaitCancel")) : nullptr;
    if (!cancel || !cancel->isVisible())
        return strip;
    strip.window = window;
    strip.cancel = cancel;
    if (const auto* text = window->findChild<QLabel*>(QStringLiteral("fileWaitText")))
        strip.text = text->text();
    return strip;
}

} // namespace

WaitStripShown waitStripShown()
{
    // The active window's first: a wait inside another's shows there.
    if (const WaitStripShown strip = stripOn(QApplication::activeWindow()); strip.window)
        return strip;
    // Then the visible top-level windows, in the order Qt lists them.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            if (const WaitStripShown strip = stripOn(window); strip.window)
                return strip;
    return {};
}

std::string windowsShown()
{
    std::string text;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        // One line per visible window: its title, class and object name, then whether it is active
        // and the text of any strip on it.
        text += "  \"" + window->windowTitle().toStdString() + "\" (" + window->metaObject()->className() + ' ' +
                window->objectName().toStdString() + ')';
        if (window == QApplication::activeWindow())
            text += ", active";
        if (const WaitStripShown strip = stripOn(window); strip.window)
            text += ", strip: \"" + strip.text.toStdString() + '"';
        text += '\n';
    }
    return text.empty() ? std::string("  no window\n") : text;
}

bool clickWaitCancel(QWidget* window)
{
    const WaitStripShown strip = stripOn(window);
    if (!strip.cancel) {
        ADD_FAILURE() << "no wait strip shows on \"" << (window ? window->windowTitle().toStdString() : "")
                      << "\"; the windows show:\n" << windowsShown();
        return false;
    }
    clickButton(strip.cancel);
    return true;
}

bool clickWaitCancel()
{
    const WaitStripShown strip = waitStripShown();
    if (!strip.cancel) {
        ADD_FAILURE() << "no wait strip shows; the windows show:\n" << windowsShown();
        return false;
    }
    clickButton(strip.cancel);
    return true;
}

bool pressEscapeInWait()
{
    const WaitStripShown strip = waitStripShown();
    if (!strip.window) {
        ADD_FAILURE() << "no wait strip shows; the windows show:\n" << windowsShown();
        return false;
    }
    // Escape goes to the strip's window itself, not to a control on it.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(strip.window, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(strip.window, &release);
    return true;
}

void makeActive(rt::Form& f)
{
    QWidget* window = rt::Seam::window(f);
    ASSERT_NE(window, nullptr) << f.Name().toStdString() << " has no window";
    // Activation is reported back as an event, so events are processed before the check.
    window->activateWindow();
    // The window system's word that it is active comes as an event.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), window) << "the windows show:\n" << windowsShown();
}

struct UserEndsWaits::State {
    std::function<bool()> waiting;
    By by = By::Cancel;
    qint64 step = 100;
    qint64 now = 0;
    std::optional<qint64> since;   // the clock when the wait now going on first waited for real
    int ended = 0;
    QString text;
    QPointer<QWidget> on;

    // Called each time the waiting program reads the clock. With nothing waiting, the clock stands
    // still. Otherwise it moves one step, and the first such look records `since`. A strip that
    // shows is counted, its text and window are kept, and it is ended by Cancel or Escape.
    qint64 look()
    {
        if (!waiting())
            return now;
        if (!since)
            since = now;
        now += step;
        if (const WaitStripShown strip = waitStripShown(); strip.window) {
            ++ended;
            text = strip.text;
            on = strip.window;
            since.reset();
            if (by == By::Cancel)
                clickButton(strip.cancel);
            else
                (void)pressEscapeInWait();
            return now;
        }
        // The strip shows once the wait passed kFileWaitShownMs by this clock; the look after
        // that finds it.
        if (now - *since > rt::kFileWaitShownMs + 2 * step) {
            ADD_FAILURE() << "a wait went " << now - *since << " ms by the wait clock without a strip; the windows "
                          << "show:\n" << windowsShown();
            since.reset();
            now += rt::kFileWaitNetMs;
        }
        return now;
    }
};

UserEndsWaits::UserEndsWaits(std::function<bool()> waiting, By by, qint64 stepMs) : state_(std::make_shared<State>())
{
    state_->waiting = std::move(waiting);
    state_->by = by;
    state_->step = stepMs;
    // The clock lasts until this object goes; its destructor installs an empty one.
    rt::setFileWaitClock([state = state_] { return state->look(); });
}

UserEndsWaits::~UserEndsWaits() { rt::setFileWaitClock({}); }

struct DrawsThroughWait::State {
    std::function<bool()> holding;
    std::function<QWidget*()> window;
    QTimer timer;
    int ticks = 0;
    int rounds = 0;
    qint64 now = 0;
    QString shown;

    qint64 look()
    {
        // Waits on other threads see a clock that never moves.
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            return now;   // a wait of another thread
        // The clock stands still until holding() is true and the timer has ticked at least twice,
        // which proves the event loop ran during the wait. After 1199 looks that did not move it,
        // it moves anyway.
        if ((!holding() || ticks < 2) && ++rounds < 1200)
            return now;
        // Steps of 100: the twelfth step reaches 1200, when the strip's text is kept and its
        // Cancel is clicked.
        now += 100;
        if (now == 1200) {
            QWidget* on = window();
            const auto* text = on ? on->findChild<QLabel*>(QStringLiteral("fileWaitText")) : nullptr;
            shown = text ? text->text() : QString("(no strip)");
            EXPECT_TRUE(on && clickWaitCancel(on));
        }
        return now;
    }
};

DrawsThroughWait::DrawsThroughWait(std::function<bool()> holding, std::function<QWidget*()> window)
    : state_(std::make_shared<State>())
{
    state_->holding = std::move(holding);
    state_->window = std::move(window);
    // The callback holds a raw pointer, since the timer is part of the State and dies with it. It
    // ticks only while the application's thread handles events.
    state_->timer.callOnTimeout([state = state_.get()] { ++state->ticks; });
    state_->timer.start(10);
    rt::setFileWaitClock([state = state_] { return state->look(); });
}

DrawsThroughWait::~DrawsThroughWait() { stop(); }

// Only the clock is removed; the timer runs until the State goes.
void DrawsThroughWait::stop() { rt::setFileWaitClock({}); }

int DrawsThroughWait::ticks() const { return state_->ticks; }
QString DrawsThroughWait::shown() const { return state_->shown; }

int UserEndsWaits::ended() const { return state_->ended; }
QString UserEndsWaits::shownText() const { return state_->text; }
QWidget* UserEndsWaits::shownOn() const { return state_->on; }
qint64 UserEndsWaits::now() const { return state_->now; }

} // namespace tk
