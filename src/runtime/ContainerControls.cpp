// Frames and picture boxes: controls that hold other controls.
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
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <cmath>

namespace rt {

// ---- Frame and PictureBox --------------------------------------------------------------

ContainerControl::ContainerControl(Container* parent, const QString& name, int index) : Control(parent, name, index)
{
    // A container control keeps two copies of its colours and font, one on the Control side and
    // one on the Container side. Its starting back colour comes from the parent; its font comes
    // from the Control constructor, which took it from the parent. The client area starts at the
    // control's size.
    if (parent)
        Container::backColor_ = parent->BackColor();
    Control::backColor_ = Container::backColor_;
    Container::font_ = Control::font_;
    clientW_ = width_;
    clientH_ = height_;
}

QWidget* ContainerControl::createWidget(QWidget* parent)
{
    auto* s = new SurfaceWidget(this, parent);
    // Resizes an existing layer to the control's current size.
    setClientSizeInternal(width_, height_);
    return s;
}

void ContainerControl::syncWidget() { invalidate(); }
void ContainerControl::setBorderStyle(int s) { touch(); borderStyle_ = s; invalidate(); }
// Each setter updates both copies, so the widget's colours and the drawing layer agree. Changing
// the back colour repaints the layer, which erases any drawing.
void ContainerControl::setBackColor(OleColor c) { touch(); Control::setBackColor(c); Container::setBackColor(c); }
void ContainerControl::setFont(const rt::Font& f) { touch(); Control::setFont(f); Container::setFont(f); }
void ContainerControl::setForeColor(OleColor c) { touch(); Control::setForeColor(c); Container::setForeColor(c); }
// Resizing the control also resizes the drawing layer, keeping what was drawn at the top-left.
void ContainerControl::setWidth(double v) { touch(); Control::setWidth(v); setClientSizeInternal(width_, height_); }
void ContainerControl::setHeight(double v) { touch(); Control::setHeight(v); setClientSizeInternal(width_, height_); }

void ContainerControl::fireMouse(int kind, int button, int shift, double x, double y)
{
    Control::fireMouse(kind, button, shift, x, y);
}
void ContainerControl::fireDragDrop(Control& source, double x, double y) { DragDrop.fire(index_, source, x, y); }
void ContainerControl::fireDragOver(Control& source, double x, double y, int state) { DragOver.fire(index_, source, x, y, state); }

Frame::Frame(Container* parent, const QString& name, int index) : ContainerControl(parent, name, index) {}

void Frame::setCaption(const QString& c) { touch(); caption_ = c; invalidate(); }

// With no border nothing is drawn. With a caption, the border's top runs through the middle of the
// caption line. The 0.5 offset puts one-pixel lines on pixel centres.
void Frame::renderDecoration(QPainter& p)
{
    if (borderStyle_ == 0)
        return;
    p.save();
    QFont qf = Control::font_.toQFont();
    QFontMetricsF fm(qf, p.device());
    const double top = caption_.isEmpty() ? 1 : fm.height() / 2;
    QRectF r(0.5, top, px(width_) - 1, px(height_) - top - 1);
    p.setPen(QColor(160, 160, 160));
    p.drawRect(r);
    if (!caption_.isEmpty()) {
        double w = fm.horizontalAdvance(caption_);
        // Filling behind the caption breaks the border line. The gap starts at pixel 6 and pads
        // the text by 2 pixels on each side.
        p.fillRect(QRectF(6, 0, w + 4, fm.height()), toQColor(Control::backColor_));
        p.setFont(qf);
        p.setPen(toQColor(Control::foreColor_));
        p.drawText(QPointF(8, fm.ascent()), caption_);
    }
    p.restore();
}

PictureBox::PictureBox(Container* parent, const QString& name, int index) : ContainerControl(parent, name, index)
{
    // A picture box starts in the button-face colour whatever its parent's colour.
    Container::backColor_ = Control::backColor_ = vbButtonFace;
}

void PictureBox::setPicture(const rt::Picture& p)
{
    touch();
    picture_ = p;
    // With AutoSize on, the box takes the picture's size, plus 2 pixels per side when bordered. A
    // 32×32 picture in a bordered box gives 36×36 pixels.
    if (autoSize_ && !p.isNull()) {
        const double b = borderStyle_ ? 4 * kTwipsPerPixel : 0;
        setWidth(twips(p.width()) + b);
        setHeight(twips(p.height()) + b);
    }
    // A new picture replaces the background and what was drawn on it.
    paintBackground(layer());
    invalidate();
}

// Re-applying the current picture resizes at once. It also repaints the background, which clears
// any drawing.
void PictureBox::setAutoSize(bool a) { touch(); autoSize_ = a; setPicture(picture_); }

void PictureBox::paintBackground(QImage& img)
{
    // The picture lies under the drawing and the controls; Cls keeps it.
    Container::paintBackground(img);
    if (!picture_.isNull()) {
        QPainter p(&img);
        // The picture is drawn at the top-left at its own size, over the back colour.
        p.drawPixmap(0, 0, picture_);
    }
}

void PictureBox::renderDecoration(QPainter& p)
{
    // The grey border is inset half a pixel so that it lands on the edge pixels.
    if (borderStyle_) {
        p.save();
        p.setPen(QColor(128, 128, 128));
        p.drawRect(QRectF(0.5, 0.5, px(width_) - 1, px(height_) - 1));
        p.restore();
    }
}

} // namespace rt
