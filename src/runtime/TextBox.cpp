// The text box: single-line and multi-line editing, selection and CR LF line breaks.
#include "runtime/Controls.h"

#include "runtime/ControlsImpl.h"
#include "runtime/Errors.h"
#include "runtime/Form.h"
#include "runtime/Services.h"
#include "runtime/Surface.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStorageInfo>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <cmath>

namespace rt {

// ---- TextBox -------------------------------------------------------------------------

namespace {
class PlainEdit : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
};
} // namespace

TextBox::TextBox(Container* parent, const QString& name, int index) : Control(parent, name, index)
{
    backColor_ = vbWindowBackground;
    foreColor_ = vbWindowText;
}

void TextBox::copyDesignFrom(const TextBox& o)
{
    Control::copyDesignFrom(o);
    text_ = o.text_; maxLength_ = o.maxLength_; multiLine_ = o.multiLine_; scrollBars_ = o.scrollBars_;
    passwordChar_ = o.passwordChar_; locked_ = o.locked_; alignment_ = o.alignment_; borderStyle_ = o.borderStyle_;
    anyButtonCaret_ = o.anyButtonCaret_;
}

QWidget* TextBox::createWidget(QWidget* parent)
{
    if (multiLine_) {
        auto* e = new PlainEdit(parent);
        e->setTabChangesFocus(true);
        e->setLineWrapMode(scrollBars_ & 1 ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        QObject::connect(e, &QPlainTextEdit::textChanged, lifetime(), [this, e] {
            if (syncing_)
                return;
            QString t = e->toPlainText();
            t.replace('\n', QLatin1String("\r\n"));
            if (maxLength_ > 0 && t.size() > maxLength_) {
                syncing_ = true;
                e->setPlainText(breaksToNewlines(t.left(maxLength_)));
                e->moveCursor(QTextCursor::End);
                syncing_ = false;
                t = t.left(maxLength_);
            }
            if (t == text_)
                return;
            text_ = t;
            dispatch([this] { Change.fire(index_); });
        });
        return e;
    }
    auto* e = new QLineEdit(parent);
    QObject::connect(e, &QLineEdit::textChanged, lifetime(), [this, e](const QString& arrived) {
        if (syncing_)
            return;
        QString t = arrived;
        if (t.contains(u'\r') || t.contains(u'\n')) {
            // A single-line box never holds a line break, however the text arrives (a paste
            // of several lines): the breaks go, and the cursor stays after what was pasted.
            const QString before = arrived.left(e->cursorPosition());
            const int cursor = int(before.size() - before.count(u'\r') - before.count(u'\n'));
            t.remove(u'\r');
            t.remove(u'\n');
            syncing_ = true;
            e->setText(t);
            e->setCursorPosition(cursor);
            syncing_ = false;
        }
        if (t == text_)
            return;
        text_ = t;
        dispatch([this] { Change.fire(index_); });
    });
    return e;
}

void TextBox::syncWidget()
{
    if (!widget_)
        return;
    syncing_ = true;
    QPalette pal = widget_->palette();
    pal.setColor(QPalette::Base, toQColor(backColor_));
    pal.setColor(QPalette::Text, toQColor(foreColor_));
    widget_->setPalette(pal);
    const Qt::ContextMenuPolicy menu = anyButtonCaret_ ? Qt::PreventContextMenu : Qt::DefaultContextMenu;
    widget_->setContextMenuPolicy(menu);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget_))
        area->viewport()->setContextMenuPolicy(menu);
    if (auto* e = qobject_cast<QLineEdit*>(widget_)) {
        const bool newText = e->text() != text_;
        if (newText)
            e->setText(text_);
        // Setting the length puts the text in again, and the cursor at its end.
        const int maxLength = maxLength_ > 0 ? maxLength_ : 32767;
        if (e->maxLength() != maxLength)
            e->setMaxLength(maxLength);
        e->setEchoMode(passwordChar_.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
        e->setReadOnly(locked_);
        e->setFrame(borderStyle_ != 0);
        e->setAlignment(alignment_ == vbCenter ? Qt::AlignHCenter : alignment_ == vbRightJustify ? Qt::AlignRight : Qt::AlignLeft);
        // A text put in from outside shows its start until the user moves into the box.
        if (newText && !e->hasFocus())
            e->setCursorPosition(0);
    } else if (auto* e = qobject_cast<QPlainTextEdit*>(widget_)) {
        QString cur = e->toPlainText();
        cur.replace('\n', QLatin1String("\r\n"));
        if (cur != text_)
            e->setPlainText(breaksToNewlines(text_));
        e->setReadOnly(locked_);
        e->setVerticalScrollBarPolicy(scrollBars_ & 2 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        e->setHorizontalScrollBarPolicy(scrollBars_ & 1 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        e->setFrameShape(borderStyle_ ? QFrame::StyledPanel : QFrame::NoFrame);
    }
    syncing_ = false;
}

QString TextBox::Text() const { touch(); return text_; }

void TextBox::setText(const QString& t)
{
    touch();
    QString v = t;
    if (!multiLine_) {
        // A single-line box shows a line break as nothing.
        v.remove('\r');
        v.remove('\n');
    } else {
        v = breaksToNewlines(v);
        v.replace('\n', QLatin1String("\r\n"));
    }
    if (maxLength_ > 0 && v.size() > maxLength_)
        v = v.left(maxLength_);
    const bool differs = v != text_;
    text_ = v;
    selStart_ = 0;
    selLength_ = 0;
    syncWidget();
    if (differs)
        Change.fire(index_);
}

void TextBox::setMaxLength(int m) { touch(); maxLength_ = m; syncWidget(); }
void TextBox::setMultiLine(bool m) { touch(); multiLine_ = m; }
void TextBox::setScrollBars(int s) { touch(); scrollBars_ = s; syncWidget(); }
void TextBox::setPasswordChar(const QString& c) { touch(); passwordChar_ = c; syncWidget(); }
void TextBox::setLocked(bool l) { touch(); locked_ = l; syncWidget(); }
void TextBox::setAlignment(int a) { touch(); alignment_ = a; syncWidget(); }
void TextBox::setBorderStyle(int s) { touch(); borderStyle_ = s; syncWidget(); }
void TextBox::setAnyButtonPlacesCaret(bool on) { touch(); anyButtonCaret_ = on; syncWidget(); }

int TextBox::SelStart() const
{
    touch();
    if (auto* e = qobject_cast<QLineEdit*>(widget_))
        return e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
    if (auto* e = qobject_cast<QPlainTextEdit*>(widget_)) {
        // Positions count CR LF as two characters.
        QTextCursor c = e->textCursor();
        int pos = c.selectionStart();
        QString before = e->toPlainText().left(pos);
        return pos + int(before.count('\n'));
    }
    return selStart_;
}

int TextBox::SelLength() const
{
    touch();
    if (auto* e = qobject_cast<QLineEdit*>(widget_))
        return int(e->selectedText().size());
    if (auto* e = qobject_cast<QPlainTextEdit*>(widget_)) {
        QString sel = e->textCursor().selectedText();
        return int(sel.size() + sel.count(QChar::ParagraphSeparator));
    }
    return selLength_;
}

void TextBox::setSelStart(int s)
{
    touch();
    s = std::clamp(s, 0, int(text_.size()));
    selStart_ = s;
    selLength_ = 0;
    if (auto* e = qobject_cast<QLineEdit*>(widget_))
        e->setCursorPosition(s);
    else if (auto* e = qobject_cast<QPlainTextEdit*>(widget_)) {
        QTextCursor c = e->textCursor();
        c.setPosition(s - int(text_.left(s).count('\n')));
        e->setTextCursor(c);
    }
}

void TextBox::setSelLength(int l)
{
    touch();
    l = std::clamp(l, 0, int(text_.size()) - selStart_);
    int start = SelStart();
    selStart_ = start;
    selLength_ = l;
    if (auto* e = qobject_cast<QLineEdit*>(widget_))
        e->setSelection(start, l);
    else if (auto* e = qobject_cast<QPlainTextEdit*>(widget_)) {
        QTextCursor c = e->textCursor();
        int s0 = start - int(text_.left(start).count('\n'));
        int e0 = start + l - int(text_.left(start + l).count('\n'));
        c.setPosition(s0);
        c.setPosition(e0, QTextCursor::KeepAnchor);
        e->setTextCursor(c);
    }
}

QString TextBox::SelText() const
{
    touch();
    int s = SelStart(), l = SelLength();
    return text_.mid(s, l);
}

void TextBox::setSelText(const QString& t)
{
    touch();
    int s = SelStart(), l = SelLength();
    QString v = text_;
    v.replace(s, l, t);
    setText(v);
    setSelStart(s + int(t.size()));
}

} // namespace rt
