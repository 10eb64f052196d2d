#pragma once
// Controls of the forms runtime. Windowless controls (Label, Image, Shape, Line) are painted
// by their container in z-order; windowed controls are real child widgets above them.
// Properties read as Name() and are set with setName(); reading or setting a control of an
// unloaded form loads the form. Each family is built in a file of its own: Container.cpp,
// Control.cpp, Windowless.cpp, TextBox.cpp, Buttons.cpp, Lists.cpp, ContainerControls.cpp
// and Components.cpp (timers, menus, the sound player, the file dialogs).
#include "runtime/Canvas.h"
#include "runtime/Types.h"

#include <QCursor>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAbstractButton;

#include <QWidget>

class QAbstractButton;

namespace rt {

class Form;
class Control;
class Container;
class SurfaceWidget;
class MediaClip;

// An event handler slot. A handler may take the control's index first (control arrays)
// or not: Label1(i).Click = [this](int index) { ... }; Command1.Click = [this] { ... };
template <class... A>
class Event {
public:
    Event& operator=(std::function<void(A...)> f)
    {
        if (f)
            fn_ = [f = std::move(f)](int, A... a) { f(a...); };
        else
            fn_ = nullptr;
        return *this;
    }
    Event& operator=(std::function<void(int, A...)> f)
    {
        fn_ = std::move(f);
        return *this;
    }
    explicit operator bool() const { return bool(fn_); }
    void fire(int index, A... a) const
    {
        if (fn_)
            fn_(index, a...);
    }

private:
    std::function<void(int, A...)> fn_;
};

// LoadPicture: "" gives no picture; a missing file (or anything but a regular file) is
// error 53, an unreadable one 50003. Formats and metafiles: runtime/Picture.h.
Picture LoadPicture(const QString& path);

// The runtime's own classes and the tests' seam (runtime/Seam.h) reach what screens do not.
// The six runtime classes below name each other but not themselves (a class naming itself a
// friend draws a warning): each writes RT_RUNTIME_SERVICES and the RT_FRIEND_ lines of the
// other five; every other class writes RT_RUNTIME_FRIENDS.
#define RT_RUNTIME_SERVICES                                                                  \
    friend class Forms;                                                                      \
    friend class FormWindow;                                                                 \
    friend class SurfaceWidget;                                                              \
    friend class DragState;                                                                  \
    friend class ControlFilter;                                                              \
    friend class Seam;                                                                       \
    template <class> friend class ControlArray;                                              \
    friend bool handleKey(Form&, Control*, class QKeyEvent*, bool);                          \
    friend void fireDueTimers();                                                             \
    friend qint64 nextTimerDue();                                                            \
    friend qint64 nextUnheldTimerDue();
#define RT_FRIEND_Container friend class Container;
#define RT_FRIEND_Control friend class Control;
#define RT_FRIEND_Form friend class Form;
#define RT_FRIEND_Timer friend class Timer;
#define RT_FRIEND_Menu friend class Menu;
#define RT_FRIEND_MediaPlayer friend class MediaPlayer;
#define RT_RUNTIME_FRIENDS                                                                   \
    RT_RUNTIME_SERVICES                                                                      \
    RT_FRIEND_Container RT_FRIEND_Control RT_FRIEND_Form RT_FRIEND_Timer RT_FRIEND_Menu      \
    RT_FRIEND_MediaPlayer

bool handleKey(Form& form, Control* control, class QKeyEvent* e, bool press);
void fireDueTimers();
qint64 nextTimerDue();
// The earliest due time of a running Timer control whose window no wait holds now, or -1.
qint64 nextUnheldTimerDue();

// Something that holds controls: a form, a frame or a picture box. Its drawing words
// (Canvas) draw on a layer under the controls.
class Container : public Canvas {
public:
    ~Container() override;
    virtual Form& form() = 0;
    // The controls directly inside, in z-order (back first).
    const std::vector<Control*>& children() const { return children_; }
    // A control inside (at any depth of frames and picture boxes) by name and index (-1:
    // not in a control array); null when there is none or it is not a T. Finding loads
    // nothing; reading the control found loads its form.
    template <class T = Control>
    T* find(const QString& name, int index = -1) const { return dynamic_cast<T*>(findControl(name, index)); }
    Control* findControl(const QString& name, int index = -1) const;

    OleColor BackColor() const { return backColor_; }
    void setBackColor(OleColor c);
    OleColor ForeColor() const override { return foreColor_; }
    void setForeColor(OleColor c) override { foreColor_ = c; }
    const rt::Font& Font() const override { return font_; }
    void setFont(const rt::Font& f) override { font_ = f; }
    double ScaleWidth() const override { return clientW_; }
    double ScaleHeight() const override { return clientH_; }

    // Drawing on the persistent layer under the controls (forms and picture boxes).
    void Cls();
    void PSet(double x, double y, OleColor color);
    void PSet(double x, double y) { PSet(x, y, foreColor_); }
    using Canvas::Line;
    void Line(double x1, double y1, double x2, double y2, OleColor color, bool box = false, bool fill = false) override;
    void Circle(double x, double y, double radius, OleColor color);
    void Print(const QString& text, bool newline = true) override;
    void PaintPicture(const Picture& p, double x, double y, double w = -1, double h = -1) override;
    double CurrentX() const override { return currentX_; }
    double CurrentY() const override { return currentY_; }
    void setCurrentX(double x) override { currentX_ = x; }
    void setCurrentY(double y) override { currentY_ = y; }
    int DrawWidth() const { return drawWidth_; }
    void setDrawWidth(int w) { drawWidth_ = w < 1 ? 1 : w; }
    int DrawMode() const { return drawMode_; }
    void setDrawMode(int m) { drawMode_ = m; }
    int FillStyle() const { return fillStyle_; }
    void setFillStyle(int s) { fillStyle_ = s; }
    OleColor FillColor() const { return fillColor_; }
    void setFillColor(OleColor c) { fillColor_ = c; }
    double TextWidth(const QString& text) const override { return textWidthTwips(font_, text); }
    double TextHeight(const QString& text) const override { return textHeightTwips(font_, text); }
    // The colour the window shows at a point (back colour, drawing, opaque labels, shapes,
    // pictures in z-order); -1 outside.
    OleColor Point(double x, double y);

protected:
    RT_RUNTIME_SERVICES RT_FRIEND_Control RT_FRIEND_Form RT_FRIEND_Timer RT_FRIEND_Menu RT_FRIEND_MediaPlayer
    void addChild(Control* c);
    void removeChild(Control* c);
    void raiseChild(Control* c, bool front);
    void invalidate();
    // Paints background, drawing layer and windowless controls in twips.
    // With `only`, paints only the controls meeting that region (in pixels).
    void renderWindowless(class QPainter& p, const QRegion* only = nullptr);
    virtual void renderDecoration(class QPainter& p) {}
    // Fills the drawing layer with what lies under every drawing: the back colour (and a
    // picture box's picture).
    virtual void paintBackground(QImage& img);
    SurfaceWidget* surface() const { return surface_; }
    void setSurface(SurfaceWidget* s) { surface_ = s; }
    // Topmost windowless control under a point (twips, this container's coordinates).
    Control* windowlessAt(double x, double y, bool forMouse);
    // The control (windowed or windowless, searching inside child containers) under a point.
    Control* controlAt(double x, double y, Container** inner, double* ix, double* iy);
    void setClientSizeInternal(double w, double h);
    QImage& layer();
    virtual void fireMouse(int kind, int button, int shift, double x, double y) = 0;
    virtual void fireDragDrop(Control& source, double x, double y) = 0;
    virtual void fireDragOver(Control& source, double x, double y, int state) = 0;
    virtual Control* asControl() { return nullptr; }
    void drawOnLayer(const std::function<void(class QPainter&)>& paint);

    std::vector<Control*> children_;
    OleColor backColor_ = vbButtonFace;
    OleColor foreColor_ = vbButtonText;
    rt::Font font_;
    double clientW_ = 0, clientH_ = 0;
    double currentX_ = 0, currentY_ = 0;
    int drawWidth_ = 1;
    int drawMode_ = vbCopyPen;
    int fillStyle_ = 1;
    OleColor fillColor_ = 0;
    SurfaceWidget* surface_ = nullptr;
    QImage layer_;
    QImage composite_;
    bool compositeDirty_ = true;
    // Pixels of the composite out of date while the rest of it is not: where windowless
    // controls were and are since the composite was last brought up to date.
    QRegion compositeStale_;
    void invalidateControl(Control& c);
    bool canDraw_ = true;
};

// Every property and method of a control, read or set, loads its form first when the form
// is not loaded (running its Form_Load), except while the form is being built, loaded or
// after it was unloaded. Name, Index, form() and container() load nothing.
class Control {
public:
    Control(Container* parent, const QString& name, int index = -1);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const QString& Name() const { return name_; }
    int Index() const { return index_; }
    Form& form() const;
    Container* container() const { return parent_; }
    void setContainer(Container* c);

    double Left() const { touch(); return left_; }
    double Top() const { touch(); return top_; }
    double Width() const { touch(); return width_; }
    double Height() const { touch(); return height_; }
    virtual void setLeft(double v);
    virtual void setTop(double v);
    virtual void setWidth(double v);
    virtual void setHeight(double v);
    void Move(double left, double top, double width = -1, double height = -1);
    bool Visible() const { touch(); return visible_; }
    void setVisible(bool v);
    bool Enabled() const { touch(); return enabled_; }
    virtual void setEnabled(bool e);
    QString Tag() const { touch(); return tag_; }
    void setTag(const QString& t) { touch(); tag_ = t; }
    QString ToolTipText() const { touch(); return toolTip_; }
    void setToolTipText(const QString& t);
    int TabIndex() const { touch(); return tabIndex_; }
    void setTabIndex(int i) { touch(); tabIndex_ = i; }
    bool TabStop() const { touch(); return tabStop_; }
    void setTabStop(bool t);
    int MousePointer() const { touch(); return mousePointer_; }
    void setMousePointer(int p);
    void setMouseIcon(const QCursor& c);
    const QCursor& MouseIcon() const { touch(); return mouseIcon_; }
    int DragMode() const { touch(); return dragMode_; }
    void setDragMode(int m) { touch(); dragMode_ = m; }
    void ZOrder(int position = 0);
    // Manual drag: vbBeginDrag (from MouseDown), vbEndDrag (drop here), vbCancel.
    void Drag(int action = vbBeginDrag);
    void SetFocus();
    void Refresh();

    // Font and colours (controls that show text).
    const rt::Font& Font() const { touch(); return font_; }
    void setFont(const rt::Font& f);
    void setFontSize(double s);
    void setFontBold(bool b);
    void setFontItalic(bool i);
    void setFontUnderline(bool u);
    void setFontName(const QString& n);
    double FontSize() const { return Font().Size; }
    bool FontBold() const { return Font().Bold; }
    OleColor BackColor() const { touch(); return backColor_; }
    virtual void setBackColor(OleColor c);
    OleColor ForeColor() const { touch(); return foreColor_; }
    virtual void setForeColor(OleColor c);

    Event<> Click, DblClick, Change, GotFocus, LostFocus;
    Event<int, int, double, double> MouseDown, MouseMove, MouseUp;
    Event<int&, int> KeyDown, KeyUp;
    Event<int&> KeyPress;
    Event<Control&, double, double> DragDrop;
    Event<Control&, double, double, int> DragOver;

protected:
    RT_RUNTIME_SERVICES RT_FRIEND_Container RT_FRIEND_Form RT_FRIEND_Timer RT_FRIEND_Menu RT_FRIEND_MediaPlayer
    virtual bool windowed() const { return false; }
    // Shapes and lines let the mouse through.
    virtual bool mouseTransparent() const { return false; }
    virtual void paint(class QPainter& p) {}
    // The pixels painting may touch, in the container's pixels (empty when hidden).
    virtual QRect paintBounds() const;
    virtual bool hit(double x, double y) const;
    virtual Container* asContainer() { return nullptr; }
    QWidget* widget() const { return widget_; }
    // The receiver of every Qt connection and the parent of every event filter made for the
    // widget: it ends when the widget is let go or the control ends, so a widget awaiting its
    // deferred deletion never reaches the control again.
    QObject* lifetime();
    void realize(QWidget* parentWidget);
    void unrealize();
    // Loads the form of a control read or set (see above).
    void touch() const;
    void changed();
    void fireMouse(int kind, int button, int shift, double x, double y);
    // True when this control and every container up to its form are visible.
    bool shown() const;
    // Position relative to the form's client area.
    QPointF formPos() const;
    template <class T> void copyEventsFrom(const T& other) { copyBaseEvents(other); }
    void copyBaseEvents(const Control& o);
    void copyDesignFrom(const Control& o);

    virtual QWidget* createWidget(QWidget* parent) { return nullptr; }
    virtual void syncWidget() {}
    void applyGeometry();
    void applyFont();
    void applyCursor();
    Container* parent_;
    QString name_;
    int index_;
    double left_ = 0, top_ = 0, width_ = 1215, height_ = 495;
    bool visible_ = true, enabled_ = true, tabStop_ = true;
    QString tag_, toolTip_;
    int tabIndex_ = 0, mousePointer_ = 0, dragMode_ = vbManual;
    QCursor mouseIcon_;
    rt::Font font_;
    OleColor backColor_ = vbButtonFace;
    OleColor foreColor_ = vbButtonText;
    QPointer<QWidget> widget_;
    std::unique_ptr<QObject> lifetime_;
    bool syncing_ = false;
    // Where the control was painted when its container's composite was last brought up to date.
    QRect composedBounds_;
};

// Control arrays keep their indexes (any base, gaps).
template <class T>
class ControlArray {
public:
    ControlArray(Container* parent, const QString& name) : parent_(parent), name_(name) {}
    T& operator()(int index) const;
    T& add(int index)
    {
        auto c = std::make_unique<T>(parent_, name_, index);
        T& ref = *c;
        items_[index] = std::move(c);
        return ref;
    }
    void add(int first, int last)
    {
        for (int i = first; i <= last; ++i)
            add(i);
    }
    // Load X(i) at run time: a copy of the lowest element's design and handlers.
    T& Load(int index)
    {
        T& src = *items_.begin()->second;
        T& c = add(index);
        c.copyDesignFrom(src);
        c.copyEventsFrom(src);
        c.setVisible(false);
        if (src.widget())
            c.realize(src.widget()->parentWidget());
        return c;
    }
    void Unload(int index) { items_.erase(index); }
    bool exists(int index) const { return items_.count(index) != 0; }
    int LBound() const { return items_.empty() ? 0 : items_.begin()->first; }
    int UBound() const { return items_.empty() ? -1 : items_.rbegin()->first; }
    int Count() const { return int(items_.size()); }
    const QString& Name() const { return name_; }

    class iterator {
    public:
        using Base = typename std::map<int, std::unique_ptr<T>>::const_iterator;
        explicit iterator(Base b) : b_(b) {}
        T& operator*() const { return *b_->second; }
        iterator& operator++() { ++b_; return *this; }
        bool operator!=(const iterator& o) const { return b_ != o.b_; }
    private:
        Base b_;
    };
    iterator begin() const { return iterator(items_.begin()); }
    iterator end() const { return iterator(items_.end()); }

private:
    Container* parent_;
    QString name_;
    std::map<int, std::unique_ptr<T>> items_;
};

[[noreturn]] void throwNoSuchElement(const QString& name, int index);

template <class T>
T& ControlArray<T>::operator()(int index) const
{
    auto it = items_.find(index);
    if (it == items_.end())
        throwNoSuchElement(name_, index);
    return *it->second;
}

// ---- Windowless controls -------------------------------------------------------------

class Label : public Control {
public:
    Label(Container* parent, const QString& name, int index = -1);
    QString Caption() const { touch(); return caption_; }
    void setCaption(const QString& c);
    int Alignment() const { touch(); return alignment_; }
    void setAlignment(int a);
    bool AutoSize() const { touch(); return autoSize_; }
    void setAutoSize(bool a);
    bool WordWrap() const { touch(); return wordWrap_; }
    void setWordWrap(bool w);
    int BackStyle() const { touch(); return backStyle_; }   // 0 transparent, 1 opaque
    void setBackStyle(int s);
    int BorderStyle() const { touch(); return borderStyle_; }   // 0 none, 1 fixed single
    void setBorderStyle(int s);
    void setWidth(double v) override;

protected:
    RT_RUNTIME_FRIENDS
    void paint(QPainter& p) override;
    void copyDesignFrom(const Label& o);
    // A font change resizes an automatically sized label.
    void syncWidget() override { fit(); }

private:
    void fit();
    QString caption_;
    int alignment_ = vbLeftJustify;
    bool autoSize_ = false, wordWrap_ = false;
    int backStyle_ = 1, borderStyle_ = 0;
    friend class ControlArray<Label>;
};

class Image : public Control {
public:
    Image(Container* parent, const QString& name, int index = -1);
    const rt::Picture& Picture() const { touch(); return picture_; }
    void setPicture(const rt::Picture& p);
    bool Stretch() const { touch(); return stretch_; }
    void setStretch(bool s);
    int BorderStyle() const { touch(); return borderStyle_; }
    void setBorderStyle(int s);
    // The pixels a picture fills: with Stretch the box within the border, without it none
    // (the picture shows at its own size). LoadPicture(path, pictureBox()) reads a bitmap at
    // about that size.
    QSize pictureBox() const;

protected:
    RT_RUNTIME_FRIENDS
    void paint(QPainter& p) override;

private:
    rt::Picture picture_;
    bool stretch_ = false;
    int borderStyle_ = 0;
};

class Shape : public Control {
public:
    enum { Rectangle = 0, Square = 1, Oval = 2, Circle = 3, RoundedRectangle = 4, RoundedSquare = 5 };
    Shape(Container* parent, const QString& name, int index = -1);
    int ShapeKind() const { touch(); return shape_; }
    void setShape(int s);
    OleColor FillColor() const { touch(); return fillColor_; }
    void setFillColor(OleColor c);
    int FillStyle() const { touch(); return fillStyle_; }   // 0 solid, 1 transparent
    void setFillStyle(int s);
    OleColor BorderColor() const { touch(); return borderColor_; }
    void setBorderColor(OleColor c);
    int BorderWidth() const { touch(); return borderWidth_; }
    void setBorderWidth(int w);
    int BorderStyle() const { touch(); return borderStyle_; }   // 0 transparent, 1 solid
    void setBorderStyle(int s);
    int BackStyle() const { touch(); return backStyle_; }   // 0 transparent, 1 opaque
    void setBackStyle(int s);

protected:
    RT_RUNTIME_FRIENDS
    bool mouseTransparent() const override { return true; }
    void paint(QPainter& p) override;
    bool hit(double x, double y) const override;

private:
    int shape_ = Rectangle;
    OleColor fillColor_ = 0, borderColor_ = vbWindowText;
    int fillStyle_ = 1, borderWidth_ = 1, borderStyle_ = 1, backStyle_ = 0;
};

class Line : public Control {
public:
    Line(Container* parent, const QString& name, int index = -1);
    double X1() const { touch(); return x1_; }
    double Y1() const { touch(); return y1_; }
    double X2() const { touch(); return x2_; }
    double Y2() const { touch(); return y2_; }
    void setX1(double v);
    void setY1(double v);
    void setX2(double v);
    void setY2(double v);
    void setPoints(double x1, double y1, double x2, double y2);
    OleColor BorderColor() const { touch(); return borderColor_; }
    void setBorderColor(OleColor c);
    int BorderWidth() const { touch(); return borderWidth_; }
    void setBorderWidth(int w);

protected:
    RT_RUNTIME_FRIENDS
    bool mouseTransparent() const override { return true; }
    void paint(QPainter& p) override;
    QRect paintBounds() const override;
    bool hit(double x, double y) const override;

private:
    double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    OleColor borderColor_ = vbWindowText;
    int borderWidth_ = 1;
};

// ---- Windowed controls ---------------------------------------------------------------

class TextBox : public Control {
public:
    TextBox(Container* parent, const QString& name, int index = -1);
    // Line breaks of a multi-line box read as CR LF.
    QString Text() const;
    void setText(const QString& t);
    int MaxLength() const { touch(); return maxLength_; }
    void setMaxLength(int m);
    bool MultiLine() const { touch(); return multiLine_; }
    void setMultiLine(bool m);   // design time
    int ScrollBars() const { touch(); return scrollBars_; }
    void setScrollBars(int s);
    QString PasswordChar() const { touch(); return passwordChar_; }
    void setPasswordChar(const QString& c);
    bool Locked() const { touch(); return locked_; }
    void setLocked(bool l);
    int Alignment() const { touch(); return alignment_; }
    void setAlignment(int a);
    int BorderStyle() const { touch(); return borderStyle_; }
    void setBorderStyle(int s);
    int SelStart() const;
    void setSelStart(int s);
    int SelLength() const;
    void setSelLength(int l);
    QString SelText() const;
    void setSelText(const QString& t);
    // A press of any mouse button puts the caret where it lands, and the box opens no
    // context menu: for a box whose clicks are answers, whichever button makes them.
    bool AnyButtonPlacesCaret() const { touch(); return anyButtonCaret_; }
    void setAnyButtonPlacesCaret(bool on);
    // Tab (or Shift+Tab) into the box puts the caret after its text instead of selecting it, so
    // that typing adds to what the box holds: for a box that starts with a hint to keep.
    bool TabKeepsText() const { touch(); return tabKeepsText_; }
    void setTabKeepsText(bool on);

protected:
    RT_RUNTIME_FRIENDS
    bool windowed() const override { return true; }
    void copyDesignFrom(const TextBox& o);
    QWidget* createWidget(QWidget* parent) override;
    void syncWidget() override;

private:
    QString text_;
    int maxLength_ = 0, scrollBars_ = 0, alignment_ = 0, borderStyle_ = 1;
    bool multiLine_ = false, locked_ = false, anyButtonCaret_ = false, tabKeepsText_ = false;
    QString passwordChar_;
    int selStart_ = 0, selLength_ = 0;
};

// A windowed control with a caption: command buttons, check boxes and option buttons.
class CaptionedControl : public Control {
public:
    using Control::Control;
    QString Caption() const { touch(); return caption_; }
    void setCaption(const QString& c);
    // A new size fits the caption again.
    void setWidth(double v) override;
    void setHeight(double v) override;

protected:
    RT_RUNTIME_FRIENDS
    bool windowed() const override { return true; }
    // Shows the caption whole on the widget: at the control's font when it fits (a push
    // button's broken at blanks onto further lines), else one point smaller at a time down to
    // 6 points, and below that cut with "…" and whole as the tooltip.
    void showCaption(QAbstractButton& b, bool wrap);
    QString caption_;
};

class CommandButton : public CaptionedControl {
public:
    CommandButton(Container* parent, const QString& name, int index = -1);
    bool Default() const { touch(); return default_; }
    void setDefault(bool d) { touch(); default_ = d; }
    bool Cancel() const { touch(); return cancel_; }
    void setCancel(bool c) { touch(); cancel_ = c; }
    int Style() const { touch(); return style_; }   // 0 standard, 1 graphical
    void setStyle(int s);
    const rt::Picture& Picture() const { touch(); return picture_; }
    void setPicture(const rt::Picture& p);
    // Setting Value to true clicks the button.
    void setValue(bool v);
    void setWidth(double v) override;

protected:
    QWidget* createWidget(QWidget* parent) override;
    void syncWidget() override;

private:
    bool default_ = false, cancel_ = false;
    int style_ = 0;
    rt::Picture picture_;
};

class CheckBox : public CaptionedControl {
public:
    CheckBox(Container* parent, const QString& name, int index = -1);
    int Value() const { touch(); return value_; }
    // A change of Value raises Click.
    void setValue(int v);
    int Alignment() const { touch(); return alignment_; }
    void setAlignment(int a) { touch(); alignment_ = a; }

protected:
    QWidget* createWidget(QWidget* parent) override;
    void syncWidget() override;

private:
    int value_ = 0, alignment_ = 0;
};

class OptionButton : public CaptionedControl {
public:
    OptionButton(Container* parent, const QString& name, int index = -1);
    bool Value() const { touch(); return value_; }
    // Setting Value to true clears the other options of the container and raises Click.
    void setValue(bool v);

protected:
    QWidget* createWidget(QWidget* parent) override;
    void syncWidget() override;

private:
    bool value_ = false;
};

// A list: ListBox, ComboBox and the file system lists share the item handling.
class ListControl : public Control {
public:
    ListControl(Container* parent, const QString& name, int index);
    void AddItem(const QString& item, int index = -1);
    void RemoveItem(int index);
    void Clear();
    int ListCount() const { touch(); return int(items_.size()); }
    QString List(int index) const;
    void setList(int index, const QString& text);
    int ListIndex() const { touch(); return listIndex_; }
    // Setting ListIndex selects the item and raises Click.
    void setListIndex(int i);
    int ItemData(int index) const;
    void setItemData(int index, int data);
    bool Sorted() const { touch(); return sorted_; }
    void setSorted(bool s) { touch(); sorted_ = s; }
    QString Text() const;
    int TopIndex() const { touch(); return topIndex_; }
    void setTopIndex(int t);

protected:
    RT_RUNTIME_FRIENDS
    bool windowed() const override { return true; }
    void setItems(const QStringList& items);
    // The items a list widget shows now, to compare with ours.
    static QStringList shownItems(int count, const std::function<QString(int)>& text);
    virtual void itemsChanged() {}
    virtual void selectionChanged() {}
    void selectFromWidget(int i);
    QStringList items_;
    std::vector<int> itemData_;
    int listIndex_ = -1;
    int topIndex_ = 0;
    bool sorted_ = false;
};

class ListBox : public ListControl {
public:
    ListBox(Container* parent, const QString& name, int index = -1);
    int MultiSelect() const { touch(); return multiSelect_; }   // 0 none, 1 simple, 2 extended
    void setMultiSelect(int m);
    bool Selected(int index) const;
    void setSelected(int index, bool s);
    int SelCount() const;
    // Tab stops in twips for texts holding tabs.
    void setTabStops(const std::vector<double>& stops);
    bool Style() const { touch(); return false; }

protected:
    QWidget* createWidget(QWidget* parent) override;
    void syncWidget() override;
    void itemsChanged() override;
    void selectionChanged() override;
    std::vector<bool> selected_;
    int multiSelect_ = 0;
    std::vector<double> tabStops_;
    friend class FileListBox;
};

class ComboBox : public ListControl {
public:
    ComboBox(Container* parent, const QString& name, int index = -1);
    int Style() const { touch(); return style_; }   // 0 drop-down combo, 2 drop-down list
    void setStyle(int s) { touch(); style_ = s; }
    QString Text() const;
    void setText(const QString& t);

protected:
    QWidget* createWidget(QWidget* parent) override;
    void syncWidget() override;
    void itemsChanged() override;
    void selectionChanged() override;
    int style_ = 0;
    QString text_;
};

class FileListBox : public ListBox {
public:
    FileListBox(Container* parent, const QString& name, int index = -1);
    QString Path() const { touch(); return path_; }
    void setPath(const QString& p);
    QString Pattern() const { touch(); return pattern_; }
    // ";"-joined patterns, matched without regard to case.
    void setPattern(const QString& p);
    QString FileName() const;
    void setFileName(const QString& f);
    void Refresh();
    Event<> PathChange, PatternChange;

private:
    void reread();
    QString path_, pattern_ = QStringLiteral("*.*");
};

class DirListBox : public ListBox {
public:
    DirListBox(Container* parent, const QString& name, int index = -1);
    QString Path() const { touch(); return path_; }
    // Raises Change. A missing folder is error 76.
    void setPath(const QString& p);
    // List(-1) is the current folder, List(0..) its subfolders; parents at -2, -3, ...
    QString DirList(int index) const;
    int DirListCount() const { touch(); return int(subdirs_.size()); }
    void Refresh();

protected:
    QWidget* createWidget(QWidget* parent) override;

private:
    void reread();
    QString path_;
    QStringList parents_, subdirs_;
};

// A mounted volume as the drive list sees it.
struct Volume {
    QString root;
    QByteArray device;       // "/dev/sdb1", a share's address, or a pseudo file system's name
    QByteArray fileSystem;   // "vfat", "nfs4", "proc", ...
    bool bindOfFolder = false;   // a folder of another volume mounted again
};
// The drives a person uses: the home folder, the root, then the block devices and network
// shares mounted whole under /media, /run/media or /mnt.
QStringList driveRoots(const std::vector<Volume>& volumes, const QString& home);

class DriveListBox : public ComboBox {
public:
    DriveListBox(Container* parent, const QString& name, int index = -1);
    QString Drive() const { touch(); return drive_; }
    // A volume that is not ready is error 68. Raises Change.
    void setDrive(const QString& d);
    void Refresh();

private:
    QString drive_;
};

// A windowed control that holds other controls: frames and picture boxes.
class ContainerControl : public Control, public Container {
public:
    ContainerControl(Container* parent, const QString& name, int index);
    int BorderStyle() const { touch(); return borderStyle_; }
    void setBorderStyle(int s);
    void setBackColor(OleColor c) override;
    void setForeColor(OleColor c) override;
    void setWidth(double v) override;
    void setHeight(double v) override;
    Form& form() override { return Control::form(); }
    // One font and one fore colour for the control and what is drawn on it.
    using Control::BackColor;
    OleColor ForeColor() const override { return Control::ForeColor(); }
    const rt::Font& Font() const override { return Control::Font(); }
    void setFont(const rt::Font& f) override;
    using Canvas::setFontName;
    using Canvas::setFontSize;
    using Canvas::setFontBold;
    using Canvas::setFontItalic;
    using Canvas::setFontUnderline;
    using Control::FontSize;
    using Control::FontBold;

protected:
    RT_RUNTIME_FRIENDS
    bool windowed() const override { return true; }
    Container* asContainer() override { return this; }
    Control* asControl() override { return this; }
    void fireMouse(int kind, int button, int shift, double x, double y) override;
    void fireDragDrop(Control& source, double x, double y) override;
    void fireDragOver(Control& source, double x, double y, int state) override;
    QWidget* createWidget(QWidget* parent) override;
    void syncWidget() override;
    int borderStyle_ = 1;
};

class Frame : public ContainerControl {
public:
    Frame(Container* parent, const QString& name, int index = -1);
    QString Caption() const { touch(); return caption_; }
    void setCaption(const QString& c);

protected:
    RT_RUNTIME_FRIENDS
    void renderDecoration(QPainter& p) override;

private:
    QString caption_;
};

class PictureBox : public ContainerControl {
public:
    PictureBox(Container* parent, const QString& name, int index = -1);
    const rt::Picture& Picture() const { touch(); return picture_; }
    void setPicture(const rt::Picture& p);
    bool AutoSize() const { touch(); return autoSize_; }
    void setAutoSize(bool a);
    Event<> Paint;

protected:
    RT_RUNTIME_FRIENDS
    void renderDecoration(QPainter& p) override;
    void paintBackground(QImage& img) override;

private:
    rt::Picture picture_;
    bool autoSize_ = false;
};

class Timer : public Control {
public:
    Timer(Container* parent, const QString& name, int index = -1);
    ~Timer() override;
    int Interval() const { touch(); return interval_; }
    void setInterval(int ms);
    // Enabled on a timer starts or stops it; counting restarts from the change.
    void setEnabled(bool e) override;
    Event<> TimerEvent;   // the Timer event

private:
    RT_RUNTIME_SERVICES RT_FRIEND_Container RT_FRIEND_Control RT_FRIEND_Form RT_FRIEND_Menu RT_FRIEND_MediaPlayer
    bool running() const;
    void reschedule();
    qint64 due_ = 0;   // virtual clock time of the next tick
    qint64 seq_ = 0;   // when armed: ties fire in that order
    int interval_ = 0;
};

// Menu bar titles and items. A bar title without items is a command. Menus belong to the
// window: reading or setting one loads nothing.
class Menu {
public:
    Menu(Form* form, const QString& name, int index = -1);
    Menu(Menu* parent, const QString& name, int index = -1);
    const QString& Name() const { return name_; }
    int Index() const { return index_; }
    QString Caption() const { return caption_; }
    void setCaption(const QString& c);
    bool Visible() const { return visible_; }
    void setVisible(bool v);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool e);
    bool Checked() const { return checked_; }
    void setChecked(bool c);
    Event<> Click;
    // Design time: moves this title (or item) to `position` on its menu bar (or in its menu),
    // 0 being the first.
    void setPosition(int position);
    Menu* parentMenu() const { return parent_; }
    const std::vector<Menu*>& items() const { return items_; }

private:
    RT_RUNTIME_SERVICES RT_FRIEND_Container RT_FRIEND_Control RT_FRIEND_Form RT_FRIEND_Timer RT_FRIEND_MediaPlayer
    void sync();
    class QAction* action_ = nullptr;
    class QMenu* menu_ = nullptr;
    Form* form_;
    Menu* parent_ = nullptr;
    QString name_;
    int index_;
    QString caption_;
    bool visible_ = true, enabled_ = true, checked_ = false;
    std::vector<Menu*> items_;
};

// The sound player with a small transport bar.
// A media player's play state.
enum MediaPlayState : int { mpStopped = 0, mpPaused = 1, mpPlaying = 2 };

class MediaPlayer : public Control {
public:
    MediaPlayer(Container* parent, const QString& name, int index = -1);
    ~MediaPlayer() override;
    QString FileName() const { touch(); return fileName_; }
    // Loads the clip ("" clears it) and plays it when AutoStart is on.
    void setFileName(const QString& f);
    bool AutoStart() const { touch(); return autoStart_; }
    void setAutoStart(bool a) { touch(); autoStart_ = a; }
    void Play();
    void Stop();
    // Holds a playing clip where it is, and Play goes on from there; does nothing otherwise.
    void Pause();
    // mpStopped, mpPaused or mpPlaying.
    int PlayState() const;
    // On: a clip that has played to its end goes back to its start. Off at design.
    bool AutoRewind() const { touch(); return autoRewind_; }
    void setAutoRewind(bool a);
    // Length of the loaded clip in seconds, known without playing.
    double Duration();
    bool playing() const;
    Event<> EndOfStream;

protected:
    RT_RUNTIME_SERVICES RT_FRIEND_Container RT_FRIEND_Control RT_FRIEND_Form RT_FRIEND_Timer RT_FRIEND_Menu
    bool windowed() const override { return true; }
    QWidget* createWidget(QWidget* parent) override;
    void syncWidget() override;

private:
    MediaClip& clip();
    QString fileName_;
    bool autoStart_ = true;
    bool autoRewind_ = false;
    std::unique_ptr<MediaClip> clip_;
};

// Open and Save As dialogs.
class CommonDialog : public Control {
public:
    CommonDialog(Container* parent, const QString& name, int index = -1);
    QString Filter() const { touch(); return filter_; }
    void setFilter(const QString& f) { touch(); filter_ = f; }
    int FilterIndex() const { touch(); return filterIndex_; }
    void setFilterIndex(int i) { touch(); filterIndex_ = i; }
    QString InitDir() const { touch(); return initDir_; }
    void setInitDir(const QString& d) { touch(); initDir_ = d; }
    QString FileName() const { touch(); return fileName_; }
    void setFileName(const QString& f) { touch(); fileName_ = f; }
    QString FileTitle() const { touch(); return fileTitle_; }
    void setFileTitle(const QString& t) { touch(); fileTitle_ = t; }
    QString DialogTitle() const { touch(); return dialogTitle_; }
    void setDialogTitle(const QString& t) { touch(); dialogTitle_ = t; }
    bool CancelError() const { touch(); return cancelError_; }
    void setCancelError(bool c) { touch(); cancelError_ = c; }
    int Flags() const { touch(); return flags_; }
    void setFlags(int f) { touch(); flags_ = f; }
    // Cancel leaves FileName empty (error 32755 when CancelError is on).
    void ShowOpen();
    void ShowSave();

private:
    void show(bool save);
    QString filter_, initDir_, fileName_, fileTitle_, dialogTitle_;
    int filterIndex_ = 1, flags_ = 0;
    bool cancelError_ = false;
};

} // namespace rt
