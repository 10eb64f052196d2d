/*
 * Holds the dialogue worksheet window, which offers seven sheets built from the exercise's A and B
 * lines. The lines are cut into words and checked against the word limit both before the
 * confirmation and again in prepare. prepare fills the working data for the chosen kind: shuffled
 * lines, word lists, half-line splits and ending order, or gapped lines. printKind then writes the
 * shared instruction and the kind's pages from that data. The gap cut's state is kept in one
 * static object for the whole run of the program. A gap print sets the exercise's gap level, and
 * afterPrint sets it back to 1 afterwards.
 */
#include "worksheets/frmDialWS.h"

#include "runtime/Services.h"
#include "shell/DialogueLimit.h"
#include "shell/Places.h"
#include "shell/RORozoModule.h"
#include "worksheets/SheetText.h"

using namespace rt;

namespace {

// The four gap kinds follow GapLevel0 as indices 3 to 6, so kind − GapLevel0 gives gap levels 0 to
// 3.
enum Kind { LineJumble, HalfLines, WordJumble, GapLevel0 };

// Whether the last character of the gap cut was a punctuation mark outlives every print and
// every opening of the window while the program runs.
dialoguetext::GapCutState& gapCutState()
{
    // A function-local static is built on its first call and kept until the program ends.
    static dialoguetext::GapCutState state;
    return state;
}

// The lines in dialogue order, each with its name as the front page numbers it ("2 B").
struct NamedLine {
    QString name;
    QString text;
};
std::vector<NamedLine> namedLines()
{
    const auto& m = RORozoModule;
    // At most seven lines per speaker are read.
    const int a = std::clamp(m.SpeakerACount, 0, 7);
    const int b = std::clamp(m.SpeakerBCount, 0, 7);
    std::vector<NamedLine> lines;
    // The speakers' lines interleave: with 3 A lines and 2 B lines the order is 1 A, 1 B, 2 A, 2
    // B, 3 A.
    for (int i = 0; i < std::max(a, b); ++i) {
        if (i < a)
            lines.push_back({QStringLiteral("%1 A").arg(i + 1), m.SpeakerALines[i]});
        if (i < b)
            lines.push_back({QStringLiteral("%1 B").arg(i + 1), m.SpeakerBLines[i]});
    }
    return lines;
}

// Even positions are labelled as A and odd positions as B.
QString speaker(int line, const char* a, const char* b) { return QString::fromLatin1(line % 2 == 0 ? a : b); }

const KindChoiceForm::Table& table()
{
    // The five lines are the four sides of the box from 120 to 6840 across and 120 to 4200 down,
    // plus a divider at 3480. With no unavailable test, no kind is disabled at load.
    static const KindChoiceForm::Table t{
        {"Dialogue Worksheets", "frmDialogueIn", "frmDialFront2",
         QRectF(3360, 3720, 375, 375), QRectF(3720, 3720, 495, 375), QRectF(4200, 3720, 375, 375),
         QRectF(5160, 3600, 1335, 495), QRectF(10320, 7560, 1335, 495),
         {QRectF(QPointF(120, 120), QPointF(6840, 120)), QRectF(QPointF(6840, 120), QPointF(6840, 4200)),
          QRectF(QPointF(120, 4200), QPointF(6840, 4200)), QRectF(QPointF(120, 120), QPointF(120, 4200)),
          QRectF(QPointF(120, 3480), QPointF(6840, 3480))}},
        {
            {"Line Jumble", "Number the lines of the dialogue in the correct order.", 240, 1695, 240,
             QRectF(240, 4440, 2055, 3375), ":/worksheets/dial0.png"},
            {"Half Lines", "Match the beginnings and ends of each line of dialogue.", 600, 1695, 720,
             QRectF(2520, 4440, 2055, 3375), ":/worksheets/dial1.png"},
            {"Word Jumble", "Put the words of each line in the correct order.", 1080, 1695, 1200,
             QRectF(4800, 4440, 2055, 3375), ":/worksheets/dial2.png"},
            {"Gap Dialogue 0", "Print out the full dialogue with no gaps.", 1440, 2055, 1560,
             QRectF(7200, 240, 2055, 3375), ":/worksheets/dial3.png"},
            {"Gap Dialogue 1/3", "Every third word is gapped. The first letter for each gap is given.", 1800, 2175,
             1920, QRectF(9480, 240, 2055, 3375), ":/worksheets/dial4.png"},
            {"Gap Dialogue 2/3", "2 out of every 3 words is gapped. The first letter of each gap is given.", 2280,
             2175, 2400, QRectF(7200, 3960, 2055, 3375), ":/worksheets/dial5.png"},
            {"Gap Dialogue 3/3", "Every word is gapped. The first letter of each gap is given.", 2760, 2175, 2880,
             QRectF(9480, 3960, 2055, 3375), ":/worksheets/dial6.png"},
        },
        375, 2640, 6720, QRectF(2040, 3660, 1215, 615), nullptr};
    return t;
}

} // namespace

frmDialWS::frmDialWS() : KindChoiceForm(FormName, table()) {}

bool frmDialWS::tooManyWords(int kind, const QString& line, int words)
{
    // Returns false so that the caller can return it and end the run, after the kind has been
    // withdrawn.
    MsgBox(dialoguelimit::tooManyWords(line, words), vbOKOnly, "Too Many Words.");
    WithdrawWorksheetKind(kind);
    return false;
}

// The words of each line as the kind cuts them, counted before the print is confirmed: a line
// too long is named, and nothing is asked.
bool frmDialWS::beforeConfirm(int kind)
{
    // Line Jumble keeps each line whole, so its words are not counted.
    if (kind == LineJumble)
        return true;
    // A copy: the print cuts again from the same state.
    dialoguetext::GapCutState state = gapCutState();
    for (const NamedLine& line : namedLines()) {
        int words = int(sheettext::blankCut(line.text).size());
        // The gap cut makes more words of a line than the blank cut when marks join them.
        if (kind >= GapLevel0)
            words = std::max(words, int(dialoguetext::gapCut(line.text, state).words.size()));
        // The first line over the limit ends the check and is named by its number and speaker.
        if (words > dialoguelimit::kMaxWords)
            return tooManyWords(kind, line.name, words);
    }
    return true;
}

bool frmDialWS::prepare(int kind)
{
    const auto& m = RORozoModule;
    const int a = std::clamp(m.SpeakerACount, 0, 7);
    const int b = std::clamp(m.SpeakerBCount, 0, 7);
    const std::vector<NamedLine> named = namedLines();
    lines_.clear();
    for (const NamedLine& line : named)
        lines_ << line.text;
    const int n = int(lines_.size());
    // The jumble kinds put the title at 1000. The others place it after the spacing line.
    titleTop_ = kind == LineJumble || kind == WordJumble ? 1000 : -1;

    if (kind == LineJumble) {
        Randomize();
        QStringList byArrays;
        // The source order is every A line and then every B line, not the interleaved order used
        // elsewhere. Line i of that order goes to position places[i].
        for (int i = 0; i < a; ++i)
            byArrays << m.SpeakerALines[i];
        for (int i = 0; i < b; ++i)
            byArrays << m.SpeakerBLines[i];
        jumbledLines_ = QStringList(byArrays);
        const std::vector<int> places = places::drawPlaces(n, 0);
        for (int i = 0; i < n; ++i)
            jumbledLines_[places[i]] = byArrays[i];
        return true;
    }
    if (kind >= GapLevel0)
        RORozoModule.GapDialogueLevel = kind - GapLevel0;

    const bool gaps = kind >= GapLevel0;
    gapLevel_ = gaps ? kind - GapLevel0 : 0;
    words_.clear();
    gapLines_.clear();
    for (int i = 0; i < n; ++i) {
        const QString& line = lines_[i];
        if (!gaps)
            Randomize();
        words_.push_back(sheettext::blankCut(line));
        if (words_.back().size() > dialoguelimit::kMaxWords)
            return tooManyWords(kind, named[size_t(i)].name, int(words_.back().size()));
        if (!gaps)
            continue;
        // The shared state is used here rather than a copy, so the cut's state carries from line
        // to line and into later prints.
        gapLines_.push_back(dialoguetext::gapCut(line, gapCutState()));
        if (gapLines_.back().words.size() > dialoguelimit::kMaxWords)
            return tooManyWords(kind, named[size_t(i)].name, int(gapLines_.back().words.size()));
    }
    if (gaps)
        return true;
    if (kind == HalfLines) {
        split_.clear();
        for (const QStringList& w : words_) {
            const int count = int(w.size());
            // The split is the number of words in the first half. Lines with fewer than 3 words
            // split after their first word. For 5 words the split is RandomBelow(4) + 1.
            split_.push_back(count < 3 ? 1 : RandomBelow(count - 1) + 1);
        }
        // endings_ holds the line indices in the order their endings are listed.
        endings_ = places::itemsAt(places::drawPlaces(n, 0));
        return true;
    }
    for (QStringList& w : words_) {
        QStringList placed = w;
        // Word k moves to position places[k] of the line's shuffled copy.
        const std::vector<int> places = places::drawJumble(w);
        for (int k = 0; k < w.size(); ++k)
            placed[places[k]] = w[k];
        w = placed;
    }
    return true;
}

void frmDialWS::opening(int kind)
{
    PrinterCanvas& p = P();
    static const char* const instructions[] = {
        "Number the lines of the dialogue to put them in the correct order.",
        "Match the beginnings and ends of each line of the dialogue.",
        "Unscramble the words for each line of the dialogue and re-write them in the correct order.",
        "Fill the gaps in each line of the dialogue."};
    const bool jumble = kind == LineJumble || kind == WordJumble;
    paper::spacingLine(p);
    if (jumble)
        paper::emptyLine(p);
    p.setCurrentX(1000);
    p.setFontItalic(true);
    // All four gap kinds share the fourth instruction.
    p.Print(instructions[std::min(kind, 3)], true);
    p.setFontItalic(false);
    // The jumble kinds get an empty line before and two after the instruction, whereas the other
    // kinds get one after.
    for (int i = jumble ? 2 : 1; i > 0; --i)
        paper::emptyLine(p);
}

void frmDialWS::printKind(int kind)
{
    // Only a gap print that returns sets printed_, so afterPrint touches the gap level only after
    // one.
    printed_ = false;
    opening(kind);
    switch (kind) {
    case LineJumble: printLineJumble(); break;
    case HalfLines: printHalfLines(); break;
    case WordJumble: printWordJumble(); break;
    default: printGaps(); printed_ = true; break;
    }
}

void frmDialWS::afterPrint()
{
    if (printed_)
        RORozoModule.GapDialogueLevel = 1;
}

namespace {

// The right edge of every dialogue sheet's text: as far from the page's edge as the left margin.
double rightEdge(PrinterCanvas& p) { return paper::pageWidth(p) - 1000; }

// Text from `x` on, broken at blanks onto further lines from `x` so that no word passes the
// right edge; the last line ends with a line end. `room` runs before every further line.
void fitted(PrinterCanvas& p, double x, const QString& text, const std::function<void()>& room)
{
    const QStringList lines =
        sheettext::fitLines(text, rightEdge(p) - x, [&p](const QString& s) { return p.TextWidth(s); });
    for (int k = 0; k < lines.size(); ++k) {
        // Callers pass lineOnPage, so each continuation line may start a new page first.
        if (k > 0)
            room();
        paper::at(p, x, lines[k], true);
    }
}

} // namespace

void frmDialWS::printLineJumble()
{
    PrinterCanvas& p = P();
    const QString dots = QStringLiteral("......  ");
    for (const QString& line : jumbledLines_) {
        // A 6-point empty line gives a small gap before each 12-point line.
        p.setFontSize(6);
        paper::emptyLine(p);
        p.setFontSize(12);
        // A long line goes on under its own start, beside the dots.
        const double indent = 1000 + p.TextWidth(dots);
        const QStringList lines =
            sheettext::fitLines(line, rightEdge(p) - indent, [&p](const QString& s) { return p.TextWidth(s); });
        lineOnPage();
        // value(0) gives an empty text if there are no lines, so an empty line still prints its
        // dots.
        paper::at(p, 1000, dots + lines.value(0), true);
        for (int k = 1; k < lines.size(); ++k) {
            lineOnPage();
            paper::at(p, indent, lines[k], true);
        }
        p.setFontSize(10);
        paper::spacingLine(p);
    }
}

namespace {

QString joined(const QStringList& words, int from, int to)
{
    // Each word is preceded by two blanks. For example, the words Hi, there, Ann from 0 to 2 give
    // "  Hi  there". A `to` beyond the list stops at its end.
    QString out;
    for (int k = from; k < to && k < words.size(); ++k)
        out += QStringLiteral("  ") + words[k];
    return out;
}

void speakerLabel(PrinterCanvas& p, const QString& label)
{
    p.setCurrentX(800);
    p.setFontBold(true);
    p.Print(label, false);
    p.setFontBold(false);
    // Bold covers only the label, and the line's text starts at 1300.
    p.setCurrentX(1300);
}

} // namespace

void frmDialWS::printHalfLines()
{
    PrinterCanvas& p = P();
    const auto room = [this] { lineOnPage(); };
    for (int i = 0; i < int(lines_.size()); ++i) {
        p.setFontSize(6);
        paper::emptyLine(p);
        p.setFontSize(12);
        lineOnPage();
        speakerLabel(p, speaker(i, "A : ", "B : "));
        const QStringList& w = words_[i];
        const QString first = joined(w, 0, split_[i]);
        // A one-word line has no ending to match, so it gets no dots.
        fitted(p, p.CurrentX(), w.size() < 2 ? first : first + QStringLiteral(" ....."), room);
    }
    p.setCurrentY(p.CurrentY() + 1000);
    int number = 0;
    for (int line : endings_) {
        const QStringList& w = words_[line];
        // Lines without an ending are skipped before numbering, so the printed numbers run on
        // without gaps.
        if (w.size() < 2)
            continue;
        p.setFontSize(6);
        paper::emptyLine(p);
        p.setFontSize(12);
        lineOnPage();
        paper::at(p, 1500, QString::number(++number) + QStringLiteral(". "), false);
        fitted(p, 2000, joined(w, split_[line], int(w.size())), room);
    }
}

void frmDialWS::printWordJumble()
{
    PrinterCanvas& p = P();
    const int right = paper::pageWidth(p) - 1000;
    for (int i = 0; i < int(lines_.size()); ++i) {
        p.setFontSize(6);
        paper::emptyLine(p);
        p.setFontSize(12);
        lineOnPage();
        speakerLabel(p, speaker(i, "A :", "B :"));
        // Each item prints one blank but is measured with two, so the wrap allows a blank's width
        // more than is printed.
        for (const QString& word : words_[i])
            onLine(QLatin1Char(' ') + word, p.TextWidth(QStringLiteral("  ") + word), right);
        p.setFontSize(10);
        paper::spacingLine(p);
        p.setFontSize(12);
        lineOnPage();
        // The row of dots under the jumbled words is where the pupil writes the line in order.
        paper::at(p, 1300, QString(138, QLatin1Char('.')), true);
    }
}

// `item` on the line when its `width` ends before `right`, else on the next line, 500 below,
// from 1300; an item wider than that whole line is broken onto as many lines as it needs.
void frmDialWS::onLine(const QString& item, double width, double right)
{
    PrinterCanvas& p = P();
    const auto nextLine = [&] {
        p.setCurrentY(p.CurrentY() + 500);
        lineOnPage();
        p.setCurrentX(1300);
    };
    // The check against the right edge uses >=, so an item ending exactly at the edge moves to the
    // next line.
    if (width < right - 1300) {
        if (p.CurrentX() + width >= right)
            nextLine();
        p.Print(item, false);
        return;
    }
    // The pieces are one narrower than the space from 1300 to the right edge. The first piece
    // stays on the current line only when that line is still at 1300.
    const QStringList pieces = sheettext::fitLines(item, right - 1300 - 1, [&p](const QString& s) { return p.TextWidth(s); });
    for (int k = 0; k < pieces.size(); ++k) {
        if (k > 0 || p.CurrentX() > 1300)
            nextLine();
        p.Print(pieces[k], false);
    }
}

void frmDialWS::printGaps()
{
    PrinterCanvas& p = P();
    const int right = paper::pageWidth(p) - 1000;
    for (int i = 0; i < int(gapLines_.size()); ++i) {
        const dialoguetext::GapLine& line = gapLines_[i];
        p.setFontSize(6);
        paper::emptyLine(p);
        p.setFontSize(16);
        lineOnPage();
        speakerLabel(p, speaker(i, "A : ", "B : "));
        if (!line.words.isEmpty())
            p.Print(line.punctuation[0], false);
        for (int k = 1; k <= line.words.size(); ++k) {
            const QString& word = line.words[k - 1];
            // value returns an empty text when word k has no marks stored after it.
            const QString& marks = line.punctuation.value(k);
            // The gap level and the word's position decide whether the word is gapped. An ungapped
            // word prints with its marks between blanks.
            const QString item = dialoguetext::gapped(gapLevel_, k, word)
                                     ? dialoguetext::gapItem(word, marks)
                                     : QLatin1Char(' ') + word + marks + QLatin1Char(' ');
            onLine(item, p.TextWidth(item), right);
        }
        p.setFontSize(14);
        // The 14-point spacing line sets the gap between one dialogue line and the next.
        paper::spacingLine(p);
    }
}

RT_REGISTER_FORM(frmDialWS)
