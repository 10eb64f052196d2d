#include "activities/arcade/ArcadeScreen.h"

#include <QGuiApplication>
#include <QStyleHints>

#include <algorithm>

using namespace rt;

void Sprite::moveTo(double left, double top)
{
    const double dx = left - body_->Left(), dy = top - body_->Top();
    body_->Move(left, top);
    for (Control* rider : riders_)
        rider->Move(rider->Left() + dx, rider->Top() + dy);
}

bool strictlyInside(const QPointF& p, const QRectF& box)
{
    return p.x() > box.left() && p.x() < box.left() + box.width() && p.y() > box.top() &&
           p.y() < box.top() + box.height();
}

void DrawnLine::stroke(OleColor colour)
{
    const int oldWidth = on_->DrawWidth(), oldMode = on_->DrawMode();
    on_->setDrawWidth(width_);
    on_->setDrawMode(mode_ == Xor ? vbXorPen : vbCopyPen);
    on_->Line(line_.x1(), line_.y1(), line_.x2(), line_.y2(), colour);
    on_->setDrawWidth(oldWidth);
    on_->setDrawMode(oldMode);
}

void DrawnLine::draw(double x1, double y1, double x2, double y2)
{
    remove();
    line_ = QLineF(x1, y1, x2, y2);
    stroke(colour_);
    shown_ = true;
}

void DrawnLine::remove()
{
    if (!shown_)
        return;
    shown_ = false;
    stroke(mode_ == Xor ? colour_ : on_->BackColor());
}

void Lives::showOn(ControlArray<Image>& icons) const
{
    for (auto& icon : icons)
        icon.setVisible(icon.Index() < left_);
}

ArcadeScreen::ArcadeScreen(const char* name, OleColor background) : TimedActivity(name, background)
{
    setKeyPreview(true);
    KeyRepeat.setEnabled(false);
    KeyRepeat.TimerEvent = [this] { repeatTick(); };
}

int ArcadeScreen::repeatInterval()
{
    const int rate = QGuiApplication::styleHints()->keyboardAutoRepeatRate();
    return rate > 0 ? std::max(10, 1000 / rate) : 33;
}

void ArcadeScreen::setKeysOn(bool on)
{
    keysOn_ = on;
    if (!on) {
        KeyRepeat.setEnabled(false);
        heldKey_ = 0;
    }
}

void ArcadeScreen::Form_KeyDown(int& KeyCode, int Shift)
{
    // The modifier keys' own presses carry their own bit, whatever the platform reports.
    if (KeyCode == vbKeyShift)
        Shift |= vbShiftMask;
    else if (KeyCode == vbKeyControl)
        Shift |= vbCtrlMask;
    if (repeatModifiers_ && (KeyCode == vbKeyShift || KeyCode == vbKeyControl)) {
        if (heldKey_ == KeyCode) {
            KeyCode = 0;   // the platform repeats it after all: the window's own repeat goes on
            return;
        }
        if (keysOn_) {
            heldKey_ = KeyCode;
            KeyRepeat.setInterval(kRepeatDelay);
            KeyRepeat.setEnabled(true);
        }
    } else if (heldKey_ != 0) {
        // Another key ends the repeat of a held modifier, as the keyboard's own repeat does.
        KeyRepeat.setEnabled(false);
        heldKey_ = 0;
    }
    if (keysOn_)
        gameKeyDown(KeyCode, Shift);
    // The game takes its keys whole: the focused button does not see them, and they do not
    // come back to the window a second time. Tab, Enter, Space and Escape still work the
    // buttons.
    if (KeyCode != vbKeyTab && KeyCode != vbKeyReturn && KeyCode != vbKeySpace && KeyCode != vbKeyEscape)
        KeyCode = 0;
}

void ArcadeScreen::Form_KeyUp(int& KeyCode, int)
{
    if (KeyCode == heldKey_) {
        KeyRepeat.setEnabled(false);
        heldKey_ = 0;
    }
}

void ArcadeScreen::repeatTick()
{
    if (!keysOn_ || heldKey_ == 0) {
        KeyRepeat.setEnabled(false);
        return;
    }
    if (KeyRepeat.Interval() != repeatInterval())
        KeyRepeat.setInterval(repeatInterval());
    gameKeyDown(heldKey_, heldKey_ == vbKeyShift ? vbShiftMask : vbCtrlMask);
}

void ArcadeScreen::gameHelp(int helpId, bool restart)
{
    const bool keys = keysOn_;
    stopTimers();
    setKeysOn(false);
    showHelp(helpId, nullptr);
    if (!restart) {
        setKeysOn(keys);
        return;
    }
    announceRestart();
    restartScreen(false);
}
