#pragma once
// The drawing words shared by everything that is drawn on: forms, picture boxes and the printer.
#include "runtime/Picture.h"
#include "runtime/Types.h"

#include <QString>

namespace rt {

// Coordinates are twips from the top left of the drawing area. Text goes at CurrentX,
// CurrentY; Print with a new line moves to the next line at the left edge, without one
// moves CurrentX past the text. Line moves CurrentX, CurrentY to its end point.
class Canvas {
public:
    virtual ~Canvas() = default;

    virtual const rt::Font& Font() const = 0;
    virtual void setFont(const rt::Font& f) = 0;
    QString FontName() const { return Font().Name; }
    double FontSize() const { return Font().Size; }
    bool FontBold() const { return Font().Bold; }
    bool FontItalic() const { return Font().Italic; }
    bool FontUnderline() const { return Font().Underline; }
    void setFontName(const QString& n) { rt::Font f = Font(); f.Name = n; setFont(f); }
    void setFontSize(double s) { rt::Font f = Font(); f.Size = s; setFont(f); }
    void setFontBold(bool b) { rt::Font f = Font(); f.Bold = b; setFont(f); }
    void setFontItalic(bool i) { rt::Font f = Font(); f.Italic = i; setFont(f); }
    void setFontUnderline(bool u) { rt::Font f = Font(); f.Underline = u; setFont(f); }

    virtual OleColor ForeColor() const = 0;
    virtual void setForeColor(OleColor c) = 0;

    virtual double CurrentX() const = 0;
    virtual double CurrentY() const = 0;
    virtual void setCurrentX(double x) = 0;
    virtual void setCurrentY(double y) = 0;

    // The size of the drawing area.
    virtual double ScaleWidth() const = 0;
    virtual double ScaleHeight() const = 0;
    // Text measured in the current font; CR LF breaks lines.
    virtual double TextWidth(const QString& text) const = 0;
    virtual double TextHeight(const QString& text) const = 0;

    virtual void Print(const QString& text, bool newline = true) = 0;
    // Line (x1, y1)-(x2, y2), color[, B[F]]: a box when `box`, filled when `fill` too.
    virtual void Line(double x1, double y1, double x2, double y2, OleColor color, bool box = false,
                      bool fill = false) = 0;
    void Line(double x1, double y1, double x2, double y2) { Line(x1, y1, x2, y2, ForeColor()); }
    // w, h < 0: the picture's own size.
    virtual void PaintPicture(const Picture& p, double x, double y, double w = -1, double h = -1) = 0;
};

} // namespace rt
