#pragma once
// The platform services the screens use, each behind an interface with a real
// implementation (Qt) and a test double (tests/testkit). Screens call the free
// functions at the bottom; tests swap the implementations through rt::services().
#include "runtime/Picture.h"
#include "runtime/Types.h"

#include <QString>
#include <QStringList>
#include <QFont>
#include <QPixmap>
#include <QSize>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace rt {

// ---- Message box and input box -------------------------------------------------------
// Button sets, icons and results by number; screens add them (vbYesNo + vbQuestion).
enum MsgBoxStyle : int {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512,
};
enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    // title: nullopt = none given (the program's title shows); "" = explicitly empty.
    virtual int show(const QString& prompt, int style, const std::optional<QString>& title) = 0;
    // Returns the typed text, or "" on Cancel.
    virtual QString input(const QString& prompt, const QString& title, const QString& deflt) = 0;
};

// ---- File dialogs (the common dialog control's Open and Save As) ------------------------
struct FileDialogRequest {
    bool save = false;
    QString title;        // DialogTitle
    QString filter;       // "Desc|*.A;*.B|Desc2|*.C"
    int filterIndex = 1;
    QString initDir;
    QString fileName;     // preset name
};
class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    // Chosen full path, or "" when cancelled. Adds no extension, asks no overwrite question.
    virtual QString choose(const FileDialogRequest& request) = 0;
};

// ---- Printer -------------------------------------------------------------------------
// Measures text in twips as its printer's textWidth does, in the font last set on it. One
// thread uses it at a time.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual void setFont(const Font& font) = 0;
    virtual double width(const QString& text) = 0;
};

// The device under rt::Printer() (runtime/Printer.h), which screens draw on.
// Units are twips. Coordinates are relative to the page's printable origin; ScaleLeft
// shifts the origin (x on the page = x - ScaleLeft).
class PrinterService {
public:
    virtual ~PrinterService() = default;
    // What the printer canvas set on this device, read back by it.
    struct CanvasState {
        Font font{QStringLiteral("Arial"), 12};
        OleColor foreColor = vbBlack;
        int copies = 1;
        bool portrait = true;
    } canvas;
    // Every call may fail; a failure throws rt::RuntimeError (number, description).
    virtual void setFont(const QString& name, double size, bool bold, bool italic, bool underline) = 0;
    // Colour of the text and lines drawn from now on (&H00BBGGRR).
    virtual void setForeColor(qint64 color) = 0;
    virtual void setCopies(int copies) = 0;
    virtual void setPortrait(bool portrait) = 0;
    virtual void setScaleLeft(double twips) = 0;
    virtual double scaleLeft() const = 0;
    virtual void setCurrentX(double x) = 0;
    virtual void setCurrentY(double y) = 0;
    virtual double currentX() const = 0;
    virtual double currentY() const = 0;
    // Print text at CurrentX/CurrentY; newline=true moves to the start of the next line.
    virtual void print(const QString& text, bool newline) = 0;
    virtual double textWidth(const QString& text) = 0;
    virtual double textHeight(const QString& text) = 0;
    // A box when `box`, filled with the colour when `fill` too.
    virtual void line(double x1, double y1, double x2, double y2, bool box, bool fill) = 0;
    virtual void paintPicture(const Picture& picture, double x, double y, double w, double h) = 0;
    virtual void newPage() = 0;
    // Both end the document's copy count too: the next document prints one copy unless it
    // sets its own.
    virtual void endDoc() = 0;
    virtual void killDoc() = 0;
    virtual double scaleWidth() const = 0;
    virtual double scaleHeight() const = 0;
    // The name a document is known by: the name of its file when there is no printer.
    virtual void setDocumentName(const QString& name) {}
    // The file the last ended document was written to because the system has no printer;
    // empty when it went to a printer.
    virtual QString fileWritten() const { return {}; }
    // A measurer of this device's text for a thread other than the main one, made on the main
    // thread (each such thread takes its own); null where text is measured on the main thread
    // only.
    virtual std::unique_ptr<TextMeasurer> measurer() { return nullptr; }
};

// ---- Media ---------------------------------------------------------------------------
class MediaClip {
public:
    virtual ~MediaClip() = default;
    // Loads a clip ("" clears). Throws rt::RuntimeError on a missing file.
    virtual void open(const QString& path) = 0;
    virtual void play() = 0;
    virtual void stop() = 0;
    // Length in seconds, known right after open without playing; 0 when none. However long
    // the clip takes to load, no timer fires and no click or key is taken meanwhile: the
    // windows only draw, as while the screen's thread waits for a job (runtime/Jobs.h).
    virtual double duration() = 0;
    virtual bool playing() const = 0;
    // Holds a playing clip where it is; play() goes on from there. A clip that cannot hold
    // its place stops.
    virtual void pause() { stop(); }
    virtual bool paused() const { return false; }
    // On: a clip that has played to its end goes back to its start.
    virtual void setAutoRewind(bool on) {}
    // Called when a clip has played to its end.
    std::function<void()> onEnd;
};
// What the media library says of a file.
enum class ClipCheck {
    Plays,         // it loads, with a length
    DoesNotPlay,   // it does not load, or has no length
    NotChecked,    // no answer within the safety net (a stalled shared folder, say)
};
class MediaService {
public:
    virtual ~MediaService() = default;
    virtual std::unique_ptr<MediaClip> createClip() = 0;
    // Whether the regular file at `path` is a clip, as duration() tells it: however long the
    // answer takes, up to a safety net far above any real clip's.
    virtual ClipCheck check(const QString& path);
    // check() of each of `paths` (regular files), side by side where the library allows it;
    // one outcome per path, in order.
    virtual std::vector<ClipCheck> checkEach(const QStringList& paths);
    // The length in seconds of each of `paths` (regular files), as duration() tells it, side by
    // side where the library allows it: 0 for one that does not play, none for one whose answer
    // did not come (its share gave none, the wait was ended, or the library's net passed).
    virtual std::vector<std::optional<double>> lengthsOf(const QStringList& paths);
    // Whether checkEach and lengthsOf take any path, looking at each file themselves as
    // CheckClips does (waitOnEach): a file that is not there, or no regular file, does not
    // play, and one whose share gave no answer is not checked. CheckClips and ClipLengths then
    // look at no file before them.
    virtual bool looksAtFiles() { return false; }
};

// ---- Settings, registration, system --------------------------------------------------
// A setting as read, for settings that must fail closed: a store that is there but cannot be
// read whole (a folder in its place, far too large, not readable by this account) is told
// apart from one that does not hold the key.
struct SettingLookup {
    enum State { NotSet, Set, Unreadable } state = NotSet;
    QString value;       // as get() gives it
    QString asWritten;   // the text after "=" as it stands (inside its quotes when quoted whole)
    QString store;       // where the setting is kept, for messages
};

class SettingsService {
public:
    virtual ~SettingsService() = default;
    // Per-user setting store: application, section, key. A value is read whole, commas and
    // all, and a save leaves every other setting of the store as it stands.
    virtual QString get(const QString& app, const QString& section, const QString& key,
                        const QString& deflt) = 0;
    // The key is set, if only to an empty text.
    virtual bool contains(const QString& app, const QString& section, const QString& key) = 0;
    virtual void save(const QString& app, const QString& section, const QString& key,
                      const QString& value) = 0;
    // Before the program ends: waits for every setting saved so far that is not written yet
    // (another program holds its file), with the windows up, until it is written or has failed.
    // False, with the file that keeps it in `notStoredIn`, when one is not stored: it failed, or
    // the wait was ended first, and then nothing left is written later. A store that writes at
    // once need not override it.
    virtual bool settle(QString& notStoredIn)
    {
        (void)notStoredIn;
        return true;
    }
    // The setting with the state of its store; a store that is always readable need not
    // override it.
    virtual SettingLookup lookup(const QString& app, const QString& section, const QString& key)
    {
        SettingLookup l;
        if (contains(app, section, key)) {
            l.state = SettingLookup::Set;
            l.value = l.asWritten = get(app, section, key, QString());
        }
        return l;
    }
};

class RegistrationService {
public:
    virtual ~RegistrationService() = default;
    // Registers `program` as the opener of files with these extensions (no dot, e.g. "QXL"),
    // for the user; a program installed with its own desktop entry and file types where the
    // desktop reads them registers nothing and takes away a per-user copy that would hide them.
    // Results are ignored by callers; failures are silent. Called on the screen's thread, it
    // returns at once: the work is left to the file executor, which nobody waits for.
    virtual void registerFileTypes(const QString& program, const QStringList& extensions) = 0;
};

class SystemService {
public:
    virtual ~SystemService() = default;
    virtual void setClipboardText(const QString& text) = 0;
    virtual QString clipboardText() = 0;
    virtual void clearClipboard() = 0;
    virtual void beep() = 0;
    virtual int twipsPerPixelX() = 0;
    virtual int twipsPerPixelY() = 0;
    // Size in pixels of the screen that windows open on; empty when it is not known.
    virtual QSize screenPixels() = 0;
    // Where the program keeps its own data (per-user data folder), trailing separator.
    virtual QString programFolder() = 0;
    // The user's documents folder, made when missing (home when none), trailing separator.
    // Both are made off the screen's thread, the window drawing; where the wait for the share
    // they lie on ends first, the folder is given as named, not made.
    virtual QString documentsFolder() = 0;
    // The command line after the program name, as one string.
    virtual QString commandLine() = 0;
    // Path of the running executable (for file-type registration).
    virtual QString programPath() = 0;
};

// ---- Time and chance -----------------------------------------------------------------
class ClockService {
public:
    virtual ~ClockService() = default;
    // Monotonic milliseconds that drive the Timer controls.
    virtual qint64 nowMs() = 0;
    // Seconds since midnight (the Timer function).
    virtual double secondsSinceMidnight() = 0;
    // Called by the scheduler when the next timer falls due at `dueMs` (real clock arms a
    // QTimer; the virtual clock waits for the test to advance).
    virtual void armWakeUp(qint64 dueMs) = 0;
};

class RandomService {
public:
    virtual ~RandomService() = default;
    virtual double next() = 0;              // [0, 1)
    virtual void seed(double seed) = 0;     // Randomize
};

// Fires every Timer control that has fallen due (Form.cpp); the real clock calls it.
void fireDueTimers();

struct Services {
    std::unique_ptr<MessageBoxService> messageBox;
    std::unique_ptr<FileDialogService> fileDialog;
    std::unique_ptr<PrinterService> printer;
    std::unique_ptr<MediaService> media;
    std::unique_ptr<SettingsService> settings;
    std::unique_ptr<RegistrationService> registration;
    std::unique_ptr<SystemService> system;
    std::unique_ptr<ClockService> clock;
    std::unique_ptr<RandomService> random;
};
Services& services();
// Installs the real implementations (done by both programs' main()).
void installRealServices();
// Factories of the real implementations (RealServices.cpp, Printer.cpp, Media.cpp).
std::unique_ptr<MessageBoxService> makeRealMessageBox();
std::unique_ptr<FileDialogService> makeRealFileDialog();
// `hasPrinter` tells whether the system has a printer (by default it asks the system).
std::unique_ptr<PrinterService> makeRealPrinter(std::function<bool()> hasPrinter = {});
std::unique_ptr<MediaService> makeRealMedia();
// The settings of <config folder>/Corvandel/<app>.conf; the user's config folder by default.
std::unique_ptr<SettingsService> makeRealSettings(const QString& configFolder = QString());
std::unique_ptr<RegistrationService> makeRealRegistration();
std::unique_ptr<SystemService> makeRealSystem();
std::unique_ptr<ClockService> makeRealClock();
std::unique_ptr<RandomService> makeRealRandom();

// ---- What screens call ----------------------------------------------------------------
int MsgBox(const QString& prompt, int style = vbOKOnly);
int MsgBox(const QString& prompt, int style, const QString& title);
QString InputBox(const QString& prompt, const QString& title = QString(), const QString& deflt = QString());
QString GetSetting(const QString& app, const QString& section, const QString& key, const QString& deflt = QString());
void SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value);
SettingLookup LookUpSetting(const QString& app, const QString& section, const QString& key);
// SettingsService::settle: true when every setting saved is stored.
bool SettleSettings(QString& notStoredIn);
// A setting of the whole machine, which no account's own settings can change: read from the
// system's settings files <folder>/Corvandel/<app>.conf, first in /etc/xdg, then in each
// folder of XDG_CONFIG_DIRS. The first file that holds the key gives it; a file that is there
// but cannot be read before it makes the setting Unreadable (`store` names that file). An
// account can add a folder to XDG_CONFIG_DIRS, but none before /etc/xdg. Sections and keys
// are matched in any letter case: [access] passwordfile= sets [Access] PasswordFile.
SettingLookup LookUpMachineSetting(const QString& app, const QString& section, const QString& key);
// Tests: the folder read in place of /etc/xdg (empty: /etc/xdg itself).
void setSystemConfigFolder(const QString& folder);
void Beep();
double Rnd();
// A whole number from 0 to n - 1 drawn by one Rnd (Int(Rnd * n)); 0 when n is below 1.
int RandomBelow(int n);
void Randomize();                 // seeds from the Timer function
void Randomize(double seed);
double TimerSeconds();            // the Timer function: seconds since midnight
SystemService& System();
// Whether the file at `path` holds a clip that can be played: a regular file (links
// followed) that the media service loads with a length (MediaService::check). A missing file,
// a pipe, a device, a folder, and a file with no sound the service can decode (noise, a header
// with no samples, a text) cannot; one whose answer passes the safety net is not checked.
ClipCheck CheckClip(const QString& path);
// CheckClip of each of `paths` at once: the looks at their files run side by side within each
// share's bound (waitOnEach), each named by the share its links lead to, and so do the media
// library's answers. One outcome per path, in order ("" does not play).
std::vector<ClipCheck> CheckClips(const QStringList& paths);
// The lengths of `paths` at once, as CheckClips looks at them: 0 for "" and for what is no
// regular file or does not play; none for one whose file or answer did not come in time.
std::vector<std::optional<double>> ClipLengths(const QStringList& paths);

} // namespace rt
