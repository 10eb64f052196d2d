#pragma once
// The text rules of the worksheets: the dashed patterns, the card lines of a pairs sheet and
// the wrapping of long entries. Their words are cut as the activities cut them
// (activitykit::splitWords). Positions are counted from 1.
#include <QString>
#include <QStringList>

#include <functional>

namespace sheettext {

// The first blank at a position from `from` to `to` (clamped to the text), or 0.
int blankFrom(const QString& text, int from, int to);

// Every character the Type game asks a pupil to type (letters::isTypeable: ŵ ŷ Ŵ Ŷ too) as
// "_ ", an accent that follows one belonging to it, a blank as two blanks, any other character
// (æ œ ð þ, letters of other scripts, marks) as it is, followed by one blank.
QString typePattern(const QString& text);

using Measure = std::function<double(const QString&)>;

// A pairs card's text in a box 2500 wide: one line when it fits, else cut near the middle
// into two or three lines (a first line still too wide is cut again and its end goes on).
QStringList cardLines(const QString& text, const Measure& width, double box = 2500);

// A text broken at blanks into lines no wider than `width`, the blanks at a break left out;
// a word wider than `width` on its own is cut after as many characters as fit (at least
// one), and `wordCut` (when given) tells that one was. A text that fits is its one line.
QStringList fitLines(const QString& text, double width, const Measure& measure, bool* wordCut = nullptr);

// A long entry broken at blanks: the first break at the first blank from `width` on, each next
// one from `width` characters beyond the last; a search that would reach the last character
// fails unless it starts there. `searches` counts the searches made.
struct Wrapped {
    QStringList lines;
    int searches = 0;
};
Wrapped wrap(const QString& text, int width);

// A picture sheet's alternative cut in two: at the first blank from half its length less six
// (the blank ends the head), else at half its length.
std::pair<QString, QString> headAndTail(const QString& text);
// A dashed pattern cut in two: after the first pair of blanks whose first lies at `from` or
// later, else at half the length (rounded, a half to the even neighbour).
std::pair<QString, QString> patternHalves(const QString& pattern, int from);

} // namespace sheettext
