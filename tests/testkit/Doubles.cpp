/*
 * Test doubles for the runtime's services: a scripted message and input box, a scripted file
 * dialog, a printer that logs its calls and tracks where text lands in twips, media clips that
 * play nothing, settings kept in a map, a system with its own folders, and random numbers that can
 * be scripted. installDoubles puts one of each into rt::services(), and the accessors at the end
 * cast back to the fake type. Tests queue answers before the code under test asks; a call with no
 * answer, or with the wrong prompt or title, is added to `failures` rather than thrown. Text is
 * measured on a 96-DPI device, 15 twips to the pixel, so widths do not depend on the screen.
 */
#include "testkit/Doubles.h"
#include "testkit/ScreenFileGuard.h"

#include "runtime/ButtonWords.h"
#include "runtime/Errors.h"
#include "runtime/FileAccess.h"
#include "runtime/Printer.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace tk {
namespace {

QString num(double v)
{
    // Twelve significant digits in 'g' form, so a logged 0.1 + 0.2 reads "0.3" and 1440.0 reads
    // "1440".
    return QString::number(v, 'g', 12);
}

QStringList splitLines(const QString& text)
{
    QString s = text;
    // CRLF is turned into LF before lone CRs are, so "a\r\nb" gives two lines rather than three
    // with an empty one between.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s.split(QLatin1Char('\n'));
}

// A 96-DPI paint device for font metrics.
const QImage& device96()
{
    static const QImage image = [] {
        QImage img(1, 1, QImage::Format_ARGB32);
        // 96 / 0.0254 = 3779.5 dots per metre, rounded to 3780.
        const int dpm = qRound(96 / 0.0254);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return image;
}

constexpr double kTwipsPerPixel96 = 1440.0 / 96.0;

double lineHeightTwips(const QFont& font)
{
    return QFontMetricsF(font, &device96()).height() * kTwipsPerPixel96;
}

} // namespace

// The widest line sets the width; an empty text splits into one empty line and measures 0.
double measureTwips(const QFont& font, const QString& text)
{
    const QFontMetricsF fm(font, &device96());
    double w = 0;
    for (const QString& line : splitLines(text))
        w = std::max(w, fm.horizontalAdvance(line) * kTwipsPerPixel96);
    return w;
}

// ---- FakeMessageBox -------------------------------------------------------------------------

void FakeMessageBox::answer(int result, const QString& expectedPrompt)
{
    // Answers are taken first in, first out; an empty expected prompt matches any box.
    answers.push_back({result, expectedPrompt, {}});
}

void FakeMessageBox::answer(int result, const QString& expectedPrompt, std::function<void()> look)
{
    answers.push_back({result, expectedPrompt, std::move(look)});
}

void FakeMessageBox::answerInput(const QString& text, const QString& expectedPrompt)
{
    inputAnswers.push_back({text, expectedPrompt});
}

// The box is recorded in `history`, with the captions its style gives, before an answer is looked
// for, so unexpected boxes show there too. With none queued it returns vbOK; the expected prompt
// need only be contained in the real one.
int FakeMessageBox::show(const QString& prompt, int style, const std::optional<QString>& title)
{
    QStringList buttons;
    for (const rt::MsgBoxButton& b : rt::messageBoxButtons(style))
        buttons << b.caption;
    history.push_back({prompt, style, title, buttons});
    if (answers.empty()) {
        failures.push_back(QStringLiteral("unexpected message box \"%1\"").arg(prompt));
        return rt::vbOK;
    }
    const Answer a = answers.front();
    answers.pop_front();
    if (!a.expect.isEmpty() && !prompt.contains(a.expect))
        failures.push_back(QStringLiteral("message box \"%1\" where \"%2\" was expected").arg(prompt, a.expect));
    if (a.look) {
        // The test's own look at the files while the box is up.
        const ScreenFileGuardOff tests;
        // The guard lives only for the length of the test's look.
        a.look();
    }
    return a.result;
}

// The input box is recorded with the runtime's OK and Cancel words; with no answer queued it
// returns an empty string, as a cancel would.
QString FakeMessageBox::input(const QString& prompt, const QString& title, const QString& deflt)
{
    const rt::ButtonWords words = rt::buttonWords();
    inputHistory.push_back({prompt, title, deflt, {words.ok, words.cancel}});
    if (inputAnswers.empty()) {
        failures.push_back(QStringLiteral("unexpected input box \"%1\"").arg(prompt));
        return QString();
    }
    const InputAnswer a = inputAnswers.front();
    inputAnswers.pop_front();
    if (!a.expect.isEmpty() && !prompt.contains(a.expect))
        failures.push_back(QStringLiteral("input box \"%1\" where \"%2\" was expected").arg(prompt, a.expect));
    return a.text;
}

// ---- FakeFileDialog -------------------------------------------------------------------------

void FakeFileDialog::answer(const QString& path, const QString& expectedTitle)
{
    answers.push_back({path, expectedTitle});
}

// The request is kept before the answer is looked for; unlike the message box, the expected title
// must match exactly, and with no answer queued the path is empty.
QString FakeFileDialog::choose(const rt::FileDialogRequest& request)
{
    requests.push_back(request);
    if (answers.empty()) {
        failures.push_back(QStringLiteral("unexpected %1 dialog \"%2\"")
                               .arg(request.save ? QStringLiteral("Save As") : QStringLiteral("Open"), request.title));
        return QString();
    }
    const Answer a = answers.front();
    answers.pop_front();
    if (!a.expectTitle.isEmpty() && request.title != a.expectTitle)
        failures.push_back(QStringLiteral("file dialog \"%1\" where \"%2\" was expected").arg(request.title, a.expectTitle));
    return a.path;
}

// ---- FakePrinter ----------------------------------------------------------------------------

void FakePrinter::log(const QString& call)
{
    // The count grows before the check, so with failAtCall = 3 the third logged call throws error
    // 482 and is not added to `calls`; a setter that throws here leaves its field unchanged. A
    // failAtCall of 0 or less never throws.
    ++callCount;
    if (failAtCall > 0 && callCount == failAtCall)
        throw rt::RuntimeError(482, QStringLiteral("Printer error"));
    calls.push_back(call);
}

void FakePrinter::draw()
{
    // Only marks that the open document has something on it; endDoc and killDoc count a document
    // only then.
    docOpen = true;
}

namespace {

// Measures with its own copy of the font, so setFont here leaves the printer's font as it was; a
// size of 0 or less keeps the current size.
class FakeMeasurer : public rt::TextMeasurer {
public:
    explicit FakeMeasurer(QFont font) : font_(std::move(font)) {}
    void setFont(const rt::Font& f) override
    {
        font_ = rt::printerFont(f.Name, f.Size > 0 ? f.Size : font_.pointSizeF(), f.Bold, f.Italic, f.Underline);
    }
    double width(const QString& text) override { return measureTwips(font_, text); }

private:
    QFont font_;
};

} // namespace

QFont FakePrinter::font() const
{
    return rt::printerFont(m_font, m_size, m_bold, m_italic, m_underline);
}

std::unique_ptr<rt::TextMeasurer> FakePrinter::measurer()
{
    return std::make_unique<FakeMeasurer>(font());
}

void FakePrinter::setFont(const QString& name, double size, bool bold, bool italic, bool underline)
{
    QString flags;
    if (bold)
        flags += QLatin1Char('b');
    if (italic)
        flags += QLatin1Char('i');
    if (underline)
        flags += QLatin1Char('u');
    // Logged as e.g. "setFont(Arial,12,bi)"; a size of 0 or less is logged but leaves m_size
    // unchanged.
    log(QStringLiteral("setFont(%1,%2%3)").arg(name, num(size), flags.isEmpty() ? QString() : QLatin1Char(',') + flags));
    m_font = name;
    if (size > 0)
        m_size = size;
    m_bold = bold;
    m_italic = italic;
    m_underline = underline;
}

void FakePrinter::setForeColor(qint64 color)
{
    // The colour is only logged; no state holds it.
    log(QStringLiteral("setForeColor(%1)").arg(color));
}

void FakePrinter::setCopies(int n)
{
    log(QStringLiteral("setCopies(%1)").arg(n));
    copies = n;
}

void FakePrinter::setPortrait(bool p)
{
    log(QStringLiteral("setPortrait(%1)").arg(p ? 1 : 0));
    portrait = p;
}

void FakePrinter::setScaleLeft(double twips)
{
    log(QStringLiteral("setScaleLeft(%1)").arg(num(twips)));
    m_scaleLeft = twips;
}

void FakePrinter::setCurrentX(double x)
{
    log(QStringLiteral("setCurrentX(%1)").arg(num(x)));
    m_x = x;
}

void FakePrinter::setCurrentY(double y)
{
    log(QStringLiteral("setCurrentY(%1)").arg(num(y)));
    m_y = y;
}

// Each non-empty line is recorded at the position where it starts; an empty line is not recorded
// but still moves down.
void FakePrinter::print(const QString& text, bool newline)
{
    log(newline ? QStringLiteral("print(%1,nl)").arg(text) : QStringLiteral("print(%1)").arg(text));
    draw();
    const QFont f = font();
    const double lineHeight = lineHeightTwips(f);
    const QStringList lines = splitLines(text);
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines[i].isEmpty())
            printed.push_back({lines[i], m_x, m_y, m_font, m_size, m_bold, m_italic, m_underline, page,
                               measureTwips(f, lines[i]), lineHeight});
        // Every line but the last, and the last too when `newline` is set, returns x to the left
        // margin and moves y one line down; otherwise x moves past the text, so the next print
        // goes on. E.g. print("ab\ncd") at x = 100 puts "ab" at 100 and "cd" at m_scaleLeft one
        // line lower, then x = m_scaleLeft + width("cd").
        if (i + 1 < lines.size() || newline) {
            m_x = m_scaleLeft;
            m_y += lineHeight;
        } else {
            m_x += measureTwips(f, lines[i]);
        }
    }
}

double FakePrinter::textWidth(const QString& text)
{
    return measureTwips(font(), text);
}

double FakePrinter::textHeight(const QString& text)
{
    // "a\nb" is two lines high; an empty text still counts as one line.
    return lineHeightTwips(font()) * splitLines(text).size();
}

void FakePrinter::line(double x1, double y1, double x2, double y2, bool box, bool fill)
{
    log(QStringLiteral("line(%1,%2,%3,%4%5)").arg(num(x1), num(y1), num(x2), num(y2),
                                                box ? (fill ? QStringLiteral(",boxfill") : QStringLiteral(",box")) : QString()));
    draw();
    // The current position moves to the line's end point; box and fill are only logged.
    m_x = x2;
    m_y = y2;
}

void FakePrinter::paintPicture(const rt::Picture& picture, double x, double y, double w, double h)
{
    // The picture itself is not drawn, only logged, and marks the page as used.
    log(QStringLiteral("paintPicture(%1,%2,%3,%4)").arg(num(x), num(y), num(w), num(h)));
    draw();
}

void FakePrinter::newPage()
{
    log(QStringLiteral("newPage"));
    draw();
    // Pages are counted from 0 and reset by endDoc and killDoc; the position returns to the left
    // margin at the top.
    ++page;
    m_x = m_scaleLeft;
    m_y = 0;
}

void FakePrinter::endDoc()
{
    // Copies go back to 1 before the log call, so even a call that fails at endDoc resets them.
    copies = 1;
    log(QStringLiteral("endDoc"));
    if (docOpen)
        ++endedDocs;
    docOpen = false;
    page = 0;
    m_x = m_scaleLeft;
    m_y = 0;
}

void FakePrinter::killDoc()
{
    copies = 1;
    log(QStringLiteral("killDoc"));
    if (docOpen)
        ++killedDocs;
    docOpen = false;
    page = 0;
    m_x = m_scaleLeft;
    m_y = 0;
}

// ---- FakeMedia ------------------------------------------------------------------------------

FakeClip::FakeClip(FakeMedia* m, int i) : media(m), id(i)
{
    // Each clip registers with its media and is removed again on destruction; FakeMedia clears the
    // back pointer of clips that outlive it, which is why every use of `media` checks it.
    media->clips.push_back(this);
}

FakeClip::~FakeClip()
{
    if (media)
        std::erase(media->clips, this);
}

void FakeClip::open(const QString& p)
{
    ++opens;
    if (media)
        media->log.push_back(QStringLiteral("open(%1)").arg(p));
    isPlaying = false;
    isPaused = false;
    // An empty path closes the clip without looking at any file.
    if (p.isEmpty()) {
        path.clear();
        return;
    }
    // Looked at on the job layer, as the media library's clips are opened: the file may lie on
    // a share that stalls, and the screen's thread never touches it.
    const auto isFile = std::make_shared<std::atomic<bool>>(false);
    // A failed check or a missing file throws before `path` is set, so the previous path stays,
    // though the clip has already stopped.
    if (!rt::runOnFiles(p, [p, isFile] { *isFile = QFileInfo(p).isFile(); }))
        throw rt::RuntimeError(rt::err::DeviceUnavailable, QStringLiteral("Device unavailable"));
    if (!*isFile)
        throw rt::RuntimeError(53, QStringLiteral("File not found"));
    path = p;
}

void FakeClip::play()
{
    ++plays;
    if (media)
        media->log.push_back(QStringLiteral("play(%1)").arg(path));
    // Playing with no file open counts and logs the call but does not start.
    if (!path.isEmpty()) {
        isPlaying = true;
        isPaused = false;
    }
}

void FakeClip::stop()
{
    ++stops;
    if (media)
        media->log.push_back(QStringLiteral("stop(%1)").arg(path));
    isPlaying = false;
    isPaused = false;
}

void FakeClip::pause()
{
    ++pauses;
    if (media)
        media->log.push_back(QStringLiteral("pause(%1)").arg(path));
    // Only a playing clip can pause; pausing a stopped one changes nothing.
    if (isPlaying) {
        isPlaying = false;
        isPaused = true;
    }
}

void FakeClip::setAutoRewind(bool on)
{
    autoRewind = on;
    if (media)
        media->log.push_back(QStringLiteral("autoRewind(%1)").arg(on ? 1 : 0));
}

double FakeClip::duration()
{
    if (path.isEmpty())
        return 0;
    // A clip whose media is gone reports 2 seconds.
    return media ? media->durationOf(path) : 2.0;
}

FakeMedia::~FakeMedia()
{
    for (FakeClip* c : clips)
        c->media = nullptr;
}

std::unique_ptr<rt::MediaClip> FakeMedia::createClip()
{
    return std::make_unique<FakeClip>(this, ++created);
}

rt::ClipCheck FakeMedia::check(const QString& path)
{
    // A path listed in `unanswered`, by full path or by file name alone, is reported as not
    // checked.
    if (unanswered.count(path) || unanswered.count(QFileInfo(path).fileName()))
        return rt::ClipCheck::NotChecked;
    return MediaService::check(path);
}

double FakeMedia::durationOf(const QString& path) const
{
    // The full path is looked up first, then the file name, then `defaultDuration`.
    auto it = durations.find(path);
    if (it == durations.end())
        it = durations.find(QFileInfo(path).fileName());
    return it == durations.end() ? defaultDuration : it->second;
}

void FakeMedia::endAll()
{
    // Ids are collected before any clip ends, because ending one runs its handler.
    std::vector<int> ids;
    for (FakeClip* c : clips)
        if (c->isPlaying)
            ids.push_back(c->id);
    // A handler may create or delete clips: look each one up again.
    for (int id : ids) {
        auto it = std::find_if(clips.begin(), clips.end(), [id](FakeClip* c) { return c->id == id; });
        if (it != clips.end() && (*it)->isPlaying)
            finish(**it);
    }
}

void FakeMedia::finish(FakeClip& clip)
{
    // The clip is stopped and its end logged before the handler runs, so the handler sees it
    // stopped; the handler is a copy, so it may reassign clip.onEnd while it runs.
    clip.isPlaying = false;
    clip.isPaused = false;
    log.push_back(QStringLiteral("end(%1)").arg(clip.path));
    if (auto handler = clip.onEnd)
        handler();
}

// ---- FakeSettings ---------------------------------------------------------------------------

QString FakeSettings::get(const QString& app, const QString& section, const QString& key, const QString& deflt)
{
    auto it = values.find(keyOf(app, section, key));
    // A missing key gives `deflt` and stores nothing.
    return it == values.end() ? deflt : it->second;
}

bool FakeSettings::contains(const QString& app, const QString& section, const QString& key)
{
    return values.count(keyOf(app, section, key)) > 0;
}

void FakeSettings::save(const QString& app, const QString& section, const QString& key, const QString& value)
{
    values[keyOf(app, section, key)] = value;
    // Counts every save, including one that writes the same value again.
    ++saves;
}

// ---- FakeSystem -----------------------------------------------------------------------------

FakeSystem::FakeSystem()
{
    programDir = root.path() + QStringLiteral("/program/");
    documentsDir = root.path() + QStringLiteral("/documents/");
    // mkpath also creates any missing parent folders.
    QDir().mkpath(programDir);
    QDir().mkpath(documentsDir);
    program = programDir + QStringLiteral("CorvandelCreate");
}

// ---- FakeRandom -----------------------------------------------------------------------------

double FakeRandom::next()
{
    // Scripted values come first, in order; after them a draw from `gen` divided by 2^32, which
    // for a 32-bit draw lies in [0, 1).
    if (!scripted.empty()) {
        const double v = scripted.front();
        scripted.pop_front();
        return v;
    }
    return gen() / 4294967296.0;
}

void FakeRandom::seed(double s)
{
    // Every seed is recorded, but the generator is reseeded only when `honourSeeds` is set.
    seeds.push_back(s);
    if (honourSeeds) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &s, sizeof bits);
        // The double's 64 bits are folded to 32 by XOR-ing the high half into the low half.
        gen.seed(static_cast<std::uint32_t>(bits ^ (bits >> 32)));
    }
}

// ---- Installation ---------------------------------------------------------------------------

void installDoubles()
{
    // Each service is replaced, so doubles left by an earlier test, and what they recorded, are
    // dropped.
    rt::Services& s = rt::services();
    s.messageBox = std::make_unique<FakeMessageBox>();
    s.fileDialog = std::make_unique<FakeFileDialog>();
    s.printer = std::make_unique<FakePrinter>();
    s.media = std::make_unique<FakeMedia>();
    s.settings = std::make_unique<FakeSettings>();
    s.registration = std::make_unique<FakeRegistration>();
    s.system = std::make_unique<FakeSystem>();
    s.clock = std::make_unique<VirtualClock>();
    s.random = std::make_unique<FakeRandom>();
}

namespace {
template <typename T, typename P>
T& installed(const std::unique_ptr<P>& service, const char* what)
{
    // A missing service or one of another type gives a null pointer here and ends the process with
    // a message naming the service.
    T* t = dynamic_cast<T*>(service.get());
    if (!t) {
        std::fprintf(stderr, "tk: the %s double is not installed (call tk::installDoubles())\n", what);
        std::abort();
    }
    return *t;
}
} // namespace

FakeMessageBox& msgBox() { return installed<FakeMessageBox>(rt::services().messageBox, "message box"); }
FakeFileDialog& fileDialog() { return installed<FakeFileDialog>(rt::services().fileDialog, "file dialog"); }
FakePrinter& printer() { return installed<FakePrinter>(rt::services().printer, "printer"); }
FakeMedia& media() { return installed<FakeMedia>(rt::services().media, "media"); }
FakeSettings& settings() { return installed<FakeSettings>(rt::services().settings, "settings"); }
FakeRegistration& registration() { return installed<FakeRegistration>(rt::services().registration, "registration"); }
FakeSystem& system() { return installed<FakeSystem>(rt::services().system, "system"); }
VirtualClock& virtualClock() { return installed<VirtualClock>(rt::services().clock, "clock"); }
FakeRandom& fakeRandom() { return installed<FakeRandom>(rt::services().random, "random"); }

} // namespace tk
