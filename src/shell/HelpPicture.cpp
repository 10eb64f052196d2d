/*
 * Paints the help picture: a yellow disc with a dark brown rim and a bold navy question mark,
 * antialiased on a transparent 50 by 50 pixmap.
 */
#include "shell/HelpPicture.h"

#include <QPainter>

const rt::Picture& helpPicture()
{
    // The lambda runs on the first call only, and every later call returns this same picture.
    static const rt::Picture picture = [] {
        QPixmap pm(50, 50);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x80, 0x60, 0x00), 3));
        p.setBrush(QColor(0xFF, 0xE0, 0x40));
        p.drawEllipse(QRectF(2.5, 2.5, 45, 45));
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(34);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(0x00, 0x00, 0x80));
        p.drawText(QRectF(0, 1, 50, 50), Qt::AlignCenter, QStringLiteral("?"));
        return pm;
    }();
    return picture;
}
