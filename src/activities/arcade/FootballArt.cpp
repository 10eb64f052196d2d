#include "activities/arcade/FootballArt.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace footballart {

namespace {

const QColor kPitch(0x80, 0x80, 0x00);
const QColor kBlueShirt(0x00, 0x80, 0xFF);
const QColor kRedShirt(0xFF, 0x00, 0x00);
const QColor kSkin(0xE8, 0xB0, 0x88);
const QColor kHair(0x40, 0x28, 0x10);

// A runner facing right in a box of 30 x 47 units: head, shirt with a stripe, shorts, one leg
// striding forward and a boot on the ball side.
void drawRunner(QPainter& p, const QColor& shirt)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Legs: the back one straight, the front one reaching forward.
    p.setBrush(shirt.darker(130));
    p.drawPolygon(QPolygonF({{11, 30}, {15, 30}, {12, 42}, {8, 42}}));
    p.drawPolygon(QPolygonF({{15, 30}, {19, 30}, {25, 40}, {21, 42}}));
    p.setBrush(Qt::black);
    p.drawRoundedRect(QRectF(5, 41, 8, 4), 1.5, 1.5);
    p.drawRoundedRect(QRectF(20, 40, 9, 4), 1.5, 1.5);
    // Shorts.
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(9.5, 25, 11, 7), 2, 2);
    // Shirt with a white stripe down it, and the arms swinging.
    p.setBrush(shirt);
    p.drawRoundedRect(QRectF(9, 12, 12, 15), 3, 3);
    p.drawPolygon(QPolygonF({{19, 14}, {22, 14}, {27, 21}, {25, 23}}));
    p.drawPolygon(QPolygonF({{9, 14}, {12, 15}, {6, 23}, {4, 21}}));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(14, 12.5, 2, 14));
    p.setBrush(kSkin);
    p.drawEllipse(QPointF(26, 22.5), 2, 2);
    p.drawEllipse(QPointF(5, 22.5), 2, 2);
    // Head, hair and the eye on the side it faces.
    p.drawEllipse(QRectF(10, 2, 10, 10));
    p.setBrush(kHair);
    QPainterPath hair;
    hair.moveTo(10, 7);
    hair.arcTo(QRectF(10, 1.5, 10, 9), 180, -180);
    hair.lineTo(16, 5);
    hair.closeSubpath();
    p.drawPath(hair);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(17.5, 7), 0.9, 0.9);
}

rt::Picture runner(const QColor& shirt, const QColor& ground, bool mirrored, int scale)
{
    QImage img(30 * scale, 47 * scale, QImage::Format_ARGB32_Premultiplied);
    img.fill(ground);
    {
        QPainter p(&img);
        p.scale(scale, scale);
        drawRunner(p, shirt);
    }
    if (mirrored)
        img = img.mirrored(true, false);
    return QPixmap::fromImage(img);
}

} // namespace

const rt::Picture& player(football::Team team, bool mirrored)
{
    using football::Team;
    static const rt::Picture pictures[2][2] = {
        {runner(kBlueShirt, kPitch, false, 2), runner(kBlueShirt, kPitch, true, 2)},
        {runner(kRedShirt, kPitch, false, 2), runner(kRedShirt, kPitch, true, 2)},
    };
    return pictures[team == Team::Red][mirrored];
}

const rt::Picture& bigFigure(football::Team team)
{
    using football::Team;
    static const rt::Picture blue = runner(kBlueShirt, Qt::transparent, false, 6);
    static const rt::Picture red = runner(kRedShirt, Qt::transparent, true, 6);
    return team == Team::Red ? red : blue;
}

const rt::Picture& ball()
{
    static const rt::Picture picture = [] {
        QPixmap pm(50, 50);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), 2));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(2, 2, 46, 46));
        // A dark patch in the middle, seams out to five patches cut by the edge.
        const QPointF c(25, 25);
        auto at = [&c](double radius, int k, double turn = 0) {
            const double a = (-90 + 72 * k + turn) * M_PI / 180;
            return c + QPointF(radius * std::cos(a), radius * std::sin(a));
        };
        QPolygonF centre;
        for (int k = 0; k < 5; ++k)
            centre << at(8, k);
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.5));
        for (int k = 0; k < 5; ++k)
            p.drawLine(at(8, k), at(17, k));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x20, 0x20, 0x20));
        p.drawPolygon(centre);
        p.setClipRegion(QRegion(3, 3, 44, 44, QRegion::Ellipse));
        for (int k = 0; k < 5; ++k) {
            QPolygonF edge;
            for (int j = 0; j < 5; ++j)
                edge << at(23, k) + (at(7, j + k, 36) - c);
            p.drawPolygon(edge);
        }
        return pm;
    }();
    return picture;
}

} // namespace footballart
