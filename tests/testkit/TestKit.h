#pragma once
// Test kit: drives screens headless through the runtime's seams. Every test that touches
// forms derives its fixture from tk::ScreenTest, which installs the doubles, resets the
// forms and the exercise state, and fails the test on any unexpected message box or dialog.
#include "runtime/Form.h"
#include "testkit/Doubles.h"
#include "testkit/Exercises.h"
#include "testkit/StandIn.h"

#include <gtest/gtest.h>

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class QAbstractButton;
class QWidget;

namespace tk {

void installTestServices();

// Back to a fresh program: no forms, start values, fresh doubles, and every other seam at
// its test value: no write failure, cheap password hashes, the authoring program, the
// start title, no drag, no mouse pointer override, no scripted modal answers.
// Stand-ins stay (they end with their scope or, for tk::standIn, with the test).
void reset();

// Ends Qt's pool's threads and the executor's, and waits until the system counts no other
// thread: at the end of a test program.
void endThreads();
// Waits until the file executor has no work left, neither running nor queued: what a screen
// left to it without waiting (the file types' registration) is over. False, failing the test,
// when work is still there after a safety net of a minute (a share that never answers).
bool fileWorkDone();

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// ---- Mouse ---------------------------------------------------------------------------
// A click at the control's centre, as the mouse would do it: a hidden or disabled
// windowless control lets it through to whatever lies beneath.
void click(rt::Control& c, int button = rt::vbLeftButton);
void dblClick(rt::Control& c);
// A press and release of the mouse at the middle of a button of Qt's own (a dialog's).
void clickButton(QAbstractButton* button);
// A click at a point of a form (twips, client area).
void clickAt(rt::Form& f, double x, double y, int button = rt::vbLeftButton);
void mouseDown(rt::Control& c, int button = rt::vbLeftButton, int shift = 0);
void mouseUp(rt::Control& c, int button = rt::vbLeftButton, int shift = 0);
void mouseMoveTo(rt::Form& f, double x, double y, int buttons = 0);
// A press and release of the mouse in a text box on the boundary before character `index`
// (counted as SelStart counts, a line break as two), so the box puts its caret there as a real
// press would; the box's MouseDown sees that caret.
void pressAt(rt::TextBox& box, int index, int button = rt::vbLeftButton);
// Press on the source, move onto the target's centre (or a point of the form), release.
void drag(rt::Control& source, rt::Control& target);
void dragTo(rt::Control& source, rt::Form& form, double x, double y);
void clickMenu(rt::Menu& m);
// Chooses an item of a list as a click on it does.
void selectItem(rt::ListControl& list, int index);
// The window's close box.
void closeWindow(rt::Form& f);
// A click made while the program is busy in a handler: it waits in the queue until the
// program takes events again (when a slow load is done, or at takeQueuedInput()).
void queueClick(rt::Control& c);
// Lets the program take the events waiting in its queue.
void takeQueuedInput();

// A form shown modally runs this (to click through it) where the program would wait
// for it to close; a modal form with no answer scripted fails the test.
void answerModal(std::function<void(rt::Form&)> answer);

// ---- Keyboard ------------------------------------------------------------------------
// A key (Windows key code) pressed and released on the form's focused control, or on the
// form itself when none has the focus.
void pressKey(rt::Form& f, int vbKey, int shift = 0);
void keyDown(rt::Form& f, int vbKey, int shift = 0, bool autoRepeat = false);
void keyUp(rt::Form& f, int vbKey, int shift = 0);
// Types text into a text box as keystrokes.
void typeText(rt::TextBox& box, const QString& text);
// A key that makes `text` on the keyboard's layout (an "é" key, an AltGr letter) pressed and
// released where pressKey presses: the key is the character's own, as the platform names it.
void typeCharacter(rt::Form& f, const QString& text);
// A character made by the platform's input method, as a dead key and its letter or a compose
// sequence make it: the dead key's press, then the input method's character, given to the
// focused widget only when that widget takes input methods (as a real desktop would).
void compose(rt::Form& f, const QString& text);

// ---- Waits for files -------------------------------------------------------------------
// A wait for a file past a second shows a strip at the foot of the front window (which the
// window system decides), naming what it waits for, with a Cancel.
struct WaitStripShown {
    QWidget* window = nullptr;   // none when no window shows a strip
    QString text;
    QAbstractButton* cancel = nullptr;
};
// The strip showing now, on whichever window shows it.
WaitStripShown waitStripShown();
// What the windows on screen show now, for a failure's message: each window's title, the
// active one marked, and the text of a strip on it.
std::string windowsShown();
// Clicks the Cancel of the strip on `window` (a form's window or a dialog), or of the strip
// wherever it shows, as the mouse does. When no strip shows there, fails the test at once,
// saying what the windows show, and returns false.
[[nodiscard]] bool clickWaitCancel(QWidget* window);
[[nodiscard]] bool clickWaitCancel();
// Escape pressed in the window the strip shows on; fails as clickWaitCancel does.
[[nodiscard]] bool pressEscapeInWait();
// Makes the form's window the active one, as the window system does for a window just shown or
// clicked, and fails the test when it does not become so: a wait shows in it.
void makeActive(rt::Form& f);

// While it lives, the wait clock (rt::setFileWaitClock) stands still until `waiting` says the
// program waits for real (a test share holds its call), then moves on `stepMs` each time the
// program looks at it. Once a strip shows, on whichever window, the user ends that wait at the
// next look: by its Cancel, or by Escape in its window. A wait that has gone past the time its
// strip shows without one fails the test at once, saying what the windows show, and is ended by
// the safety net. No real time counts.
class UserEndsWaits {
public:
    enum class By { Cancel, Escape };
    explicit UserEndsWaits(std::function<bool()> waiting, By by = By::Cancel, qint64 stepMs = 100);
    ~UserEndsWaits();
    UserEndsWaits(const UserEndsWaits&) = delete;
    UserEndsWaits& operator=(const UserEndsWaits&) = delete;
    // The waits ended so, and what the last one's strip said and where it showed.
    int ended() const;
    QString shownText() const;
    QWidget* shownOn() const;
    // The wait clock now.
    qint64 now() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

// A screen that draws while it waits for a share: while it lives, a timer of the screen's
// thread fires every 10 ms, and the wait clock of the screen's thread stands still until
// `holding` says the share holds an answer and the timer has fired twice, then moves on 100 ms
// a round (after 1200 rounds standing it moves on regardless). At 1.2 s it reads the strip on
// the window `window` gives and clicks its Cancel. Waits of other threads see the clock stand.
class DrawsThroughWait {
public:
    DrawsThroughWait(std::function<bool()> holding, std::function<QWidget*()> window);
    ~DrawsThroughWait();
    DrawsThroughWait(const DrawsThroughWait&) = delete;
    DrawsThroughWait& operator=(const DrawsThroughWait&) = delete;
    // Takes the clock away (the timer goes on firing until the end).
    void stop();
    // How often the timer fired, and what the strip said at 1.2 s ("(no strip)" when none showed).
    int ticks() const;
    QString shown() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

// ---- Time ----------------------------------------------------------------------------
// Moves the virtual clock on, firing due timers in time order (ties in the order they
// were armed).
void advance(qint64 ms);
// Fires one timer's event n times.
void tick(rt::Timer& t, int n = 1);

// ---- Looking ---------------------------------------------------------------------------
bool ended();
// A form of that name is loaded now. Asked by name, without making an instance: a form that
// a click unloaded is freed once the click is done, so a test must not ask the old object.
bool isLoaded(const QString& name);
// The control is on screen: visible with its containers and its form.
bool onScreen(const rt::Control& c);
QImage capture(rt::Form& f);
// A file's bytes, and writing them (a test fails when the file cannot be written).
QByteArray fileBytes(const QString& path);
void putFileBytes(const QString& path, const QByteArray& data);
// The lines of a text file of the programs (rt::fileText, rt::splitTextLines); throws what
// rt::readFileBytes throws.
QStringList readTextLines(const QString& path);
// Cuts at every CR and every LF (the fields of a file with LF-only line ends): each CR or LF
// ends one line, and the rest after the last one is a line when not empty.
QStringList splitAtLineBreaks(const QString& text);
// Removes a file; the test fails when it cannot.
void removeFile(const QString& path);
// Whether another open file holds a lock on the file of `fd` that would keep an exclusive one
// out.
bool lockedElsewhere(int fd);
// A group this process may give a file, other than the one its new files take (a class folder
// the teachers share): any group for root ("users", else 4242), else another of its own groups;
// the test fails when it has none.
gid_t otherGroup();
// A picture that shows something: not null and of more than one colour.
bool showsSomething(const QImage& image);
// How many pixels of the picture have exactly the colour.
int pixelsOf(const QImage& image, rt::OleColor colour);
// Captures a shown form and fails the test when the capture shows nothing; saves it as a
// PNG when CORVANDEL_CAPTURE_DIR is set (for looking at screens) and fails when it cannot.
QImage saveCapture(rt::Form& f, const QString& name);
// The contrast of two colours by their relative luminance, from 1 (the same) to 21 (black on
// white); 4.5 is what ordinary text needs to read well.
double contrast(rt::OleColor a, rt::OleColor b);

} // namespace tk
