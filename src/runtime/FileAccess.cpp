#include "FileAccess.h"
#include "FileExecutor.h"
#include "FileLocks.h"
#include "FolderStream.h"

#include "AfterHandler.h"
#include "ApartJobs.h"
#include "ButtonWords.h"
#include "Form.h"
#include "Jobs.h"
#include "ScreenFileGuard.h"
#include "Seam.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QThread>

#include <acl/libacl.h>
#include <sys/acl.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {

namespace {

std::function<qint64()>& waitClock()
{
    static std::function<qint64()> clock;
    return clock;
}

qint64 waitClockNow()
{
    if (const auto& clock = waitClock())
        return clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

DIR* openFolderStream(int dirFd, const char* name, int flags)
{
    const int fd = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | flags);
    if (fd < 0)
        return nullptr;
    DIR* dir = ::fdopendir(fd);
    if (!dir)
        ::close(fd);
    return dir;
}

// ---- Shares --------------------------------------------------------------------------------

namespace {

// The mount points of the program's mounts, as the system lists them now.
std::vector<QByteArray> mountPoints()
{
    std::vector<QByteArray> points;
    for (const auto& mount : detail::mountTable())
        points.push_back(mount.second);
    return points;
}

} // namespace

QString shareOf(const QString& path)
{
    const QString absolute = QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path);
    const QByteArray p = QFile::encodeName(QDir::cleanPath(absolute));
    QByteArray best = QByteArrayLiteral("/");
    for (const QByteArray& point : mountPoints()) {
        const bool holds =
            point == "/" || p == point || (p.startsWith(point) && p.size() > point.size() && p[point.size()] == '/');
        if (holds && point.size() > best.size())
            best = point;
    }
    return QFile::decodeName(best);
}

// ---- Waiting for files ---------------------------------------------------------------------

struct FileAction::State {
    std::vector<Unreached> unreached;
    bool cancelled = false;
    // How many Timer handlers ran when the action began: a wait of a timer's handler that
    // another window's timer started inside this action's wait (a Cancel there) is none of it.
    int timers = 0;

    const Unreached* find(const QString& share) const
    {
        for (const Unreached& u : unreached)
            if (u.share == share)
                return &u;
        return nullptr;
    }
};

namespace {

// The action running on this thread, the outermost one's memory; none outside an action.
thread_local std::shared_ptr<FileAction::State> t_action;


// The window the screen's thread's waits show themselves in, when it is no form (WaitsShownIn).
QPointer<QWidget>& waitWindow()
{
    static QPointer<QWidget> window;
    return window;
}

// The strip's text on its one line. A path too long for the line is shortened in its folders,
// in their middle, so that the file's own name stays whole where the line holds it (on a line
// too short even for the words before it, those words are shortened at their end); only a name
// longer than the line is cut itself. The whole text is the tooltip. (text() stays the whole
// text; the text as drawn is the property "shownText".)
class WaitText : public QLabel {
public:
    WaitText(const QString& text, QWidget* parent) : QLabel(text, parent) {}

    static QString fitted(const QString& text, const QFontMetrics& fm, int width)
    {
        if (fm.horizontalAdvance(text) <= width)
            return text;
        // The path is the rest of the text from its first name that starts at the root.
        qsizetype at = -1;
        for (qsizetype i = 0; i < text.size() && at < 0; ++i)
            if (text[i] == u'/' && (i == 0 || text[i - 1].isSpace()))
                at = i;
        const qsizetype last = text.lastIndexOf(u'/');
        if (at >= 0 && last > at) {
            const QString lead = text.left(at), folders = text.mid(at, last - at), name = text.mid(last);
            const int room = width - fm.horizontalAdvance(lead) - fm.horizontalAdvance(name);
            if (room >= fm.horizontalAdvance(QStringLiteral("\u2026/")))
                return lead + fm.elidedText(folders, Qt::ElideMiddle, room) + name;
            // A line too short for the words and the name: the words are shortened at their end.
            const int before = width - fm.horizontalAdvance(name);
            if (before >= fm.horizontalAdvance(QStringLiteral("W\u2026")))
                return fm.elidedText(lead + folders, Qt::ElideRight, before) + name;
        }
        return fm.elidedText(text, Qt::ElideMiddle, width);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QRect box = contentsRect();
        const QString shown = fitted(text(), fontMetrics(), box.width());
        if (property("shownText").toString() != shown)
            setProperty("shownText", shown);
        if (toolTip() != text())
            setToolTip(text());
        QPainter painter(this);
        style()->drawItemText(&painter, box, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                              isEnabled(), shown, foregroundRole());
    }
};

// The form a wait of the screen's thread belongs to: the one whose timer's handler runs, else
// the front one.
const Form* formOfWaits()
{
    if (const Form* timer = timerForm(); timer && timer->loaded() && timer->Visible())
        return timer;
    return frontForm();
}

// What a wait past kFileWaitShownMs shows at the foot of the window it belongs to: what it
// waits for, and a Cancel that never takes the keyboard. It takes room of its own: a form's
// window grows by its height while it is shown, so that no control of the window is covered.
class WaitStrip : public QFrame {
public:
    WaitStrip(QWidget* window, const QString& text, const QString& cancel, std::function<void()> onCancel)
        : QFrame(window), window_(window)
    {
        setObjectName(QStringLiteral("fileWait"));
        setFrameShape(QFrame::StyledPanel);
        setAutoFillBackground(true);
        auto* layout = new QHBoxLayout(this);
        auto* label = new WaitText(text, this);
        label->setObjectName(QStringLiteral("fileWaitText"));
        label->setToolTip(text);
        label->setTextFormat(Qt::PlainText);
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto* button = new QPushButton(cancel, this);
        button->setObjectName(QStringLiteral("fileWaitCancel"));
        button->setFocusPolicy(Qt::NoFocus);
        QObject::connect(button, &QPushButton::clicked, std::move(onCancel));
        layout->addWidget(label, 1);
        layout->addWidget(button);
        const int height = sizeHint().height();
        if (auto* box = qobject_cast<QBoxLayout*>(window->layout())) {
            fixed_ = window->minimumSize() == window->maximumSize();
            box->addWidget(this);
            box->activate();
            if (fixed_)
                window->setFixedSize(window->width(), window->height() + height);
        } else {
            setGeometry(0, std::max(0, window->height() - height), window->width(), height);
            raise();
        }
        show();
    }
    ~WaitStrip() override
    {
        if (!window_)
            return;
        if (auto* box = qobject_cast<QBoxLayout*>(window_->layout())) {
            const int height = this->height();
            box->removeWidget(this);
            hide();
            if (fixed_)
                window_->setFixedSize(window_->width(), std::max(0, window_->height() - height));
        }
    }

private:
    QPointer<QWidget> window_;
    bool fixed_ = false;
};

// What the strip says of a wait for `what` (a folder, a file or a lock), in the words of the
// window it shows on.
QString waitText(WaitFor kind, const QString& what)
{
    const ButtonWords words = buttonWords();
    const QString name = QDir::toNativeSeparators(what);
    switch (kind) {
    case WaitFor::File:
        return words.waitingForFile.arg(name);
    case WaitFor::Lock:
        return words.waitingForLock.arg(name);
    case WaitFor::Folder:
        break;
    }
    return words.waitingFor.arg(name);
}

// The screen's thread while it waits for a job on files: it draws, fires the timers of the
// windows but the one the wait belongs to (waitRound) and runs what they start, but of the
// user's input it takes only the wait's own Cancel, Escape in the wait's window once the wait
// is shown, and a window's closing (which ends the wait, not the window). Keys typed meanwhile
// are kept and reach their controls, in order, once the handler that waits is done; clicks
// elsewhere are dropped.
class WaitingScreen : public QObject {
public:
    WaitingScreen() : depth_(dispatchDepth()), kept_(std::make_shared<Kept>())
    {
        if (waitWindow()) {
            window_ = waitWindow();
            ownWindow_ = true;
        } else if ((form_ = formOfWaits())) {
            window_ = Seam::window(*form_);
        }
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~WaitingScreen() override
    {
        QCoreApplication::instance()->removeEventFilter(this);
        delete strip_.data();
        // A dialog of the runtime's own takes its keys in its own loop, as soon as it runs again.
        if (ownWindow_) {
            for (auto& [receiver, event] : *kept_)
                if (receiver)
                    QCoreApplication::postEvent(receiver, event.release());
            return;
        }
        if (!kept_->empty())
            whenHandled([kept = kept_] {
                for (auto& [receiver, event] : *kept)
                    if (receiver)
                        QCoreApplication::sendEvent(receiver, event.get());
            });
    }
    WaitingScreen(const WaitingScreen&) = delete;
    WaitingScreen& operator=(const WaitingScreen&) = delete;

    // One round: past kFileWaitShownMs the strip says `text` (what the wait is for now), the
    // windows are drawn and the input taken. True once the user ended the wait.
    bool round(qint64 waited, const QString& text)
    {
        if (waited >= kFileWaitShownMs && window_) {
            if (!strip_) {
                shown_ = true;
                strip_ = new WaitStrip(window_, text, buttonWords().cancel, [this] { cancelled_ = true; });
            } else if (auto* label = strip_->findChild<QLabel*>(QStringLiteral("fileWaitText")); label && label->text() != text) {
                label->setText(text);
            }
        } else if (waited >= kFileWaitShownMs) {
            shown_ = true;
        }
        // A dialog of the runtime's own waits in its own loop, as a modal dialog does: the
        // windows' timers go on. A form's wait holds its own window's timers (all of them when
        // it has no window to show in).
        if (!cancelled_ && ownWindow_)
            nestedEvents([] { QCoreApplication::processEvents(QEventLoop::AllEvents); });
        else if (!cancelled_)
            waitRound(window_ ? form_ : nullptr, QEventLoop::AllEvents);
        return cancelled_;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // A handler that runs meanwhile (a timer's, and a message box it opens) takes its own.
        if (dispatchDepth() > depth_)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (e->type() == QEvent::Close && widget && widget->isWindow()) {
            if (widget == window_ || !window_)
                cancelled_ = true;
            e->ignore();
            return true;
        }
        if (!isUserInputEvent(e->type()))
            return false;
        // The window system's input reaches a window first and the widget it is for after:
        // it is judged there.
        if (!widget && watched->isWindowType())
            return false;
        if (widget && strip_ && (widget == strip_ || strip_->isAncestorOf(widget)))
            return false;
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(e);
            if (shown_ && key->key() == Qt::Key_Escape && (!window_ || (widget && widget->window() == window_))) {
                if (e->type() == QEvent::KeyPress)
                    cancelled_ = true;
                return true;
            }
            kept_->emplace_back(QPointer<QObject>(watched), std::unique_ptr<QEvent>(e->clone()));
        }
        return true;
    }

private:
    using Kept = std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>>;
    int depth_;
    const Form* form_ = nullptr;
    QPointer<QWidget> window_;
    QPointer<WaitStrip> strip_;
    bool shown_ = false;
    bool cancelled_ = false;
    bool ownWindow_ = false;
    std::shared_ptr<Kept> kept_;
};

// Looks started together on the executor, and their ends.
struct Batch {
    std::mutex mutex;
    std::condition_variable changed;
    struct One {
        bool ended = false;
        std::optional<FileWait> stoppedBy;   // a share the action already gave up on
        std::exception_ptr failure;
        detail::LaunchedLook look;
    };
    std::vector<One> looks;
    size_t left = 0;
};

// The folder a look's path lies in (made absolute and clean, by its text): the one looks may
// share the walk of. None for the root.
QString folderOfLook(const QString& path)
{
    const QString absolute =
        QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
    const qsizetype slash = absolute.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QString() : absolute.left(slash);
}

struct LookOutcome {
    FileWait wait = FileWait::Done;
    ResolvedPath at;   // where it was looked for, as far as the walk got
};

// Runs `looks` on the executor while this thread waits: on the screen's thread as
// WaitingScreen shows, elsewhere without a word. Ends at the safety net `netMs` after its
// start or its last look's answer (by the wait clock; none when negative) or when the user
// ends it; then the looks not
// done are given up. The shares of `outOfReach` answer at once. Throws the first failure of
// a look, once the wait is over.
std::vector<LookOutcome> waitLooks(std::vector<FileLook> looks, WaitFor kind, qint64 netMs,
                                   const std::map<QString, FileWait>& outOfReach)
{
    const auto batch = std::make_shared<Batch>();
    batch->looks.resize(looks.size());
    batch->left = looks.size();
    // Looks at files of one folder share the walk of that folder: its names are asked of the
    // share once, not once for each file.
    std::map<QString, std::vector<size_t>> byFolder;
    for (size_t i = 0; i < looks.size(); ++i)
        if (looks[i].fd < 0)
            byFolder[folderOfLook(looks[i].path)].push_back(i);
    std::vector<std::shared_ptr<detail::SharedWalk>> walkOf(looks.size());
    std::vector<std::shared_ptr<detail::SharedWalk>> walks;
    for (const auto& [folder, which] : byFolder) {
        if (which.size() < 2 || folder.isEmpty())
            continue;
        walks.push_back(detail::shareWalkOf(folder));
        for (size_t i : which)
            walkOf[i] = walks.back();
    }
    for (size_t i = 0; i < looks.size(); ++i) {
        auto ended = [batch, i](std::optional<FileWait> stoppedBy, std::exception_ptr failed) {
            std::lock_guard lock(batch->mutex);
            Batch::One& one = batch->looks[i];
            one.ended = true;
            one.stoppedBy = stoppedBy;
            one.failure = failed;
            --batch->left;
            batch->changed.notify_all();
        };
        // Set under the batch's lock: a look may end before its launch returns.
        detail::LaunchedLook launched =
            looks[i].fd >= 0 ? detail::launchLookAt(looks[i].fd, outOfReach, std::move(looks[i].job), std::move(ended))
                             : detail::launchLook(looks[i].path, outOfReach, std::move(looks[i].job), std::move(ended),
                                                  walkOf[i]);
        std::lock_guard lock(batch->mutex);
        batch->looks[i].look = std::move(launched);
    }
    for (const auto& walk : walks)
        detail::startSharedWalk(walk, outOfReach);
    // The wait is measured from its first round: what is done at once asks no clock.
    std::optional<qint64> start;
    std::unique_ptr<WaitingScreen> screen;
    if (onScreensThread() && qobject_cast<QApplication*>(QCoreApplication::instance()) && !App::ended())
        screen = std::make_unique<WaitingScreen>();
    bool cancelled = false;
    const auto ended = [&](int waitMs) {
        std::unique_lock lock(batch->mutex);
        return batch->changed.wait_for(lock, std::chrono::milliseconds(waitMs), [&] { return batch->left == 0; });
    };
    // What the wait is for now: the first look not done, where its walk got.
    const auto waitingFor = [&]() -> QString {
        std::optional<size_t> first;
        {
            std::lock_guard lock(batch->mutex);
            for (size_t i = 0; i < batch->looks.size() && !first; ++i)
                if (!batch->looks[i].ended)
                    first = i;
        }
        if (!first)
            return QString();
        if (const auto own = batch->looks[*first].look.waitingOn())
            return waitText(own->first, own->second);
        const ResolvedPath at = batch->looks[*first].look.known();
        // A share's own root that does not answer is named itself, not the folder it is mounted in.
        const QString folder = at.path == at.share ? at.share : at.folder;
        return waitText(kind, kind == WaitFor::Folder ? folder : at.path);
    };
    // The net is for a wait with no answer at all: each look that ends starts it again, so that
    // a share that answers slowly is never taken for one that gave none.
    std::optional<qint64> lastAnswer;
    size_t leftBefore = batch->looks.size();
    bool done = false;
    try {
        done = detail::waitInRounds(ended, [&] {
            const qint64 now = waitClockNow();
            if (!start)
                start = now;
            size_t left = 0;
            {
                std::lock_guard lock(batch->mutex);
                left = batch->left;
            }
            if (!lastAnswer || left < leftBefore)
                lastAnswer = now;
            leftBefore = left;
            const qint64 waited = now - *start;
            cancelled = screen && screen->round(waited, waitingFor());
            return cancelled || (netMs >= 0 && now - *lastAnswer >= netMs);
        });
    } catch (...) {
        // The wait ends with what a round threw (the program's end): the looks not done are
        // given up, as after a Cancel.
        std::lock_guard lock(batch->mutex);
        for (Batch::One& one : batch->looks)
            if (!one.ended)
                one.look.giveUp();
        throw;
    }
    std::vector<LookOutcome> outcomes(batch->looks.size());
    std::exception_ptr failure;
    {
        std::lock_guard lock(batch->mutex);
        for (size_t i = 0; i < batch->looks.size(); ++i) {
            Batch::One& one = batch->looks[i];
            outcomes[i].at = one.look.known();
            if (one.ended && one.stoppedBy) {
                outcomes[i].wait = *one.stoppedBy;
            } else if (!one.ended) {
                one.look.giveUp();
                outcomes[i].wait = cancelled ? FileWait::Cancelled : FileWait::OutOfReach;
            } else if (one.failure && !failure) {
                failure = one.failure;
            }
        }
    }
    (void)done;
    if (failure)
        std::rethrow_exception(failure);
    return outcomes;
}

// The shares the action on this thread gave up on, with how.
std::map<QString, FileWait> actionOutOfReach()
{
    std::map<QString, FileWait> out;
    if (t_action)
        for (const FileAction::Unreached& u : t_action->unreached)
            out.emplace(u.share, u.why);
    return out;
}

// Looks within the action on this thread: a share the action already gave up on answers at
// once. A look that did not end in Done puts its share out of reach for the rest of the
// action, unless `netEndsAction` is false, where only a Cancel does.
std::vector<LookOutcome> lookInAction(std::vector<FileLook> looks, WaitFor kind, bool netEndsAction)
{
    // A wait shown in another window than the action's (a handler of that window's timer, run
    // while the action waits) is no wait of the action: its Cancel ends only itself.
    std::shared_ptr<FileAction::State> action = t_action;
    if (action && onScreensThread() && timerDepth() > action->timers)
        action = nullptr;
    std::vector<LookOutcome> outcomes =
        waitLooks(std::move(looks), kind, kFileWaitNetMs, action ? actionOutOfReach() : std::map<QString, FileWait>{});
    for (const LookOutcome& o : outcomes) {
        if (!action || o.wait == FileWait::Done || (!netEndsAction && o.wait != FileWait::Cancelled))
            continue;
        if (o.wait == FileWait::Cancelled)
            action->cancelled = true;
        if (!action->find(o.at.share))
            action->unreached.push_back({o.at.share, o.at.folder, o.wait});
    }
    return outcomes;
}

std::vector<FileWait> waitInAction(std::vector<FileLook> looks, WaitFor kind, bool netEndsAction)
{
    std::vector<FileWait> waits;
    for (const LookOutcome& o : lookInAction(std::move(looks), kind, netEndsAction))
        waits.push_back(o.wait);
    return waits;
}

FileWait waitOne(const QString& path, std::function<void()> job, WaitFor kind, bool netEndsAction)
{
    std::vector<FileLook> looks;
    looks.push_back({path, std::move(job)});
    return waitInAction(std::move(looks), kind, netEndsAction).front();
}

} // namespace

namespace {

// Whether a new action on this thread joins the one running: it does unless a timer's handler
// started inside the running action's wait makes it (another window's timer: its own action).
bool joinsRunning()
{
    return t_action && (!onScreensThread() || timerDepth() <= t_action->timers);
}

} // namespace

FileAction::FileAction()
    : state_(joinsRunning() ? t_action : std::make_shared<State>()), outer_(t_action), outermost_(state_ != t_action)
{
    if (outermost_) {
        if (onScreensThread())
            state_->timers = timerDepth();
        t_action = state_;
    }
}

FileAction::FileAction(Apart) : state_(std::make_shared<State>()), outer_(t_action), outermost_(true)
{
    if (onScreensThread())
        state_->timers = timerDepth();
    t_action = state_;
}

FileAction::~FileAction()
{
    // The outermost action ends: the thread's memory of shares goes with it (back to the
    // action this one stood apart from, if any).
    if (outermost_)
        t_action = outer_;
}

WaitsShownIn::WaitsShownIn(QWidget* window) : before_(waitWindow().data()) { waitWindow() = window; }

WaitsShownIn::~WaitsShownIn() { waitWindow() = before_; }

std::vector<FileAction::Unreached> FileAction::unreached() const { return state_->unreached; }

bool FileAction::cancelled() const { return state_->cancelled; }

void FileAction::carry(const std::vector<Unreached>& earlier)
{
    for (const Unreached& u : earlier)
        if (!state_->find(u.share))
            state_->unreached.push_back(u);
}

FileWait waitOnFiles(const QString& path, std::function<void()> job)
{
    return waitOne(path, std::move(job), WaitFor::Folder, true);
}

// Only the user's Cancel ends the action's waits there: a net passed says the work was slow.
FileWait waitOnWorkAt(const QString& path, std::function<void()> job)
{
    return waitOne(path, std::move(job), WaitFor::File, false);
}

bool runOnFiles(const QString& path, std::function<void()> job)
{
    return waitOnFiles(path, std::move(job)) == FileWait::Done;
}

std::vector<FileWait> waitOnEach(std::vector<FileLook> looks)
{
    return waitInAction(std::move(looks), WaitFor::Folder, true);
}

std::vector<FileWait> waitOnWorkAtEach(std::vector<FileLook> looks)
{
    return waitInAction(std::move(looks), WaitFor::File, false);
}

namespace detail {

ResolvedPath walkOnFiles(const QString& path, std::function<void()> job, FileWait* why)
{
    std::vector<FileLook> looks;
    looks.push_back({path, std::move(job)});
    const LookOutcome outcome = lookInAction(std::move(looks), WaitFor::Folder, true).front();
    if (why)
        *why = outcome.wait;
    return outcome.at;
}

} // namespace detail

bool onOneShare(const QString& a, const QString& b)
{
    std::vector<FileLook> looks;
    looks.push_back({a, [] {}});
    looks.push_back({b, [] {}});
    const std::vector<LookOutcome> at = waitLooks(std::move(looks), WaitFor::Folder, kFileWaitNetMs, actionOutOfReach());
    return at[0].at.share == at[1].at.share;
}

qint64 fileWaitClockNow() { return waitClockNow(); }

void setFileWaitClock(std::function<qint64()> clock)
{
    waitClock() = std::move(clock);
}

// ---- Opening and reading ------------------------------------------------------------------

namespace {

// Test seams, set on the screen's thread and read on the job layer's.
std::atomic<int> g_openForWritingFailure{0};

// Descriptors kept open for as long as the file they were opened beside is (closeFile): a lock
// of the whole program, which goes with any descriptor of the file that closes, taken through
// one of them.
std::mutex g_keptMutex;
std::multimap<int, int> g_kept;   // the file's descriptor -> the ones kept with it

void keepWith(int fd, int kept)
{
    const std::lock_guard<std::mutex> hold(g_keptMutex);
    g_kept.emplace(fd, kept);
}

// Closes `fd` and what was kept open with it.
void closeFile(int fd)
{
    if (fd < 0)
        return;
    std::vector<int> kept;
    {
        const std::lock_guard<std::mutex> hold(g_keptMutex);
        const auto [from, to] = g_kept.equal_range(fd);
        for (auto it = from; it != to; ++it)
            kept.push_back(it->second);
        g_kept.erase(from, to);
    }
    ::close(fd);
    for (int k : kept)
        ::close(k);
}

}  // namespace

RefusedFile::RefusedFile(Why why)
    : RuntimeError(why == NotRegular ? err::PathFileAccessError : err::Overflow), why_(why)
{
}

RegularFile::RegularFile(const QString& path, Access access)
{
    guardFileCall("open", path);
    const QByteArray p = QFile::encodeName(path);
    // Not blocking: a pipe without a writer is refused below instead of waited on.
    const int failure = access == ReadWrite ? g_openForWritingFailure.load() : 0;
    const int flags = (access == ReadWrite ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    // A look's own file, which its walk on the executor reached, is opened where the walk got:
    // the share is asked for none of the names on the way again.
    const int walked = detail::walkedFd(path);
    fd_ = failure != 0 ? (errno = failure, -1) : -1;
    if (failure == 0 && walked >= 0)
        fd_ = ::open(("/proc/self/fd/" + QByteArray::number(walked)).constData(), flags);
    // Elsewhere the path is walked here, and the file opened from the folder reached.
    std::optional<detail::HeldFolder> held;
    if (failure == 0 && (walked < 0 || (fd_ < 0 && errno == ENOENT))) {
        held.emplace(path, true);
        if (!held->reached())
            errno = held->error();
        else
            fd_ = ::openat(held->fd(), held->name().isEmpty() ? "." : held->name().constData(), flags | O_NOFOLLOW);
    }
    if (fd_ < 0) {
        const int e = errno;
        // A missing folder on the way is told apart from a missing file.
        bool folderThere = held && held->reached();
        if (!held) {
            const qsizetype slash = p.lastIndexOf('/');
            const QByteArray folder = slash < 0 ? QByteArrayLiteral(".") : slash == 0 ? QByteArrayLiteral("/") : p.left(slash);
            struct stat st;
            folderThere = detail::HeldFolder(QFile::decodeName(folder), true).look(st) && S_ISDIR(st.st_mode);
        }
        if (e == ENOENT && !folderThere)
            throw RuntimeError(err::PathNotFound);
        throw RuntimeError(fileErrorFromErrno(e));
    }
    // What the open just learnt of the file, as the system holds it: a share is not asked again
    // (its open refreshed what it tells where it keeps anything).
    struct statx st;
    if (::statx(fd_, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_TYPE | STATX_SIZE, &st) != 0) {
        const int e = errno;
        ::close(fd_);
        throw RuntimeError(fileErrorFromErrno(e));
    }
    if (!S_ISREG(st.stx_mode)) {
        ::close(fd_);
        throw RefusedFile(RefusedFile::NotRegular);
    }
    size_ = qint64(st.stx_size);
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
}

RegularFile::~RegularFile() { closeFile(fd_); }

qint64 RegularFile::read(char* buffer, qint64 size)
{
    guardFileCall("read", fd_);
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, size_t(size));
        if (n >= 0)
            return n;
        if (errno != EINTR)
            throw RuntimeError(fileErrorFromErrno(errno));
    }
}

QByteArray readCapped(int fd, qint64 maxBytes)
{
    guardFileCall("read", fd);
    // The size as the system last had it (a share is not asked again): it only refuses a file
    // far too large before its reading; what is read decides.
    struct statx st;
    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_SIZE, &st) != 0)
        throw RuntimeError(fileErrorFromErrno(errno));
    if (qint64(st.stx_size) > maxBytes)
        throw RefusedFile(RefusedFile::TooLarge);
    QByteArray bytes;
    bytes.reserve(qsizetype(std::min<quint64>(st.stx_size, quint64(maxBytes))) + 1);
    for (;;) {
        const qsizetype got = bytes.size();
        // One byte past the cap shows a file that grew while it was read.
        const qsizetype room = qsizetype(std::min<qint64>(64 * 1024, maxBytes + 1 - got));
        bytes.resize(got + room);
        const ssize_t n = ::pread(fd, bytes.data() + got, size_t(room), got);
        if (n < 0) {
            const int e = errno;
            bytes.truncate(got);
            if (e == EINTR)
                continue;
            throw RuntimeError(fileErrorFromErrno(e));
        }
        bytes.truncate(got + n);
        if (bytes.size() > maxBytes)
            throw RefusedFile(RefusedFile::TooLarge);
        if (n == 0)
            return bytes;
    }
}

// ---- Locks --------------------------------------------------------------------------------

namespace {

// A wait for a lock: far longer than a change holds one, counted in tries.
constexpr int kLockTries = 1200;
constexpr std::chrono::milliseconds kLockPause{25};
// The patience and failure seams: set on the screen's thread, read on the job layer's too.
std::atomic<int> g_lockTries{0};   // 0: kLockTries
std::mutex g_lockPauseMutex;
std::function<void()> g_lockPause;   // under g_lockPauseMutex
std::atomic<int> g_lockFailure{0};

std::function<void()> lockPause()
{
    const std::lock_guard<std::mutex> hold(g_lockPauseMutex);
    return g_lockPause;
}

enum class Try { Held, KeptOut, NoLocks };

// Whether the lock call's error `e` means a file system that keeps no locks.
bool noLocksError(int e) { return e == ENOLCK || e == EOPNOTSUPP || e == ENOTSUP || e == ENOSYS; }

// One try, per open file where the system has such locks (`perFile` cleared where it has not).
// An error that means neither a lock held elsewhere nor a file system without locks is thrown.
Try tryLock(int fd, short type, bool& perFile)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    int e = g_lockFailure;
    if (e == 0) {
        if (::fcntl(fd, perFile ? F_OFD_SETLK : F_SETLK, &fl) == 0)
            return Try::Held;
        e = errno;
    }
    if (e == EINVAL && perFile) {   // a system without locks per open file
        perFile = false;
        return tryLock(fd, type, perFile);
    }
    if (e == EAGAIN || e == EACCES)
        return Try::KeptOut;
    if (noLocksError(e))
        return Try::NoLocks;
    throw RuntimeError(fileErrorFromErrno(e));
}

void unlock(int fd, bool perFile)
{
    struct flock fl {};
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    ::fcntl(fd, perFile ? F_OFD_SETLK : F_SETLK, &fl);
}

// Tries the lock again on the executor's threads of the file's share, through a descriptor of
// its own, while the calling thread waits as waitOnFiles does (its strip naming the file whose
// lock it waits for; no walk of its path), until it is held, the tries run out (the bound), the
// safety net passes, or the user ends the wait: the lock is then let go, also when the thread
// takes it afterwards. A lock of the whole program taken through that descriptor keeps it open
// until the file's own closes (closeFile); every other way it is closed when the tries end.
Try waitForLock(int fd, short type, bool perFile)
{
    struct Tries {
        std::mutex mutex;
        int fd = -1;
        bool perFile = true;
        bool ended = false;
        Try result = Try::KeptOut;
        std::atomic<bool> givenUp{false};
    };
    const auto tries = std::make_shared<Tries>();
    tries->perFile = perFile;
    tries->fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (tries->fd < 0)
        throw RuntimeError(fileErrorFromErrno(errno));
    const int count = patienceTries(kLockTries);
    std::vector<FileLook> looks;
    looks.push_back({pathOfOpenFile(fd), [tries, type, count, pause = lockPause()] {
        Try result = Try::KeptOut;
        bool perFile = tries->perFile;
        const auto end = qScopeGuard([&] {
            std::lock_guard lock(tries->mutex);
            tries->ended = true;
            tries->result = result;
            tries->perFile = perFile;
            if (result == Try::Held && tries->givenUp)
                unlock(tries->fd, perFile);
            // A lock of the whole program goes with any descriptor of the file that closes:
            // this one stays open while the lock is held, handed to the waiter (which keeps it
            // with the file's own descriptor).
            if (!(result == Try::Held && !perFile && !tries->givenUp)) {
                ::close(tries->fd);
                tries->fd = -1;
            }
        });
        for (int t = 1; t < count && result == Try::KeptOut && !tries->givenUp; ++t) {
            if (pause)
                pause();
            else
                std::this_thread::sleep_for(kLockPause);
            result = tryLock(tries->fd, type, perFile);
        }
    }, fd});
    // The lock's own file is named: it is the other program's lock that is waited for, not
    // the share (which answered the first try). A wait of a look's job on the executor says so
    // to the wait that waits for that look.
    const QString file = looks.front().path;
    noteWaitingFor(std::make_pair(WaitFor::Lock, file));
    const auto back = qScopeGuard([] { noteWaitingFor(std::nullopt); });
    FileWait wait = FileWait::OutOfReach;
    try {
        wait = waitLooks(std::move(looks), WaitFor::Lock, kFileWaitNetMs, {}).front().wait;
    } catch (...) {
        wait = FileWait::Cancelled;   // given up below, then thrown
        std::lock_guard lock(tries->mutex);
        tries->givenUp = true;
        if (tries->ended && tries->result == Try::Held) {
            unlock(fd, tries->perFile);
            if (tries->fd >= 0)
                ::close(std::exchange(tries->fd, -1));
        }
        throw;
    }
    std::lock_guard lock(tries->mutex);
    if (wait == FileWait::Done) {
        if (tries->fd >= 0)
            keepWith(fd, std::exchange(tries->fd, -1));
        return tries->result;
    }
    // Given up: a lock the thread took all the same is let go.
    tries->givenUp = true;
    if (tries->ended && tries->result == Try::Held) {
        unlock(fd, tries->perFile);
        if (tries->fd >= 0)
            ::close(std::exchange(tries->fd, -1));
    }
    return Try::KeptOut;
}

}  // namespace

FileLocked::FileLocked() : RuntimeError(err::PermissionDenied) {}

Locked lockWhole(int fd, LockKind kind, bool wait)
{
    guardFileCall("lock", fd);
    const short type = kind == LockKind::Exclusive ? F_WRLCK : F_RDLCK;
    bool perFile = true;
    Try result = tryLock(fd, type, perFile);
    if (result == Try::KeptOut && wait)
        result = waitForLock(fd, type, perFile);
    if (result == Try::KeptOut)
        throw FileLocked();
    return result == Try::Held ? Locked::Held : Locked::NoLocks;
}

LockFile::LockFile(const QString& path, bool wait)
{
    guardFileCall("lock", path);
    // Made or opened from its folder's handle, a link at its name followed by the walk.
    const detail::HeldFolder folder(path, true);
    fd_ = folder.reached() && !folder.name().isEmpty()
              ? ::openat(folder.fd(), folder.name().constData(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666)
              : -1;
    struct stat st;
    if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd_);
        fd_ = -1;
    }
    if (fd_ < 0)
        return;
    try {
        lockWhole(fd_, LockKind::Exclusive, wait);
    } catch (...) {
        closeFile(fd_);
        throw;
    }
}

LockFile::~LockFile() { closeFile(fd_); }

int patienceTries(int usual)
{
    const int tries = g_lockTries;
    return tries > 0 ? tries : usual;
}

void patiencePause()
{
    if (const std::function<void()> pause = lockPause())
        pause();
    else
        std::this_thread::sleep_for(kLockPause);
}

// ---- The lock beside a file ---------------------------------------------------------------

namespace {

const QByteArray kLockForm = QByteArrayLiteral("corvandel-lock 1");

// Who this program is, as a lock file names it: the computer, the process namespace (a process
// number means something only within it) and the process.
QByteArray holderHost()
{
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    char ns[64] = {};
    const ssize_t n = ::readlink("/proc/self/ns/pid", ns, sizeof ns - 1);
    return QByteArray(host) + ' ' + QByteArray(ns, n > 0 ? qsizetype(n) : 0);
}

struct LockContent {
    QByteArray host;
    qint64 pid = 0;
    QByteArray token;
};

QByteArray lockBytes(const QByteArray& token)
{
    return kLockForm + '\n' + holderHost() + '\n' + QByteArray::number(qint64(::getpid())) + '\n' + token + '\n';
}

// A lock file's holder, when it is one of this form; nothing for anything else.
std::optional<LockContent> parseLock(const QByteArray& bytes)
{
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.size() != 5 || lines[0] != kLockForm || !lines[4].isEmpty() || lines[3].size() != 32)
        return std::nullopt;
    bool ok = false;
    LockContent c{lines[1], lines[2].toLongLong(&ok), lines[3]};
    if (!ok || c.pid <= 0)
        return std::nullopt;
    return c;
}

// The lock file at `name` as it stands: its holder (when it is of this form) and its time.
struct FoundLock {
    std::optional<LockContent> content;
    struct stat st {};
};

std::optional<FoundLock> readLock(int dirFd, const QByteArray& name)
{
    const int fd = ::openat(dirFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    FoundLock found;
    char buffer[512];
    ssize_t n = -1;
    if (::fstat(fd, &found.st) == 0 && S_ISREG(found.st.st_mode) && found.st.st_size < qint64(sizeof buffer))
        n = ::pread(fd, buffer, sizeof buffer, 0);
    ::close(fd);
    if (n > 0)
        found.content = parseLock(QByteArray(buffer, qsizetype(n)));
    return found;
}

// The lock's holder is gone: a process of this computer that no longer runs, or a lock older
// than the bound by the share's clock (`shareNow`, the time of a file just written there).
bool holderGone(const FoundLock& lock, qint64 shareNow)
{
    if (!lock.content)
        return false;   // no lock file of ours: never taken away
    if (lock.content->host == holderHost() && ::kill(pid_t(lock.content->pid), 0) != 0 && errno == ESRCH)
        return true;
    return shareNow - qint64(lock.st.st_mtime) > LockBeside::kStaleLockSeconds;
}

QByteArray freshToken()
{
    QByteArray raw(16, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(raw.data()), 4);
    return raw.toHex();
}

// Takes away the lock file `name` of the folder `dirFd` found as `stale`: first renamed to a
// name of this program's own, so that only that very file goes; a lock another program took
// meanwhile (a program that took the stale one away first) is put back.
void takeAway(int dirFd, const QByteArray& name, const FoundLock& stale, const QByteArray& token)
{
    const QByteArray aside = name + ".stale-" + token;
    if (::renameat(dirFd, name.constData(), dirFd, aside.constData()) != 0)
        return;
    const std::optional<FoundLock> moved = readLock(dirFd, aside);
    const bool same = moved && moved->content && moved->st.st_ino == stale.st.st_ino &&
                      moved->content->token == stale.content->token;
    if (!same)
        (void)::linkat(dirFd, aside.constData(), dirFd, name.constData(), 0);
    ::unlinkat(dirFd, aside.constData(), 0);
}

// The token of a lock file's own name: 32 lower-case hexadecimal digits.
bool isToken(const QByteArray& text)
{
    return text.size() == 32 &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Far more names than a folder that holds a lock file has: the look for what killed changes left
// there ends after them.
constexpr int kLeftLocksLooked = 100'000;

// Removes what changes killed while they made or took away the lock file `name` of the folder
// `folderFd` left beside it:
// a lock file under a name of its own ("<name>.<token>", made and written before it is linked to
// the lock's name, and kept while its change waits) and a lock taken aside to be taken away
// ("<name>.stale-<token>", gone again at once): one whose holder is gone as a lock's is, or that
// names none (killed before it was written) and is older than the bound. The times are the share's own (`shareNow`); `own` is this change's file.
// Nothing of another form is looked at, nor anything but a regular file.
void removeLeftLocks(int folderFd, const QByteArray& name, const QByteArray& ownName, qint64 shareNow)
{
    const QByteArray prefix = name + '.';
    DIR* dir = openFolderStream(folderFd);
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    int looked = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (++looked > kLeftLocksLooked)
            break;
        const QByteArray entryName(entry->d_name);
        if (!entryName.startsWith(prefix) || entryName == ownName)
            continue;
        const QByteArray rest = entryName.mid(prefix.size());
        const bool aside = rest.startsWith("stale-") && isToken(rest.mid(6));
        if (!aside && !isToken(rest))
            continue;
        const std::optional<FoundLock> found = readLock(dirFd, entryName);
        if (!found || !S_ISREG(found->st.st_mode))
            continue;
        // Put aside, a lock stays as it was: one of a holder that is gone (a live one's is put
        // back at once by the change that took it aside).
        const bool gone = found->content ? holderGone(*found, shareNow)
                                         : shareNow - qint64(found->st.st_mtime) > LockBeside::kStaleLockSeconds;
        struct stat now;
        if (gone && ::fstatat(dirFd, entryName.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
            now.st_dev == found->st.st_dev && now.st_ino == found->st.st_ino)
            ::unlinkat(dirFd, entryName.constData(), 0);
    }
    ::closedir(dir);
}

}  // namespace

LockBeside::LockBeside(const QString& path, bool wait)
{
    guardFileCall("lock", path);
    // The lock lies beside the file the path leads to: in the folder its walk reached, held
    // from there on, so that every name of the lock is made, read and removed from that handle.
    const detail::HeldFolder folder(path, true);
    if (!folder.reached() || folder.name().isEmpty())
        throw RuntimeError(fileErrorFromErrno(folder.reached() ? EISDIR : folder.error()));
    dirFd_ = ::fcntl(folder.fd(), F_DUPFD_CLOEXEC, 0);
    if (dirFd_ < 0)
        throw RuntimeError(fileErrorFromErrno(errno));
    const int dirFd = dirFd_;
    const QByteArray name = folder.name() + ".lock";
    const QString lockPath = folder.path() + QStringLiteral(".lock");   // for what is shown
    name_ = name;
    token_ = freshToken();
    const QByteArray mine = name + '.' + token_;
    // Written whole under a name of its own, then linked to the lock's name: a reader of the
    // lock never meets it half-written.
    const int fd = ::openat(dirFd, mine.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int e = errno;
        ::close(dirFd_);
        dirFd_ = -1;
        throw RuntimeError(fileErrorFromErrno(e));
    }
    const QByteArray bytes = lockBytes(token_);
    const bool written = ::pwrite(fd, bytes.constData(), size_t(bytes.size()), 0) == bytes.size() && ::fsync(fd) == 0;
    const int writeError = errno;
    const auto done = [&] {
        ::close(fd);
        ::unlinkat(dirFd, mine.constData(), 0);
    };
    // What this lock holds goes with a failure: the folder's handle with the rest.
    const auto failed = [&] {
        done();
        ::close(dirFd_);
        dirFd_ = -1;
    };
    if (!written) {
        failed();
        throw RuntimeError(fileErrorFromErrno(writeError));
    }
    bool tookAway = false;   // the last try took away a lock whose holder is gone
    // One try: true when the lock is this program's.
    const auto tryOnce = [&]() -> bool {
        tookAway = false;
        if (::linkat(dirFd, mine.constData(), dirFd, name.constData(), 0) == 0)
            return true;
        const int e = errno;
        struct stat st;
        // A share may answer a link it made with an error: the count of links tells.
        if (e != EEXIST && ::fstat(fd, &st) == 0 && st.st_nlink == 2)
            return true;
        if (e == EPERM || e == EOPNOTSUPP || e == ENOSYS || e == EMLINK) {
            // A file system without links: the lock made exclusively, then written.
            const int made = ::openat(dirFd, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
            if (made >= 0) {
                const bool ok = ::write(made, bytes.constData(), size_t(bytes.size())) == bytes.size() && ::fsync(made) == 0;
                ::close(made);
                if (!ok) {
                    ::unlinkat(dirFd, name.constData(), 0);
                    throw RuntimeError(fileErrorFromErrno(errno ? errno : EIO));
                }
                return true;
            }
            if (errno != EEXIST)
                throw RuntimeError(fileErrorFromErrno(errno));
        } else if (e != EEXIST) {
            throw RuntimeError(fileErrorFromErrno(e));
        }
        // Held: by a program that died?
        const std::optional<FoundLock> found = readLock(dirFd, name);
        if (!found)
            return false;   // gone meanwhile: the next try takes it
        (void)::futimens(fd, nullptr);   // the share's time now
        if (::fstat(fd, &st) == 0 && holderGone(*found, qint64(st.st_mtime))) {
            takeAway(dirFd, name, *found, token_);
            tookAway = true;
            return false;
        }
        return false;
    };
    // A try, and where it took a lock away, another at once: only a held lock is waited for.
    const auto tryNow = [&] { return tryOnce() || (tookAway && tryOnce()); };
    try {
        bool held = tryNow();
        if (!held && !wait)
            throw FileLocked();
        if (!held) {
            // Tried again, a bounded count of tries; a wait that shows itself names the lock
            // that another program holds, not the folder it lies in.
            noteWaitingFor(std::make_pair(WaitFor::Lock, lockPath));
            const auto back = qScopeGuard([] { noteWaitingFor(std::nullopt); });
            const auto retry = [&] {
                const int tries = patienceTries(kLockTries);
                for (int t = 1; t < tries && !held; ++t) {
                    patiencePause();
                    held = tryNow();
                }
            };
            // On the executor (never on Qt's shared pool), waited for to its end: here when
            // this is no screen's thread.
            if (onScreensThread())
                runApart(retry, [] { return false; });
            else
                retry();
        }
        if (!held)
            throw FileLocked();
        // Held: what killed changes left beside it goes, by the share's clock.
        struct stat st;
        if (::futimens(fd, nullptr) == 0 && ::fstat(fd, &st) == 0)
            removeLeftLocks(dirFd, name, mine, qint64(st.st_mtime));
    } catch (...) {
        failed();
        throw;
    }
    done();
    lock_ = lockPath;
}

LockBeside::~LockBeside()
{
    const std::optional<FoundLock> found = readLock(dirFd_, name_);
    if (found && found->content && found->content->token == token_)
        ::unlinkat(dirFd_, name_.constData(), 0);
    ::close(dirFd_);
}

namespace detail {

std::optional<Account> accountOf(unsigned uid)
{
    struct passwd pw;
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(uid_t(uid), &pw, buffer.data(), buffer.size(), &found) != 0 || !found || !pw.pw_name)
        return std::nullopt;
    return Account{QByteArray(pw.pw_name), unsigned(pw.pw_gid)};
}

QString accountName(unsigned uid)
{
    const std::optional<Account> account = accountOf(uid);
    return account ? QString::fromLocal8Bit(account->name) : QString::number(uid);
}

QString groupName(unsigned gid)
{
    struct group gr;
    struct group* found = nullptr;
    std::vector<char> buffer(65536);
    if (::getgrgid_r(gid_t(gid), &gr, buffer.data(), buffer.size(), &found) != 0 || !found || !gr.gr_name)
        return QString::number(gid);
    return QString::fromLocal8Bit(gr.gr_name);
}

} // namespace detail

namespace {

using detail::Account;
using detail::accountOf;
using detail::groupName;
QString userName(uid_t uid) { return detail::accountName(uid); }

// The account is root, or a member of the group: its own group, or one that lists it.
bool ownerInGroup(uid_t uid, gid_t gid)
{
    if (uid == 0)
        return true;
    const std::optional<Account> account = accountOf(uid);
    if (!account)
        return false;   // an account this computer does not know belongs to none of its groups
    if (account->group == gid)
        return true;
    const QByteArray name = account->name;
    const gid_t own = account->group;
    int count = 64;
    std::vector<gid_t> groups;
    for (int tries = 0; tries < 4; ++tries) {
        groups.resize(size_t(count));
        const int got = count;
        if (::getgrouplist(name.constData(), own, groups.data(), &count) >= 0) {
            groups.resize(size_t(count));
            return std::find(groups.begin(), groups.end(), gid) != groups.end();
        }
        if (count <= got)
            count = got * 4;   // a system that does not say how many it needs
    }
    return false;
}

} // namespace

OutsideAccess outsideAccess(int fd)
{
    guardFileCall("stat", fd);
    OutsideAccess a;
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return a;
    a.modeWrite = (st.st_mode & S_IWOTH) != 0;
    a.othersRead = (st.st_mode & S_IROTH) != 0;
    a.ownerOutsideGroup = !ownerInGroup(st.st_uid, st.st_gid);
    a.owner = userName(st.st_uid);
    a.group = groupName(st.st_gid);
    acl_t acl = ::acl_get_fd(fd);
    if (!acl)
        return a;   // a file system without lists: the mode says it all
    // The mask limits every entry of another user or group; with none, they stand as written.
    bool maskWrites = true, maskReads = true;
    acl_entry_t entry;
    for (int which = ACL_FIRST_ENTRY; ::acl_get_entry(acl, which, &entry) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t tag;
        acl_permset_t perms;
        if (::acl_get_tag_type(entry, &tag) == 0 && tag == ACL_MASK && ::acl_get_permset(entry, &perms) == 0) {
            maskWrites = ::acl_get_perm(perms, ACL_WRITE) == 1;
            maskReads = ::acl_get_perm(perms, ACL_READ) == 1;
        }
    }
    for (int which = ACL_FIRST_ENTRY; ::acl_get_entry(acl, which, &entry) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t tag;
        acl_permset_t perms;
        if (::acl_get_tag_type(entry, &tag) != 0 || ::acl_get_permset(entry, &perms) != 0)
            continue;
        const bool writes = maskWrites && ::acl_get_perm(perms, ACL_WRITE) == 1;
        const bool reads = maskReads && ::acl_get_perm(perms, ACL_READ) == 1;
        if (!writes && !reads)
            continue;
        QString named;
        if (tag == ACL_USER) {
            const auto* uid = static_cast<const uid_t*>(::acl_get_qualifier(entry));
            if (uid && *uid != st.st_uid)
                named = QStringLiteral("u:") + userName(*uid);
            ::acl_free(const_cast<uid_t*>(uid));
        } else if (tag == ACL_GROUP) {
            const auto* gid = static_cast<const gid_t*>(::acl_get_qualifier(entry));
            if (gid && *gid != st.st_gid)
                named = QStringLiteral("g:") + groupName(*gid);
            ::acl_free(const_cast<gid_t*>(gid));
        }
        if (named.isEmpty())
            continue;
        if (writes)
            a.aclWriters << named;
        else
            a.aclReaders << named;
    }
    ::acl_free(acl);
    return a;
}

QByteArray resourceBytes(const QString& name)
{
    // Resources are built into the program: no file is looked at.
    QFile file(name);
    if (!name.startsWith(u":/") || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QStringList resourceNames(const QString& folder, const QString& ending)
{
    if (!folder.startsWith(u":/"))
        return {};
    QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    names.removeIf([&](const QString& name) { return !name.endsWith(ending); });
    return names;
}

void setLockPatience(int tries, std::function<void()> pause)
{
    g_lockTries = tries;
    const std::lock_guard<std::mutex> hold(g_lockPauseMutex);
    g_lockPause = std::move(pause);
}

void setLockFailure(int error) { g_lockFailure = error; }

void setOpenForWritingFailure(int error) { g_openForWritingFailure = error; }

} // namespace rt
