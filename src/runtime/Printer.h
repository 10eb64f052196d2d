#pragma once
// The printer as screens draw on it: a form's drawing words, plus copies, orientation,
// pages and documents.
#include "runtime/Canvas.h"
#include "runtime/Errors.h"

#include <QFont>
#include <QSize>

#include <memory>

namespace rt {

class PrinterService;
class TextMeasurer;

enum : int { vbPRORPortrait = 1, vbPRORLandscape = 2 };

// A bitmap goes to paper at no more than this many pixels to the inch of the size it is
// printed at (fewer when its file has fewer); a drawing goes as lines and shapes.
constexpr double kPrintPixelsPerInch = 300;
// The pixels a bitmap printed over a box of `width` x `height` twips needs: the size to read
// a picture at that is only to be printed.
QSize printPixels(double width, double height);
// The font a printer measures and draws text in for a description.
QFont printerFont(const QString& name, double size, bool bold, bool italic, bool underline);

// Every call goes to the installed printer service and may fail with RuntimeError 482
// (printer error); the first drawing call starts a document, EndDoc prints it and KillDoc
// drops it. A new printer service starts in Arial 12, black, portrait, one copy.
class PrinterCanvas : public Canvas {
public:
    const rt::Font& Font() const override;
    void setFont(const rt::Font& f) override;
    OleColor ForeColor() const override;
    void setForeColor(OleColor c) override;
    double CurrentX() const override;
    double CurrentY() const override;
    void setCurrentX(double x) override;
    void setCurrentY(double y) override;
    double ScaleWidth() const override;
    double ScaleHeight() const override;
    double TextWidth(const QString& text) const override;
    double TextHeight(const QString& text) const override;
    void Print(const QString& text, bool newline = true) override;
    using Canvas::Line;
    void Line(double x1, double y1, double x2, double y2, OleColor color, bool box = false, bool fill = false) override;
    void PaintPicture(const Picture& p, double x, double y, double w = -1, double h = -1) override;
    // Measures text as TextWidth does, for one thread other than the main one (each such
    // thread takes its own); null where the printer measures on the main thread only.
    std::unique_ptr<TextMeasurer> measurer() const;

    int Copies() const;
    void setCopies(int copies);
    int Orientation() const;   // vbPRORPortrait or vbPRORLandscape
    void setOrientation(int orientation);
    // Moves the origin: x on the page = x - ScaleLeft.
    double ScaleLeft() const;
    void setScaleLeft(double x);
    void NewPage();
    // Ends the document; where the system has no printer it was saved as a PDF file in the
    // user's documents folder, and a message says where.
    void EndDoc();
    void KillDoc();
    // The name of the next document: its file's name when there is no printer.
    void setDocumentName(const QString& name);

private:
    PrinterService& device() const;
};

// A document that could not be saved as its PDF file (a full disk, a folder that cannot be
// written), thrown by EndDoc with the number and description of the write's error; the file
// there before stays as it was.
class PdfNotSaved : public RuntimeError {
public:
    PdfNotSaved(const QString& path, const RuntimeError& cause);
    const QString& path() const { return path_; }

private:
    QString path_;
};

// What a print that failed with `e` says after `lead` ("Exercise could not be printed."): for
// a PDF file that could not be saved, "<file> could not be saved." and, after a blank line,
// why, as a save that fails says it; for any other failure, `otherwise` ("There may be an
// error with the printer.").
QString printFailure(const RuntimeError& e, const QString& lead, const QString& otherwise);

// The printer (one for the program).
PrinterCanvas& Printer();

} // namespace rt
