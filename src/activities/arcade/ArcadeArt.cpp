/*
 * Paints the arcade pictures into pixmaps of fixed pixel sizes: opaque monster squares, and
 * transparent life icons, ship headings and explosion frames. The ship's outline is drawn by
 * drawShip alone, scaled by the size it is given, and shared by the rotated headings and the small
 * icon. Each function builds a fresh pixmap, paints it with a QPainter local to the call and
 * returns it.
 */
#include "activities/arcade/ArcadeArt.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace arcadeart {

namespace {

// A fully transparent pixmap, so only what is painted over it shows on the window.
QPixmap blank(int w, int h)
{
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    return pm;
}

} // namespace

rt::Picture monster(int which)
{
    // Two round three-eyed critters; the colours keep clear of the probe's colours.
    const QColor ground = which == 0 ? QColor(70, 20, 90) : QColor(10, 70, 80);
    const QColor body = which == 0 ? QColor(200, 90, 230) : QColor(60, 200, 170);
    const QColor eye(235, 235, 225), pupil(30, 30, 60);
    QPixmap pm(65, 65);
    // The ground fills the square instead of transparency, so every pixel of the 65 x 65 square is
    // opaque.
    pm.fill(ground);
    QPainter p(&pm);
    // With antialiasing off, edges use only the listed colours, with no blended pixels between
    // them.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    // A round body on two stubby feet with two antennae.
    p.setBrush(body);
    p.drawEllipse(QPoint(32, 36), 25, 21);
    p.drawRect(16, 52, 9, 9);
    p.drawRect(39, 52, 9, 9);
    p.setPen(QPen(body, 3));
    p.drawLine(24, 18, 16, 5);
    p.drawLine(40, 18, 48, 5);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPoint(16, 5), 4, 4);
    p.drawEllipse(QPoint(48, 5), 4, 4);
    const int eyes = 3;
    for (int e = 0; e < eyes; ++e) {
        // The eyes sit at x 18, 32 and 46; the middle one is 4 pixels higher.
        const int cx = 18 + 14 * e, cy = e == 1 ? 28 : 32;
        p.setBrush(eye);
        p.drawEllipse(QPoint(cx, cy), 6, 6);
        p.setBrush(pupil);
        // The pupils are shifted right for monster 0 and left for any other value.
        p.drawEllipse(QPoint(cx + (which == 0 ? 2 : -2), cy + 1), 3, 3);
    }
    p.setBrush(pupil);
    p.drawRect(24, 44, 17, 3);   // a flat mouth
    return pm;
}

rt::Picture lifeIcon(int pixels)
{
    QPixmap pm = blank(pixels, pixels);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(QColor(255, 230, 0));
    // The 1.5 inset keeps the 1-pixel outline inside the square.
    p.drawRoundedRect(QRectF(1.5, 1.5, pixels - 3, pixels - 3), 3, 3);
    p.setBrush(QColor(40, 40, 40));
    // Features are placed on a 24-pixel grid and scaled: at 24 pixels s is 1, at 48 it is 2.
    const double s = pixels / 24.0;
    p.drawEllipse(QPointF(8 * s, 9 * s), 1.6 * s, 1.6 * s);
    p.drawEllipse(QPointF(16 * s, 9 * s), 1.6 * s, 1.6 * s);
    p.setBrush(Qt::NoBrush);
    // Qt arc angles are in sixteenths of a degree. This draws 140 degrees starting at 200, the
    // lower part of the ellipse, as a smile.
    p.drawArc(QRectF(7 * s, 10 * s, 10 * s, 7 * s), 200 * 16, 140 * 16);
    return pm;
}

namespace {

void drawShip(QPainter& p, double size)
{
    // A swept dart with twin fins and a round cockpit, pointing up.
    const double c = size / 2;
    QPainterPath hull;
    hull.moveTo(c, size * 0.06);
    hull.lineTo(c + size * 0.30, size * 0.86);
    hull.lineTo(c + size * 0.10, size * 0.72);
    hull.lineTo(c, size * 0.80);
    hull.lineTo(c - size * 0.10, size * 0.72);
    hull.lineTo(c - size * 0.30, size * 0.86);
    hull.closeSubpath();
    p.setPen(QPen(QColor(120, 200, 255), 1.2));
    p.setBrush(QColor(40, 90, 170));
    p.drawPath(hull);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 240, 255));
    p.drawEllipse(QPointF(c, size * 0.45), size * 0.08, size * 0.10);
    p.setBrush(QColor(255, 150, 40));
    p.drawEllipse(QPointF(c, size * 0.86), size * 0.05, size * 0.07);
}

} // namespace

rt::Picture ship(int heading)
{
    QPixmap pm = blank(49, 49);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Translating to the centre and back rotates about (24.5, 24.5) rather than the top-left
    // corner.
    p.translate(24.5, 24.5);
    // heading % 16 maps 16 back to 0; heading 4 turns 90 degrees.
    p.rotate(22.5 * (heading % 16));
    p.translate(-24.5, -24.5);
    drawShip(p, 49);
    return pm;
}

rt::Picture shipIcon()
{
    QPixmap pm = blank(25, 25);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    drawShip(p, 25);
    return pm;
}

rt::Picture explosion(int frame)
{
    // A burst that swells, then breaks into sparks and fades.
    QPixmap pm = blank(133, 73);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPointF c(66.5, 36.5);
    // Frame 0 draws at scale 1, frame 6 at scale 7.
    const double grow = 1 + frame;
    // Alpha falls by 28 a frame: 255 at frame 0, 87 at frame 6.
    const int fade = 255 - frame * 28;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 120, 20, fade));
    p.drawEllipse(c, 8 * grow, 4.5 * grow);
    p.setBrush(QColor(255, 220, 60, fade));
    p.drawEllipse(c, 5 * grow, 3 * grow);
    p.setPen(QPen(QColor(255, 250, 200, fade), 2));
    for (int k = 0; k < 12; ++k) {
        // Twelve sparks 30 degrees apart, turning 0.2 radians a frame. The 0.55 factor on y
        // flattens them to the burst's ellipse.
        const double a = k * 3.14159265 / 6 + frame * 0.2;
        const double r1 = 6 * grow, r2 = 9 * grow;
        p.drawLine(QPointF(c.x() + r1 * std::cos(a), c.y() + r1 * 0.55 * std::sin(a)),
                   QPointF(c.x() + r2 * std::cos(a), c.y() + r2 * 0.55 * std::sin(a)));
    }
    return pm;
}

} // namespace arcadeart
