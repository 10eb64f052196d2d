/*
 * Prints the Mix & Gap worksheets: three tile kinds, Gap-Fill and 1 in 3. A table supplies the
 * form's places, the kinds with their descriptions and sample pictures, and a test of the module's
 * word and gap counts for each kind. prepare(kind) builds that kind's state (tiles_, the gap-fill
 * words, flags and bank, or the 1-in-3 choices), and printKind(kind) prints only from that state,
 * so prepare must run first for the same kind. The tile kinds also write their cut, shuffled text
 * and order into the module's shared tile arrays.
 */
#include "worksheets/frmMagWS.h"

#include "formats/ExerciseTypes.h"
#include "runtime/Numbers.h"
#include "runtime/Services.h"
#include "shell/Draws.h"
#include "shell/Places.h"
#include "shell/RORozoModule.h"
#include "shell/TextCuts.h"
#include "worksheets/SheetText.h"

#include <algorithm>
#include <span>

using namespace rt;

namespace {

// The order matters: prepare and printKind use kind <= Tile5x5 to take all three tile kinds.
enum KindMagWS { Tile3x3, Tile4x4, Tile5x5, GapFill, OneInThree };

const KindChoiceForm::Table& tableMagWS()
{
    static const KindChoiceForm::Table t{
        {"Mix & Gap Worksheets", editorOf(ExerciseType::MixGap), windowOf(ExerciseType::MixGap),
         QRectF(7560, 1320, 375, 375), QRectF(7920, 1320, 495, 375), QRectF(8400, 1320, 375, 375),
         QRectF(7560, 2160, 1215, 615), QRectF(7560, 7440, 1335, 495),
         {QRectF(QPointF(120, 120), QPointF(8880, 120)), QRectF(QPointF(8880, 120), QPointF(8880, 3000)),
          QRectF(QPointF(120, 3000), QPointF(8880, 3000)), QRectF(QPointF(120, 120), QPointF(120, 3000)),
          QRectF(QPointF(7440, 120), QPointF(7440, 3000))}},
        {
            {"Tile 3 x 3", "Rebuild the text by numbering the 8 chunks of text in the correct order.", 240, 1335,
             360, QRectF(600, 3480, 2415, 3615), ":/worksheets/mag0.png"},
            {"Tile 4 x 4", "Rebuild the text by numbering the 15 chunks of text in the correct order.", 720, 1335,
             840, QRectF(3480, 3480, 2415, 3615), ":/worksheets/mag1.png"},
            {"Tile 5 x 5", "Rebuild the text by numbering the 24 chunks of text in the correct order.", 1320, 1335,
             1440, QRectF(6360, 3480, 2415, 3615), ":/worksheets/mag2.png"},
            {"Gap-Fill", "Fill the gaps in the text, using the words provided.", 1920, 1215, 2040,
             QRectF(9240, 240, 2415, 3615), ":/worksheets/mag3.png"},
            {"1 in 3", "Rebuild the text by selecting the correct part from the 3 alternatives.", 2400, 1215, 2520,
             QRectF(9240, 4200, 2415, 3615), ":/worksheets/mag4.png"},
        },
        495, 1680, 7320, QRectF(7560, 360, 1215, 495),
        [](int kind) {
            // True where the text is too short for the kind, or for Gap-Fill with no gaps or over
            // 200 words; with 12 words Tile 3 x 3 gives false and Tile 4 x 4 gives true.
            const int words = RORozoModule.WordCount;
            switch (kind) {
            case Tile3x3: return words < 8;
            case Tile4x4: return words < 15;
            case Tile5x5: return words < 24;
            case GapFill: return RORozoModule.GapCount == 0 || words > 200;
            default: return words < 10;
            }
        }};
    return t;
}

} // namespace

frmMagWS::frmMagWS() : KindChoiceForm(FormName, tableMagWS()) {}

namespace {

QStringList textWords()
{
    const auto& m = RORozoModule;
    QStringList words;
    // TextWords counts from 1, so index 0 is skipped; the list's end also stops the loop when
    // WordCount is larger.
    for (int i = 1; i <= m.WordCount && i < m.TextWords.size(); ++i)
        words << m.TextWords[i];
    return words;
}

// The tile count and spans into the module's arrays, which prepare fills from index 1 to count.
struct TileArrays {
    int count;
    std::span<QString> parts, shuffled;
    std::span<int> order;
};

TileArrays tileArrays(int kind)
{
    auto& m = RORozoModule;
    switch (kind) {
    case Tile3x3: return {8, m.Tile3x3Parts, m.Tile3x3Shuffled, m.Tile3x3Order};
    case Tile4x4: return {15, m.Tile4x4Parts, m.Tile4x4Shuffled, m.Tile4x4Order};
    default: return {24, m.Tile5x5Parts, m.Tile5x5Shuffled, m.Tile5x5Order};
    }
}

bool isMovedMark(QChar c) { return QStringLiteral(".,-:;?!/").contains(c); }

// The width of a part in bold Arial 14, the measure the 1 in 3 cut is made with.
double oneInThreeWidth(const QString& part) { return textWidthTwips(font("Arial", 14, true), part); }

} // namespace

bool frmMagWS::prepare(int kind)
{
    auto& m = RORozoModule;
    if (kind <= Tile5x5) {
        // The same cut as the tile screens, into the shared tile arrays.
        const TileArrays a = tileArrays(kind);
        const QStringList parts = cuts::tiles(textWords(), a.count);
        // Places run from 1; places[i-1] is where tile i lands.
        const std::vector<int> places = places::drawPlaces(a.count, 1);
        // A copy of the parts only gives tiles_ its size; each entry is overwritten in shuffled
        // order below.
        tiles_ = QStringList(parts);
        for (int i = 1; i <= a.count; ++i) {
            a.parts[i] = parts[i - 1];
            const int r = places[i - 1];
            // Example: with tile 1 drawn to place 5, Shuffled[5] holds tile 1's text, Order[5] is
            // 1 and tiles_[4] is tile 1.
            a.shuffled[r] = parts[i - 1];
            a.order[r] = i;
            tiles_[r - 1] = parts[i - 1];
        }
        return true;
    }
    if (kind == GapFill) {
        const int words = m.WordCount;
        // At most 60 gaps are read.
        const int gaps = std::clamp(m.GapCount, 0, 60);
        sheetWords_ = textWords();
        // The empty extra entry takes a mark moved off a gap at the last word, since
        // sheetWords_[g] is the word after gap word g.
        sheetWords_ << QString();
        // One flag per sheet word, the extra entry included, so the flags and sheetWords_ share
        // indexes.
        moved_.assign(words + 1, false);
        gap_.assign(words + 1, false);
        QStringList answers;
        for (int k = 1; k <= gaps; ++k) {
            QString answer = m.GapWords[k];
            const int g = m.GapPositions[k];
            if (g >= 1 && g <= words) {
                gap_[g - 1] = true;
                // A mark at the end of a gap word moves in front of the next word, so the
                // answer in the bank is the word alone.
                if (!answer.isEmpty() && isMovedMark(answer.back())) {
                    const QChar mark = answer.back();
                    answer.chop(1);
                    // Example: gap word "dog." at position 3 gives the answer "dog", and the
                    // fourth word "ran" prints as ". ran".
                    sheetWords_[g] = mark + QLatin1Char(' ') + sheetWords_[g];
                    moved_[g] = true;
                }
            }
            // Every gap adds an answer, even one whose position is out of range, so the bank holds
            // exactly `gaps` entries.
            answers << answer;
        }
        bank_ = answers;
        // Places run from 0 here; answer i goes to bank_[places[i]].
        const std::vector<int> places = places::drawPlaces(gaps, 0);
        for (int i = 0; i < gaps; ++i)
            bank_[places[i]] = answers[i];
        return true;
    }
    parts_ = cuts::oneInThree(textWords(), &oneInThreeWidth);
    if (draws::differentTexts(parts_) < 3) {
        MsgBox("Cannot print 1 in 3 worksheet as too much of the text is the same.");
        // Returning false after the message stops the print; the kind is also withdrawn from the
        // choice.
        WithdrawWorksheetKind(OneInThree);
        return false;
    }
    Randomize();
    choices_.clear();
    for (int k = 0; k < parts_.size(); ++k) {
        // Three parts are drawn for part k; choices_[k] keeps their texts in the drawn order,
        // which printOneInThree labels a) to c).
        const auto drawn = draws::alternatives(parts_, k, 3);
        QStringList placed;
        for (int item : drawn->items)
            placed << parts_[item];
        choices_.push_back(placed);
    }
    return true;
}

void frmMagWS::printKind(int kind)
{
    if (kind <= Tile5x5)
        printTiles(kind);
    else if (kind == GapFill)
        printGapFill();
    else
        printOneInThree();
}

void frmMagWS::printTiles(int kind)
{
    PrinterCanvas& p = P();
    auto opening = [&p] {
        paper::spacingLine(p);
        p.setCurrentX(1000);
        p.setFontItalic(true);
        p.Print("Put the segments of text into the correct order.", true);
        p.setFontItalic(false);
        paper::emptyLine(p);
        p.setFontSize(11);
    };
    opening();
    for (int k = 1; k <= tiles_.size(); ++k) {
        const QString& entry = tiles_[k - 1];
        const int length = int(entry.size());
        // The height estimate is 250 per 80 characters plus two lines: 170 characters give 250 *
        // (2 + 2) = 1000, and a tile that would end past 15000 starts a new page under the
        // instruction.
        if (newPageBefore(p.CurrentY(), 250 * (length / 80 + 2), 15000))
            opening();
        paper::spacingLine(p);   // an empty line on the larger tiles: the same move
        paper::at(p, 800, QStringLiteral("......"), false);
        QStringList lines{entry};
        if (length > 80) {
            const sheettext::Wrapped wrapped = sheettext::wrap(entry, 80);
            // Eleven or more searches refuse the tile; throwing Drop abandons the print after the
            // message.
            if (wrapped.searches >= 11) {
                // A refusal, not a printer fault: the message says why and nothing more.
                MsgBox(QStringLiteral("The text in tile %1 is too long to be printed.").arg(k), vbOKOnly,
                       "Exercise cannot be printed.");
                throw Drop{};
            }
            lines = wrapped.lines;
        }
        // A line the count of characters lets through but the printable page does not is broken
        // by its width instead, and a line that would pass the foot goes onto the next page.
        const double room = paper::pageWidth(p) - 1400;
        const auto measure = [&p](const QString& s) { return p.TextWidth(s); };
        if (std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return measure(l) > room; }))
            lines = sheettext::fitLines(entry, room, measure);
        for (int l = 0; l < lines.size(); ++l) {
            // The first line is placed by the estimate above; each later line is checked against
            // the foot on its own.
            if (l > 0)
                lineOnPage();
            p.setCurrentX(1400);
            p.Print(lines[l], true);
        }
    }
}

void frmMagWS::printGapFill()
{
    PrinterCanvas& p = P();
    paper::spacingLine(p);
    p.setCurrentX(1000);
    p.setFontItalic(true);
    p.Print("Fill the gaps using the words below.", true);
    p.setFontItalic(false);
    paper::emptyLine(p);
    p.setFontSize(11);
    double x = 1000;
    // x and y are kept apart from the canvas and rounded, so each item starts exactly where the
    // last one ended.
    double y = roundHalfEven(p.CurrentY());
    auto put = [&p, &x, &y](const QString& item) {
        p.setCurrentX(x);
        p.setCurrentY(y);
        p.Print(item, false);
        x = roundHalfEven(x + p.TextWidth(item));
    };
    // The next line, `down` below this one, from `left`; a line that would pass the foot of the
    // page goes onto the next.
    auto nextLine = [this, &p, &x, &y](double left, double down) {
        x = left;
        y += down;
        p.setCurrentY(y);
        lineOnPage();
        // lineOnPage may turn the page, so y is read back from the canvas.
        y = roundHalfEven(p.CurrentY());
    };
    // An item wider than a whole line from `left` to `right` is cut over lines.
    auto putCut = [&](const QString& item, double left, double right) {
        const QStringList pieces =
            sheettext::fitLines(item, right - left, [&p](const QString& s) { return p.TextWidth(s); });
        for (int k = 0; k < pieces.size(); ++k) {
            if (k > 0)
                nextLine(left, 500);
            put(pieces[k]);
        }
    };
    for (int i = 0; i < sheetWords_.size(); ++i) {
        const QString& word = sheetWords_[i];
        // A gap shows two underscores per character and a blank: "dog" gives "______ ".
        const QString item = i < int(gap_.size()) && gap_[i]
                                 ? QStringLiteral("__").repeated(word.size()) + QLatin1Char(' ')
                                 : word + QLatin1Char(' ');
        // An item that would pass 10000 starts the next line at 1000; putCut then cuts only one
        // wider than the whole line.
        if (x + p.TextWidth(item) > 10000)
            nextLine(1000, 500);
        // A gap entry that also carries a moved mark prints the mark before its underscores.
        if (i < int(gap_.size()) && gap_[i] && moved_[i])
            put(word.left(1) + QLatin1Char(' '));
        putCut(item, 1000, 10000);
    }
    p.setFontBold(true);
    // The word bank prints bold, 800 below the text, from 1200 to 10200, with six blanks after
    // each answer.
    nextLine(1200, 800);
    for (const QString& answer : bank_) {
        const QString item = answer + QStringLiteral("      ");
        if (x + p.TextWidth(item) > 10200)
            nextLine(1200, 500);
        putCut(item, 1200, 10200);
    }
    p.setFontBold(false);
}

void frmMagWS::printOneInThree()
{
    PrinterCanvas& p = P();
    auto opening = [&p] {
        paper::spacingLine(p);
        p.setCurrentX(1000);
        p.setFontItalic(true);
        p.Print("Rebuild the text by choosing each time from the three alternatives.", true);
        p.setFontItalic(false);
        p.setFontSize(11);
    };
    opening();
    static const char* const labels[] = {"a) ", "b) ", "c) "};
    for (int k = 0; k < int(choices_.size()); ++k) {
        // With a height of 0 the page turns only once the current y has already passed 15000.
        if (newPageBefore(p.CurrentY(), 0, 15000))
            opening();
        paper::emptyLine(p);
        p.setCurrentX(800);
        p.setFont(font("Arial", 13, true));
        p.Print(printNumber(k + 1), false);
        p.setFont(font("Arial", 11));
        // A choice wider than the page goes on under itself; a line that would pass the foot
        // of the page goes onto the next.
        const double room = paper::pageWidth(p) - 1000 - 1300;
        for (int j = 0; j < 3; ++j) {
            const QStringList lines = sheettext::fitLines(QLatin1String(labels[j]) + choices_[k][j], room,
                                                          [&p](const QString& s) { return p.TextWidth(s); });
            for (int l = 0; l < lines.size(); ++l) {
                // The first line of choice a) stays on the line with the number; every other line
                // is checked against the foot.
                if (j > 0 || l > 0)
                    lineOnPage();
                paper::at(p, 1300, lines[l], true);
            }
        }
    }
}

RT_REGISTER_FORM(frmMagWS)
