#include "worksheets/frmMChWS.h"

#include "runtime/Services.h"
#include "shell/Places.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"
#include "shell/TextFit.h"
#include "worksheets/MatchSheets.h"
#include "worksheets/SheetText.h"

#include <algorithm>

using namespace rt;

namespace {

const WorksheetForm::Places& windowPlaces()
{
    static const WorksheetForm::Places p{
        "Multi-Choice Worksheet", "frmMultiInput", "frmMultiOutput",
        QRectF(960, 4080, 495, 375), QRectF(1560, 4080, 495, 375), QRectF(2160, 4080, 495, 375),
        QRectF(960, 4800, 1695, 615), QRectF(9240, 7440, 1575, 495),
        {QRectF(QPointF(480, 360), QPointF(5040, 360)), QRectF(QPointF(5040, 360), QPointF(5040, 2520)),
         QRectF(QPointF(480, 2520), QPointF(5040, 2520)), QRectF(QPointF(480, 360), QPointF(480, 2520)),
         QRectF(QPointF(480, 2880), QPointF(3240, 2880)), QRectF(QPointF(3240, 2880), QPointF(3240, 5640)),
         QRectF(QPointF(480, 5640), QPointF(3240, 5640)), QRectF(QPointF(480, 2880), QPointF(480, 5640))}};
    return p;
}

// A question of up to this many lines keeps the sheet's block beside its number.
constexpr int kQuestionLines = 10;
// Where the estimate of a question's height would have it end at the latest: a question that
// would pass it starts on the next page. Each line on its own goes onto the next page where it
// would pass the page's foot.
constexpr double kFoot = 15000;
// The size of the question texts and answers, and the side of the square a picture fits into.
constexpr double kSize = 11;
constexpr double kPicture = 1500;
// Clear space between a question and the one before it (its last line or its picture).
constexpr double kGap = 120;

// A picture of `size` pixels fitted into the square of `side` at (x, y): its shape kept,
// centred across the square, at its top.
QRectF fittedBox(QSize size, double x, double y, double side)
{
    if (size.width() <= 0 || size.height() <= 0)
        return {x, y, side, side};
    const double k = std::min(side / size.width(), side / size.height());
    const double w = size.width() * k, h = size.height() * k;
    return {x + (side - w) / 2, y, w, h};
}

// A text as it prints within `width`: broken at blanks, at the largest size from the sheet's
// down to 6 points at which no word is wider than the line; a word too wide even at 6 points
// goes on over as many lines as it needs at the sheet's size. Leaves the printer at the size.
struct FittedText {
    double size = kSize;
    QStringList lines;
};
FittedText fitText(PrinterCanvas& p, const QString& text, double width)
{
    const auto measure = [&p](const QString& s) { return p.TextWidth(s); };
    p.setFontSize(kSize);
    bool cut = false;
    FittedText f{kSize, sheettext::fitLines(text, width, measure, &cut)};
    if (!cut)
        return f;
    // The words too wide at the sheet's size, the widest first: it tells most sizes alone.
    std::vector<std::pair<double, QString>> wide;
    for (const QString& w : sheettext::blankCut(text))
        if (const double ww = measure(w); ww > width)
            wide.emplace_back(ww, w);
    std::sort(wide.begin(), wide.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    const auto fits = [&](double size) {
        p.setFontSize(size);
        return std::all_of(wide.begin(), wide.end(), [&](const auto& w) { return measure(w.second) <= width; });
    };
    const double size = textfit::largestFitting(kSize, fits);
    if (!fits(size)) {
        p.setFontSize(kSize);
        return f;
    }
    return {size, sheettext::fitLines(text, width, measure)};
}

} // namespace

frmMChWS::frmMChWS() : WorksheetForm(FormName, windowPlaces())
{
    Label& d = Label1.add(0);
    d.Move(720, 720, 4095, 1695);
    d.setCaption("There is only one type of worksheet available in Multi-Choice. This may spread onto several "
                 "pages, depending on the number of questions in your quiz.");
    d.setFont(font("Arial", 9));
    d.setBackColor(0xE0E0E0);
    d.setWordWrap(true);

    Label5.Move(5760, 360, 5055, 6855);
    Label5.setBackColor(0x0080FF);
    Label5.ZOrder(1);   // behind the sample
    Image1.Move(5880, 480, 4725, 6570);
    Image1.setStretch(true);
    Image1.setPicture(Picture(QStringLiteral(":/worksheets/mch.png")));

    Label4.Move(960, 3120, 1695, 615);
    Label4.setCaption("Number of Copies");
    Label4.setFont(font("Arial", 12, true));
    Label4.setBackColor(0xE0E0E0);
    Label4.setAlignment(2);

    Image2.setVisible(false);
    Image2.setStretch(true);
    Label2.add(0, 9);
    for (auto& l : Label2)
        l.setVisible(false);

    Command2.setTabIndex(0);
    Command3.setTabIndex(1);
    Command1.setTabIndex(2);
    Command4.setTabIndex(3);
}

void frmMChWS::Form_Load()
{
    CopyCount = 1;
    showCopies();
}

// Cancel leaves everything as it was; from here the answers are ordered afresh and every empty
// feedback takes its default, whether or not the print then succeeds.
bool frmMChWS::prepare(int)
{
    auto& m = RORozoModule;
    const int questions = std::clamp(m.QuestionCount, 0, 100);
    Randomize();
    order_.clear();
    for (int q = 0; q < questions; ++q)
        order_.push_back(places::drawPlaces(std::clamp(m.AnswerCounts[q], 0, 10), 0));
    for (int q = 0; q < questions; ++q)
        for (int a = 0; a < std::clamp(m.AnswerCounts[q], 0, 10); ++a)
            if (m.AnswerFeedback[q][a].isEmpty())
                m.AnswerFeedback[q][a] = LangString(m.AnswerCorrect[q][a] == QStringLiteral("True") ? 187 : 188);
    return true;
}

void frmMChWS::printKind(int)
{
    PrinterCanvas& p = P();
    const auto& m = RORozoModule;
    auto opening = [&] {
        paper::spacingLine(p);
        p.setCurrentX(1000);
        p.setFontItalic(true);
        p.Print("For each question select the correct answer from the alternatives.", true);
        p.setFontItalic(false);
        paper::emptyLine(p);
        p.setFontSize(kSize);
    };
    // Before a line of `height` at the current y: a line that would pass the page's foot starts
    // the next page, under its opening, in the size it had. True when the page turned.
    auto lineOnPage = [&](double height) {
        const double size = p.Font().Size;
        if (!newPageBefore(p.CurrentY(), height))
            return false;
        opening();
        p.setFontSize(size);
        return true;
    };
    const auto measure = [&p](const QString& s) { return p.TextWidth(s); };
    opening();
    static const char* const letters[] = {"a) ", "b) ", "c) ", "d) ", "e) ", "f) ", "g) ", "h) ", "i) ", "j) "};
    bool pageTop = true;     // the next question starts right under the page's instruction
    double clearBelow = 0;   // the foot of the last question's picture on this page
    for (int q = 0; q < int(order_.size()); ++q) {
        const int n = q + 1;
        const QString question = m.QuestionTexts[q];
        const bool picture = !m.QuestionPictureNames[n].isEmpty();
        const int width = picture ? 68 : 80;
        int answerLength = 0;
        for (int r : order_[q])
            answerLength += int(m.AnswerTexts[q][r].size());
        // The question's lines for the room beside its number (and picture).
        const double indent = picture ? 3000 : 1400;
        const double room = paper::pageWidth(p) - indent;
        p.setFontSize(kSize);
        const double lineHeight = p.TextHeight(QStringLiteral("A"));
        FittedText text{kSize, sheettext::wrap(question, width).lines};
        // A line the count of characters lets through but the printable page does not is broken
        // by its width instead.
        if (std::any_of(text.lines.begin(), text.lines.end(), [&](const QString& l) { return measure(l) > room; }))
            text = fitText(p, question, room);
        p.setFontSize(kSize);
        // A question of more lines than the sheet's block (a reading passage) goes on over as
        // many lines and pages as it needs; it starts where four of them fit.
        const bool longQuestion = text.lines.size() > kQuestionLines;
        double height = 250.0 * (int(question.size()) / width + answerLength / width + 4);
        if (longQuestion)
            height = 250.0 * 4;
        if (picture)
            height = std::max(height, 1600.0);
        // Its number and its picture stand on one page whatever the estimate says; a question
        // longer than a page starts at the top of the one it is on.
        const double head = lineHeight + kGap + (picture ? std::max(kPicture, lineHeight) : lineHeight);
        if ((!pageTop && newPageBefore(p.CurrentY(), height, kFoot)) || newPageBefore(p.CurrentY(), head)) {
            opening();
            pageTop = true;
            clearBelow = 0;
        }
        paper::spacingLine(p);
        // Clear of the question before: below its last line and its picture.
        if (!pageTop)
            p.setCurrentY(std::max(p.CurrentY(), clearBelow) + kGap);
        pageTop = false;
        clearBelow = 0;
        paper::at(p, 800, paper::numbered(n), false);
        const double top = p.CurrentY();
        if (picture) {
            Image2.setPicture(matchsheets::sheetPicture(m.QuestionPicturePaths[n], printPixels(kPicture, kPicture)));
            const QRectF box = fittedBox(Image2.Picture().fileSize(), p.CurrentX(), top, kPicture);
            p.PaintPicture(Image2.Picture(), box.left(), box.top(), box.width(), box.height());
            clearBelow = box.bottom();
        }
        bool pageTurned = false;
        p.setFontSize(text.size);
        const double textHeight = p.TextHeight(QStringLiteral("A"));
        for (int l = 0; l < int(text.lines.size()); ++l) {
            if (l > 0)
                pageTurned |= lineOnPage(textHeight);
            p.setCurrentX(indent);
            p.Print(text.lines[l], true);
        }
        p.setFontSize(kSize);
        paper::emptyLine(p);
        // The answers: each on the line while it ends before 10000, else on a line of its own
        // at the indent; one wider than the line goes on under itself, after its letter.
        pageTurned |= lineOnPage(lineHeight);
        p.setCurrentX(indent);
        bool lineUsed = false;      // an answer printed on the current line
        double lineSize = kSize;    // the size it was printed in
        for (int k = 0; k < int(order_[q].size()); ++k) {
            const QString lead = QStringLiteral("      ") + QLatin1String(letters[k]);
            const QString& answer = m.AnswerTexts[q][order_[q][k]];
            p.setFontSize(kSize);
            if (lineUsed) {
                // Only a head of a long answer is measured: one that passes 10000 on its own
                // passes it whole.
                constexpr qsizetype kHead = 400;
                if (lineSize == kSize && p.CurrentX() + measure(lead + answer.left(kHead)) < 10000 &&
                    (answer.size() <= kHead || p.CurrentX() + measure(lead + answer) < 10000)) {
                    p.Print(lead + answer, false);
                    continue;
                }
                p.setFontSize(lineSize);
                paper::emptyLine(p);
                p.setFontSize(kSize);
                pageTurned |= lineOnPage(lineHeight);
            }
            const FittedText fitted = fitText(p, answer, room - measure(lead));
            const double answerHeight = p.TextHeight(QStringLiteral("A"));
            const double hanging = indent + measure(lead);
            // Only its last line stays open for the next answer.
            const int last = int(fitted.lines.size()) - 1;
            paper::at(p, indent, lead + fitted.lines[0], last > 0);
            for (int l = 1; l <= last; ++l) {
                pageTurned |= lineOnPage(answerHeight);
                paper::at(p, hanging, fitted.lines[l], l < last);
            }
            lineUsed = true;
            lineSize = fitted.size;
        }
        p.setFontSize(kSize);
        if (pageTurned)
            clearBelow = 0;
        else if (picture && p.CurrentY() < top + 1400)
            p.setCurrentY(top + 1400);
    }
}

void frmMChWS::afterPrint() { RORozoModule.TestMode = 0; }

RT_REGISTER_FORM(frmMChWS)
