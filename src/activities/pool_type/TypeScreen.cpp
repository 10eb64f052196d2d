#include "activities/pool_type/TypeScreen.h"

#include "runtime/Services.h"
#include "shell/Launch.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"
#include "shell/TextFit.h"

#include <QPainter>

#include <algorithm>
#include <utility>

using namespace rt;
using Media = TypeVariant::Media;
using Board = TypeEngine::Board;
using Verdict = TypeEngine::Verdict;

namespace {

constexpr OleColor kNavy = RGB(0, 0, 64);
constexpr OleColor kPurple = RGB(128, 0, 128);
constexpr OleColor kDigitRest = RGB(192, 192, 255);
constexpr OleColor kAccentRestRows = RGB(255, 255, 128);
constexpr OleColor kAccentRestItems = RGB(255, 192, 192);
constexpr OleColor kNavigation = RGB(224, 224, 224);

constexpr int kRows = 16;
constexpr int kLetters = 26, kDigits = 10, kAccents = TypeEngine::kAccentButtons;
// The finish light runs through the accent buttons of the code page, ß to ÿ.
constexpr int kLitAccents = 33;
constexpr double kKey = 495, kKeyStep = 480;
// The window is one keyboard row taller than the other activities' for ŷ, the last accent
// button, which stands beneath ŵ: the buttons of the three rows keep their places.
constexpr double kWindowWidth = 11880, kWindowHeight = 8205 + kKeyStep;

// Where each accent button stands: its keyboard row and its place in the row. The buttons of
// æ, ð, ÷ and þ (indexes 7, 17, 24 and 31) share the place of the button after them and stay
// hidden beneath it. ŵ ends the bottom row and ŷ stands beneath it.
struct AccentPlace {
    int row, slot;
};
constexpr AccentPlace kAccentPlaces[kAccents] = {
    {2, 0},                                                   // ß
    {0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5},           // à á â ã ä å
    {0, 6}, {0, 6}, {0, 7}, {0, 8}, {0, 9},                   // æ ç è é ê
    {1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4},                   // ë ì í î ï
    {1, 5}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {1, 9},           // ð ñ ò ó ô õ
    {2, 1}, {2, 2}, {2, 2},                                   // ö ÷ ø
    {2, 3}, {2, 4}, {2, 5}, {2, 6}, {2, 7},                   // ù ú û ü ý
    {2, 8}, {2, 8},                                           // þ ÿ
    {2, 9}, {3, 9},                                           // ŵ ŷ
};
bool hiddenAccent(int index) { return index == 7 || index == 17 || index == 24 || index == 31; }

// The pointer over a Play button: a yellow smiling face.
const QCursor& faceCursor()
{
    static const QCursor cursor = [] {
        QPixmap pm(32, 32);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 1.5));
        p.setBrush(QColor(255, 230, 0));
        p.drawEllipse(QRectF(2, 2, 28, 28));
        p.setBrush(Qt::black);
        p.drawEllipse(QRectF(10, 10, 3.5, 4.5));
        p.drawEllipse(QRectF(18.5, 10, 3.5, 4.5));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(9, 11, 14, 12), 200 * 16, 140 * 16);
        return QCursor(pm, 16, 16);
    }();
    return cursor;
}

// Where the score's right edge stands: the window's right margin.
constexpr double kScoreRight = 11760;

void look(Label& l, double size, OleColor fore, int alignment, bool opaque)
{
    l.setFont(font("Arial", size, true));
    l.setForeColor(fore);
    l.setAlignment(alignment);
    l.setBackStyle(opaque ? 1 : 0);
}

// One point smaller at a time from `start` until the text fits `width` on one line, then the
// label stands `width` x `height` at `left` and its own top.
void fitLabel(Label& l, const QString& text, double width, double start, double height, double left)
{
    const double top = l.Top();
    l.Move(left, top);
    textfit::shrinkLabel(l, text, width, {.start = start});
    l.setAutoSize(false);
    l.Move(left, top, width, height);
    textfit::growInBox(l, text, start);
}

} // namespace

TypeScreen::TypeScreen(const char* name, const TypeVariant& variant)
    : ActivityScreen(name, variant.media == Media::Text ? kNavy : kPurple), variant_(variant)
{
}

// ---- Design ---------------------------------------------------------------------------------

void TypeScreen::design(const Parts& parts)
{
    parts_ = parts;
    setClientSize(kWindowWidth, kWindowHeight);
    setKeyPreview(true);
    designKeyboard();
    rows() ? designRows() : designItems();

    for (Label* l : {&Label6, &Label7}) {
        look(*l, 14.25, rows() ? vbGreen : vbWhite, l == &Label7 ? vbRightJustify : vbLeftJustify, false);
        l->setAutoSize(true);
        l->Move(l == &Label7 ? 10260 : 240, 120);
    }
    Label7.setCaption(QString());

    const double buttonWidth = rows() ? 1095 : 1335;
    const double restartLeft = rows() ? 9480 : 9000, returnLeft = rows() ? 10680 : 10440;
    Command1.Move(returnLeft, 7560, buttonWidth, 375);
    Command2.Move(restartLeft, 7560, buttonWidth, 375);
    Command3.Move(returnLeft, 7560, buttonWidth, 375);
    Command1.setTabIndex(0);
    Command2.setTabIndex(1);
    Command3.setTabIndex(2);
    Command3.ZOrder(0);
    Command2.Click = [this] { Command2_Click(); };
    Command3.Click = [this] { Command3_Click(); };
    designHelpPic(HelpPic, rows() ? 9000 : 11400, rows() ? 7560 : 6000);
    HelpPic.Click = [this] { HelpPic_Click(); };

    Timer1.setInterval(50);
    Timer1.setEnabled(false);
    Timer1.TimerEvent = [this] { Timer1_Timer(); };
    closeBoxClicks(Command3);
}

void TypeScreen::designKeyboard()
{
    const OleColor accentRest = rows() ? kAccentRestRows : kAccentRestItems;
    for (int i = 0; i < kLetters; ++i) {
        Label& b = Label2.add(i);
        b.Move(5040 + kKeyStep * (i % 9), 6480 + kKeyStep * (i / 9), kKey, kKey);
        look(b, i == 6 ? 14.25 : 15.75, vbBlack, vbCenter, true);
        b.setBackColor(vbWhite);
        b.setCaption(QString(QChar(65 + i)));
        b.Click = [this](int index) { Label2_Click(index); };
    }
    for (int i = 0; i < kAccents; ++i) {
        Label& b = Label3.add(i);
        const AccentPlace at = kAccentPlaces[i];
        b.Move(240 + kKeyStep * at.slot, 6480 + kKeyStep * at.row, kKey, kKey);
        look(b, 18, vbBlack, vbCenter, true);
        b.setBackColor(accentRest);
        b.setCaption(QString(TypeEngine::accentLetter(i)));
        b.setVisible(!hiddenAccent(i));
        b.Click = [this](int index) { Label3_Click(index); };
    }
    for (int i = 0; i < kDigits; ++i) {
        Label& b = Label4.add(i);
        b.Move(9360 + kKeyStep * (i % 5), 6480 + kKeyStep * (i / 5), kKey, kKey);
        look(b, 15.75, vbBlack, vbCenter, true);
        b.setBackColor(kDigitRest);
        b.setCaption(QString::number(i));
        b.Click = [this](int index) { Label4_Click(index); };
    }
    for (auto* board : {&Label2, &Label3, &Label4})
        for (Label& b : *board)
            b.setBorderStyle(1);
}

void TypeScreen::designRows()
{
    for (int i = 0; i < kRows; ++i) {
        const double top = 600 + 360 * i;
        Label& number = parts_.rowNumbers->add(i);
        number.Move(240, top, 375, 375);
        look(number, 14.25, vbWhite, vbCenter, false);
        number.setCaption(QString::number(i + 1));

        Label& p = parts_.prompts->add(i);
        p.Move(720, top, 4800, 330);
        look(p, 14, vbBlack, vbRightJustify, true);
        p.setBackColor(vbWhite);
        p.Click = [this](int index) { Label1_Click(index); };

        Label& a = Label5.add(i);
        a.Move(5640, top, 6120, 375);
        look(a, 14, vbWhite, vbLeftJustify, false);
        a.setBackColor(vbWhite);
        a.Click = [this](int index) { Label5_Click(index); };
    }
}

void TypeScreen::designItems()
{
    const bool sound = variant_.media == Media::Sound;
    Shape& oval = *parts_.backdrop;
    oval.setShape(Shape::Oval);
    paintPanel(oval, 0, 0, 11895, 8295 + kKeyStep, kNavy);
    oval.setFillStyle(0);
    oval.setFillColor(kNavy);
    oval.ZOrder(1);

    Label& frame = *parts_.progressFrame;
    frame.Move(240, 600, 0, 255);
    frame.setBorderStyle(1);
    frame.setBackStyle(0);
    Label& fill = *parts_.progressFill;
    fill.Move(240, 600, 0, 255);
    fill.setBackColor(vbWhite);
    fill.setCaption(QString());
    frame.ZOrder(0);

    for (int k = 0; k < kRows; ++k) {
        Label& g = parts_.grid->add(k);
        g.Move(120 + 480 * (k / 4), 1080 + 480 * (k % 4), 375, 375);
        look(g, 12, vbWhite, vbCenter, false);
        g.setCaption(QString::number(k + 1));
        g.Click = [this](int index) { Label13_Click(index); };
    }
    Label& number = *parts_.itemNumber;
    number.Move(3840, sound ? 1680 : 1440, 615, 495);
    look(number, 21.75, vbWhite, vbRightJustify, false);

    for (int i = 0; i < kRows; ++i) {
        if (sound) {
            Label& play = parts_.playButtons->add(i);
            play.Move(4680, 1680, 2625, 495);
            look(play, 18, vbBlack, vbCenter, true);
            play.setBackColor(vbWhite);
            play.setBorderStyle(1);
            play.setWordWrap(true);
            play.setAutoSize(true);
            play.MouseDown = [this](int index, int, int, double, double) { Label14_MouseDown(index); };
            play.MouseUp = [this](int index, int, int, double, double) { Label14_MouseUp(index); };
        } else {
            Image& picture = parts_.pictures->add(i);
            picture.Move(4560, 1440, 2775, 2775);
            picture.setStretch(true);
        }
        Label& a = Label5.add(i);
        a.Move(1940, sound ? 4200 : 5000, 8000, 450);
        look(a, 20, vbWhite, vbCenter, false);
        a.setBackColor(vbWhite);
    }

    const double navTop = sound ? 5520 : 5760;
    for (Label* nav : {parts_.previous, parts_.next}) {
        nav->Move(nav == parts_.previous ? 4680 : 6000, navTop, 1245, 345);
        look(*nav, 9.75, kNavigation, vbCenter, true);
        nav->setBackColor(vbBlack);
        nav->setBorderStyle(1);
    }
    parts_.previous->Click = [this] { Label8_Click(); };
    parts_.next->Click = [this] { Label9_Click(); };

    if (parts_.player) {
        parts_.player->setAutoStart(true);
        parts_.player->setVisible(false);
    }
}

// ---- Load -----------------------------------------------------------------------------------

void TypeScreen::Form_Load()
{
    auto& m = RORozoModule;
    const int n = m.itemCount();
    if (n < 1) {
        Unload();
        return;
    }
    QStringList answers;
    for (int i = 0; i < n; ++i)
        answers << m.JumbledItems.value(i).toString();
    engine_ = std::make_unique<TypeEngine>(answers);
    target_ = rows() ? -1 : 0;
    accentCursor_ = letterCursor_ = digitCursor_ = 0;
    blinkOn_ = false;

    rows() ? loadRows() : loadItems();

    Label6.setCaption(QStringLiteral("0 %1 %2").arg(LangString(117)).arg(engine_->typeableTotal()));
    Command3.setCaption(returnCaption());
    Command2.setCaption(LangString(102));
    if (!rows()) {
        parts_.previous->setCaption(LangString(166));
        parts_.next->setCaption(LangString(167));
        parts_.itemNumber->setCaption(QStringLiteral("1"));
        parts_.progressFrame->setWidth(Label6.Width());
        parts_.progressFill->setWidth(0);
    }
    setCaption(ActivityCaption(255));
    if (!rows())
        showItem(0, true);
    Show();
}

void TypeScreen::loadRows()
{
    const int n = count();
    for (int i = 0; i < kRows; ++i) {
        const bool used = i < n;
        prompt(i).setVisible(used);
        Label5(i).setVisible(used);
        (*parts_.rowNumbers)(i).setVisible(used);
    }
    auto& m = RORozoModule;
    for (int i = 0; i < n; ++i) {
        Label& p = prompt(i);
        fitLabel(p, QStringLiteral(" %1 ").arg(m.FixedItems.value(i).toString()), 4800, 14, 330, p.Left());
        fitAnswer(i);
    }
}

void TypeScreen::loadItems()
{
    const int n = count();
    for (int i = 0; i < kRows; ++i) {
        Label5(i).setVisible(false);
        cue(i).setVisible(false);
        (*parts_.grid)(i).setVisible(i < n);
    }
    auto& m = RORozoModule;
    for (int i = 0; i < n; ++i) {
        if (parts_.pictures)
            showPicture((*parts_.pictures)(i), m.PicturePaths[i].toString());
        fitAnswer(i);
    }
    if (parts_.playButtons) {
        for (Label& play : *parts_.playButtons) {
            play.setCaption(QStringLiteral("\r%1\r").arg(LangString(191)));
            play.setMousePointer(vbCustom);
            play.setMouseIcon(faceCursor());
        }
    }
}

Control& TypeScreen::cue(int item) const
{
    if (parts_.pictures)
        return (*parts_.pictures)(item);
    return (*parts_.playButtons)(item);
}

void TypeScreen::fitAnswer(int item)
{
    Label& a = Label5(item);
    if (rows())
        fitLabel(a, engine_->display(item), 6120, 14, 375, a.Left());
    else
        fitLabel(a, engine_->display(item), 8000, 20, 450, 1940);
}

// ---- Typing ---------------------------------------------------------------------------------

void TypeScreen::Form_KeyDown(int& KeyCode, int Shift)
{
    altKey_ = false;
    // Tab moves the focus between the buttons and is no input.
    if (KeyCode == vbKeyTab || !engine_)
        return;
    const int code = KeyCode;
    // A modifier alone types nothing. A key held with Alt (and not Ctrl too, which is how some
    // keyboards report AltGr) is a shortcut of the desktop's, such as Alt+F4 that closes the
    // window: it goes on untouched, and the character it may make is no typing either.
    if (code == vbKeyShift || code == vbKeyControl || code == vbKeyMenu)
        return;
    if ((Shift & vbAltMask) && !(Shift & vbCtrlMask)) {
        altKey_ = true;
        return;
    }
    // A letter or digit key goes on to KeyPress, which judges the character it made (so the
    // keyboard's layout, dead keys and compose count); the screen takes every other key but
    // those the focused button presses on. Only a character asks for a row (in KeyPress).
    const bool character = (code >= vbKeyA && code <= vbKeyZ) || (code >= vbKey0 && code <= vbKey0 + 9) ||
                           (code >= vbKeyNumpad0 && code <= vbKeyNumpad0 + 9);
    if (!character && code != vbKeyReturn && code != vbKeySpace)
        KeyCode = 0;
    // The keypad's multiply key makes no letter and is always wrong.
    if (code == vbKeyMultiply && !askForRow())
        judge(engine_->key(target_, code));
}

void TypeScreen::Form_KeyUp(int&, int) { altKey_ = false; }

void TypeScreen::Form_KeyPress(int& KeyAscii)
{
    const QChar c{char16_t(KeyAscii)};
    const bool shortcut = std::exchange(altKey_, false);
    // Enter, Space and the like are the focused button's; what Alt makes is a shortcut's.
    if (!engine_ || shortcut || TypeEngine::buttonFor(c).board == Board::None)
        return;
    KeyAscii = 0;
    if (!askForRow())
        judge(engine_->typed(target_, c));
}

bool TypeScreen::askForRow()
{
    if (!rows() || target_ >= 0)
        return false;
    MsgBox(LangString(256));
    return true;
}

void TypeScreen::Label2_Click(int index)
{
    if (!askForRow())
        judge(engine_->button(target_, {Board::Letters, index}));
}

void TypeScreen::Label3_Click(int index)
{
    if (!askForRow())
        judge(engine_->button(target_, {Board::Accents, index}));
}

void TypeScreen::Label4_Click(int index)
{
    if (!askForRow())
        judge(engine_->button(target_, {Board::Digits, index}));
}

Label& TypeScreen::key(TypeEngine::Button b)
{
    switch (b.board) {
    case Board::Letters: return Label2(b.index);
    case Board::Digits: return Label4(b.index);
    default: return Label3(b.index);
    }
}

void TypeScreen::judge(const TypeEngine::Result& r)
{
    if (r.verdict == Verdict::Ignored)
        return;
    const int t = target_;
    Label& answer = Label5(t);
    if (r.verdict == Verdict::Right) {
        fitAnswer(t);
        answer.setForeColor(vbGreen);
        if (rows())
            prompt(t).setBackColor(vbGreen);
        restoreKeyboard();
    } else {
        Beep();
        answer.setForeColor(vbRed);
        if (rows())
            prompt(t).setBackColor(vbRed);
        if (r.lit.board != Board::None)
            key(r.lit).setBackColor(vbRed);
    }
    showCounts();
    if (rows()) {
        if (r.itemComplete)
            showComplete(t);
        if (r.finished)
            finish();
    } else {
        if (r.finished)
            finish();
        showProgress();
        if (r.itemComplete)
            showComplete(t);
    }
}

void TypeScreen::showCounts()
{
    Label6.setCaption(QStringLiteral("%1 %2 %3").arg(engine_->right()).arg(LangString(117)).arg(engine_->typeableTotal()));
    Label7.setCaption(QStringLiteral("%1: %2%").arg(LangString(118)).arg(engine_->score()));
    // The score grows to the left from the window's right margin, as it is right-aligned.
    Label7.setLeft(kScoreRight - Label7.Width());
}

void TypeScreen::showProgress()
{
    Label& frame = *parts_.progressFrame;
    frame.setWidth(Label6.Width());
    const qint64 room = qint64(frame.Width()) - 20;
    const qint64 total = engine_->typeableTotal();
    parts_.progressFill->setWidth(total > 0 ? double(engine_->right() * room / total) : 0);
}

void TypeScreen::showComplete(int item)
{
    Label& a = Label5(item);
    a.setBackStyle(1);
    a.setForeColor(vbBlack);
    if (rows()) {
        a.setBackColor(vbGreen);
        // The blank in front may take the answer past the row's width: it stays on its one
        // line, smaller if need be.
        fitLabel(a, QStringLiteral(" ") + engine_->answer(item), 6120, a.FontSize(), 330, a.Left());
        return;
    }
    const double top = a.Top();
    a.setCaption(QStringLiteral(" %1 ").arg(engine_->answer(item)));
    a.setBackColor(vbWhite);
    a.setHeight(450);
    a.setAutoSize(true);
    a.Move(1940, top);
    (*parts_.grid)(item).setForeColor(vbGreen);
}

void TypeScreen::finish()
{
    Label6.setCaption(LangString(144));
    Timer1.setEnabled(true);
}

void TypeScreen::restoreKeyboard()
{
    for (Label& b : Label4)
        b.setBackColor(kDigitRest);
    for (Label& b : Label2)
        b.setBackColor(vbWhite);
    for (Label& b : Label3)
        b.setBackColor(rows() ? kAccentRestRows : kAccentRestItems);
}

// ---- Rows and items -------------------------------------------------------------------------

void TypeScreen::Label5_Click(int index)
{
    if (rows())
        selectRow(index);
}

void TypeScreen::selectRow(int row)
{
    if (!rows() || Timer1.Enabled() || row < 0 || row >= count())
        return;
    target_ = row;
    for (int i = 0; i < kRows; ++i) {
        const bool typedWhole = i < count() && engine_->typeable(i) > 0 && engine_->complete(i);
        const bool selected = i == row;
        prompt(i).setBackColor(selected ? vbYellow : vbWhite);
        Label5(i).setBackColor(selected ? vbYellow : vbWhite);
        if (!typedWhole)
            Label5(i).setForeColor(selected ? vbYellow : vbWhite);
    }
    restoreKeyboard();
}

void TypeScreen::showItem(int item, bool on)
{
    cue(item).setVisible(on);
    Label5(item).setVisible(on);
    (*parts_.grid)(item).setBorderStyle(on ? 1 : 0);
}

void TypeScreen::stopClip()
{
    if (parts_.player)
        parts_.player->Stop();
}

void TypeScreen::Label13_Click(int index)
{
    if (rows() || index < 0 || index >= count())
        return;
    stopClip();
    showItem(target_, false);
    target_ = index;
    parts_.itemNumber->setCaption(QString::number(index + 1));
    if (parts_.playButtons)
        (*parts_.playButtons)(index).setBackColor(vbWhite);
    showItem(index, true);
    restoreKeyboard();
}

void TypeScreen::Label8_Click()
{
    if (rows())
        return;
    stopClip();
    if (parts_.playButtons)
        (*parts_.playButtons)(target_).setBackColor(vbWhite);
    if (target_ == 0)
        return;
    showItem(target_, false);
    --target_;
    parts_.itemNumber->setCaption(QString::number(target_ + 1));
    showItem(target_, true);
    restoreKeyboard();
}

void TypeScreen::Label9_Click()
{
    if (rows())
        return;
    stopClip();
    if (parts_.playButtons)
        (*parts_.playButtons)(target_).setBackColor(vbWhite);
    if (target_ == count() - 1)
        return;
    showItem(target_, false);
    ++target_;
    parts_.itemNumber->setCaption(QString::number(target_ + 1));
    showItem(target_, true);
    restoreKeyboard();
}

void TypeScreen::Label14_MouseDown(int index)
{
    if (!parts_.player)
        return;
    stopClip();
    playClip(*parts_.player, RORozoModule.SoundPaths[index]);
    (*parts_.playButtons)(index).setBackColor(vbYellow);
}

void TypeScreen::Label14_MouseUp(int index)
{
    if (parts_.playButtons)
        (*parts_.playButtons)(index).setBackColor(vbWhite);
}

// ---- Restart, Return, Help ------------------------------------------------------------------

void TypeScreen::Command2_Click() { restartScreen(false); }

void TypeScreen::Command3_Click() { returnToFront(variant_.frontPage, parts_.player, variant_.matchScreen); }

void TypeScreen::HelpPic_Click() { showHelp(variant_.helpId, parts_.player); }

// ---- Finish lights --------------------------------------------------------------------------

void TypeScreen::Timer1_Timer() { rows() ? rowLights() : keyboardLights(); }

// A yellow bar runs down the rows, one row a tick, from the row after the one typed last.
void TypeScreen::rowLights()
{
    const int n = count();
    target_ = target_ >= n - 1 ? 0 : target_ + 1;
    const int before = target_ == 0 ? n - 1 : target_ - 1;
    prompt(before).setBackColor(vbWhite);
    Label5(before).setBackColor(vbWhite);
    prompt(target_).setBackColor(vbYellow);
    Label5(target_).setBackColor(vbYellow);
}

// One yellow light runs through each button group a step a tick; each time the digits'
// light starts again, the progress fill and both score texts turn yellow or white in turn.
void TypeScreen::keyboardLights()
{
    accentCursor_ = accentCursor_ == kLitAccents - 1 ? 0 : accentCursor_ + 1;
    Label3(accentCursor_ == 0 ? kLitAccents - 1 : accentCursor_ - 1).setBackColor(kAccentRestItems);
    Label3(accentCursor_).setBackColor(vbYellow);

    letterCursor_ = letterCursor_ == kLetters - 1 ? 0 : letterCursor_ + 1;
    Label2(letterCursor_ == 0 ? kLetters - 1 : letterCursor_ - 1).setBackColor(vbWhite);
    Label2(letterCursor_).setBackColor(vbYellow);

    digitCursor_ = digitCursor_ == kDigits - 1 ? 0 : digitCursor_ + 1;
    if (digitCursor_ != 0) {
        Label4(digitCursor_ - 1).setBackColor(kDigitRest);
    } else {
        Label4(kDigits - 1).setBackColor(kDigitRest);
        const OleColor colour = blinkOn_ ? vbWhite : vbYellow;
        parts_.progressFill->setBackColor(colour);
        Label6.setForeColor(colour);
        Label7.setForeColor(colour);
        blinkOn_ = !blinkOn_;
    }
    Label4(digitCursor_).setBackColor(vbYellow);
}
