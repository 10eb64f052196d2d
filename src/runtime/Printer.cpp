// The real printer: a document in twips recorded page by page and sent at EndDoc, so that
// KillDoc can drop it whatever the printer driver supports. It goes to the PDF file named by
// CORVANDEL_PRINT_PDF when that is set, else to the system's default printer; a system with
// no printer gets a PDF file of the document's name in the user's documents folder.
#include "runtime/Printer.h"

#include "runtime/Services.h"
#include "runtime/Errors.h"
#include "runtime/FileWaits.h"
#include "runtime/Form.h"
#include "runtime/PathText.h"
#include "runtime/TextFile.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QtMath>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace rt {
namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kTwipsPerPoint = 20.0;

QStringList splitLines(const QString& text)
{
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))
        return {text};
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s.split(QLatin1Char('\n'));
}

// The widest of a text's lines on a device whose font measures are `m`, in twips.
double twipsWide(const QFontMetricsF& m, double twipsPerPixel, const QString& text)
{
    double w = 0;
    for (const QString& line : splitLines(text))
        if (!line.isEmpty())
            w = std::max(w, m.horizontalAdvance(line) * twipsPerPixel);
    return w;
}

// Measures as the printer does on a device of `dpi` dots to the inch (its fonts' measures)
// and `resolution` pixels to the inch, through fonts of its own: a font shared with another
// thread is not measured with.
class DeviceMeasurer : public TextMeasurer {
public:
    DeviceMeasurer(int dpi, int resolution) : device_(1, 1, QImage::Format_Mono), twipsPerPixel_(kTwipsPerInch / resolution)
    {
        const int dotsPerMeter = qRound(dpi / 0.0254);
        device_.setDotsPerMeterX(dotsPerMeter);
        device_.setDotsPerMeterY(dotsPerMeter);
    }
    void setFont(const Font& f) override
    {
        size_ = f.Size > 0 ? f.Size : size_;
        metrics_.emplace(printerFont(f.Name, size_, f.Bold, f.Italic, f.Underline), &device_);
    }
    double width(const QString& text) override
    {
        if (!metrics_)
            setFont(Font{QStringLiteral("Arial"), 12});
        return twipsWide(*metrics_, twipsPerPixel_, text);
    }

private:
    QImage device_;
    double twipsPerPixel_;
    double size_ = 12;
    std::optional<QFontMetricsF> metrics_;
};

[[noreturn]] void printerError()
{
    throw RuntimeError(482, QStringLiteral("Printer error"));
}

struct Op {
    enum Kind { Text, Line, Box, Picture } kind = Text;
    QColor color = Qt::black;
    bool fill = false;
    // Twips from the printable origin.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    QString text;
    QFont font;
    rt::Picture picture;
};
using Page = std::vector<Op>;

// A picture over `box` (device pixels at `dpi`) at no more than kPrintPixelsPerInch of that
// box, nor more than its file holds (a drawing: the image made of it); null when it cannot
// be scaled.
QImage printImage(const rt::Picture& picture, const QRectF& box, double dpi)
{
    if (dpi <= 0)
        return {};
    const QRectF normal = box.normalized();
    const double k = kPrintPixelsPerInch / dpi;
    const QSize pixels = QSize(qMax(1, qCeil(normal.width() * k)), qMax(1, qCeil(normal.height() * k)))
                             .boundedTo(picture.fileSize());
    return pixels.isEmpty() ? QImage() : picture.scaledTo(pixels);
}

// `image` over `box`; a drawing's flat colours go as they are: a lossy copy would blur their
// edges.
void drawImage(QPainter& painter, const QImage& image, const QRectF& box, bool drawing)
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::LosslessImageRendering, drawing);
    painter.drawImage(box, image);
    painter.restore();
}

// Draws pages' drawing words on a painter, setting the font and the pen of a text only when
// they change from the text before.
class PageDrawer {
public:
    PageDrawer(QPainter& painter, QPaintDevice& device, double resolution)
        : painter_(painter), device_(device), resolution_(resolution), k_(resolution / kTwipsPerInch), pen_(Qt::black)
    {
        pen_.setWidthF(std::max(1.0, resolution / 300.0));
    }

    void draw(const Page& page)
    {
        for (const Op& op : page) {
            switch (op.kind) {
            case Op::Text: {
                if (!textFont_ || op.font != *textFont_) {
                    textFont_ = op.font;
                    ascent_ = QFontMetricsF(op.font, &device_).ascent();
                    painter_.setFont(op.font);
                }
                if (!textPen_ || *textPen_ != op.color) {
                    textPen_ = op.color;
                    painter_.setPen(op.color);
                }
                painter_.drawText(QPointF(op.x1 * k_, op.y1 * k_ + ascent_), op.text);
                break;
            }
            case Op::Line:
                textPen_.reset();
                pen_.setColor(op.color);
                painter_.setPen(pen_);
                painter_.drawLine(QPointF(op.x1 * k_, op.y1 * k_), QPointF(op.x2 * k_, op.y2 * k_));
                break;
            case Op::Box:
                textPen_.reset();
                pen_.setColor(op.color);
                painter_.setPen(pen_);
                painter_.setBrush(op.fill ? QBrush(op.color) : QBrush(Qt::NoBrush));
                painter_.drawRect(QRectF(QPointF(op.x1 * k_, op.y1 * k_), QPointF(op.x2 * k_, op.y2 * k_)));
                break;
            case Op::Picture: {
                // A drawing may leave a pen and a font of its own.
                textFont_.reset();
                textPen_.reset();
                const QRectF box(QPointF(op.x1 * k_, op.y1 * k_), QPointF(op.x2 * k_, op.y2 * k_));
                const QImage image = printImage(op.picture, box, resolution_);
                if (image.isNull())
                    op.picture.draw(painter_, box);
                else
                    drawImage(painter_, image, box, op.picture.isDrawing());
                break;
            }
            }
        }
    }

private:
    QPainter& painter_;
    QPaintDevice& device_;
    double resolution_;
    double k_;
    QPen pen_;
    // The font and the colour of the text drawn last, and the font's ascent on the device.
    std::optional<QFont> textFont_;
    std::optional<QColor> textPen_;
    double ascent_ = 0;
};

// Draws `order` on `device`, which `painter` has begun, page after page. A long document takes
// seconds: between its pages the windows draw again.
void drawPages(QPainter& painter, QPagedPaintDevice& device, double resolution, const std::vector<const Page*>& order)
{
    PageDrawer drawer(painter, device, resolution);
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0) {
            drawWhileBusy();
            if (!device.newPage()) {
                painter.end();
                printerError();
            }
        }
        drawer.draw(*order[i]);
    }
}

// Where a document goes.
enum class Target { Printer, PdfFromEnvironment, PdfInDocuments };

constexpr int kMaxNameChars = 120;

class RealPrinter : public PrinterService {
public:
    explicit RealPrinter(std::function<bool()> hasPrinter) : hasPrinter_(std::move(hasPrinter))
    {
        if (!hasPrinter_)
            hasPrinter_ = [] { return !QPrinterInfo::availablePrinters().isEmpty(); };
        font_ = QFont(QStringLiteral("Arial"));
        font_.setPointSizeF(12);
    }

    void setFont(const QString& name, double size, bool bold, bool italic, bool underline) override
    {
        font_ = printerFont(name, size > 0 ? size : font_.pointSizeF(), bold, italic, underline);
        metrics_.reset();
    }
    void setForeColor(OleColor c) override { color_ = toQColor(c); }
    void setCopies(int copies) override { copies_ = std::max(1, copies); }
    void setPortrait(bool portrait) override { portrait_ = portrait; }
    void setScaleLeft(double twips) override { scaleLeft_ = twips; }
    double scaleLeft() const override { return scaleLeft_; }
    void setCurrentX(double x) override { x_ = x; }
    void setCurrentY(double y) override { y_ = y; }
    double currentX() const override { return x_; }
    double currentY() const override { return y_; }

    void print(const QString& text, bool newline) override
    {
        begin();
        const QStringList lines = splitLines(text);
        const double lineHeight = fontHeight();
        for (int i = 0; i < lines.size(); ++i) {
            const QString& line = lines[i];
            if (!line.isEmpty()) {
                Op op;
                op.kind = Op::Text;
                op.x1 = x_ - scaleLeft_;
                op.y1 = y_;
                op.text = line;
                op.font = font_;
                op.color = color_;
                pages_.back().push_back(std::move(op));
            }
            if (i + 1 < lines.size() || newline) {
                x_ = scaleLeft_;
                y_ += lineHeight;
            } else {
                const QFontMetricsF& m = metrics();
                x_ += twipsWide(m, twipsPerPixel_, line);
            }
        }
    }

    double textWidth(const QString& text) override
    {
        const QFontMetricsF& m = metrics();
        return twipsWide(m, twipsPerPixel_, text);
    }

    std::unique_ptr<TextMeasurer> measurer() override
    {
        const QPrinter& p = device();
        return std::make_unique<DeviceMeasurer>(p.logicalDpiY(), p.resolution());
    }

    double textHeight(const QString& text) override
    {
        return fontHeight() * splitLines(text).size();
    }

    void line(double x1, double y1, double x2, double y2, bool box, bool fill) override
    {
        begin();
        Op op;
        op.kind = box ? Op::Box : Op::Line;
        op.color = color_;
        op.fill = box && fill;
        op.x1 = x1 - scaleLeft_;
        op.y1 = y1;
        op.x2 = x2 - scaleLeft_;
        op.y2 = y2;
        pages_.back().push_back(std::move(op));
        x_ = x2;
        y_ = y2;
    }

    void paintPicture(const Picture& picture, double x, double y, double w, double h) override
    {
        begin();
        if (picture.isNull())
            throw RuntimeError(481, QStringLiteral("Invalid picture"));
        Op op;
        op.kind = Op::Picture;
        op.x1 = x - scaleLeft_;
        op.y1 = y;
        op.x2 = op.x1 + w;
        op.y2 = y + h;
        op.picture = picture;
        pages_.back().push_back(std::move(op));
    }

    void newPage() override
    {
        begin();
        pages_.emplace_back();
        x_ = scaleLeft_;
        y_ = 0;
    }

    // A document ended or dropped takes its copy count with it: the next starts at one.
    void endDoc() override
    {
        const int copies = std::exchange(copies_, 1);
        const QString name = std::exchange(docName_, QString());
        fileWritten_.clear();
        if (!started_)
            return;
        std::vector<Page> pages;
        pages.swap(pages_);
        finish();
        send(pages, copies, name);
    }

    void killDoc() override
    {
        copies_ = 1;
        pages_.clear();
        finish();
    }

    double scaleWidth() const override { return paintRectPoints().width() * kTwipsPerPoint; }
    double scaleHeight() const override { return paintRectPoints().height() * kTwipsPerPoint; }

    void setDocumentName(const QString& name) override { docName_ = name; }
    QString fileWritten() const override { return fileWritten_; }

private:
    Target currentTarget() const
    {
        if (!qEnvironmentVariableIsEmpty("CORVANDEL_PRINT_PDF"))
            return Target::PdfFromEnvironment;
        return hasPrinter_() ? Target::Printer : Target::PdfInDocuments;
    }

    // The document starts at the first drawing call; where it goes is asked afresh then.
    void begin()
    {
        if (started_)
            return;
        const Target target = currentTarget();
        if (printer_ && target != target_)
            printer_.reset();
        target_ = target;
        started_ = true;
        pages_.assign(1, Page{});
    }

    // The document's name goes with it.
    void finish()
    {
        started_ = false;
        docName_.clear();
        x_ = scaleLeft_;
        y_ = 0;
    }

    QPrinter& device() const
    {
        const QString pdf = qEnvironmentVariable("CORVANDEL_PRINT_PDF");
        if (printer_ && pdf == pdfPath_)
            return *printer_;
        metrics_.reset();
        pdfPath_ = pdf;
        if (!started_)
            target_ = currentTarget();
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (target_ != Target::Printer) {
            printer_->setOutputFormat(QPrinter::PdfFormat);
            printer_->setOutputFileName(pdf);
            printer_->setPageSize(QPageSize(QPageSize::A4));
            printer_->setPageMargins(QMarginsF(6.35, 6.35, 6.35, 6.35), QPageLayout::Millimeter);
        } else if (QPrinterInfo::defaultPrinter().isNull()) {
            const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
            if (!all.isEmpty())
                printer_->setPrinterName(all.first().printerName());
        }
        return *printer_;
    }

    QRectF paintRectPoints() const
    {
        QPrinter& p = device();
        p.setPageOrientation(portrait_ ? QPageLayout::Portrait : QPageLayout::Landscape);
        return p.pageLayout().paintRect(QPageLayout::Point);
    }

    // The font's measures on the device, and the twips to a device pixel, made once per font.
    const QFontMetricsF& metrics() const
    {
        if (!metrics_) {
            QPrinter& p = device();
            twipsPerPixel_ = kTwipsPerInch / p.resolution();
            metrics_.emplace(font_, &p);
        }
        return *metrics_;
    }

    double fontHeight() const
    {
        const QFontMetricsF& m = metrics();
        return m.height() * twipsPerPixel_;
    }

    // A free name in the documents folder: the document's name made safe for a file name,
    // then " (2)", " (3)" ... when a file of that name is there already.
    static QString documentsFile(const QString& name)
    {
        QString base;
        for (const QChar c : name.simplified()) {
            if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c))
                base += u'_';
            else
                base += c;
        }
        base = base.left(kMaxNameChars).trimmed();
        while (base.startsWith(u'.'))
            base.remove(0, 1);
        if (base.isEmpty())
            base = QStringLiteral("Corvandel");
        // One action: a documents folder on a share that gave no answer while it was made is not
        // waited for again here.
        const FileAction action;
        const QString folder = System().documentsFolder();
        const QString first = joinPath(folder, base + QStringLiteral(".pdf"));
        // The folder is looked in on the executor's threads of its share, the windows drawing.
        const auto path = std::make_shared<QString>(first);
        const FileWait wait = waitOnFiles(withTrailingSeparator(folder), [path, folder, base] {
            // An account's first PDF makes the folder, and the folders it lies in, where missing.
            QStringList missing;
            for (QString f = pathtext::clean(folder); f.size() > 1 && !dirExists(f); f = pathtext::folder(f))
                missing.prepend(f);
            for (const QString& f : missing) {
                try {
                    makeDir(f);
                } catch (const RuntimeError&) {
                    if (!dirExists(f))   // not made meanwhile by another program
                        throw;
                }
            }
            for (int n = 2; entryExists(*path); ++n)
                *path = joinPath(folder, QStringLiteral("%1 (%2).pdf").arg(base).arg(n));
        });
        if (wait != FileWait::Done)
            throw PdfNotSaved(first, NotReached(withTrailingSeparator(folder), wait));
        return *path;
    }

    void send(const std::vector<Page>& pages, int copies, const QString& name)
    {
        QPrinter& p = device();
        if (target_ == Target::PdfInDocuments)
            p.setOutputFileName(documentsFile(name));
        const bool toFile = p.outputFormat() == QPrinter::PdfFormat && !p.outputFileName().isEmpty();
        p.setPageOrientation(portrait_ ? QPageLayout::Portrait : QPageLayout::Landscape);
        p.setDocName(QStringLiteral("Corvandel"));
        // A file has no copy count of its own: the copies are written out one after another.
        const int rounds = toFile ? copies : 1;
        p.setCopyCount(toFile ? 1 : copies);

        std::vector<const Page*> order;
        for (int r = 0; r < rounds; ++r)
            for (const Page& page : pages)
                order.push_back(&page);
        if (toFile)
            writeFile(p, order);
        else
            printPages(p, order);
        if (target_ == Target::PdfInDocuments)
            fileWritten_ = p.outputFileName();
    }

    // Straight to the printer, page by page.
    static void printPages(QPrinter& p, const std::vector<const Page*>& order)
    {
        QPainter painter;
        if (!painter.begin(&p))
            printerError();
        drawPages(painter, p, p.resolution(), order);
        if (!painter.end() || p.printerState() == QPrinter::Error)
            printerError();
    }

    // A PDF file, saved only once it is complete: a print that fails leaves the file there
    // before.
    static void writeFile(const QPrinter& p, const std::vector<const Page*>& order)
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            QPdfWriter writer(&buffer);
            writer.setResolution(p.resolution());
            writer.setPageLayout(p.pageLayout());
            writer.setTitle(QStringLiteral("Corvandel"));
            writer.setCreator(p.creator());
            QPainter painter;
            if (!painter.begin(&writer))
                printerError();
            drawPages(painter, writer, p.resolution(), order);
            if (!painter.end())
                printerError();
        }
        const QString path = p.outputFileName();
        try {
            writeFileAtomically(path, buffer.data());
        } catch (const RuntimeError& e) {
            throw PdfNotSaved(path, e);
        }
    }

    std::function<bool()> hasPrinter_;
    mutable Target target_ = Target::Printer;
    QString docName_;
    QString fileWritten_;
    mutable std::unique_ptr<QPrinter> printer_;
    mutable QString pdfPath_;
    mutable std::optional<QFontMetricsF> metrics_;
    mutable double twipsPerPixel_ = 1;
    QFont font_;
    QColor color_ = Qt::black;
    int copies_ = 1;
    bool portrait_ = true;
    double scaleLeft_ = 0;
    double x_ = 0;
    double y_ = 0;
    bool started_ = false;
    std::vector<Page> pages_;
};

} // namespace

PdfNotSaved::PdfNotSaved(const QString& path, const RuntimeError& cause)
    : RuntimeError(cause.number(), cause.description()), path_(path)
{
}

QString printFailure(const RuntimeError& e, const QString& lead, const QString& otherwise)
{
    const auto* notSaved = dynamic_cast<const PdfNotSaved*>(&e);
    if (!notSaved)
        return lead + u' ' + otherwise;
    return lead + u' ' + pathtext::shown(notSaved->path()) + QStringLiteral(" could not be saved.\r\r") +
           whyNotSaved(e);
}

QFont printerFont(const QString& name, double size, bool bold, bool italic, bool underline)
{
    QFont f(name);
    f.setPointSizeF(size);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

QSize printPixels(double width, double height)
{
    const double k = kPrintPixelsPerInch / kTwipsPerInch;
    return {qMax(1, qCeil(qAbs(width) * k)), qMax(1, qCeil(qAbs(height) * k))};
}

std::unique_ptr<PrinterService> makeRealPrinter(std::function<bool()> hasPrinter)
{
    return std::make_unique<RealPrinter>(std::move(hasPrinter));
}

// ---- The printer as screens draw on it -------------------------------------------------

PrinterService& PrinterCanvas::device() const { return *services().printer; }

const rt::Font& PrinterCanvas::Font() const { return device().canvas.font; }

void PrinterCanvas::setFont(const rt::Font& f)
{
    device().setFont(f.Name, f.Size, f.Bold, f.Italic, f.Underline);
    device().canvas.font = f;
}

OleColor PrinterCanvas::ForeColor() const { return device().canvas.foreColor; }

void PrinterCanvas::setForeColor(OleColor c)
{
    device().setForeColor(c);
    device().canvas.foreColor = c;
}

double PrinterCanvas::CurrentX() const { return device().currentX(); }
double PrinterCanvas::CurrentY() const { return device().currentY(); }
void PrinterCanvas::setCurrentX(double x) { device().setCurrentX(x); }
void PrinterCanvas::setCurrentY(double y) { device().setCurrentY(y); }
double PrinterCanvas::ScaleWidth() const { return device().scaleWidth(); }
double PrinterCanvas::ScaleHeight() const { return device().scaleHeight(); }
double PrinterCanvas::TextWidth(const QString& text) const { return device().textWidth(text); }
double PrinterCanvas::TextHeight(const QString& text) const { return device().textHeight(text); }
std::unique_ptr<TextMeasurer> PrinterCanvas::measurer() const { return device().measurer(); }
void PrinterCanvas::Print(const QString& text, bool newline) { device().print(text, newline); }

void PrinterCanvas::Line(double x1, double y1, double x2, double y2, OleColor color, bool box, bool fill)
{
    PrinterService& d = device();
    // A line in a colour of its own leaves the printer's colour as it was.
    const bool own = color != d.canvas.foreColor;
    if (own)
        d.setForeColor(color);
    d.line(x1, y1, x2, y2, box, fill);
    if (own)
        d.setForeColor(d.canvas.foreColor);
}

void PrinterCanvas::PaintPicture(const Picture& p, double x, double y, double w, double h)
{
    device().paintPicture(p, x, y, w < 0 ? twips(p.width()) : w, h < 0 ? twips(p.height()) : h);
}

int PrinterCanvas::Copies() const { return device().canvas.copies; }

void PrinterCanvas::setCopies(int copies)
{
    device().setCopies(copies);
    device().canvas.copies = std::max(1, copies);
}

int PrinterCanvas::Orientation() const { return device().canvas.portrait ? vbPRORPortrait : vbPRORLandscape; }

void PrinterCanvas::setOrientation(int orientation)
{
    device().setPortrait(orientation != vbPRORLandscape);
    device().canvas.portrait = orientation != vbPRORLandscape;
}

double PrinterCanvas::ScaleLeft() const { return device().scaleLeft(); }
void PrinterCanvas::setScaleLeft(double x) { device().setScaleLeft(x); }
void PrinterCanvas::NewPage() { device().newPage(); }
void PrinterCanvas::EndDoc()
{
    PrinterService& d = device();
    d.canvas.copies = 1;
    d.endDoc();
    const QString file = d.fileWritten();
    if (!file.isEmpty()) {
        // The message waits for the user: the busy pointer a long print put up steps aside.
        const int pointer = screenMousePointer();
        if (pointer != 0)
            setScreenMousePointer(0);
        MsgBox(QStringLiteral("No printer is set up on this computer, so the pages were saved as a PDF file:\r\r%1")
                   .arg(pathtext::shown(file)),
               vbOKOnly + vbInformation, QStringLiteral("Saved as PDF"));
        if (pointer != 0)
            setScreenMousePointer(pointer);
    }
}

void PrinterCanvas::setDocumentName(const QString& name) { device().setDocumentName(name); }

void PrinterCanvas::KillDoc()
{
    PrinterService& d = device();
    d.canvas.copies = 1;
    d.killDoc();
}

PrinterCanvas& Printer()
{
    static PrinterCanvas printer;
    return printer;
}

} // namespace rt
