#pragma once
// The base of the arcade game windows: keys taken by the window first, held Shift and Ctrl
// repeated on the runtime clock, pieces moved in fractions of a twip, shot lines on the
// drawing layer, lives with their icons, and the Help that restarts a timed game.
#include "activities/TimedActivity.h"

#include <QLineF>
#include <QPointF>
#include <QRectF>

#include <vector>

// A label or picture that a game moves. Its place is kept in fractions of a twip (the
// runtime keeps geometry as doubles), so a fall of 14.67 twips a tick adds up exactly.
// Riders (a picture lying on a label) keep their offset and move with it.
//
// How a game uses it: a member `Sprite box_{Label1};` built after the control, then
// `box_.carry(Image2)` once, and `box_.moveBy(0, 114.0)` / `box_.moveTo(5040, 3720)` from
// the game's rules; `centre()` and `box()` feed the catch and hit tests.
class Sprite {
public:
    explicit Sprite(rt::Control& body) : body_(&body) {}
    rt::Control& body() const { return *body_; }
    // A rider moves with the body at the offset it has when the body next moves.
    void carry(rt::Control& rider) { riders_.push_back(&rider); }

    double left() const { return body_->Left(); }
    double top() const { return body_->Top(); }
    double width() const { return body_->Width(); }
    double height() const { return body_->Height(); }
    QRectF box() const { return {left(), top(), width(), height()}; }
    // The centre as the game's rules take it: left + width / 2, top + height / 2.
    QPointF centre() const { return {left() + width() / 2, top() + height() / 2}; }

    void moveTo(double left, double top);
    void moveBy(double dx, double dy) { moveTo(left() + dx, top() + dy); }

private:
    rt::Control* body_;
    std::vector<rt::Control*> riders_;
};

// True when the point lies strictly inside the box (not on its sides).
bool strictlyInside(const QPointF& p, const QRectF& box);

// A line drawn on a window's persistent drawing layer (under the controls), `width` pixels
// wide. In Xor mode a second draw of the same line removes it exactly, also after repaints;
// in Copy mode the removal draws the same line in the window's back colour of that moment.
// The end points are kept, so the removal covers the same pixels.
//
// How a game uses it: a member `DrawnLine shot_{*this, rt::vbYellow, 2, DrawnLine::Xor};`,
// `shot_.draw(x1, y1, x2, y2)` to shoot, `shot_.remove()` from a timer or the next key, and
// `shot_.shown()` to refuse a second shot while the line stands.
class DrawnLine {
public:
    enum Mode { Copy, Xor };
    DrawnLine(rt::Container& on, rt::OleColor colour, int width, Mode mode)
        : on_(&on), colour_(colour), width_(width), mode_(mode) {}
    // Draws the line; a line still shown is removed first.
    void draw(double x1, double y1, double x2, double y2);
    void draw(const QLineF& line) { draw(line.x1(), line.y1(), line.x2(), line.y2()); }
    // Removes the line shown; nothing when none is.
    void remove();
    bool shown() const { return shown_; }
    // The line drawn last (shown or removed).
    const QLineF& line() const { return line_; }

private:
    void stroke(rt::OleColor colour);

    rt::Container* on_;
    rt::OleColor colour_;
    int width_;
    Mode mode_;
    QLineF line_;
    bool shown_ = false;
};

// The lives of a game: how many are left and the icons that show them.
//
// How a game uses it: `Lives lives_;` (3 at load), `if (!lives_.lose()) gameOver();`, and
// `lives_.showOn(Image1)` to show icons 0 .. left - 1 and hide the rest. The flash after a
// lost life runs on the game's own timer through TimedActivity::flashTick (red, yellow,
// orange, dark red, white, 30 ticks).
class Lives {
public:
    explicit Lives(int start = 3) : left_(start) {}
    int left() const { return left_; }
    bool over() const { return left_ <= 0; }
    // Takes one life; true while at least one is left.
    bool lose()
    {
        --left_;
        return left_ > 0;
    }
    // Icons 0 .. left - 1 shown, the others hidden.
    void showOn(rt::ControlArray<rt::Image>& icons) const;

private:
    int left_;
};

// The window of an arcade game, on the timed-game layer.
//
// How a game uses it:
// - derive from ArcadeScreen; declare the game's rt::Timer controls and set their intervals
//   in the constructor. Every timer is a runtime Timer, so tests drive the game with the
//   virtual clock (tk::advance, tk::tick) and Help stops them all (stopTimers);
// - keys: the window takes every key before its controls (KeyPreview). Override
//   gameKeyDown(keyCode, shift); it runs only while keysOn() (setKeysOn switches it).
//   `shift` is the modifier state (1 Shift, 2 Ctrl, 4 Alt); the Shift key's own press
//   carries 1 and the Ctrl key's own press 2 on every platform. The window keeps the keys
//   it sees from its focused button, except Tab, Enter, Space and Escape;
// - a game steered by held Shift or Ctrl calls repeatHeldModifiers() in its constructor: the
//   window repeats the held key itself (the desktop's rate after a 500 ms delay) on the
//   runtime clock, since X11 does not repeat modifier keys;
// - pieces move through Sprite, shots through DrawnLine, lives through Lives and the flash
//   through flashTick; the window's colours reach the rules through probe();
// - Help: HelpPic.Click runs gameHelp(helpId) (timers off, the help text, then "Since you
//   are playing a timed game, ..." titled "Restarting Game." and a fresh window), or
//   gameHelp(helpId, false) where the game has not begun;
// - a game's message box comes only after it stopped its running timers, so no tick runs
//   while the box is open.
class ArcadeScreen : public TimedActivity {
public:
    ArcadeScreen(const char* name, rt::OleColor background = rt::vbBlack);

    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyUp(int& KeyCode, int Shift) override;

    bool keysOn() const { return keysOn_; }

protected:
    void setKeysOn(bool on);
    // A key-down while keys are on (also each repeat of a held Shift or Ctrl).
    virtual void gameKeyDown(int keyCode, int shift) {}
    // Held Shift and Ctrl repeat on the window's own timer while they are down.
    void repeatHeldModifiers() { repeatModifiers_ = true; }
    // The first repeat comes this long after the press; then one every repeatInterval().
    static constexpr int kRepeatDelay = 500;
    static int repeatInterval();

    // Help of a timed game: every timer stops and the help text shows titled "Instructions";
    // with `restart` the restart notice follows and the window loads afresh.
    void gameHelp(int helpId, bool restart = true);

private:
    void repeatTick();

    rt::Timer KeyRepeat{this, "KeyRepeat"};
    bool keysOn_ = true;
    bool repeatModifiers_ = false;
    int heldKey_ = 0;
};
