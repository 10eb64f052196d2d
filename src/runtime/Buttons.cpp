// Command buttons, check boxes and option buttons.
#include "runtime/Controls.h"

#include "runtime/ControlsImpl.h"
#include "runtime/Errors.h"
#include "runtime/Form.h"
#include "runtime/Services.h"
#include "runtime/Surface.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImageReader>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <cmath>

namespace rt {

// ---- CommandButton -------------------------------------------------------------------

CommandButton::CommandButton(Container* parent, const QString& name, int index) : CaptionedControl(parent, name, index) {}

QWidget* CommandButton::createWidget(QWidget* parent)
{
    auto* b = new QPushButton(parent);
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, lifetime(), [this] { dispatch([this] { Click.fire(index_); }); });
    return b;
}


// A caption wider than its button breaks at blanks onto further lines, so that a long
// caption shows whole; a word is never parted: one too wide for the button makes the caption
// smaller instead.
static QString wrappedCaption(const QString& caption, const QFontMetrics& fm, int width)
{
    if (caption.contains(u'\n') || fm.horizontalAdvance(caption) <= width)
        return caption;
    QStringList lines;
    QString line;
    for (const QString& word : caption.split(u' ', Qt::SkipEmptyParts)) {
        const QString candidate = line.isEmpty() ? word : line + u' ' + word;
        if (!line.isEmpty() && fm.horizontalAdvance(candidate) > width) {
            lines << line;
            line = word;
        } else {
            line = candidate;
        }
    }
    lines << line;
    return lines.join(u'\n');
}

namespace {
// Whether the lines lie whole in a caption area: each line as wide as it at most, and every line
// with its ascent and descent inside it, the lines spaced as the font spaces them (the tails of
// g, p and y on the last line are part of the letters).
bool linesFit(const QStringList& lines, const QFontMetrics& fm, const QFontMetricsF& exact, const QRect& area)
{
    for (const QString& line : lines)
        if (fm.horizontalAdvance(QString(line).remove(u'&')) > area.width())
            return false;
    return exact.lineSpacing() * double(lines.size() - 1) + exact.ascent() + exact.descent() <= area.height();
}
} // namespace

void CaptionedControl::showCaption(QAbstractButton& b, bool wrap)
{
    QStyleOptionButton opt;
    opt.initFrom(&b);
    opt.rect = QRect(0, 0, qRound(px(width_)), qRound(px(height_)));
    const QStyle::SubElement element = qobject_cast<QPushButton*>(&b) ? QStyle::SE_PushButtonContents
                                       : qobject_cast<QCheckBox*>(&b) ? QStyle::SE_CheckBoxContents
                                                                       : QStyle::SE_RadioButtonContents;
    const QRect area = b.style()->subElementRect(element, &opt, &b);
    // A push button's words keep clear of its frame on either side.
    const QRect room = qobject_cast<QPushButton*>(&b) ? area.adjusted(kCaptionMargin, 0, -kCaptionMargin, 0) : area;
    QFont f = font_.toQFont();
    QString text = breaksToNewlines(caption_);
    bool cut = false;
    // Fonts are loaded at whole pixels: on a 96-DPI screen 8 points is drawn at 11 pixels, as
    // 8.25 is, so a caption too wide at 8.25 is too wide at 8 as well and goes on to 7.25 (10
    // pixels), the next size that draws smaller.
    for (double size = font_.Size;; size = nextSmallerSize(size, font_.Size)) {
        f.setPointSizeF(size);
        const QFontMetrics fm(f, &b);
        const QFontMetricsF exact(f, &b);
        const QString shown = wrap ? wrappedCaption(text, fm, room.width()) : text;
        if (linesFit(shown.split(u'\n'), fm, exact, room)) {
            text = shown;
            break;
        }
        if (size <= kSmallestFitted) {
            QStringList lines = shown.split(u'\n');
            for (QString& line : lines) {
                const QString elided = fm.elidedText(line, Qt::ElideRight, room.width());
                cut = cut || elided != line;
                line = elided;
            }
            text = lines.join(u'\n');
            break;
        }
    }
    b.setFont(f);
    b.setText(text);
    b.setToolTip(toolTip_.isEmpty() && cut ? caption_ : toolTip_);
}

void CaptionedControl::setWidth(double v)
{
    touch();
    Control::setWidth(v);
    syncWidget();
}

void CaptionedControl::setHeight(double v)
{
    touch();
    Control::setHeight(v);
    syncWidget();
}

void CommandButton::setWidth(double v)
{
    touch();
    Control::setWidth(v);
    syncWidget();
}

void CommandButton::syncWidget()
{
    auto* b = qobject_cast<QPushButton*>(widget_);
    if (!b)
        return;
    showCaption(*b, true);
    if (style_ == 1 && !picture_.isNull()) {
        b->setIcon(QIcon(picture_));
        b->setIconSize(picture_.size());
    } else {
        b->setIcon(QIcon());
    }
    if (style_ == 1) {
        QPalette pal = b->palette();
        pal.setColor(QPalette::Button, toQColor(backColor_));
        b->setPalette(pal);
    }
}

void CaptionedControl::setCaption(const QString& c) { touch(); caption_ = c; syncWidget(); }
void CommandButton::setStyle(int s) { touch(); style_ = s; syncWidget(); }
void CommandButton::setPicture(const rt::Picture& p) { touch(); picture_ = p; syncWidget(); }

void CommandButton::setValue(bool v)
{
    touch();
    if (v)
        Click.fire(index_);
}

// ---- CheckBox and OptionButton -------------------------------------------------------

// The caption takes the control's colours while it is enabled and the grey of disabled text
// while it is not, as every other disabled control shows it.
static void paintCaption(QWidget* b, OleColor back, OleColor fore)
{
    QPalette pal = b->palette();
    pal.setColor(QPalette::Window, toQColor(back));
    pal.setColor(QPalette::Active, QPalette::WindowText, toQColor(fore));
    pal.setColor(QPalette::Inactive, QPalette::WindowText, toQColor(fore));
    pal.setColor(QPalette::Disabled, QPalette::WindowText, toQColor(vbGrayText));
    b->setPalette(pal);
}

CheckBox::CheckBox(Container* parent, const QString& name, int index) : CaptionedControl(parent, name, index) {}

QWidget* CheckBox::createWidget(QWidget* parent)
{
    auto* b = new QCheckBox(parent);
    QObject::connect(b, &QCheckBox::clicked, lifetime(), [this](bool on) {
        if (syncing_)
            return;
        value_ = on ? vbChecked : vbUnchecked;
        dispatch([this] { Click.fire(index_); });
    });
    return b;
}

void CheckBox::syncWidget()
{
    auto* b = qobject_cast<QCheckBox*>(widget_);
    if (!b)
        return;
    syncing_ = true;
    showCaption(*b, false);
    b->setCheckState(value_ == vbChecked ? Qt::Checked : value_ == vbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
    paintCaption(b, backColor_, foreColor_);
    b->setLayoutDirection(alignment_ == 1 ? Qt::RightToLeft : Qt::LeftToRight);
    syncing_ = false;
}


void CheckBox::setValue(int v)
{
    touch();
    if (v == value_)
        return;
    value_ = v;
    syncWidget();
    Click.fire(index_);
}

OptionButton::OptionButton(Container* parent, const QString& name, int index) : CaptionedControl(parent, name, index) {}

QWidget* OptionButton::createWidget(QWidget* parent)
{
    auto* b = new QRadioButton(parent);
    QObject::connect(b, &QRadioButton::clicked, lifetime(), [this] {
        if (syncing_)
            return;
        dispatch([this] { setValue(true); });
    });
    return b;
}

void OptionButton::syncWidget()
{
    auto* b = qobject_cast<QRadioButton*>(widget_);
    if (!b)
        return;
    syncing_ = true;
    b->setAutoExclusive(false);
    showCaption(*b, false);
    b->setChecked(value_);
    paintCaption(b, backColor_, foreColor_);
    syncing_ = false;
}


void OptionButton::setValue(bool v)
{
    touch();
    if (v) {
        for (Control* c : parent_->children())
            if (auto* o = dynamic_cast<OptionButton*>(c); o && o != this && o->value_) {
                o->value_ = false;
                o->syncWidget();
            }
    }
    const bool was = value_;
    value_ = v;
    syncWidget();
    if (v && !was)
        Click.fire(index_);
    else if (v)
        Click.fire(index_);
}

} // namespace rt
