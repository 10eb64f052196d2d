#include "runtime/Types.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPalette>

#include <cmath>

namespace rt {

QColor toQColor(OleColor c)
{
    if (c & 0x80000000LL) {
        const QPalette pal = QApplication::palette();
        switch (int(c & 0xFF)) {
        case 0x00: return pal.color(QPalette::Button);
        case 0x01: return QColor(0x3A, 0x6E, 0xA5);
        case 0x02: return pal.color(QPalette::Highlight);
        case 0x05: return pal.color(QPalette::Base);
        case 0x06: return QColor(Qt::black);
        case 0x07: return pal.color(QPalette::WindowText);
        case 0x08: return pal.color(QPalette::Text);
        case 0x0D: return pal.color(QPalette::Highlight);
        case 0x0E: return pal.color(QPalette::HighlightedText);
        case 0x0F: return pal.color(QPalette::Button);
        case 0x10: return pal.color(QPalette::Dark);
        case 0x11: {
            // Grey text stays readable, 4.5:1 at least, on white and on the light tints the
            // screens put behind texts that are done with (pink, pale yellow): the palette's
            // tone, or a dark grey when that is paler.
            const QColor grey = pal.color(QPalette::Disabled, QPalette::Text);
            return grey.lightness() > 0x59 ? QColor(0x59, 0x59, 0x59) : grey;
        }
        case 0x12: return pal.color(QPalette::ButtonText);
        case 0x14: return pal.color(QPalette::Light);
        case 0x17: return pal.color(QPalette::ToolTipText);
        case 0x18: return pal.color(QPalette::ToolTipBase);
        default: return pal.color(QPalette::Window);
        }
    }
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

OleColor fromQColor(const QColor& c)
{
    return RGB(c.red(), c.green(), c.blue());
}

OleColor QBColor(int index)
{
    static const OleColor table[16] = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    return table[index & 15];
}

QFont Font::toQFont() const
{
    // Asked for by its substitute straight away (Arial as Liberation Sans): a family that is
    // not installed would first cost a search through every installed font.
    QFont f(QFont::substitute(Name));
    f.setPointSizeF(Size > 0 ? Size : 8.25);
    f.setBold(Bold);
    f.setItalic(Italic);
    f.setUnderline(Underline);
    f.setStrikeOut(Strikethrough);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

Font font(const QString& name, double size, bool bold, bool italic, bool underline)
{
    Font f;
    f.Name = name;
    f.Size = size;
    f.Bold = bold;
    f.Italic = italic;
    f.Underline = underline;
    return f;
}

const QImage& measureDevice()
{
    static QImage img = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        const int dpm = qRound(96.0 / 0.0254);
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return img;
}

double nextSmallerSize(double size, double start)
{
    // The next of start, start - 1, start - 2 ... below `size` (which may be the 8 between two).
    const double next = start - (std::floor(start - size + 1e-9) + 1);
    if (size > kReadableSize && next < kReadableSize)
        return kReadableSize;
    return std::max(kSmallestFitted, next);
}

double textWidthTwips(const Font& f, const QString& text)
{
    QFontMetricsF fm(f.toQFont(), &measureDevice());
    double w = 0;
    for (const QString& line : QString(text).replace("\r\n", "\r").replace('\n', '\r').split('\r'))
        w = std::max(w, fm.horizontalAdvance(line));
    return twips(w);
}

double textHeightTwips(const Font& f, const QString& text)
{
    QFontMetricsF fm(f.toQFont(), &measureDevice());
    int lines = 1;
    if (!text.isEmpty())
        lines = QString(text).replace("\r\n", "\r").replace('\n', '\r').split('\r').size();
    return twips(fm.height()) * lines;
}

} // namespace rt
