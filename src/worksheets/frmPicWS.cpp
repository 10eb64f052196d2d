#include "worksheets/frmPicWS.h"

#include "formats/ExerciseTypes.h"
#include "runtime/Numbers.h"
#include "runtime/Services.h"
#include "shell/RORozoModule.h"
#include "worksheets/MatchSheets.h"
#include "worksheets/SheetText.h"

#include <algorithm>

using namespace rt;
using namespace matchsheets;

namespace {

enum KindPicWS { Matching, MultiMatch, Pelmanism, Type };

const KindChoiceForm::Table& tablePicWS()
{
    static const KindChoiceForm::Table t{
        {"Picture Match Worksheets", editorOf(ExerciseType::PictureMatch), windowOf(ExerciseType::PictureMatch),
         QRectF(10200, 1200, 375, 375), QRectF(10560, 1200, 495, 375), QRectF(11040, 1200, 375, 375),
         QRectF(10200, 1920, 1215, 615), QRectF(10320, 7560, 1095, 495),
         {QRectF(QPointF(120, 120), QPointF(11760, 120)), QRectF(QPointF(11760, 120), QPointF(11760, 2760)),
          QRectF(QPointF(120, 2760), QPointF(11760, 2760)), QRectF(QPointF(120, 120), QPointF(120, 2760)),
          QRectF(QPointF(9840, 120), QPointF(9840, 2760))}},
        {
            {"Matching", "Match the picture and text items by numbering them. Ideal for OHT.", 240, 1335, 360,
             QRectF(240, 3120, 2775, 4215), ":/worksheets/pic0.png"},
            {"Multi-Match", "Select the correct match from the 3 alternatives.", 840, 1575, 960,
             QRectF(3120, 3120, 2775, 4215), ":/worksheets/pic1.png"},
            {"Pelmanism",
             "All the pictures and text items on one A4 sheet so that you can cut it up and make your own pairs "
             "game.",
             1440, 1575, 1560, QRectF(6000, 3120, 2775, 4215), ":/worksheets/pic2.png"},
            {"Type", "Write in the missing letters. Each letter is represented by a dash.", 2040, 1575, 2160,
             QRectF(8880, 3120, 2775, 4215), ":/worksheets/pic3.png"},
        },
        495, 1920, 9720, QRectF(10200, 480, 1215, 495),
        [](int kind) { return kind == MultiMatch && itemCount() < 3; }};
    return t;
}

QString pictureNumber(int i) { return QString::number(i + 1) + QLatin1Char('.'); }

} // namespace

frmPicWS::frmPicWS() : KindChoiceForm(FormName, tablePicWS())
{
    Image2.setVisible(false);
    Image2.setStretch(true);
}

bool frmPicWS::prepare(int kind)
{
    if (kind != MultiMatch)
        return true;
    blankEmptyAnswers();
    if (itemCount() < 3) {
        WithdrawWorksheetKind(MultiMatch);
        MsgBox("You need at least 3 matches to print a MultiMatch worksheet.", vbOKOnly, "Too few matches.");
        return false;
    }
    auto drawn = alternatives();
    if (!drawn) {
        WithdrawWorksheetKind(MultiMatch);
        MsgBox("You need at least 3 different matching items (ie. in the righthand column) to print a MultiMatch "
               "worksheet.",
               vbOKOnly, "Too few different matches.");
        return false;
    }
    alternatives_ = std::move(*drawn);
    return true;
}

void frmPicWS::printKind(int kind)
{
    PrinterCanvas& p = P();
    auto instruction = [&p](double x, const char* text) {
        p.setCurrentX(x);
        p.setFontItalic(true);
        p.Print(text, true);
        p.setFontItalic(false);
    };
    switch (kind) {
    case Matching:
        paper::spacingLine(p);
        instruction(1000, "Match the words and the pictures.");
        paper::emptyLine(p);
        printMatching();
        break;
    case MultiMatch:
        paper::emptyLine(p);
        instruction(800, "Choose the correct match for each of the pictures.");
        paper::emptyLine(p);
        printTwoColumns(true);
        break;
    case Pelmanism:
        paper::spacingLine(p);
        printPelmanism();
        break;
    default:
        paper::emptyLine(p);
        instruction(800, "Fill in the missing information for each of the pictures.");
        paper::emptyLine(p);
        printTwoColumns(false);
        break;
    }
}

// A picture that cannot be shown stops the print with a message naming it. A photo is
// read at the size it is printed at, not whole, and keeps its shape in the square.
void frmPicWS::paintItem(int i, double x, double y, double size)
{
    Image2.setPicture(matchsheets::sheetPicture(RORozoModule.PicturePaths[i].toString(), printPixels(size, size)));
    const QRectF box = fittedBox(Image2.Picture().fileSize(), QRectF(x, y, size, size), true);
    P().PaintPicture(Image2.Picture(), box.left(), box.top(), box.width(), box.height());
}

void frmPicWS::printMatching()
{
    PrinterCanvas& p = P();
    const int n = itemCount();
    for (int i = 0; i < n; ++i) {
        const double x = 1000 + 2500 * (i % 4);
        const double y = 2000 + 2000 * (i / 4);
        p.setCurrentX(x - 350);
        p.setCurrentY(y);
        p.Print(pictureNumber(i), false);
        paintItem(i, x, y, 1800);
    }
    // The texts below, side by side while they fit the line; a text wider than the line on its
    // own is broken at blanks onto lines of its own, and a line that would pass the page's foot
    // goes onto the next page.
    const auto width = [&p](const QString& s) { return p.TextWidth(s); };
    const double room = paper::pageWidth(p) - 2000, line = p.TextHeight(QStringLiteral("A"));
    double x = 1000;
    double y = 2000 + 2000 * ((n - 1) / 4) + 2600;
    for (int i = 0; i < n; ++i) {
        const QString entry = QStringLiteral(".... ") + shuffledItem(i);
        const double w = p.TextWidth(entry);
        if (x > 1000 && x + w + 1000 > 11500) {
            x = 1000;
            y += 550;
        }
        const QStringList parts = w <= room ? QStringList{entry} : sheettext::fitLines(entry, room, width);
        for (int k = 0; k < parts.size(); ++k) {
            if (k > 0)
                y += line;
            if (newPageBefore(y, line))
                y = p.CurrentY() + line;
            p.setCurrentX(x);
            p.setCurrentY(y);
            p.Print(parts[k], false);
        }
        if (parts.size() > 1) {
            x = 1000;
            y += 550;
        } else {
            x = roundHalfEven(x + w + 1000);
        }
    }
}

void frmPicWS::printTwoColumns(bool multiMatch)
{
    PrinterCanvas& p = P();
    static const char* const labels[] = {"(a) ", "(b) ", "(c) "};
    const auto width = [&p](const QString& s) { return p.TextWidth(s); };
    const auto left = [](int i) { return i % 2 == 0 ? 1000.0 : 6500.0; };
    // The text beside a picture ends before the right column's number, or the page's edge.
    const auto room = [&](int i) {
        return (i % 2 == 0 ? 6500 - 350 : paper::pageWidth(p)) - 200 - (left(i) + 1400);
    };
    // What stands beside picture i, at 10 points: the lines of each alternative with its label
    // in front of the first, or the lines of the dashed pattern.
    const auto blocks = [&](int i) {
        std::vector<QStringList> out;
        if (multiMatch) {
            for (int a = 0; a < 3; ++a) {
                const QString& alt = alternatives_[i][a];
                const QString label = QLatin1String(labels[a]);
                QStringList lines{alt};
                if (p.TextWidth(alt) >= 2800) {
                    const auto [head, tail] = sheettext::headAndTail(alt);
                    lines = QStringList{head, tail};
                    // Halves still too wide are broken at blanks instead.
                    if (p.TextWidth(label + head) > room(i) || p.TextWidth(tail) > room(i) - 250)
                        lines = sheettext::fitLines(alt, room(i) - std::max(p.TextWidth(label), 250.0), width);
                }
                lines[0].prepend(label);
                out.push_back(lines);
            }
            return out;
        }
        const QString dashed = sheettext::typePattern(jumbledItem(i));
        if (p.TextWidth(dashed) < 2800)
            return std::vector<QStringList>{{dashed}};
        const auto [head, tail] = sheettext::patternHalves(dashed, int(dashed.size()) / 2 - 6);
        QStringList lines{head, tail};
        // Halves still too wide: the text is broken between its words, each line dashed.
        if (p.TextWidth(head) > room(i) || p.TextWidth(tail) > room(i)) {
            lines = sheettext::fitLines(jumbledItem(i), room(i),
                                        [&p](const QString& t) { return p.TextWidth(sheettext::typePattern(t)); });
            for (QString& line : lines)
                line = sheettext::typePattern(line);
        }
        return std::vector<QStringList>{lines};
    };
    // How far down from the row's top the texts of picture i reach.
    const auto depth = [&](const std::vector<QStringList>& texts) {
        const double line = p.TextHeight(QStringLiteral("A"));
        double d = 0;
        for (const QStringList& lines : texts)
            d += multiMatch ? lines.size() * line + 100 : lines.size() * (line + 150);
        return d;
    };
    // Rows stand 1750 apart; a row whose texts run longer pushes the next one down, and a row
    // that would pass the page's foot, pictures or texts, starts a new page. A text longer than
    // a page goes on over the next ones line by line, and what follows it starts below it.
    const double foot = p.ScaleHeight();
    double rowTop = 1900, rowBottom = 0;
    bool turned = false;   // the last text ran onto a further page
    for (int i = 0; i < itemCount(); ++i) {
        p.setFontSize(10);
        if (i % 2 == 0 || turned) {
            if (i > 0)
                rowTop = turned ? rowBottom + 150 : std::max(rowTop + 1750, rowBottom + 150);
            double tallest = 1750;
            for (int k = i; k < std::min(i % 2 == 0 ? i + 2 : i + 1, itemCount()); ++k)
                tallest = std::max(tallest, depth(blocks(k)));
            if (newPageBefore(rowTop, std::min(tallest, foot - 1900)))
                rowTop = 1900;
            rowBottom = 0;
        }
        turned = false;
        const std::vector<QStringList> texts = blocks(i);
        const double x = left(i);
        const double y = rowTop;
        p.setFontSize(12);
        p.setCurrentX(x - 350);
        p.setCurrentY(y);
        p.Print(pictureNumber(i), false);
        p.setFontSize(10);
        paintItem(i, x, y, 1200);
        const auto printLine = [&](double at, const QString& text) {
            const double before = p.CurrentY();
            lineOnPage();
            turned = turned || p.CurrentY() < before;
            paper::at(p, at, text, true);
        };
        if (multiMatch) {
            for (const QStringList& lines : texts) {
                printLine(x + 1400, lines[0]);
                for (int l = 1; l < lines.size(); ++l)
                    printLine(x + 1650, lines[l]);
                p.setCurrentY(p.CurrentY() + 100);
            }
        } else {
            const QStringList& lines = texts[0];
            p.setCurrentY(y + 150);
            for (int l = 0; l < lines.size(); ++l) {
                if (l > 0)
                    p.setCurrentY(p.CurrentY() + 150);
                printLine(x + 1400, lines[l]);
            }
        }
        rowBottom = turned ? p.CurrentY() : std::max({rowBottom, y + 1200, p.CurrentY()});
    }
}

void frmPicWS::printPelmanism()
{
    PrinterCanvas& p = P();
    drawCardGrid(p);
    const int n = itemCount();
    for (int i = 0; i < n; ++i)
        paintItem(i, 990 + 2625 * (i % 4), 1100 + 1850 * (i / 4), 1650);
    for (int i = 0; i < n; ++i)
        printCard(p, jumbledItem(i), 575 + 2625 * (i % 4), 8900 + 1850 * (i / 4));
}

RT_REGISTER_FORM(frmPicWS)
