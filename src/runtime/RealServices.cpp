// Real platform services over Qt: message and input boxes, file dialogs, settings,
// file-type registration, system facts, clock and random numbers; the service registry
// and the functions the screens call.
#include "runtime/FileExecutor.h"
#include "runtime/Services.h"
#include "runtime/ApartJobs.h"
#include "runtime/ButtonWords.h"
#include "runtime/ServicesImpl.h"
#include "runtime/Form.h"
#include "runtime/Errors.h"
#include "runtime/FileAccess.h"
#include "runtime/FileChooser.h"
#include "runtime/FileLocks.h"
#include "runtime/FileSteps.h"
#include "runtime/Installed.h"
#include "runtime/Jobs.h"
#include "runtime/Numbers.h"
#include "runtime/PathText.h"
#include "runtime/SettingsFile.h"
#include "runtime/TextFile.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFontDatabase>

#include <QGuiApplication>
#include <QInputDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTime>
#include <QTimer>
#include <QXmlStreamWriter>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <cstring>
#include <random>
#include <vector>

namespace rt {

// ---- Helpers ---------------------------------------------------------------------------

QStringList toQtNameFilters(const QString& filter)
{
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        // Qt reads the patterns from the last bracketed group, so a description that
        // names its patterns in brackets itself still works.
        QString desc = parts[i].trimmed();
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString t = p.trimmed();
            if (!t.isEmpty())
                patterns << t;
        }
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        if (desc.isEmpty())
            desc = patterns.join(QLatin1Char(' '));
        result << QStringLiteral("%1 (%2)").arg(desc, patterns.join(QLatin1Char(' ')));
    }
    return result;
}

QString toQtLineBreaks(const QString& text)
{
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

QString messageBoxWindowTitle(const std::optional<QString>& title, const QString& programTitle)
{
    if (!title)
        return programTitle;
    return title->isEmpty() ? QStringLiteral(" ") : *title;
}

int messageBoxTitleWidth(const QString& title, const QFont& titleFont)
{
    QFont bold = titleFont;
    bold.setBold(true);
    const QFontMetrics fm(bold);
    const int bar = fm.height() + 8;   // a title bar's height, and the side of its icon and buttons
    return fm.horizontalAdvance(title) * 5 / 4 + 5 * bar;
}

QString mimeTypeForExtension(const QString& extension)
{
    return QStringLiteral("application/x-corvandel-") + extension.toLower();
}

namespace {

QString programTitle()
{
    return App::Title();
}

QWidget* dialogParent()
{
    return QApplication::activeWindow();
}

// ---- Message box and input box -------------------------------------------------------------

// A short prompt makes a narrow box, and the window manager then cuts the title in its bar
// ("Som...ect."): the box is made wide enough for its title, the bar's buttons and icon.
void keepTitleWhole(QMessageBox& box, const QString& title)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const int width = messageBoxTitleWidth(title, QFontDatabase::systemFont(QFontDatabase::TitleFont));
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

QMessageBox::StandardButton standardButtonOf(int result)
{
    switch (result) {
    case vbCancel: return QMessageBox::Cancel;
    case vbAbort: return QMessageBox::Abort;
    case vbRetry: return QMessageBox::Retry;
    case vbIgnore: return QMessageBox::Ignore;
    case vbYes: return QMessageBox::Yes;
    case vbNo: return QMessageBox::No;
    default: return QMessageBox::Ok;
    }
}

class RealMessageBox : public MessageBoxService {
public:
    int show(const QString& prompt, int style, const std::optional<QString>& title) override
    {
        QMessageBox box(dialogParent());
        box.setWindowTitle(messageBoxWindowTitle(title, programTitle()));
        box.setText(toQtLineBreaks(prompt));
        box.setTextFormat(Qt::PlainText);

        switch (style & 0x70) {
        case vbCritical: box.setIcon(QMessageBox::Critical); break;
        case vbQuestion: box.setIcon(QMessageBox::Question); break;
        case vbExclamation: box.setIcon(QMessageBox::Warning); break;
        case vbInformation: box.setIcon(QMessageBox::Information); break;
        default: box.setIcon(QMessageBox::NoIcon); break;
        }

        // Qt's standard buttons keep their roles (Escape, Enter) and take the screen's words.
        struct Button { QMessageBox::StandardButton qt; int result; };
        const std::vector<MsgBoxButton> shown = messageBoxButtons(style);
        std::vector<Button> buttons;
        for (const MsgBoxButton& b : shown)
            buttons.push_back({standardButtonOf(b.result), b.result});
        QMessageBox::StandardButtons set;
        for (const Button& b : buttons)
            set |= b.qt;
        box.setStandardButtons(set);
        for (std::size_t i = 0; i < shown.size(); ++i)
            box.button(buttons[i].qt)->setText(shown[i].caption);

        std::size_t def = static_cast<std::size_t>((style & 0x300) >> 8);
        if (def >= buttons.size())
            def = 0;
        box.setDefaultButton(buttons[def].qt);
        keepTitleWhole(box, title ? *title : programTitle());

        box.exec();
        const QMessageBox::StandardButton clicked = box.standardButton(box.clickedButton());
        for (const Button& b : buttons)
            if (b.qt == clicked)
                return b.result;
        for (const Button& b : buttons)
            if (b.result == vbCancel)
                return vbCancel;
        return buttons.back().result;
    }

    QString input(const QString& prompt, const QString& title, const QString& deflt) override
    {
        QInputDialog dlg(dialogParent());
        dlg.setInputMode(QInputDialog::TextInput);
        dlg.setWindowTitle(title.isNull() ? programTitle() : title);
        dlg.setLabelText(toQtLineBreaks(prompt));
        dlg.setTextValue(deflt);
        const ButtonWords words = buttonWords();
        dlg.setOkButtonText(words.ok);
        dlg.setCancelButtonText(words.cancel);
        if (dlg.exec() != QDialog::Accepted)
            return QString();
        return dlg.textValue();
    }
};

// ---- File dialogs ----------------------------------------------------------------------------

} // namespace

FileDialogColumns fileDialogColumns(const QFont& font)
{
    const QFontMetrics fm(font);
    const QLocale locale = QLocale::system();
    // Each column fits the widest text it shows, with room for its margins and sort arrow;
    // the name column a long exercise name beside its icon, the type column the description
    // the file-type registration gives the exercise files.
    const int pad = fm.horizontalAdvance(QStringLiteral("MMM"));
    FileDialogColumns c;
    c.name = fm.horizontalAdvance(QStringLiteral("Les verbes irréguliers - leçon 12 (révision).QXM")) + 2 * pad;
    c.size = fm.horizontalAdvance(locale.formattedDataSize(qint64(1023) * 1000 * 1000)) + pad;
    c.type = fm.horizontalAdvance(QStringLiteral("Corvandel exercise (.QXM)")) + pad;
    c.date = fm.horizontalAdvance(locale.toString(QDateTime(QDate(2026, 12, 28), QTime(23, 58, 59)),
                                                  QLocale::ShortFormat)) + pad;
    return c;
}

namespace {

// The dialogs of our own (FileChooser): Qt's own one waits on the screen's thread for its
// listing of a folder on a share that stalls.
class RealFileDialog : public FileDialogService {
public:
    QString choose(const FileDialogRequest& request) override
    {
        FileChooser dlg(request, dialogParent());
        return dlg.choose();
    }
};

// ---- Settings ------------------------------------------------------------------------------

// The changes of the settings files, written one at a time, in order, off the screen's thread.
// A change is waited for as any look at a file is (waitOnFiles), so that one that goes through
// at once is in the file when save() returns; one that finds another program holding the
// file's lock, or whose wait ends first (a home folder on a share that stalls), is written
// later, and a word says so when it never could be. Until it is written, what is read of that
// key is the value saved.
class SettingsWriter {
public:
    struct Change {
        QString path, section, key, value;
        enum State { Queued, Writing, Deferred, Done, Failed } state = Queued;
        bool waitedFor = true;   // the save that made it saw how it ended
        bool settled = false;    // a wait for every change (settle) takes how it ends: it tells
        bool dropped = false;    // that wait ended first, and the program ends: never written
        bool told = false;       // its failure is told (or taken over by a wait for every change)
        QString why;             // why it failed
    };

    static SettingsWriter& instance()
    {
        static SettingsWriter* writer = new SettingsWriter;   // the writer may outlive main()
        return *writer;
    }

    // Queues the change; `first` tells whether every change ahead of it is one a save waits for
    // (none is left to be written later).
    std::shared_ptr<Change> add(Change c, bool& first)
    {
        const auto change = std::make_shared<Change>(std::move(c));
        bool start = false;
        {
            std::lock_guard lock(mutex_);
            first = std::none_of(changes_.begin(), changes_.end(), [](const auto& c) { return !c->waitedFor; });
            changes_.push_back(change);
            start = !running_;
            running_ = true;
        }
        // Outside the lock, on the executor's threads of the settings file's share.
        if (start)
            startOnFiles(change->path, [this] { run(); });
        return change;
    }

    // Returns once the change is written, failed or left to wait for the lock.
    void waitUntilSettled(const std::shared_ptr<Change>& change)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return change->state >= Change::Deferred; });
    }

    // The save stopped waiting for it: it ends on its own, and says so if it fails.
    void giveUp(const std::shared_ptr<Change>& change)
    {
        std::lock_guard lock(mutex_);
        change->waitedFor = false;
    }

    // The value of a change not written yet, the latest saved; nothing when none is pending.
    std::optional<QString> pending(const QString& path, const QString& section, const QString& key)
    {
        std::lock_guard lock(mutex_);
        for (auto it = changes_.rbegin(); it != changes_.rend(); ++it)
            if ((*it)->path == path && (*it)->section == section && (*it)->key == key)
                return (*it)->value;
        return std::nullopt;
    }

    bool idle()
    {
        std::lock_guard lock(mutex_);
        return !running_;
    }

    // The changes not written yet, which a wait for them all (settle) now answers for: none of
    // them is told by itself any more.
    // So are those that failed since their save stopped waiting and are not told yet.
    std::vector<std::shared_ptr<Change>> takeOver()
    {
        std::lock_guard lock(mutex_);
        std::vector<std::shared_ptr<Change>> taken;
        for (const auto& c : failed_)
            if (!c->told) {
                c->told = true;
                taken.push_back(c);
            }
        failed_.clear();
        for (const auto& c : changes_) {
            c->settled = true;
            taken.push_back(c);
        }
        return taken;
    }

    // Returns once each change is written or has failed.
    // Within a look's job, the wait says meanwhile when another program's lock holds a change up.
    void waitUntilEnded(const std::vector<std::shared_ptr<Change>>& changes)
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (std::all_of(changes.begin(), changes.end(), [](const auto& c) { return c->state >= Change::Done; }))
                break;
            const auto held = std::find_if(changes.begin(), changes.end(),
                                           [](const auto& c) { return c->state == Change::Deferred; });
            if (held != changes.end())
                noteWaitingFor(std::pair{WaitFor::Lock, (*held)->path});
            else
                noteWaitingFor(std::nullopt);
            changed_.wait(lock);
        }
        noteWaitingFor(std::nullopt);
    }

    // The program ends without them: no change left is written, and one waiting for the lock
    // stops at its next try, so that nothing keeps the program on without a window.
    void dropAll()
    {
        std::lock_guard lock(mutex_);
        for (const auto& c : changes_)
            c->dropped = true;
    }

private:
    void settle(const std::shared_ptr<Change>& change, Change::State state, const QString& why = QString())
    {
        std::lock_guard lock(mutex_);
        change->state = state;
        change->why = why;
        if (state == Change::Deferred)
            change->waitedFor = false;
        changed_.notify_all();
    }

    void run()
    {
        for (;;) {
            std::shared_ptr<Change> change;
            {
                std::lock_guard lock(mutex_);
                if (changes_.empty()) {
                    running_ = false;
                    return;
                }
                change = changes_.front();
                change->state = Change::Writing;
            }
            if (isDropped(change))
                settle(change, Change::Failed);
            else
                write(change);
            bool tell = false;
            {
                std::lock_guard lock(mutex_);
                changes_.pop_front();
                tell = change->state == Change::Failed && !change->waitedFor && !change->settled && !change->dropped;
                if (tell)
                    failed_.push_back(change);
                changed_.notify_all();
            }
            if (tell)
                tellNotStored(change);
        }
    }

    bool isDropped(const std::shared_ptr<Change>& change)
    {
        std::lock_guard lock(mutex_);
        return change->dropped;
    }

    // A wait for the settings' lock: far longer than a change holds it (about half a minute),
    // counted in tries (the patience seam's).
    static constexpr int kLockTries = 1200;

    void write(const std::shared_ptr<Change>& change)
    {
        const SettingsFile file(change->path);
        try {
            try {
                file.setValue(change->section, change->key, change->value, false);
            } catch (const FileLocked&) {
                // Another program holds the file: the program goes on, and the change waits,
                // trying again until it is written, the tries run out, or the program ends
                // without it.
                settle(change, Change::Deferred);
                const int tries = patienceTries(kLockTries);
                for (int t = 1;; ++t) {
                    patiencePause();
                    if (isDropped(change)) {
                        settle(change, Change::Failed);
                        return;
                    }
                    try {
                        // A change the program ended without (its wait cancelled) is never written
                        // once it has been told as not stored.
                        bool skipped = false;
                        file.setValue(change->section, change->key, change->value, false, [&] {
                            skipped = isDropped(change);
                            return !skipped;
                        });
                        if (skipped) {
                            settle(change, Change::Failed);
                            return;
                        }
                        break;
                    } catch (const FileLocked&) {
                        if (t + 1 >= tries)
                            throw;
                    }
                }
            }
            settle(change, Change::Done);
        } catch (const FileLocked&) {
            settle(change, Change::Failed, QStringLiteral("Another program kept the file in use for too long."));
        } catch (const RuntimeError& e) {
            settle(change, Change::Failed, whyNotSaved(e));
        }
    }

    // Says on the screen's thread, once no handler runs, that a setting was not stored.
    // (Unless a wait for every change takes it over first.)
    static void tellNotStored(const std::shared_ptr<Change>& change)
    {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        QMetaObject::invokeMethod(app, [change] { tellWhenIdle(change); }, Qt::QueuedConnection);
    }

    static void tellWhenIdle(const std::shared_ptr<Change>& change)
    {
        if (dispatchDepth() > 0) {
            QTimer::singleShot(200, QCoreApplication::instance(), [change] { tellWhenIdle(change); });
            return;
        }
        {
            SettingsWriter& writer = instance();
            std::lock_guard lock(writer.mutex_);
            if (change->told)
                return;
            change->told = true;
            writer.failed_.erase(std::remove(writer.failed_.begin(), writer.failed_.end(), change), writer.failed_.end());
        }
        const QString path = change->path, why = change->why;
        dispatch([&] {
            MsgBox(QStringLiteral("A setting could not be saved in %1, so it will not be remembered next time.%2")
                       .arg(pathtext::shown(path), why.isEmpty() ? QString() : QStringLiteral("\r\r") + why),
                   vbOKOnly + vbExclamation, QStringLiteral("Setting Not Saved"));
        });
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::shared_ptr<Change>> changes_;   // the front one is being written
    std::vector<std::shared_ptr<Change>> failed_;   // failed, to be told
    bool running_ = false;
};

class RealSettings : public SettingsService {
public:
    explicit RealSettings(QString configFolder) : folder_(std::move(configFolder)) {}

    QString get(const QString& app, const QString& section, const QString& key,
                const QString& deflt) override
    {
        const SettingLookup l = lookup(app, section, key);
        return l.state == SettingLookup::Set ? l.value : deflt;
    }
    bool contains(const QString& app, const QString& section, const QString& key) override
    {
        return lookup(app, section, key).state == SettingLookup::Set;
    }
    // Read on the job layer: the home folder may lie on a share. One that gives no answer is
    // taken as a file that cannot be read.
    SettingLookup lookup(const QString& app, const QString& section, const QString& key) override
    {
        const QString path = file(app).path();
        SettingLookup l;
        l.store = path;
        if (const std::optional<QString> pending = SettingsWriter::instance().pending(path, section, key)) {
            l.state = SettingLookup::Set;
            l.value = l.asWritten = *pending;
            return l;
        }
        const auto read = std::make_shared<SettingsFile::Lookup>();
        if (!runOnFiles(path, [read, path, section, key] { *read = SettingsFile(path).lookup(section, key); })) {
            l.state = SettingLookup::Unreadable;
            return l;
        }
        l.state = read->state == SettingsFile::Lookup::Set          ? SettingLookup::Set
                  : read->state == SettingsFile::Lookup::Unreadable ? SettingLookup::Unreadable
                                                                    : SettingLookup::NotSet;
        l.value = read->value;
        l.asWritten = read->asWritten;
        return l;
    }
    // Written at once when nothing holds the file up; else later, in order (SettingsWriter).
    // A setting that cannot be written at once is not reported: the program goes on without
    // it. One written later that fails is told.
    void save(const QString& app, const QString& section, const QString& key,
              const QString& value) override
    {
        SettingsWriter& writer = SettingsWriter::instance();
        bool first = false;
        SettingsWriter::Change c;
        c.path = file(app).path();
        c.section = section;
        c.key = key;
        c.value = value;
        const auto change = writer.add(std::move(c), first);
        // Behind a change left to be written later: it is written after that one.
        if (!first) {
            writer.giveUp(change);
            return;
        }
        if (waitOnFiles(change->path, [change] { SettingsWriter::instance().waitUntilSettled(change); }) !=
            FileWait::Done)
            writer.giveUp(change);
    }
    // Every change saved so far is waited for (waitOnFiles: the window drawing, and past a second
    // the wait strip with its Cancel), until it is written or has failed; a wait that ends first
    // drops every change left.
    bool settle(QString& notStoredIn) override
    {
        SettingsWriter& writer = SettingsWriter::instance();
        const auto changes = writer.takeOver();
        if (changes.empty())
            return true;
        if (waitOnFiles(changes.back()->path, [changes] { SettingsWriter::instance().waitUntilEnded(changes); }) !=
            FileWait::Done) {
            writer.dropAll();
            notStoredIn = changes.back()->path;
            return false;
        }
        for (const auto& c : changes)
            if (c->state != SettingsWriter::Change::Done) {
                notStoredIn = c->path;
                return false;
            }
        return true;
    }

private:
    SettingsFile file(const QString& app) const
    {
        const QString folder =
            folder_.isEmpty() ? standardFolder(QStandardPaths::GenericConfigLocation) : folder_;
        return SettingsFile(folder + QStringLiteral("/Corvandel/") + app + QStringLiteral(".conf"));
    }
    QString folder_;
};

// ---- File-type registration (XDG shared-mime-info and desktop entry) ------------------------

QString xdgDataHome()
{
    const QString env = qEnvironmentVariable("XDG_DATA_HOME");
    if (!env.isEmpty() && pathtext::isAbsolute(env))
        return env;
    return pathtext::home() + QStringLiteral("/.local/share");
}

// Makes `path` and every folder on the way to it that is missing; true when it is a folder
// then. On the calling thread, which is no screen's thread: the folders may lie on a share.
bool makeFolders(const QString& path)
{
    const QString clean = pathtext::clean(path);
    if (clean.isEmpty() || dirExists(clean))
        return !clean.isEmpty();
    const QString parent = pathtext::folder(clean);
    if (parent != clean && !makeFolders(parent))
        return false;
    try {
        makeDir(clean);
    } catch (const RuntimeError&) {
        // Another program may have made it meanwhile.
    }
    return dirExists(clean);
}

// Writes the file at `folder`/`fileName` whole or not at all; what a killed write of it left
// there before goes first.
bool writeFile(const QString& folder, const QString& fileName, const QByteArray& data)
{
    removeStaleSaveFileTemporaries(folder, fileName);
    return writeWholeOrNot(folder + QLatin1Char('/') + fileName, data);
}

// A player whose folder's name holds a '%' cannot be named in an entry that every desktop reads
// alike: GIO undoes "%%" and xdg-open does not. Such a player is started through a link to it
// in the user's data folder, `data`/corvandel/<its name>, made or pointed anew here; the link's
// path, or empty when it holds a '%' too or something other than a link stands in its place.
QString playerLink(const QString& data, const QString& program)
{
    const QString folder = data + QStringLiteral("/corvandel");
    const QString link = folder + u'/' + pathtext::fileName(program);
    if (link.contains(u'%') || !makeFolders(folder))
        return QString();
    // Made beside it under a name of its own, then put in its place in one step.
    return pointLinkAt(link, program) ? link : QString();
}

// Starts the desktop's `tool` on `folder`, when PATH holds it, and waits for nothing. On the
// calling thread, which is no screen's thread: each folder of PATH is looked at, and one may lie
// on a share.
void runDetached(const QString& tool, const QString& folder)
{
    const QString exe = executableOnPath(tool);
    if (exe.isEmpty())
        return;
    QProcess p;
    p.setProgram(exe);
    p.setArguments({folder});
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.startDetached();
}

// The folders whose applications and mime folders the desktop reads: the user's data folder,
// then the system's (XDG_DATA_DIRS, by default /usr/local/share and /usr/share).
QStringList xdgDataFolders()
{
    QStringList folders{xdgDataHome()};
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString& dir : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (pathtext::isAbsolute(dir))
            folders << dir;
    return folders;
}

// The data folder of an installed `program` when it holds the program's own desktop entry
// and file types and the desktop reads it; empty otherwise (a program in the build folder, or
// installed where the desktop does not look).
QString seenInstalledDataFolder(const QString& program)
{
    const QString installed = installedDataFolder(pathtext::folder(pathtext::absolute(program)));
    if (!isRegularFile(installed + QStringLiteral("/applications/") + QLatin1String(kDesktopFile)) ||
        !isRegularFile(installed + QStringLiteral("/mime/packages/") + QLatin1String(kMimePackageFile)))
        return QString();
    const QString canonical = canonicalPath(installed);
    for (const QString& folder : xdgDataFolders())
        if (canonicalPath(folder) == canonical)
            return canonical;
    return QString();
}

// True when the entry the desktop takes for the player once the user's own is gone, the first
// of its name in the system's data folders, starts `program` and that folder's indexes open the
// exercises in it: its MIME cache knows each of `extensions` as its type, and its index of
// entries lists this entry for each type. An entry that names the player by a name not on
// PATH, or in a way the desktop does not take, would leave the exercises opening nothing; one
// that names the player of another tree (where this one was installed before it moved, or
// another installation found first), opening in another player; one without the indexes (a
// staged installation copied into place), as text.
bool systemEntryServes(const QString& program, const QStringList& extensions)
{
    // An installed entry can name a player in a folder holding a '%' only in a way GIO reads
    // and xdg-open does not: the user's own entry, through a link, serves both.
    if (program.contains(u'%'))
        return false;
    const QStringList folders = xdgDataFolders();
    for (qsizetype i = 1; i < folders.size(); ++i) {
        const QString entry = folders[i] + QStringLiteral("/applications/") + QLatin1String(kDesktopFile);
        if (!entryExists(entry))
            continue;
        QStringList suffixes, types;
        for (const QString& e : extensions) {
            suffixes << QStringLiteral(".") + e.toLower();
            types << mimeTypeForExtension(e);
        }
        return desktopEntryStarts(entry, program) &&
               indexesOpenIn(folders[i], suffixes, types, QLatin1String(kDesktopFile));
    }
    return false;
}

// True when the file at `path` is one the registration writes: an entry of its own seven lines,
// or a package declaring only exercise types, each with its own comment. A file of the same
// name that the user made is never taken away.
bool writtenByRegistration(const QString& path, bool entry)
{
    QByteArray bytes;
    try {
        bytes = readFileBytes(path, 1 << 20);
    } catch (const RuntimeError&) {
        return false;
    }
    if (entry)
        return bytes.startsWith("[Desktop Entry]\nType=Application\nName=Corvandel Play\nExec=") &&
               bytes.endsWith("\nTerminal=false\nNoDisplay=true\n") && bytes.count('\n') == 7;
    const qsizetype types = bytes.count("<mime-type ");
    return bytes.contains("<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">") && types > 0 &&
           bytes.count("<mime-type type=\"application/x-corvandel-") == types &&
           bytes.count("<comment>Corvandel exercise (.") == types;
}

class RealRegistration : public RegistrationService {
public:
    void registerFileTypes(const QString& program, const QStringList& extensions) override
    {
        QStringList exts;
        for (QString e : extensions) {
            if (e.startsWith(QLatin1Char('.')))
                e.remove(0, 1);
            if (e.isEmpty())
                continue;
            bool dup = false;
            for (const QString& x : exts)
                dup = dup || x.compare(e, Qt::CaseInsensitive) == 0;
            if (!dup)
                exts << e;
        }
        const QString data = xdgDataHome();
        if (!onScreensThread()) {
            registerHere(program, exts, data);
            return;
        }
        // Housekeeping nobody waits for: the files are written, and the desktop's tools looked
        // for and started, on the executor's lane of the data folder's share, and the screen goes
        // on at once. A share that stalls keeps only a thread of that lane (the program's end
        // does not wait for it), and the registration is done once the share answers, or never.
        startOnFiles(withTrailingSeparator(data), [program, exts, data] {
            try {
                registerHere(program, exts, data);
            } catch (const std::exception&) {
                // Failures are silent: the exercises open as they did before.
            }
        });
    }

private:
    static void registerHere(const QString& program, const QStringList& exts, const QString& data)
    {
        // An installed program's own entry and file types serve as they are when the desktop
        // opens the exercises in this player through them. A per-user copy, of the same names,
        // would stand in their place: one that an earlier start from a build folder wrote goes.
        const QString installed = seenInstalledDataFolder(program);
        if (!installed.isEmpty() && canonicalPath(data) == installed)
            return;   // installed into the user's own data folder: its files are those
        if (!installed.isEmpty() && systemEntryServes(program, exts)) {
            const QString mimeDir = data + QStringLiteral("/mime");
            const QString appsDir = data + QStringLiteral("/applications");
            const QString package = mimeDir + QStringLiteral("/packages/") + QLatin1String(kMimePackageFile);
            const QString entry = appsDir + u'/' + QLatin1String(kDesktopFile);
            if (writtenByRegistration(package, false) && removeFile(package))
                runDetached(QStringLiteral("update-mime-database"), mimeDir);
            if (writtenByRegistration(entry, true) && removeFile(entry))
                runDetached(QStringLiteral("update-desktop-database"), appsDir);
            return;
        }

        const QString mimeDir = data + QStringLiteral("/mime");
        const QString packagesDir = mimeDir + QStringLiteral("/packages");
        const QString appsDir = data + QStringLiteral("/applications");

        QStringList types;
        for (const QString& e : exts)
            types << mimeTypeForExtension(e);

        bool mimeWritten = false;
        if (makeFolders(packagesDir)) {
            QByteArray xml;
            QXmlStreamWriter w(&xml);
            w.setAutoFormatting(true);
            w.writeStartDocument();
            w.writeStartElement(QStringLiteral("mime-info"));
            w.writeDefaultNamespace(QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info"));
            for (const QString& e : exts) {
                w.writeStartElement(QStringLiteral("mime-type"));
                w.writeAttribute(QStringLiteral("type"), mimeTypeForExtension(e));
                w.writeTextElement(QStringLiteral("comment"),
                                   QStringLiteral("Corvandel exercise (.%1)").arg(e.toUpper()));
                const QString upper = QStringLiteral("*.") + e.toUpper();
                const QString lower = QStringLiteral("*.") + e.toLower();
                w.writeEmptyElement(QStringLiteral("glob"));
                w.writeAttribute(QStringLiteral("pattern"), upper);
                if (lower != upper) {
                    w.writeEmptyElement(QStringLiteral("glob"));
                    w.writeAttribute(QStringLiteral("pattern"), lower);
                }
                w.writeEndElement();
            }
            w.writeEndElement();
            w.writeEndDocument();
            mimeWritten = writeFile(packagesDir, QLatin1String(kMimePackageFile), xml);
        }

        bool desktopWritten = false;
        if (makeFolders(appsDir)) {
            QString entry;
            entry += QStringLiteral("[Desktop Entry]\n");
            entry += QStringLiteral("Type=Application\n");
            entry += QStringLiteral("Name=Corvandel Play\n");
            QString started = program;
            if (program.contains(u'%')) {
                if (const QString link = playerLink(data, program); !link.isEmpty())
                    started = link;
            }
            entry += QStringLiteral("Exec=") + execStart(started) + QStringLiteral(" %f\n");
            entry += QStringLiteral("MimeType=") + types.join(QLatin1Char(';')) + QStringLiteral(";\n");
            entry += QStringLiteral("Terminal=false\n");
            entry += QStringLiteral("NoDisplay=true\n");
            desktopWritten = writeFile(appsDir, QLatin1String(kDesktopFile), entry.toUtf8());
        }

        if (mimeWritten)
            runDetached(QStringLiteral("update-mime-database"), mimeDir);
        if (desktopWritten)
            runDetached(QStringLiteral("update-desktop-database"), appsDir);
    }
};

// ---- System ----------------------------------------------------------------------------------

// Runs `job`, which looks at `path`, on the executor while the screen's thread waits drawing
// (runOnFiles); on any other thread, at once on that thread. True once it ran to its end.
bool onFiles(const QString& path, const std::function<void()>& job)
{
    if (!onScreensThread()) {
        job();
        return true;
    }
    return runOnFiles(path, job);
}

class RealSystem : public SystemService {
public:
    void setClipboardText(const QString& text) override
    {
        if (QClipboard* c = QGuiApplication::clipboard())
            c->setText(text);
    }
    QString clipboardText() override
    {
        QClipboard* c = QGuiApplication::clipboard();
        return c ? c->text() : QString();
    }
    void clearClipboard() override
    {
        if (QClipboard* c = QGuiApplication::clipboard())
            c->clear();
    }
    void beep() override { QApplication::beep(); }
    int twipsPerPixelX() override { return perPixel(true); }
    int twipsPerPixelY() override { return perPixel(false); }
    QSize screenPixels() override
    {
        const QScreen* s = QGuiApplication::primaryScreen();
        return s ? s->size() : QSize();
    }
    // The folders are made on the executor's threads of their share, the window drawing: the
    // data or documents folder may lie on a share that stalls. A wait that ends first gives the
    // folder as named, not made; what then looks at a file there meets the same share.
    QString programFolder() override
    {
        QString path = standardFolder(QStandardPaths::AppDataLocation);
        if (path.isEmpty())
            path = QCoreApplication::applicationDirPath();
        path = pathtext::clean(path);
        onFiles(withTrailingSeparator(path), [path] { makeFolders(path); });
        return withTrailingSeparator(path);
    }
    QString documentsFolder() override
    {
        // Where the desktop keeps the documents folder is read from the user's settings of the
        // desktop (user-dirs.dirs), which may lie on a share too.
        const auto named = std::make_shared<QString>();
        const QString config = standardFolder(QStandardPaths::GenericConfigLocation);
        const bool known = onFiles(withTrailingSeparator(config), [named] {
            *named = standardFolder(QStandardPaths::DocumentsLocation);
        });
        const QString home = pathtext::clean(pathtext::home());
        // (A job given up may still write `named`: it is read only once the job has ended.)
        if (!known || named->isEmpty())
            return withTrailingSeparator(home);
        // Made when missing, as a desktop does for a new user; the home folder when it cannot be.
        const QString path = pathtext::clean(*named);
        const auto made = std::make_shared<bool>(false);
        if (!onFiles(withTrailingSeparator(path), [path, made] { *made = makeFolders(path); }))
            return withTrailingSeparator(path);
        return withTrailingSeparator(*made ? path : home);
    }
    QString commandLine() override
    {
        return QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
    }
    QString programPath() override { return QCoreApplication::applicationFilePath(); }

private:
    static int perPixel(bool x)
    {
        const QScreen* s = QGuiApplication::primaryScreen();
        if (!s)
            return 15;
        const double dpi = x ? s->logicalDotsPerInchX() : s->logicalDotsPerInchY();
        if (dpi <= 0)
            return 15;
        return static_cast<int>(std::lround(1440.0 / dpi));
    }
};

// ---- Clock and random ------------------------------------------------------------------------

class RealClock : public ClockService {
public:
    RealClock() { elapsed_.start(); }
    qint64 nowMs() override { return elapsed_.elapsed(); }
    double secondsSinceMidnight() override
    {
        return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
    }
    void armWakeUp(qint64 dueMs) override
    {
        if (!timer_) {
            timer_ = std::make_unique<QTimer>();
            timer_->setSingleShot(true);
            timer_->setTimerType(Qt::PreciseTimer);
            QObject::connect(timer_.get(), &QTimer::timeout, [] { fireDueTimers(); });
        }
        const qint64 wait = std::max<qint64>(0, dueMs - nowMs());
        timer_->start(static_cast<int>(std::min<qint64>(wait, std::numeric_limits<int>::max())));
    }

private:
    QElapsedTimer elapsed_;
    std::unique_ptr<QTimer> timer_;
};

class RealRandom : public RandomService {
public:
    RealRandom()
    {
        std::random_device rd;
        std::seed_seq seq{rd(), static_cast<unsigned>(QTime::currentTime().msecsSinceStartOfDay()),
                          static_cast<unsigned>(QDateTime::currentMSecsSinceEpoch() & 0xffffffffu)};
        gen_.seed(seq);
    }
    double next() override
    {
        return gen_() / 4294967296.0;
    }
    void seed(double s) override
    {
        std::uint64_t bits = 0;
        static_assert(sizeof bits == sizeof s);
        std::memcpy(&bits, &s, sizeof bits);
        std::seed_seq seq{static_cast<std::uint32_t>(bits), static_cast<std::uint32_t>(bits >> 32)};
        gen_.seed(seq);
    }

private:
    std::mt19937 gen_;
};

} // namespace

// ---- Registry and factories --------------------------------------------------------------------

Services& services()
{
    static Services s;
    return s;
}

std::unique_ptr<MessageBoxService> makeRealMessageBox() { return std::make_unique<RealMessageBox>(); }
std::unique_ptr<FileDialogService> makeRealFileDialog() { return std::make_unique<RealFileDialog>(); }
bool settingsWritten() { return SettingsWriter::instance().idle(); }

std::unique_ptr<SettingsService> makeRealSettings(const QString& configFolder)
{
    return std::make_unique<RealSettings>(configFolder);
}
std::unique_ptr<RegistrationService> makeRealRegistration() { return std::make_unique<RealRegistration>(); }
std::unique_ptr<SystemService> makeRealSystem() { return std::make_unique<RealSystem>(); }
std::unique_ptr<ClockService> makeRealClock() { return std::make_unique<RealClock>(); }
std::unique_ptr<RandomService> makeRealRandom() { return std::make_unique<RealRandom>(); }

void installRealServices()
{
    // Media goes through the ffmpeg backend unless the user chose another.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    Services& s = services();
    s.messageBox = makeRealMessageBox();
    s.fileDialog = makeRealFileDialog();
    s.printer = makeRealPrinter();
    s.media = makeRealMedia();
    s.settings = makeRealSettings();
    s.registration = makeRealRegistration();
    s.system = makeRealSystem();
    s.clock = makeRealClock();
    s.random = makeRealRandom();
}

// ---- What screens call -----------------------------------------------------------------------

int MsgBox(const QString& prompt, int style)
{
    const BusyCursorAside aside;
    return services().messageBox->show(prompt, style, std::nullopt);
}

int MsgBox(const QString& prompt, int style, const QString& title)
{
    const BusyCursorAside aside;
    return services().messageBox->show(prompt, style, title);
}

QString InputBox(const QString& prompt, const QString& title, const QString& deflt)
{
    const BusyCursorAside aside;
    return services().messageBox->input(prompt, title, deflt);
}

QString GetSetting(const QString& app, const QString& section, const QString& key, const QString& deflt)
{
    return services().settings->get(app, section, key, deflt);
}

void SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value)
{
    services().settings->save(app, section, key, value);
}

SettingLookup LookUpSetting(const QString& app, const QString& section, const QString& key)
{
    return services().settings->lookup(app, section, key);
}

bool SettleSettings(QString& notStoredIn) { return services().settings->settle(notStoredIn); }

namespace {
QString g_systemConfigFolder;
}

void setSystemConfigFolder(const QString& folder) { g_systemConfigFolder = folder; }

SettingsFile::Lookup machineSetting(const QString& app, const QString& section, const QString& key, QString* store)
{
    // The system's own folder first, whatever the environment says: an account could set
    // XDG_CONFIG_DIRS to pass over a folder that names a file for everybody.
    QStringList folders{g_systemConfigFolder.isEmpty() ? QStringLiteral("/etc/xdg") : g_systemConfigFolder};
    for (const QString& dir : qEnvironmentVariable("XDG_CONFIG_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (pathtext::isAbsolute(dir) && !folders.contains(pathtext::clean(dir)))
            folders << pathtext::clean(dir);
    if (store)
        store->clear();
    struct Found {
        SettingsFile::Lookup read;
        QString store;
    };
    const auto look = [folders, app, section, key] {
        Found found;
        for (const QString& folder : folders) {
            const SettingsFile f(folder + QStringLiteral("/Corvandel/") + app + QStringLiteral(".conf"));
            // Read as QSettings reads an INI file, and as INI files are read on Windows: a section
            // or key in another letter case is the same one, so that a slip of case never leaves a
            // guard to an account's own settings.
            found.read = f.lookupIni(section, key);
            if (found.read.state == SettingsFile::Lookup::NotSet)
                continue;
            found.store = f.path();
            break;
        }
        return found;
    };
    Found found;
    if (onScreensThread()) {
        // The files may lie on a share: read on the job layer, the windows drawing. A wait that
        // ends without them leaves the setting unreadable, never unset: a guard the machine may
        // set is not given up for a silent share.
        const QString first = folders.first() + QStringLiteral("/Corvandel/") + app + QStringLiteral(".conf");
        const auto result = std::make_shared<Found>();
        if (!runOnFiles(first, [look, result] { *result = look(); })) {
            result->read = {};
            result->read.state = SettingsFile::Lookup::Unreadable;
            result->store = first;
        }
        found = *result;
    } else {
        found = look();
    }
    if (store)
        *store = found.store;
    return found.read;
}

SettingLookup LookUpMachineSetting(const QString& app, const QString& section, const QString& key)
{
    SettingLookup l;
    const SettingsFile::Lookup read = machineSetting(app, section, key, &l.store);
    if (read.state == SettingsFile::Lookup::NotSet)
        return l;
    l.state = read.state == SettingsFile::Lookup::Set ? SettingLookup::Set : SettingLookup::Unreadable;
    l.value = read.value;
    l.asWritten = read.asWritten;
    return l;
}

void Beep() { services().system->beep(); }

ClipCheck MediaService::check(const QString& path)
{
    try {
        const std::unique_ptr<MediaClip> clip = createClip();
        clip->open(path);
        const double seconds = clip->duration();
        return std::isfinite(seconds) && seconds > 0 ? ClipCheck::Plays : ClipCheck::DoesNotPlay;
    } catch (const RuntimeError&) {
        return ClipCheck::DoesNotPlay;
    }
}

ClipCheck CheckClip(const QString& path)
{
    // A look at the file waits on the job layer: it may lie on a shared folder that stalls.
    const auto regular = std::make_shared<std::atomic<bool>>(false);
    if (!runOnFiles(path, [path, regular] { *regular = isRegularFile(path); }))
        return ClipCheck::NotChecked;
    if (!*regular)
        return ClipCheck::DoesNotPlay;
    return services().media->check(path);
}

double Rnd() { return services().random->next(); }

int RandomBelow(int n) { return std::clamp(intFloor(Rnd() * n), 0, std::max(n - 1, 0)); }

void Randomize() { services().random->seed(TimerSeconds()); }

void Randomize(double seed) { services().random->seed(seed); }

double TimerSeconds() { return services().clock->secondsSinceMidnight(); }


SystemService& System() { return *services().system; }

} // namespace rt
