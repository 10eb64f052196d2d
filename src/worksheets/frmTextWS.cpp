/*
 * Prints the five Text Match worksheet kinds on the shared PrinterCanvas, with the choice dialog
 * laid out by the static table that KindChoiceForm receives. Before printing, beforeConfirm can
 * ask the user to confirm a Jumbled Words sheet. prepare checks the items and stores the drawn
 * Multi-Match alternatives in alternatives_ and the shuffled rows in jumbledRows_. printKind then
 * sends each kind to its own printer, so printMultiMatch and printJumbledWords read only what a
 * successful prepare left there. Each printer wraps long text with sheettext::fitLines and calls
 * lineOnPage before each further line.
 */
#include "worksheets/frmTextWS.h"

#include "runtime/Numbers.h"
#include "runtime/Services.h"
#include "shell/Places.h"
#include "shell/RORozoModule.h"
#include "worksheets/MatchSheets.h"
#include "worksheets/SheetText.h"

using namespace rt;
using namespace matchsheets;

namespace {

// The values run in the same order as the five rows of the table below, and printKind switches on
// them.
enum Kind { Matching, MultiMatch, Pelmanism, JumbledWords, Type };

// The closing predicate is true for Multi-Match when there are fewer than three items, and for
// Jumbled Words when JumbledWordsAvailable is 0.
const KindChoiceForm::Table& table()
{
    static const KindChoiceForm::Table t{
        {"Text Match Worksheets", "frmSoundMatchIn", "frmTextFront",
         QRectF(7440, 1440, 375, 375), QRectF(7800, 1440, 495, 375), QRectF(8280, 1440, 375, 375),
         QRectF(7440, 2280, 1215, 615), QRectF(7440, 7440, 1335, 495),
         {QRectF(QPointF(120, 120), QPointF(8760, 120)), QRectF(QPointF(8760, 120), QPointF(8760, 3120)),
          QRectF(QPointF(120, 3120), QPointF(8760, 3120)), QRectF(QPointF(120, 120), QPointF(120, 3120)),
          QRectF(QPointF(7320, 120), QPointF(7320, 3120))}},
        {
            {"Matching", "Match the text items by numbering or drawing a line.", 360, 1335, 480,
             QRectF(480, 3480, 2415, 3615), ":/worksheets/text0.png"},
            {"Multi-Match", "Select the correct match from the 3 alternatives.", 840, 1695, 960,
             QRectF(3360, 3480, 2415, 3615), ":/worksheets/text1.png"},
            {"Pelmanism",
             "All the text items on one A4 sheet so that you can cut it up and make your own pairs game.", 1320,
             1695, 1440, QRectF(6240, 3480, 2415, 3615), ":/worksheets/text2.png"},
            {"Jumbled Words", "Put the text items into the correct order.", 1920, 1335, 2040,
             QRectF(9120, 240, 2415, 3615), ":/worksheets/text3.png"},
            {"Type", "Write in the missing letters. Each letter is represented by a dash.", 2400, 1335, 2520,
             QRectF(9120, 4200, 2415, 3615), ":/worksheets/text4.png"},
        },
        495, 2040, 7200, QRectF(7440, 600, 1215, 495),
        [](int kind) {
            return (kind == MultiMatch && itemCount() < 3) ||
                   (kind == JumbledWords && RORozoModule.JumbledWordsAvailable == 0);
        }};
    return t;
}

// Italic is switched off again after the line, so later text in the same font prints upright.
void italicLine(PrinterCanvas& p, double x, const QString& text)
{
    p.setCurrentX(x);
    p.setFontItalic(true);
    p.Print(text, true);
    p.setFontItalic(false);
}

} // namespace

frmTextWS::frmTextWS() : KindChoiceForm(FormName, table()) {}

// Only Jumbled Words asks for confirmation, and only when JumbledWordsAvailable is anything but 1.
// Yes goes on, while No or Cancel shows a notice and returns false.
bool frmTextWS::beforeConfirm(int kind)
{
    if (kind != JumbledWords || RORozoModule.JumbledWordsAvailable == 1)
        return true;
    const int answer = MsgBox(
        "Please be aware that you are printing one or more jumbled words exercises and have not checked the "
        "check-box to make this type of exercise available on-screen.\r\rAre you sure you want to print a "
        "jumbled words worksheet?",
        vbYesNoCancel);
    if (answer == vbYes)
        return true;
    MsgBox("Printing Cancelled.");
    return false;
}

// Matching, Pelmanism and Type need no preparation and always return true. A failing check
// withdraws the kind, shows why and returns false, which leaves the earlier contents of
// alternatives_ or jumbledRows_ in place.
bool frmTextWS::prepare(int kind)
{
    const int n = itemCount();
    if (kind == MultiMatch) {
        blankEmptyAnswers();
        if (n < 3) {
            WithdrawWorksheetKind(MultiMatch);
            MsgBox("You need at least 3 matches to print a MultiMatch worksheet.", vbOKOnly, "Too few matches.");
            return false;
        }
        // alternatives() returns nothing when it cannot draw three different texts for every item,
        // and that case is refused just like the item count.
        auto drawn = alternatives();
        if (!drawn) {
            WithdrawWorksheetKind(MultiMatch);
            MsgBox("You need at least 3 different mixed items (ie. in the righthand column) to print a MultiMatch "
                   "worksheet.",
                   vbOKOnly, "Too few matching items.");
            return false;
        }
        alternatives_ = std::move(*drawn);
    } else if (kind == JumbledWords) {
        std::vector<QStringList> rows;
        // The prompt and its answer are joined with a blank and then cut at blanks into one word
        // list per row. A row of more than 20 words stops the loop at once.
        for (int r = 0; r < n; ++r) {
            Randomize();
            rows.push_back(sheettext::blankCut(fixedItem(r) + QLatin1Char(' ') + jumbledItem(r)));
            if (rows.back().size() > 20) {
                MsgBox("The maximum number of words per line is 20.", vbOKOnly, "Cannot print worksheet.");
                WithdrawWorksheetKind(JumbledWords);
                return false;
            }
        }
        // The two-word minimum is checked only after every row has been cut, so a row that is too
        // long is reported before a row that is too short.
        for (const QStringList& row : rows)
            if (row.size() < 2) {
                MsgBox("The minimum number of words per line is 2.", vbOKOnly, "Cannot print worksheet.");
                WithdrawWorksheetKind(JumbledWords);
                return false;
            }
        jumbledRows_.clear();
        // drawJumble gives a target slot for each word. With the words The, cat, sat and places
        // {2, 0, 1}, the placed row is "cat  ", "sat  ", "The  ". Each word keeps two trailing
        // blanks, which printJumbledWords chops off again.
        for (const QStringList& row : rows) {
            QStringList placed;
            for (int i = 0; i < row.size(); ++i)
                placed << QString();
            const std::vector<int> places = places::drawJumble(row);
            for (int j = 0; j < row.size(); ++j)
                placed[places[j]] = row[j] + QStringLiteral("  ");
            jumbledRows_.push_back(placed);
        }
    }
    return true;
}

void frmTextWS::printKind(int kind)
{
    // Any value past JumbledWords falls through to Type.
    switch (kind) {
    case Matching: printMatching(); break;
    case MultiMatch: printMultiMatch(); break;
    case Pelmanism: printPelmanism(); break;
    case JumbledWords: printJumbledWords(); break;
    default: printType(); break;
    }
}

void frmTextWS::printMatching()
{
    PrinterCanvas& p = P();
    paper::spacingLine(p);
    italicLine(p, 1000, "Match the items on the left with the items on the right.");
    paper::emptyLine(p);
    // A long item goes on under itself, the prompts left of the answers' column and the
    // answers inside the page.
    const auto width = [&p](const QString& s) { return p.TextWidth(s); };
    // Prompts start at 1300 and wrap within 6000 - 200 - 1300 = 4500, so they stay left of the
    // answers' column. Answers wrap between their indent and 1000 short of the page's width.
    const double answers = 6000, right = paper::pageWidth(p) - 1000;
    const QString dots = QStringLiteral(".... ");
    for (int i = 0; i < itemCount(); ++i) {
        paper::spacingLine(p);
        lineOnPage();
        paper::at(p, 800, paper::numbered(i + 1), false);
        const QStringList prompt = sheettext::fitLines(fixedItem(i), answers - 200 - 1300, width);
        const double indent = answers + p.TextWidth(dots);
        const QStringList answer = sheettext::fitLines(shuffledItem(i), right - indent, width);
        for (int r = 0; r < std::max(prompt.size(), answer.size()); ++r) {
            if (r > 0)
                lineOnPage();
            // A prompt line ends its print line only when no answer line shares that row;
            // otherwise the answer line ends it.
            if (r < prompt.size())
                paper::at(p, 1300, prompt[r], r >= answer.size());
            if (r < answer.size())
                paper::at(p, r == 0 ? answers : indent, r == 0 ? dots + answer[r] : answer[r], true);
        }
    }
}

void frmTextWS::printMultiMatch()
{
    PrinterCanvas& p = P();
    // The opening note is printed at 9 points and the body goes back to 11 points.
    auto opening = [&p](double x, const char* text) {
        paper::emptyLine(p);
        p.setFontSize(9);
        italicLine(p, x, text);
        p.setFontSize(11);
    };
    opening(1000, "For each question select the correct answer from the alternatives.");
    const int right = paper::pageWidth(p) - 1000;
    const auto width = [&p](const QString& s) { return p.TextWidth(s); };
    static const char* const labels[] = {"a) ", "b) ", "c) "};
    for (int i = 0; i < int(alternatives_.size()); ++i) {
        const QStringList& alt = alternatives_[i];
        const int length = int(alt[0].size() + alt[1].size() + alt[2].size());
        // The room a question needs is estimated from the total length of its three alternatives.
        // With 200 characters that is 250 * (200 / 80 + 2) = 1000. If a new page is started, a
        // shorter note is repeated at 1400.
        if (newPageBefore(p.CurrentY(), 250 * (length / 80 + 2), 15500)) {
            opening(1400, "For each question select the correct match from the three alternatives.");
        }
        paper::spacingLine(p);
        p.setFontBold(true);
        paper::at(p, 800, paper::numbered(i + 1), false);
        p.setFontBold(false);
        // An item or an alternative wider than the printable page goes on under itself, and a
        // line that would pass the foot of the page goes onto the next.
        const QStringList item = sheettext::fitLines(fixedItem(i), paper::pageWidth(p) - 1400, width);
        for (int l = 0; l < item.size(); ++l) {
            if (l > 0)
                lineOnPage();
            paper::at(p, 1400, item[l], true);
        }
        // A 6-point empty line leaves a small gap between the question and its alternatives, which
        // are printed at 10 points.
        p.setFontSize(6);
        paper::emptyLine(p);
        p.setFontSize(10);
        lineOnPage();
        p.setCurrentX(1000);
        // The alternatives stand side by side from 1000, each led by six blanks and its label. One
        // that would reach the right margin starts a new line.
        for (int j = 0; j < 3; ++j) {
            const QString head = QStringLiteral("      ") + QLatin1String(labels[j]);
            const QString entry = head + alt[j];
            if (p.CurrentX() + p.TextWidth(entry) >= right) {
                paper::emptyLine(p);
                lineOnPage();
                p.setCurrentX(1000);
            }
            // Continuation lines of a split alternative hang at the width of its label, so they
            // line up with its text. The last part is printed without ending the line, so the next
            // alternative follows on the same line.
            const double hanging = 1000 + p.TextWidth(head);
            const QStringList parts = 1000 + width(entry) <= paper::pageWidth(p)
                                          ? QStringList{entry}
                                          : sheettext::fitLines(entry, paper::pageWidth(p) - hanging, width);
            for (int l = 0; l + 1 < parts.size(); ++l) {
                p.Print(parts[l], true);
                lineOnPage();
                p.setCurrentX(hanging);
            }
            p.Print(parts.back(), false);
        }
        p.setFontSize(11);
    }
}

// There are four cards to a row, 2625 apart across and 1850 down. Prompts fill the upper grid from
// 1500 and answers the lower grid from 8900. For example, item 5 goes at x 3200, with its prompt
// at y 3350 and its answer at y 10750.
void frmTextWS::printPelmanism()
{
    PrinterCanvas& p = P();
    paper::spacingLine(p);
    p.setCurrentX(1000);
    drawCardGrid(p);
    paper::emptyLine(p);
    const int n = itemCount();
    for (int i = 0; i < n; ++i)
        printCard(p, fixedItem(i), 575 + 2625 * (i % 4), 1500 + 1850 * (i / 4));
    for (int i = 0; i < n; ++i)
        printCard(p, jumbledItem(i), 575 + 2625 * (i % 4), 8900 + 1850 * (i / 4));
}

void frmTextWS::printJumbledWords()
{
    PrinterCanvas& p = P();
    paper::spacingLine(p);
    italicLine(p, 1000, "Unscramble the items below and re-write them in the correct order.");
    paper::emptyLine(p);
    // A row goes on under itself where its next word would pass the right edge (a word wider
    // than the line on its own is broken), with a dotted line for each of its lines.
    const double left = 1300, right = paper::pageWidth(p) - 1000;
    const auto width = [&p](const QString& s) { return p.TextWidth(s); };
    const auto newLine = [&] {
        paper::emptyLine(p);
        lineOnPage();
        p.setCurrentX(left);
    };
    // A 6-point empty line spaces the rows apart, and the words are printed at 12 points.
    for (int r = 0; r < int(jumbledRows_.size()); ++r) {
        p.setFontSize(6);
        paper::emptyLine(p);
        p.setFontSize(12);
        lineOnPage();
        paper::at(p, 800, paper::numbered(r + 1), false);
        p.setCurrentX(left);
        // This counts the print lines the row's words take up, so the same number of dotted lines
        // can follow for the rewritten answer.
        int lines = 1;
        for (const QString& w : jumbledRows_[r]) {
            const QString word = w.chopped(2);   // the word without its two blanks
            if (p.CurrentX() > left && p.CurrentX() + p.TextWidth(word) > right) {
                newLine();
                ++lines;
            }
            const QStringList parts = sheettext::fitLines(word, right - left, width);
            for (int k = 0; k + 1 < parts.size(); ++k) {
                p.Print(parts[k], false);
                newLine();
                ++lines;
            }
            // Only the last part of a word gets the two blanks back, since earlier parts each end
            // their own line.
            p.Print(parts.back() + QStringLiteral("  "), false);
        }
        p.setFontSize(10);
        paper::spacingLine(p);
        p.setFontSize(12);
        // There is one line of 128 dots for each line the words took, each placed with lineOnPage
        // so that it can move onto a new page.
        for (int k = 0; k < lines; ++k) {
            lineOnPage();
            paper::at(p, left, QString(128, QLatin1Char('.')), true);
        }
    }
}

void frmTextWS::printType()
{
    PrinterCanvas& p = P();
    paper::spacingLine(p);
    italicLine(p, 1000, "Write in the missing information below.");
    for (int i = 0; i < itemCount(); ++i) {
        p.setFontSize(10);
        paper::spacingLine(p);
        p.setFontSize(12);
        lineOnPage();
        paper::at(p, 600, paper::numbered(i + 1), false);
        // The prompt keeps left of 5100: broken at blanks onto up to three lines of 12 points,
        // shrunk as far as that needs, and at 6 points on as many lines as it takes.
        const double lines = 3 * p.TextHeight(QStringLiteral("A"));
        // fitToBox may shrink the font, so the size is set back to 12 points before the answer
        // pattern is printed.
        const QStringList prompt = matchsheets::fitToBox(p, fixedItem(i), 4000, lines, 12, false).lines;
        // Every prompt line but the last ends its print line. The last is followed by four blanks
        // and no line end, so the dashed answer starts on the same line.
        for (int l = 0; l + 1 < prompt.size(); ++l) {
            if (l > 0)
                lineOnPage();
            paper::at(p, 1100, prompt[l], true);
        }
        if (prompt.size() > 1)
            lineOnPage();
        paper::at(p, 1100, prompt.back() + QStringLiteral("    "), false);
        p.setFontSize(12);
        const QString pattern = sheettext::typePattern(jumbledItem(i));
        // A pattern that fits between the prompt and 11000 is printed whole on the prompt's line.
        if (11000 - p.CurrentX() > p.TextWidth(pattern)) {
            p.Print(pattern, true);
            continue;
        }
        const int len = int(pattern.size());
        // The split point passed is a third of the pattern's length less 6. A 60-character pattern
        // gives round(20) - 6 = 14.
        const auto [first, second] = sheettext::patternHalves(pattern, rt::roundHalfEven(len / 3.0) - 6);
        QStringList dashed{first, second};
        // Halves that would pass the right edge or, ending at it, reach left of the prompts'
        // column: the answer is broken between its words, the first line after the prompt and
        // each further one ending at the right edge, each line dashed.
        if (p.CurrentX() + p.TextWidth(first) > 11000 || p.TextWidth(second) > 11000 - 1100) {
            const auto dashedWidth = [&p](const QString& t) { return p.TextWidth(sheettext::typePattern(t)); };
            QStringList words = sheettext::fitLines(jumbledItem(i), 11000 - p.CurrentX(), dashedWidth);
            dashed = QStringList{words.takeFirst()};
            if (!words.isEmpty())
                dashed << sheettext::fitLines(words.join(QLatin1Char(' ')), 11000 - 1100, dashedWidth);
            for (QString& line : dashed)
                line = sheettext::typePattern(line);
        }
        p.Print(dashed[0], true);
        // Each line after the first, whether a half or a word-broken line, drops a further 100. It
        // is right-aligned so that it ends at 11000.
        for (int l = 1; l < dashed.size(); ++l) {
            p.setCurrentY(p.CurrentY() + 100);
            lineOnPage();
            p.setCurrentX(11000 - p.TextWidth(dashed[l]));
            p.Print(dashed[l], true);
        }
    }
}

RT_REGISTER_FORM(frmTextWS)
