// The text box: single-line and multi-line editing, selection and CR LF line breaks.
#include "runtime/Controls.h"

#include "runtime/ControlsImpl.h"
#include "runtime/Errors.h"
#include "runtime/Form.h"
#include "runtime/FreedMemory.h"
#include "runtime/Services.h"
#include "runtime/Surface.h"
#include "runtime/TextBoxLine.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QImageReader>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QKeyEvent>
#include <QInputMethodEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <QTextLayout>
#include <climits>
#include <cmath>
#include <functional>

namespace rt {

// ---- TextBox -------------------------------------------------------------------------

namespace {

// Length as the box counts it: a line break is CR LF, two characters.
int boxLength(const QString& plain) { return int(plain.size() + plain.count(u'\n')); }

// Whether `text` holds a run of more than a thousand characters with no blank or line break
// in it: far wider than any box, so broken anywhere whichever way the box wraps.
bool holdsLongRun(const QString& text)
{
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > 1000)
            return true;
    }
    return false;
}

// The characters a key would put in a box: its text, or a line break for Enter in a multi-line
// box; nothing for a shortcut or a key that writes nothing.
QString typedText(const QKeyEvent* e, bool multiLine)
{
    if (multiLine && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter))
        return QStringLiteral("\n");
    const QString t = e->text();
    if (t.isEmpty() || !t.at(0).isPrint() || (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return QString();
    return t;
}

// A one-line box at its maximum length refuses typed characters with a beep, and a paste
// takes only what fits, its line breaks left out before it is measured.
//
// The line control lays out and draws its whole text at each change, some 30 ms for a text of
// 32,767 characters: an editor that fills thirty such boxes would take a second to show them.
// A box the user is not in shows the start of its text (its caret at the start), so a text far
// longer than any box is wide is put in as its start only, and whole as soon as the user or
// the program reaches into the box.
class LineEdit : public QLineEdit {
public:
    LineEdit(QWidget* parent, std::function<bool()> tabKeepsText)
        : QLineEdit(parent), tabKeepsText_(std::move(tabKeepsText))
    {
    }

    // Whether the box holds `text`, whole or as its start.
    bool holds(const QString& text) const { return text == (partial_ ? whole_ : QLineEdit::text()); }

    // Puts a text in from outside: only its start while the box has no focus and the text is
    // far wider than the box, else whole.
    void putText(const QString& text)
    {
        const QString start = hasFocus() ? QString() : startShown(text);
        partial_ = !start.isNull();
        whole_ = partial_ ? text : QString();
        startLength_ = int(start.size());
        setText(partial_ ? start : text);
    }

    // A change that reached the shown start by a way other than the box's events (an assistive
    // tool): the text it makes, the rest after the start following it, and the box then holds
    // that text whole. The caller keeps the box's own signals from answering (syncing_).
    QString takeChangedStart(const QString& arrived)
    {
        const QString text = arrived + whole_.mid(startLength_);
        const int caret = cursorPosition();
        partial_ = false;
        whole_.clear();
        setText(text);   // no longer than the box's maximum length
        setCursorPosition(caret);
        return QLineEdit::text();
    }

    bool showsStartOnly() const { return partial_; }

    // The whole text in the box, where the caret and the selection stay.
    void bringWhole()
    {
        if (!partial_)
            return;
        const int anchor = hasSelectedText() ? selectionStart() : cursorPosition();
        const int length = int(selectedText().size());
        const bool caretFirst = hasSelectedText() && cursorPosition() == selectionStart();
        const QString whole = whole_;
        partial_ = false;
        whole_.clear();
        setText(whole);
        if (length == 0)
            setCursorPosition(anchor);
        else if (caretFirst)
            setSelection(anchor + length, -length);
        else
            setSelection(anchor, length);
    }

protected:
    void focusInEvent(QFocusEvent* e) override
    {
        bringWhole();
        const bool tab = e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason;
        if (!tab || !tabKeepsText_()) {
            QLineEdit::focusInEvent(e);
            return;
        }
        // Taken in as any other focus is, which selects nothing; the caret goes after the text.
        QFocusEvent taken(QEvent::FocusIn, Qt::OtherFocusReason);
        QLineEdit::focusInEvent(&taken);
        deselect();
        end(false);
    }

    void keyPressEvent(QKeyEvent* e) override
    {
        bringWhole();
        if (!isReadOnly() && e->matches(QKeySequence::Paste)) {
            QString clip = QGuiApplication::clipboard()->text();
            clip.remove(u'\r');
            clip.remove(u'\n');
            if (clip.size() > room())
                Beep();
            insert(clip);
            e->accept();
            return;
        }
        const QString typed = typedText(e, false);
        if (!isReadOnly() && !typed.isEmpty() && typed.size() > room())
            Beep();
        QLineEdit::keyPressEvent(e);
    }

    // Whatever else the user does in the box finds its whole text there.
    void inputMethodEvent(QInputMethodEvent* e) override { bringWhole(); QLineEdit::inputMethodEvent(e); }
    void mousePressEvent(QMouseEvent* e) override { bringWhole(); QLineEdit::mousePressEvent(e); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { bringWhole(); QLineEdit::mouseDoubleClickEvent(e); }
    void dragEnterEvent(QDragEnterEvent* e) override { bringWhole(); QLineEdit::dragEnterEvent(e); }
    void dropEvent(QDropEvent* e) override { bringWhole(); QLineEdit::dropEvent(e); }
    void contextMenuEvent(QContextMenuEvent* e) override { bringWhole(); QLineEdit::contextMenuEvent(e); }

private:
    // Texts up to this length always go in whole; a longer one, while the box has no focus, as
    // its first kStartChars characters when they are far wider than the box. A text with a
    // letter of a script written from right to left, or shaped across its letters, goes in
    // whole, as its start could show otherwise than the whole text's.
    static constexpr int kWholeUpTo = 4096, kStartChars = 2048;

    // The start of `text` the box shows for it, or a null string when it shows it whole.
    QString startShown(const QString& text) const
    {
        if (text.size() <= kWholeUpTo)
            return QString();
        for (const QChar c : text)
            if (c.unicode() >= 0x0590)
                return QString();
        QString start = text.left(kStartChars);
        // Four times as wide as the box or a screen, however the box scrolls or aligns it.
        const qreal wide = 4.0 * std::max(width(), 1024);
        if (QFontMetricsF(font()).horizontalAdvance(start) < wide)
            return QString();
        return start;
    }

    int room() const { return int(maxLength() - (text().size() - selectedText().size())); }

    std::function<bool()> tabKeepsText_;
    // While the box shows only the start of a text put in from outside: the whole text.
    bool partial_ = false;
    QString whole_;
    int startLength_ = 0;
};

LineEdit* lineEditOf(QWidget* w) { return dynamic_cast<LineEdit*>(w); }

// A multi-line box at its maximum length refuses what would not fit, where it would go, as a
// one-line box does: typing changes nothing but a beep, a paste or a drop takes only what
// fits, and the text after the caret stays.
class PlainEdit : public QPlainTextEdit {
public:
    PlainEdit(QWidget* parent, std::function<int()> maxLength)
        : QPlainTextEdit(parent), maxLength_(std::move(maxLength))
    {
    }

protected:
    // What an event changes or draws in a text longer than a one-line box takes is laid out
    // with room for it kept between events.
    bool event(QEvent* e) override
    {
        const RoomForALongLayout room(holdsALongText());
        return QPlainTextEdit::event(e);
    }
    bool viewportEvent(QEvent* e) override
    {
        const RoomForALongLayout room(holdsALongText());
        return QPlainTextEdit::viewportEvent(e);
    }

    void keyPressEvent(QKeyEvent* e) override
    {
        if (!isReadOnly() && !fits(typedText(e, true))) {
            Beep();
            e->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(e);
    }

    void insertFromMimeData(const QMimeData* source) override
    {
        if (room() == INT_MAX || !source->hasText()) {
            QPlainTextEdit::insertFromMimeData(source);
            return;
        }
        QMimeData fitting;
        const QString text = fitted(source->text());
        if (boxLength(text) < boxLength(plain(source->text())))
            Beep();
        fitting.setText(text);
        QPlainTextEdit::insertFromMimeData(&fitting);
    }

    void inputMethodEvent(QInputMethodEvent* e) override
    {
        if (room() == INT_MAX || e->commitString().isEmpty()) {
            QPlainTextEdit::inputMethodEvent(e);
            return;
        }
        QInputMethodEvent fitting(e->preeditString(), e->attributes());
        fitting.setCommitString(fitted(e->commitString()), e->replacementStart(), e->replacementLength());
        QPlainTextEdit::inputMethodEvent(&fitting);
    }

private:
    // More than 32,767 characters: the document counts the mark that ends its last paragraph
    // as one more.
    bool holdsALongText() const { return document()->characterCount() - 1 > 32767; }

    // A text's line breaks as the box holds them.
    static QString plain(const QString& text)
    {
        QString p = text;
        p.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        p.replace(u'\r', u'\n');
        return p;
    }

    // How many more characters the box takes, the selection counting as gone.
    int room() const
    {
        const int max = maxLength_();
        if (max <= 0)
            return INT_MAX;
        const QString selected = textCursor().selectedText();
        const int selection = int(selected.size() + selected.count(QChar::ParagraphSeparator));
        return max - (boxLength(toPlainText()) - selection);
    }

    bool fits(const QString& text) const { return text.isEmpty() || boxLength(text) <= room(); }

    // The longest start of `text` that fits, its line breaks as the box holds them.
    QString fitted(const QString& text) const
    {
        const QString p = plain(text);
        int left = room();
        qsizetype n = 0;
        while (n < p.size()) {
            const int w = p.at(n) == u'\n' ? 2 : 1;
            if (w > left)
                break;
            left -= w;
            ++n;
        }
        // Never half of a surrogate pair.
        if (n > 0 && n < p.size() && p.at(n - 1).isHighSurrogate())
            --n;
        return p.left(n);
    }

    std::function<int()> maxLength_;
};

// A paragraph the user types or moves in keeps its letters' shapes between keys once it is
// longer than any one-line box takes whole: laid out afresh, a paragraph of 65,535 characters
// is shaped again each time the caret is placed and drawn, 50-70 ms a key instead of 25 ms.
void keepLongLayout(QPlainTextEdit* e)
{
    const QTextBlock block = e->textCursor().block();
    if (block.isValid() && block.length() > 4096 && !block.layout()->cacheEnabled())
        block.layout()->setCacheEnabled(true);
}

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
    tabKeepsText_ = o.tabKeepsText_;
}

QWidget* TextBox::createWidget(QWidget* parent)
{
    if (multiLine_) {
        // A widget awaiting its deletion outlives its control: it then has no limit to keep.
        const QPointer<QObject> alive = lifetime();
        auto* e = new PlainEdit(parent, [this, alive] { return alive ? maxLength_ : 0; });
        e->setTabChangesFocus(true);
        e->setLineWrapMode(scrollBars_ & 1 ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        QObject::connect(e, &QPlainTextEdit::cursorPositionChanged, e, [e] { keepLongLayout(e); });
        QObject::connect(e, &QPlainTextEdit::textChanged, lifetime(), [this, e] {
            if (syncing_)
                return;
            keepLongLayout(e);
            QString t = e->toPlainText();
            t.replace('\n', QLatin1String("\r\n"));
            if (maxLength_ > 0 && t.size() > maxLength_) {
                // What got past the box's own refusal (an undo, a drag within the box): the
                // characters put in last, before the caret, go; the text after it stays.
                syncing_ = true;
                const QString plain = e->toPlainText();
                QTextCursor c = e->textCursor();
                const int pos = c.position();
                int over = int(t.size()) - maxLength_;
                int from = pos;
                while (over > 0 && from > 0)
                    over -= plain.at(--from) == u'\n' ? 2 : 1;
                int to = pos;
                while (over > 0 && to < plain.size())
                    over -= plain.at(to++) == u'\n' ? 2 : 1;
                c.setPosition(from);
                c.setPosition(to, QTextCursor::KeepAnchor);
                c.removeSelectedText();
                e->setTextCursor(c);
                syncing_ = false;
                t = e->toPlainText();
                t.replace('\n', QLatin1String("\r\n"));
            }
            if (t == text_)
                return;
            text_ = t;
            dispatch([this] { Change.fire(index_); });
        });
        return e;
    }
    const QPointer<QObject> alive = lifetime();
    auto* e = new LineEdit(parent, [this, alive] { return alive && tabKeepsText_; });
    QObject::connect(e, &QLineEdit::textChanged, lifetime(), [this, e](const QString& arrived) {
        if (syncing_)
            return;
        QString t = arrived;
        if (e->showsStartOnly()) {
            syncing_ = true;
            t = e->takeChangedStart(arrived);
            syncing_ = false;
        }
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
    if (auto* e = lineEditOf(widget_)) {
        const bool newText = !e->holds(text_);
        if (newText)
            e->putText(text_);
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
        if (cur != text_) {
            // Such a run is broken anywhere from the start: wrapped at word boundaries first, the
            // box would look through the rest of the run again for every line it breaks.
            e->setWordWrapMode(holdsLongRun(text_) ? QTextOption::WrapAnywhere
                                                   : QTextOption::WrapAtWordBoundaryOrAnywhere);
            e->setPlainText(breaksToNewlines(text_));
        }
        e->setReadOnly(locked_);
        e->setVerticalScrollBarPolicy(scrollBars_ & 2 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        e->setHorizontalScrollBarPolicy(scrollBars_ & 1 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        e->setFrameShape(borderStyle_ ? QFrame::StyledPanel : QFrame::NoFrame);
    }
    syncing_ = false;
}

double oneLineBoxHeight(const Font& font, int borderStyle)
{
    // The frame the style draws around the line of a one-line box, as the box asks for it.
    const QStyle* style = QApplication::style();
    QStyleOptionFrame frame;
    frame.rect = QRect(0, 0, 1000, 1000);
    frame.lineWidth = borderStyle ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame) : 0;
    frame.midLineWidth = 0;
    const QRect inside = style->subElementRect(QStyle::SE_LineEditContents, &frame);
    // The box centres its line, as high as the font spaces lines, in the room inside.
    const QFontMetrics fm(font.toQFont(), &measureDevice());
    return twips(frame.rect.height() - inside.height() + fm.height());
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
void TextBox::setTabKeepsText(bool on) { touch(); tabKeepsText_ = on; }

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
    if (auto* e = lineEditOf(widget_)) {
        if (s > 0)
            e->bringWhole();
        e->setCursorPosition(s);
    } else if (auto* e = qobject_cast<QPlainTextEdit*>(widget_)) {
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
    if (auto* e = lineEditOf(widget_)) {
        if (start + l > 0)
            e->bringWhole();
        e->setSelection(start, l);
    } else if (auto* e = qobject_cast<QPlainTextEdit*>(widget_)) {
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
