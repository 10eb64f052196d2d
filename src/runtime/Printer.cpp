// The real printer: a document in twips recorded page by page and sent to the system's
// default printer (or to the PDF file named by CORVANDEL_PRINT_PDF) at EndDoc, so that
// KillDoc can drop it whatever the printer driver supports.
#include "runtime/Services.h"
#include "runtime/Errors.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <optional>

namespace rt {
namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kTwipsPerPoint = 20.0;

QStringList splitLines(const QString& text)
{
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s.split(QLatin1Char('\n'));
}

[[noreturn]] void printerError()
{
    throw RuntimeError(482, QStringLiteral("Printer error"));
}

struct Op {
    enum Kind { Text, Line, Box, Picture } kind = Text;
    // Twips from the printable origin.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    QString text;
    QFont font;
    QPixmap picture;
};
using Page = std::vector<Op>;

class RealPrinter : public PrinterService {
public:
    RealPrinter()
    {
        m_font = QFont(QStringLiteral("Arial"));
        m_font.setPointSizeF(12);
    }

    void setFont(const QString& name, double size, bool bold, bool italic, bool underline) override
    {
        QFont f(name);
        f.setPointSizeF(size > 0 ? size : m_font.pointSizeF());
        f.setBold(bold);
        f.setItalic(italic);
        f.setUnderline(underline);
        m_font = f;
        m_metrics.reset();
    }
    void setCopies(int copies) override { m_copies = std::max(1, copies); }
    void setPortrait(bool portrait) override { m_portrait = portrait; }
    void setScaleLeft(double twips) override { m_scaleLeft = twips; }
    double scaleLeft() const override { return m_scaleLeft; }
    void setCurrentX(double x) override { m_x = x; }
    void setCurrentY(double y) override { m_y = y; }
    double currentX() const override { return m_x; }
    double currentY() const override { return m_y; }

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
                op.x1 = m_x - m_scaleLeft;
                op.y1 = m_y;
                op.text = line;
                op.font = m_font;
                m_pages.back().push_back(std::move(op));
            }
            if (i + 1 < lines.size() || newline) {
                m_x = m_scaleLeft;
                m_y += lineHeight;
            } else {
                m_x += lineWidth(line);
            }
        }
    }

    double textWidth(const QString& text) override
    {
        double w = 0;
        for (const QString& line : splitLines(text))
            w = std::max(w, lineWidth(line));
        return w;
    }

    double textHeight(const QString& text) override
    {
        return fontHeight() * splitLines(text).size();
    }

    void line(double x1, double y1, double x2, double y2, bool box) override
    {
        begin();
        Op op;
        op.kind = box ? Op::Box : Op::Line;
        op.x1 = x1 - m_scaleLeft;
        op.y1 = y1;
        op.x2 = x2 - m_scaleLeft;
        op.y2 = y2;
        m_pages.back().push_back(std::move(op));
        m_x = x2;
        m_y = y2;
    }

    void paintPicture(const QPixmap& picture, double x, double y, double w, double h) override
    {
        begin();
        if (picture.isNull())
            throw RuntimeError(481, QStringLiteral("Invalid picture"));
        Op op;
        op.kind = Op::Picture;
        op.x1 = x - m_scaleLeft;
        op.y1 = y;
        op.x2 = op.x1 + w;
        op.y2 = y + h;
        op.picture = picture;
        m_pages.back().push_back(std::move(op));
    }

    void newPage() override
    {
        begin();
        m_pages.emplace_back();
        m_x = m_scaleLeft;
        m_y = 0;
    }

    void endDoc() override
    {
        if (!m_started)
            return;
        std::vector<Page> pages;
        pages.swap(m_pages);
        finish();
        send(pages);
    }

    void killDoc() override
    {
        m_pages.clear();
        finish();
    }

    double scaleWidth() const override { return paintRectPoints().width() * kTwipsPerPoint; }
    double scaleHeight() const override { return paintRectPoints().height() * kTwipsPerPoint; }

private:
    // The document starts at the first drawing call; that is where a missing printer shows.
    void begin()
    {
        if (m_started)
            return;
        if (qEnvironmentVariableIsEmpty("CORVANDEL_PRINT_PDF") && QPrinterInfo::availablePrinters().isEmpty())
            printerError();
        m_started = true;
        m_pages.assign(1, Page{});
    }

    void finish()
    {
        m_started = false;
        m_x = m_scaleLeft;
        m_y = 0;
    }

    QPrinter& device() const
    {
        const QString pdf = qEnvironmentVariable("CORVANDEL_PRINT_PDF");
        if (m_printer && pdf == m_pdfPath)
            return *m_printer;
        m_metrics.reset();
        m_pdfPath = pdf;
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (!pdf.isEmpty()) {
            m_printer->setOutputFormat(QPrinter::PdfFormat);
            m_printer->setOutputFileName(pdf);
            m_printer->setPageSize(QPageSize(QPageSize::A4));
            m_printer->setPageMargins(QMarginsF(6.35, 6.35, 6.35, 6.35), QPageLayout::Millimeter);
        } else if (QPrinterInfo::defaultPrinter().isNull()) {
            const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
            if (!all.isEmpty())
                m_printer->setPrinterName(all.first().printerName());
        }
        return *m_printer;
    }

    QRectF paintRectPoints() const
    {
        QPrinter& p = device();
        p.setPageOrientation(m_portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
        return p.pageLayout().paintRect(QPageLayout::Point);
    }

    double twipsPerDevicePixel() const { return kTwipsPerInch / device().resolution(); }

    const QFontMetricsF& metrics() const
    {
        QPrinter& p = device();
        if (!m_metrics)
            m_metrics.emplace(m_font, &p);
        return *m_metrics;
    }

    double lineWidth(const QString& line) const
    {
        if (line.isEmpty())
            return 0;
        return metrics().horizontalAdvance(line) * twipsPerDevicePixel();
    }

    double fontHeight() const { return metrics().height() * twipsPerDevicePixel(); }

    void send(const std::vector<Page>& pages)
    {
        QPrinter& p = device();
        const bool toFile = p.outputFormat() == QPrinter::PdfFormat && !p.outputFileName().isEmpty();
        p.setPageOrientation(m_portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
        p.setDocName(QStringLiteral("Corvandel"));
        // A file has no copy count of its own: the copies are written out one after another.
        const int rounds = toFile ? m_copies : 1;
        p.setCopyCount(toFile ? 1 : m_copies);

        QPainter painter;
        if (!painter.begin(&p))
            printerError();
        const double k = p.resolution() / kTwipsPerInch;
        QPen pen(Qt::black);
        pen.setWidthF(std::max(1.0, p.resolution() / 300.0));
        bool first = true;
        for (int r = 0; r < rounds; ++r) {
            for (const Page& page : pages) {
                if (!first && !p.newPage()) {
                    painter.end();
                    printerError();
                }
                first = false;
                for (const Op& op : page) {
                    switch (op.kind) {
                    case Op::Text: {
                        painter.setFont(op.font);
                        painter.setPen(Qt::black);
                        const QFontMetricsF fm(op.font, &p);
                        painter.drawText(QPointF(op.x1 * k, op.y1 * k + fm.ascent()), op.text);
                        break;
                    }
                    case Op::Line:
                        painter.setPen(pen);
                        painter.drawLine(QPointF(op.x1 * k, op.y1 * k), QPointF(op.x2 * k, op.y2 * k));
                        break;
                    case Op::Box:
                        painter.setPen(pen);
                        painter.setBrush(Qt::NoBrush);
                        painter.drawRect(QRectF(QPointF(op.x1 * k, op.y1 * k), QPointF(op.x2 * k, op.y2 * k)));
                        break;
                    case Op::Picture:
                        painter.drawPixmap(QRectF(QPointF(op.x1 * k, op.y1 * k), QPointF(op.x2 * k, op.y2 * k)),
                                           op.picture, QRectF(op.picture.rect()));
                        break;
                    }
                }
            }
        }
        if (!painter.end() || p.printerState() == QPrinter::Error)
            printerError();
    }

    mutable std::unique_ptr<QPrinter> m_printer;
    mutable QString m_pdfPath;
    mutable std::optional<QFontMetricsF> m_metrics;
    QFont m_font;
    int m_copies = 1;
    bool m_portrait = true;
    double m_scaleLeft = 0;
    double m_x = 0;
    double m_y = 0;
    bool m_started = false;
    std::vector<Page> m_pages;
};

} // namespace

std::unique_ptr<PrinterService> makeRealPrinter()
{
    return std::make_unique<RealPrinter>();
}

} // namespace rt
