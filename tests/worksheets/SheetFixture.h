#pragma once
// What the worksheet tests share: printing a kind with the confirmation answered, and reading
// what the printer double was given.
#include "testkit/TestKit.h"
#include "runtime/Printer.h"
#include "runtime/Services.h"
#include "worksheets/WorksheetForm.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace sheets {

class SheetTest : public tk::ScreenTest {
protected:
    // Chooses the kind (k >= 0), answers the confirmation with OK (before any box the test
    // scripted) and presses Print.
    void print(KindChoiceForm& f, int kind)
    {
        f.Show();
        if (kind >= 0)
            tk::click(f.Option1(kind));
        confirmFirst();
        tk::click(f.Command1);
    }
    static void confirmFirst() { tk::msgBox().answers.push_front({rt::vbOK, QStringLiteral("Printing "), {}}); }
    static std::vector<tk::FakePrinter::Printed>& printed() { return tk::printer().printed; }
    // The first printed text equal to `text`; fails the test when there is none.
    static const tk::FakePrinter::Printed& text(const QString& t)
    {
        for (const auto& p : printed())
            if (p.text == t)
                return p;
        ADD_FAILURE() << "not printed: " << t.toStdString();
        static tk::FakePrinter::Printed none;
        return none;
    }
    static bool wasPrinted(const QString& t)
    {
        for (const auto& p : printed())
            if (p.text == t)
                return true;
        return false;
    }
    static int count(const QString& call)
    {
        return int(std::count(tk::printer().calls.begin(), tk::printer().calls.end(), call));
    }
    static bool called(const QString& call) { return count(call) > 0; }
    // Every text the printer was given stands whole on its page, from `left` to the page's
    // width and from its top to its foot, at 6 points or more.
    static void expectEveryTextOnItsPage(double left = 0)
    {
        const tk::FakePrinter& pr = tk::printer();
        for (const auto& t : printed()) {
            const std::string what = t.text.left(40).toStdString();
            EXPECT_GE(t.x, left) << what;
            EXPECT_LE(t.x + t.width, pr.pageWidth + 0.5) << what;
            EXPECT_GE(t.y, 0) << what;
            EXPECT_LE(t.y + t.height, pr.pageHeight + 0.5) << what;
            EXPECT_GE(t.size, 6) << what;
        }
    }
    // The boxes every picture was painted over, in order.
    static std::vector<QRectF> paintedBoxes()
    {
        std::vector<QRectF> boxes;
        for (const QString& call : tk::printer().calls)
            if (call.startsWith(QStringLiteral("paintPicture("))) {
                const QStringList v = call.mid(13, call.size() - 14).split(QLatin1Char(','));
                boxes.push_back(QRectF(v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble()));
            }
        return boxes;
    }
    // Every picture stands whole on its page.
    static void expectEveryPictureOnItsPage()
    {
        const QRectF page(0, 0, tk::printer().pageWidth + 0.5, tk::printer().pageHeight + 0.5);
        for (const QRectF& box : paintedBoxes())
            EXPECT_TRUE(page.contains(box)) << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
    }
    // The words (runs between blanks) of everything printed, in the order they were printed.
    static QStringList printedWords()
    {
        QStringList words;
        for (const auto& t : printed())
            words << t.text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        return words;
    }
    // The last message box's title ("" when none was given).
    static QString lastTitle()
    {
        const auto& h = tk::msgBox().history;
        return h.empty() || !h.back().title ? QString() : *h.back().title;
    }
};

// A sheet printed through the real printer into a PDF file of the test's own, and the tools
// that read it back (pdfinfo, pdftotext, pdfimages; scripts/setup.sh installs them).
class PdfSheetTest : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        pdf_ = dir_.filePath(QStringLiteral("sheet.pdf"));
        qputenv("CORVANDEL_PRINT_PDF", pdf_.toUtf8());
        rt::services().printer = rt::makeRealPrinter();
    }
    void TearDown() override
    {
        qunsetenv("CORVANDEL_PRINT_PDF");
        SheetTest::TearDown();
    }
    QString run(const QString& tool, const QStringList& args)
    {
        const QString exe = QStandardPaths::findExecutable(tool);
        EXPECT_FALSE(exe.isEmpty()) << tool.toStdString() << " missing (scripts/setup.sh installs it)";
        QProcess p;
        p.start(exe, args);
        EXPECT_TRUE(p.waitForFinished(60000));
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    int pages()
    {
        const QString info = run(QStringLiteral("pdfinfo"), {pdf_});
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
    QTemporaryDir dir_;
    QString pdf_;
};

// The words of a printed PDF with their boxes (pdftotext -bbox), the page's size and the
// count of pages, in points from the page's top left corner.
struct PdfWords {
    double pageWidth = 0, pageHeight = 0;
    int pages = 0;
    QStringList words;
    std::vector<double> leftEdges, rightEdges, tops, bottoms;
    std::vector<int> page;   // from 1
};

inline PdfWords wordsOf(const QString& pdf)
{
    QProcess run;
    run.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(run.waitForFinished(60000));
    const QString html = QString::fromUtf8(run.readAllStandardOutput());
    PdfWords out;
    const auto page = QRegularExpression(QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)")re")).match(html);
    out.pageWidth = page.hasMatch() ? page.captured(1).toDouble() : 0;
    out.pageHeight = page.hasMatch() ? page.captured(2).toDouble() : 0;
    out.pages = int(html.count(QStringLiteral("<page ")));
    const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    const QStringList pages = html.split(QStringLiteral("<page "));
    for (int n = 1; n < pages.size(); ++n) {
        auto it = word.globalMatch(pages[n]);
        while (it.hasNext()) {
            const auto m = it.next();
            out.leftEdges.push_back(m.captured(1).toDouble());
            out.tops.push_back(m.captured(2).toDouble());
            out.rightEdges.push_back(m.captured(3).toDouble());
            out.bottoms.push_back(m.captured(4).toDouble());
            out.page.push_back(n);
            QString w = m.captured(5);
            w.replace(QStringLiteral("&apos;"), QStringLiteral("'"))
                .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
                .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            out.words << w;
        }
    }
    return out;
}

// Every word of every page lies within the printable area, 18 points in from each edge.
inline void expectEveryWordOnThePage(const PdfWords& printed)
{
    ASSERT_GT(printed.pageWidth, 500);
    ASSERT_GT(printed.pageHeight, 700);
    for (int k = 0; k < printed.words.size(); ++k) {
        const std::string word = printed.words[k].toStdString();
        EXPECT_GE(printed.leftEdges[k], 18 - 0.5) << word;
        EXPECT_GE(printed.tops[k], 18 - 0.5) << word;
        EXPECT_LE(printed.rightEdges[k], printed.pageWidth - 18 + 0.5) << word;
        EXPECT_LE(printed.bottoms[k], printed.pageHeight - 18 + 0.5) << word;
    }
}

// No two words on a page lie over each other (a point of overlap is the font's rounding).
inline void expectNoWordsOverlap(const PdfWords& printed)
{
    for (int k = 0; k < printed.words.size(); ++k)
        for (int l = k + 1; l < printed.words.size(); ++l)
            if (printed.page[k] == printed.page[l]) {
                EXPECT_FALSE(printed.leftEdges[k] < printed.rightEdges[l] - 1 &&
                             printed.leftEdges[l] < printed.rightEdges[k] - 1 &&
                             printed.tops[k] < printed.bottoms[l] - 1 && printed.tops[l] < printed.bottoms[k] - 1)
                    << printed.words[k].toStdString() << " / " << printed.words[l].toStdString();
            }
}

// Words as the longest exercises hold them: each its own, `length` characters long (at least
// 8), so that a word missing from the paper is missed by name.
inline QStringList longWords(const QString& prefix, int count, int length)
{
    QStringList out;
    for (int k = 1; k <= count; ++k) {
        const QString head = prefix + QStringLiteral("w%1").arg(k, 3, 10, QLatin1Char('0'));
        out << head + QStringLiteral("abcdefghijklmnopqrstuvwxyz").repeated(4).left(std::max(0, length - int(head.size())));
    }
    return out;
}

} // namespace sheets
