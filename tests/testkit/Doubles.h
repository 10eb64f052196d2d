#pragma once
// Test doubles of the platform services. installDoubles() puts a fresh set into
// rt::services(); the accessors return the doubles currently installed.
#include "runtime/Services.h"

#include <QFont>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <vector>

namespace tk {

// ---- Message box and input box --------------------------------------------------------------
struct MsgBoxCall {
    QString prompt;
    int style = 0;
    std::optional<QString> title;   // nullopt: none given
    QStringList buttons;            // the captions of its buttons, in order
};
struct InputCall {
    QString prompt;
    QString title;
    QString deflt;
    QStringList buttons;            // the captions of its OK and Cancel
};

class FakeMessageBox : public rt::MessageBoxService {
public:
    struct Answer {
        int result;
        QString expect;   // a part of the expected prompt; "" accepts any
        std::function<void()> look;   // runs while the box is open, before it answers
    };
    struct InputAnswer {
        QString text;     // "" = Cancel
        QString expect;
    };

    // Scripts the next message box / input box.
    void answer(int result, const QString& expectedPrompt = QString());
    // The same, and `look` runs while the box is open: a test reads the screen behind it.
    void answer(int result, const QString& expectedPrompt, std::function<void()> look);
    void answerInput(const QString& text, const QString& expectedPrompt = QString());

    int show(const QString& prompt, int style, const std::optional<QString>& title) override;
    QString input(const QString& prompt, const QString& title, const QString& deflt) override;

    std::deque<Answer> answers;
    std::deque<InputAnswer> inputAnswers;
    std::vector<MsgBoxCall> history;
    std::vector<InputCall> inputHistory;
    std::vector<QString> failures;   // unexpected boxes and prompt mismatches
};

// ---- File dialogs -------------------------------------------------------------------------
class FakeFileDialog : public rt::FileDialogService {
public:
    struct Answer {
        QString path;     // "" = Cancel
        QString expectTitle;
    };
    void answer(const QString& path, const QString& expectedTitle = QString());

    QString choose(const rt::FileDialogRequest& request) override;

    std::deque<Answer> answers;
    std::vector<rt::FileDialogRequest> requests;
    std::vector<QString> failures;
};

// ---- Printer ------------------------------------------------------------------------------
// Every state-changing call is logged in `calls` as a readable string:
//   "setFont(Arial,12,b)" (flags b, i, u; none -> "setFont(Arial,12)"), "setCopies(2)",
//   "setPortrait(1)", "setScaleLeft(0)", "setCurrentX(1000)", "setCurrentY(300)",
//   "setForeColor(255)", "print(Hello,nl)" / "print(Hello)", "line(0,0,100,100)" /
//   "line(0,0,100,100,box)" / "line(0,0,100,100,boxfill)",
//   "paintPicture(0,0,1440,1440)", "newPage", "endDoc", "killDoc".
// Measurements are not logged. Text advances CurrentX/CurrentY with font metrics at
// 96 DPI (15 twips per pixel), so layouts are the same on every machine.
class FakePrinter : public rt::PrinterService {
public:
    struct Printed {
        QString text;
        double x = 0;     // CurrentX and CurrentY when printed
        double y = 0;
        QString font;
        double size = 0;
        bool bold = false, italic = false, underline = false;
        int page = 0;     // 0-based page of the current document
        double width = 0, height = 0;   // the text's width and its line's height, twips
    };

    // The n-th logged call (1-based, counted since the double was made) throws
    // RuntimeError 482 instead of taking effect. 0 = never.
    void failAt(int n) { failAtCall = n; }

    void setFont(const QString& name, double size, bool bold, bool italic, bool underline) override;
    void setForeColor(qint64 color) override;
    void setCopies(int copies) override;
    void setPortrait(bool portrait) override;
    void setScaleLeft(double twips) override;
    double scaleLeft() const override { return m_scaleLeft; }
    void setCurrentX(double x) override;
    void setCurrentY(double y) override;
    double currentX() const override { return m_x; }
    double currentY() const override { return m_y; }
    void print(const QString& text, bool newline) override;
    double textWidth(const QString& text) override;
    double textHeight(const QString& text) override;
    void line(double x1, double y1, double x2, double y2, bool box, bool fill) override;
    void paintPicture(const rt::Picture& picture, double x, double y, double w, double h) override;
    void newPage() override;
    void endDoc() override;
    void killDoc() override;
    double scaleWidth() const override { return pageWidth; }
    double scaleHeight() const override { return pageHeight; }
    // Measures as textWidth does, on any one thread.
    std::unique_ptr<rt::TextMeasurer> measurer() override;

    QFont font() const;

    std::vector<QString> calls;
    std::vector<Printed> printed;   // texts of the current and earlier documents
    int callCount = 0;              // logged calls including failed ones
    int failAtCall = 0;
    bool docOpen = false;
    int page = 0;
    int copies = 1;
    bool portrait = true;
    int endedDocs = 0;
    int killedDocs = 0;
    double pageWidth = 11520;       // A4 less margins, twips
    double pageHeight = 16200;

private:
    void log(const QString& call);
    void draw();
    QString m_font = QStringLiteral("Arial");
    double m_size = 12;
    bool m_bold = false, m_italic = false, m_underline = false;
    double m_scaleLeft = 0, m_x = 0, m_y = 0;
};

// Text width in twips at 96 DPI with real font metrics (shared by the printer double).
double measureTwips(const QFont& font, const QString& text);

// ---- Media --------------------------------------------------------------------------------
class FakeMedia;

class FakeClip : public rt::MediaClip {
public:
    FakeClip(FakeMedia* media, int id);
    ~FakeClip() override;
    void open(const QString& path) override;
    void play() override;
    void stop() override;
    double duration() override;
    bool playing() const override { return isPlaying; }
    void pause() override;
    bool paused() const override { return isPaused; }
    void setAutoRewind(bool on) override;

    FakeMedia* media;   // null once the media double is gone
    int id;
    QString path;
    bool isPlaying = false;
    bool isPaused = false;
    bool autoRewind = false;
    int opens = 0, plays = 0, stops = 0, pauses = 0;
};

class FakeMedia : public rt::MediaService {
public:
    ~FakeMedia() override;
    std::unique_ptr<rt::MediaClip> createClip() override;
    // NotChecked for a file named in `unanswered` (by full path or by file name), as when the
    // library gives no answer within the safety net; otherwise by the clip's length.
    rt::ClipCheck check(const QString& path) override;

    // Lengths by full path or by file name; others last defaultDuration seconds.
    void setDuration(const QString& pathOrName, double seconds) { durations[pathOrName] = seconds; }
    double durationOf(const QString& path) const;

    // Plays every playing clip (or one clip) to its end: onEnd fires.
    void endAll();
    void finish(FakeClip& clip);

    // Clips alive now, in order of creation.
    std::vector<FakeClip*> clips;
    // "open(<path>)", "play(<path>)", "pause(<path>)", "stop(<path>)", "end(<path>)" and
    // "autoRewind(<0|1>)" over all clips.
    std::vector<QString> log;
    std::map<QString, double> durations;
    std::set<QString> unanswered;
    double defaultDuration = 2.0;
    int created = 0;
};

// ---- Settings, registration, system --------------------------------------------------------
class FakeSettings : public rt::SettingsService {
public:
    QString get(const QString& app, const QString& section, const QString& key,
                const QString& deflt) override;
    void save(const QString& app, const QString& section, const QString& key,
              const QString& value) override;
    bool contains(const QString& app, const QString& section, const QString& key) override;
    static QString keyOf(const QString& app, const QString& section, const QString& key)
    {
        return app + QLatin1Char('/') + section + QLatin1Char('/') + key;
    }
    std::map<QString, QString> values;   // "app/section/key" -> value
    int saves = 0;
};

class FakeRegistration : public rt::RegistrationService {
public:
    struct Call {
        QString program;
        QStringList extensions;
    };
    void registerFileTypes(const QString& program, const QStringList& extensions) override
    {
        calls.push_back({program, extensions});
    }
    std::vector<Call> calls;
};

class FakeSystem : public rt::SystemService {
public:
    FakeSystem();
    void setClipboardText(const QString& text) override { clipboard = text; }
    QString clipboardText() override { return clipboard; }
    void clearClipboard() override { clipboard.clear(); }
    void beep() override { ++beeps; }
    int twipsPerPixelX() override { return tppX; }
    int twipsPerPixelY() override { return tppY; }
    QSize screenPixels() override { return screen; }
    QString programFolder() override { return programDir; }
    QString documentsFolder() override { return documentsDir; }
    QString commandLine() override { return command; }
    QString programPath() override { return program; }

    QTemporaryDir root;
    QString clipboard;
    int beeps = 0;
    int tppX = 15, tppY = 15;
    QSize screen{1280, 1024};
    QString programDir;     // <root>/program/ (created)
    QString documentsDir;   // <root>/documents/ (created)
    QString command;
    QString program;        // <root>/program/CorvandelCreate
};

// ---- Time and chance ------------------------------------------------------------------------
class VirtualClock : public rt::ClockService {
public:
    qint64 nowMs() override { return now; }
    double secondsSinceMidnight() override { return baseSeconds + now / 1000.0; }
    void armWakeUp(qint64 dueMs) override
    {
        wakeUp = dueMs;
        wakeUps.push_back(dueMs);
    }
    void advance(qint64 ms) { now += ms; }

    qint64 now = 0;
    double baseSeconds = 36000;    // 10:00:00
    std::optional<qint64> wakeUp;  // the last armed due time
    std::vector<qint64> wakeUps;
};

class FakeRandom : public rt::RandomService {
public:
    explicit FakeRandom(unsigned seed = 12345) : gen(seed) {}
    // Scripted values are returned first, in order; then the generator runs on.
    void script(std::initializer_list<double> values) { scripted.insert(scripted.end(), values); }
    double next() override;
    // Records the seed; reseeds the generator only when honourSeeds is set.
    void seed(double s) override;

    std::mt19937 gen;
    std::deque<double> scripted;
    std::vector<double> seeds;
    bool honourSeeds = false;
};

// ---- Installation -------------------------------------------------------------------------
void installDoubles();

FakeMessageBox& msgBox();
FakeFileDialog& fileDialog();
FakePrinter& printer();
FakeMedia& media();
FakeSettings& settings();
FakeRegistration& registration();
FakeSystem& system();
VirtualClock& virtualClock();
FakeRandom& fakeRandom();

} // namespace tk
