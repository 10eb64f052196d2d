#include "worksheets/MatchSheets.h"

#include "runtime/Errors.h"
#include "runtime/Services.h"
#include "shell/Draws.h"
#include "shell/ExerciseMedia.h"
#include "shell/RORozoModule.h"
#include "shell/TextFit.h"
#include "worksheets/SheetText.h"
#include "runtime/PathText.h"


#include <algorithm>

namespace matchsheets {

namespace {
QString item(const QVector<rt::Variant>& list, int i) { return i < list.size() ? list[i].toString() : QString(); }
} // namespace

int itemCount() { return RORozoModule.itemCount(); }
QString fixedItem(int i) { return item(RORozoModule.FixedItems, i); }
QString jumbledItem(int i) { return item(RORozoModule.JumbledItems, i); }
QString shuffledItem(int i) { return item(RORozoModule.ShuffledItems, i); }

void blankEmptyAnswers()
{
    auto& answers = RORozoModule.JumbledItems;
    const int n = itemCount();
    if (answers.size() < n)
        answers.resize(n);
    for (int i = 0; i < n; ++i)
        if (answers[i].toString().isEmpty())
            answers[i] = QStringLiteral(" ");
}

QStringList answers()
{
    QStringList out;
    for (int i = 0; i < itemCount(); ++i)
        out << jumbledItem(i);
    return out;
}

std::optional<std::vector<QStringList>> alternatives()
{
    const QStringList pool = answers();
    if (draws::differentTexts(pool) < 3)
        return std::nullopt;
    rt::Randomize();
    std::vector<QStringList> out;
    for (int i = 0; i < pool.size(); ++i) {
        const auto a = draws::alternatives(pool, i, 3);
        QStringList texts;
        for (int item : a->items)
            texts << pool[item];
        out.push_back(texts);
    }
    return out;
}

rt::Picture sheetPicture(const QString& path, QSize shownAt)
{
    try {
        return ExerciseMedia::loadMediaPicture(path, shownAt);
    } catch (const rt::RuntimeError&) {
        throw PictureNotShown{rt::pathtext::fileName(path)};
    }
}

QRectF fittedBox(QSize pixels, const QRectF& box, bool middle)
{
    if (pixels.width() <= 0 || pixels.height() <= 0)
        return box;
    const double k = std::min(box.width() / pixels.width(), box.height() / pixels.height());
    const double w = pixels.width() * k, h = pixels.height() * k;
    return {box.left() + (box.width() - w) / 2, box.top() + (middle ? (box.height() - h) / 2 : 0), w, h};
}

void drawCardGrid(rt::PrinterCanvas& p)
{
    for (int y = 1000; y <= 15800; y += 1850)
        p.Line(500, y, 11000, y);
    for (int x = 500; x <= 11000; x += 2625)
        p.Line(x, 1000, x, 15800);
}

namespace {

double lineHeight(rt::PrinterCanvas& p) { return p.TextHeight(QStringLiteral("A")); }

QStringList linesWithin(rt::PrinterCanvas& p, const QString& text, double width)
{
    return sheettext::fitLines(text, width, [&p](const QString& s) { return p.TextWidth(s); });
}

// Whether `text` breaks into no more than `most` lines. A start of the text up to a blank
// breaks into the same first lines as the whole, so a text of many thousand characters is
// broken only a little beyond what the box holds.
bool atMostLines(rt::PrinterCanvas& p, const QString& text, double width, qsizetype most)
{
    for (qsizetype n = 1024; n < text.size(); n *= 4) {
        const qsizetype blank = text.lastIndexOf(u' ', n);
        if (linesWithin(p, text.left(blank > 0 ? blank : n), width).size() > most)
            return false;
    }
    return linesWithin(p, text, width).size() <= most;
}

} // namespace

BoxLines fitToBox(rt::PrinterCanvas& p, const QString& text, double width, double height, double start, bool cut)
{
    const auto most = [&] { return std::max<qsizetype>(1, qsizetype(height / lineHeight(p))); };
    BoxLines out;
    out.size = textfit::largestFitting(start, [&](double size) {
        p.setFontSize(size);
        return atMostLines(p, text, width, most());
    });
    p.setFontSize(out.size);
    if (!cut) {
        out.lines = linesWithin(p, text, width);
        return out;
    }
    // Only a start of the text is broken: the first one that runs past the box, when one does.
    for (qsizetype n = 1024;; n *= 4) {
        out.lines = linesWithin(p, text.left(n), width);
        if (out.lines.size() > most() || n >= text.size())
            break;
    }
    if (out.lines.size() <= most())
        return out;
    // The lines the box holds; the last one (not the start's last, so a line of the whole
    // text) gives up characters at its end until "…" fits after it.
    out.lines.resize(most());
    QString& last = out.lines.back();
    const QString ellipsis(QChar(0x2026));
    while (!last.isEmpty() && p.TextWidth(last + ellipsis) > width)
        last.chop(1);
    while (last.endsWith(u' '))
        last.chop(1);
    last += ellipsis;
    out.cut = true;
    return out;
}

void printCard(rt::PrinterCanvas& p, const QString& text, double x0, double y0)
{
    // The card's cell reaches from 500 above y0 to 1350 below it; the text keeps 75 clear of
    // its lines, as it does of its left line.
    const double band = 2500, top = y0 - 500 + 75, foot = y0 + 1350 - 75;
    QStringList lines = sheettext::cardLines(text, [&p](const QString& s) { return p.TextWidth(s); }, band);
    const double start = p.Font().Size;
    const bool inBand = std::all_of(lines.begin(), lines.end(), [&](const QString& l) { return p.TextWidth(l) <= band; });
    double gap = 150;
    double y = y0;
    if (!inBand || y0 + lines.size() * lineHeight(p) + gap * (lines.size() - 1) > foot) {
        lines = fitToBox(p, text, band, foot - top, start, true).lines;
        gap = 0;
        y = std::max(top, std::min(y0, foot - lines.size() * lineHeight(p)));
    }
    p.setCurrentY(y);
    for (int l = 0; l < lines.size(); ++l) {
        if (l > 0)
            p.setCurrentY(p.CurrentY() + gap);
        p.setCurrentX(x0 + (band - p.TextWidth(lines[l])) / 2);
        p.Print(lines[l], true);
    }
    p.setFontSize(start);
}

} // namespace matchsheets
