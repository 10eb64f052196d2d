// Timers, menus, the sound player and the Open and Save As dialogs.
#include "runtime/Controls.h"

#include "runtime/ControlsImpl.h"
#include "runtime/Errors.h"
#include "runtime/Form.h"
#include "runtime/Services.h"
#include "runtime/Surface.h"
#include "runtime/PathText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <cmath>
#include <map>

namespace rt {

// ---- Timer ---------------------------------------------------------------------------

Timer::Timer(Container* parent, const QString& name, int index) : Control(parent, name, index)
{
    visible_ = false;
    form().registerTimer(this);
}

Timer::~Timer() { form().unregisterTimer(this); }

bool Timer::running() const
{
    // form() is not const, so the cast is needed to reach it from this const query.
    const Form& f = const_cast<Timer*>(this)->form();
    // A timer runs only while all four hold; an Interval of 0 stops it just as Enabled = False
    // does.
    return enabled_ && interval_ > 0 && f.loaded() && !f.dead();
}

void Timer::setInterval(int ms)
{
    touch();
    // A negative interval is kept as 0, so Interval = -5 stops the timer rather than failing.
    interval_ = std::max(0, ms);
    reschedule();
}

void Timer::setEnabled(bool e)
{
    touch();
    enabled_ = e;
    reschedule();
}

// ---- Menu ----------------------------------------------------------------------------

Menu::Menu(Form* form, const QString& name, int index) : form_(form), name_(name), index_(index)
{
    // A top-level menu is kept by the form, which owns its order and placement.
    form_->registerMenu(this);
}

Menu::Menu(Menu* parent, const QString& name, int index) : form_(parent->form_), parent_(parent), name_(name), index_(index)
{
    // A submenu joins the end of its parent's items, so items appear in the order they are built.
    parent_->items_.push_back(this);
}

void Menu::setCaption(const QString& c) { caption_ = c; sync(); }
// Only hiding or showing a top-level menu makes the form rebuild its menus.
void Menu::setVisible(bool v) { visible_ = v; sync(); if (!parent_) form_->menusChanged(); }
void Menu::setEnabled(bool e) { enabled_ = e; sync(); }
void Menu::setChecked(bool c) { checked_ = c; sync(); }

void Menu::setPosition(int position)
{
    if (!parent_) {
        form_->moveMenu(this, position);
        return;
    }
    auto& items = parent_->items_;
    items.erase(std::remove(items.begin(), items.end(), this), items.end());
    // The position is clamped to the list without this item: with three other items, 10 puts it
    // last and -1 first.
    items.insert(items.begin() + std::clamp<std::ptrdiff_t>(position, 0, std::ptrdiff_t(items.size())), this);
    form_->menusChanged();
}

void Menu::sync()
{
    // Before the menu has an action, the properties are only stored in their fields.
    if (!action_)
        return;
    action_->setText(caption_);
    action_->setVisible(visible_);
    action_->setEnabled(enabled_);
    // The item shows a check mark only while it is checked.
    action_->setCheckable(checked_);
    action_->setChecked(checked_);
    // A caption of a single dash makes the item a separator line.
    action_->setSeparator(caption_ == QLatin1String("-"));
}

// ---- MediaPlayer ---------------------------------------------------------------------

namespace {

constexpr char kCannotPlay[] = "Cannot Play Sound";

// Why the clip at `path` could not be opened (error `number`), as its ▶ says it.
QString whyUnplayable(const QString& path, int number)
{
    const QString name = rt::pathtext::fileName(path);
    // Missing file or folder, an unanswering folder, and any other error each give their own
    // sentence.
    switch (number) {
    case err::FileNotFound:
    case err::PathNotFound:
        return name + QStringLiteral(" cannot be played: the file is not there.");
    case err::DeviceUnavailable:
        return name + QStringLiteral(" cannot be played: the folder it lies in gave no answer.");
    default:
        return name + QStringLiteral(" cannot be played: the file cannot be read.");
    }
}

// Why the clip last given to a player could not be opened, by player: what its ▶ says.
std::map<const MediaPlayer*, QString>& unplayable()
{
    // An entry is dropped when its player goes or is given a new file name.
    static std::map<const MediaPlayer*, QString> why;
    return why;
}

// A player's ▶ clicked: plays its clip, or says why it cannot.
void playClicked(MediaPlayer& player)
{
    // A recorded reason wins over everything else, so the ▶ of a clip that failed to open explains
    // instead of playing.
    if (const auto it = unplayable().find(&player); it != unplayable().end()) {
        MsgBox(it->second, vbOKOnly + vbExclamation, QString::fromLatin1(kCannotPlay));
        return;
    }
    const QString file = player.FileName();
    // A file that opened but reports no positive duration holds nothing playable.
    if (!file.isEmpty() && !(player.Duration() > 0)) {
        MsgBox(rt::pathtext::fileName(file) + QStringLiteral(" cannot be played: it holds no sound that can be played."),
               vbOKOnly + vbExclamation, QString::fromLatin1(kCannotPlay));
        return;
    }
    player.Play();
}

} // namespace

MediaPlayer::MediaPlayer(Container* parent, const QString& name, int index) : Control(parent, name, index)
{
    height_ = 405;
    width_ = 2400;
}

MediaPlayer::~MediaPlayer() { unplayable().erase(this); }

MediaClip& MediaPlayer::clip()
{
    // The clip is made on first use; at its end it refreshes the buttons and raises EndOfStream
    // through dispatch.
    if (!clip_) {
        clip_ = services().media->createClip();
        clip_->onEnd = [this] {
            if (widget_)
                syncWidget();
            dispatch([this] { EndOfStream.fire(index_); });
        };
    }
    return *clip_;
}

void MediaPlayer::setFileName(const QString& f)
{
    touch();
    clip().stop();
    fileName_ = f;
    // The old reason goes first so that a name that opens clears an earlier failure.
    unplayable().erase(this);
    if (f.isEmpty()) {
        // An empty name opens an empty clip, leaving the player with nothing to play.
        clip().open(QString());
        syncWidget();
        return;
    }
    try {
        clip().open(f);
    } catch (const RuntimeError& e) {
        // On a runtime error the name is cleared, but the reason is kept so ▶ stays enabled and
        // says why; the error still reaches the caller.
        fileName_.clear();
        unplayable()[this] = whyUnplayable(f, e.number());
        syncWidget();
        throw;
    } catch (...) {
        // Any other failure clears the name and records no reason, so ▶ is disabled.
        fileName_.clear();
        syncWidget();
        throw;
    }
    // AutoStart plays only a clip that opened.
    if (autoStart_)
        clip().play();
    syncWidget();
}

void MediaPlayer::Play()
{
    touch();
    // Without a file Play does nothing but refresh the buttons.
    if (!fileName_.isEmpty())
        clip().play();
    syncWidget();
}

void MediaPlayer::Stop()
{
    touch();
    if (clip_)
        clip_->stop();
    syncWidget();
}

void MediaPlayer::Pause()
{
    touch();
    // Pause only acts on a clip that is playing; on a stopped clip it changes nothing.
    if (clip_ && clip_->playing())
        clip_->pause();
    syncWidget();
}

int MediaPlayer::PlayState() const
{
    if (!clip_)
        return mpStopped;
    // Playing is checked before paused; a clip neither playing nor paused counts as stopped.
    return clip_->playing() ? mpPlaying : clip_->paused() ? mpPaused : mpStopped;
}

void MediaPlayer::setAutoRewind(bool a)
{
    touch();
    autoRewind_ = a;
    // Setting AutoRewind makes the clip if there is none yet, so it holds from the first open.
    clip().setAutoRewind(a);
}

double MediaPlayer::Duration()
{
    touch();
    // Without a file the duration is 0 and no clip is made.
    return fileName_.isEmpty() ? 0 : clip().duration();
}

bool MediaPlayer::playing() const { return clip_ && clip_->playing(); }

QWidget* MediaPlayer::createWidget(QWidget* parent)
{
    auto* bar = new QWidget(parent);
    auto* play = new QPushButton(QString::fromUtf8("\u25B6"), bar);
    auto* stop = new QPushButton(QString::fromUtf8("\u25A0"), bar);
    play->setObjectName("play");
    stop->setObjectName("stop");
    play->setToolTip(QStringLiteral("Play"));
    stop->setToolTip(QStringLiteral("Stop"));
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(play);
    layout->addWidget(stop);
    layout->addStretch();
    // Both buttons act through dispatch, as other controls' clicks do.
    QObject::connect(play, &QPushButton::clicked, lifetime(), [this] { dispatch([this] { playClicked(*this); }); });
    QObject::connect(stop, &QPushButton::clicked, lifetime(), [this] { dispatch([this] { Stop(); }); });
    return bar;
}

void MediaPlayer::syncWidget()
{
    if (!widget_)
        return;
    // A clip that could not be opened keeps its ▶, which says why.
    if (auto* play = widget_->findChild<QPushButton*>("play"))
        play->setEnabled(!fileName_.isEmpty() || unplayable().count(this));
    if (auto* stop = widget_->findChild<QPushButton*>("stop"))
        stop->setEnabled(!fileName_.isEmpty());
}

// ---- CommonDialog --------------------------------------------------------------------

CommonDialog::CommonDialog(Container* parent, const QString& name, int index) : Control(parent, name, index)
{
    visible_ = false;
}

void CommonDialog::ShowOpen() { touch(); show(false); }
void CommonDialog::ShowSave() { touch(); show(true); }

void CommonDialog::show(bool save)
{
    FileDialogRequest r;
    r.save = save;
    r.title = dialogTitle_;
    r.filter = filter_;
    r.filterIndex = filterIndex_;
    r.initDir = initDir_;
    r.fileName = fileName_;
    // The helper lives for the whole time the dialog stays open.
    const BusyCursorAside aside;
    const QString chosen = services().fileDialog->choose(r);
    // An empty answer means Cancel: FileName and FileTitle are emptied, and with CancelError set,
    // error 32755 is raised.
    if (chosen.isEmpty()) {
        fileName_.clear();
        fileTitle_.clear();
        if (cancelError_)
            throw RuntimeError(32755, QStringLiteral("Cancel was selected."));
        return;
    }
    // FileName keeps the chosen path in its shown form; FileTitle keeps only its last part.
    fileName_ = rt::pathtext::shown(chosen);
    fileTitle_ = rt::pathtext::fileName(chosen);
}

} // namespace rt
