/*
 * Draws three small pictures with QPainter on transparent pixmaps. Each picture is drawn once, on
 * first use, and kept in a function-local static, so every call returns a reference to the same
 * Picture. clear() supplies the transparent ground, and each drawing uses antialiased lines,
 * paths, arcs and ellipses at fixed pixel coordinates.
 */
#include "activities/arcade/TowerPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace towerpictures {

namespace {

QPixmap clear(int w, int h)
{
    QPixmap pm(w, h);
    // A new QPixmap has undefined contents, so it is filled transparent to let the picture lie
    // over another one without a box around it.
    pm.fill(Qt::transparent);
    return pm;
}

} // namespace

const rt::Picture& cross()
{
    // The lambda runs only on the first call; C++ guarantees that a function-local static is
    // initialised once.
    static const rt::Picture picture = [] {
        QPixmap pm = clear(64, 64);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0xD0, 0x10, 0x10), 11, Qt::SolidLine, Qt::RoundCap));
        // Both diagonals keep a margin of 10 from each edge, which is more than half the 11-wide
        // pen, so the round caps stay inside the 64 by 64 pixmap.
        p.drawLine(QPointF(10, 10), QPointF(54, 54));
        p.drawLine(QPointF(54, 10), QPointF(10, 54));
        return pm;
    }();
    return picture;
}

const rt::Picture& rubble()
{
    static const rt::Picture picture = [] {
        QPixmap pm = clear(290, 66);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        // A low heap, then broken slabs and bricks lying on it.
        QPainterPath heap;
        // The heap rises from the bottom-left corner to a crest near y 14 to 20 and falls to the
        // bottom-right; closeSubpath joins it along the bottom edge.
        heap.moveTo(0, 66);
        heap.cubicTo(40, 30, 110, 14, 150, 18);
        heap.cubicTo(200, 20, 260, 36, 290, 66);
        heap.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x70, 0x68, 0x60));
        p.drawPath(heap);
        const struct {
            QRectF r;
            qreal angle;
            QColor colour;
        } slabs[] = {
            {{40, 36, 70, 14}, -14, QColor(0xF0, 0xF0, 0xF0)}, {{120, 16, 80, 14}, 8, QColor(0xE0, 0xE0, 0xE0)},
            {{190, 38, 60, 12}, 22, QColor(0xF8, 0xF8, 0xF8)}, {{90, 44, 36, 10}, 35, QColor(0xB0, 0x50, 0x30)},
            {{150, 44, 30, 10}, -25, QColor(0xA0, 0x48, 0x28)}, {{228, 48, 26, 9}, -10, QColor(0xB8, 0x58, 0x30)},
            {{20, 52, 28, 9}, 18, QColor(0xA8, 0x50, 0x2C)},
        };
        for (const auto& s : slabs) {
            // Each slab is drawn centred on the origin after translate and rotate, so it turns
            // about its own centre; save and restore stop the transforms from building up over the
            // loop.
            p.save();
            p.translate(s.r.center());
            p.rotate(s.angle);
            p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.5));
            p.setBrush(s.colour);
            p.drawRect(QRectF(-s.r.width() / 2, -s.r.height() / 2, s.r.width(), s.r.height()));
            p.restore();
        }
        // Dust.
        p.setPen(Qt::NoPen);
        // The fourth colour value is alpha, making the dust partly transparent over the heap.
        p.setBrush(QColor(0xC8, 0xB8, 0xA0, 0xA0));
        for (const QPointF c : {QPointF(30, 30), QPointF(70, 18), QPointF(230, 22), QPointF(262, 40)})
            p.drawEllipse(c, 9, 7);
        return pm;
    }();
    return picture;
}

const rt::Picture& sunFace()
{
    static const rt::Picture picture = [] {
        QPixmap pm = clear(98, 146);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor ink(0x80, 0x40, 0x00);
        p.setPen(QPen(ink, 6, Qt::SolidLine, Qt::RoundCap));
        // Qt arc angles are in sixteenths of a degree: the brows run from 30 to 150 degrees, the
        // upper part of each ellipse.
        p.drawArc(QRectF(10, 30, 28, 18), 30 * 16, 120 * 16);   // eyebrows
        p.drawArc(QRectF(60, 30, 28, 18), 30 * 16, 120 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(QRectF(18, 50, 12, 16));                    // eyes
        p.drawEllipse(QRectF(68, 50, 12, 16));
        p.setPen(QPen(ink, 7, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // From 200 to 340 degrees the arc covers the lower part of the ellipse, curving up at both
        // ends into a smile.
        p.drawArc(QRectF(14, 60, 70, 56), 200 * 16, 140 * 16);   // the smile
        return pm;
    }();
    return picture;
}

} // namespace towerpictures
