#pragma once
// Fitting a text to a width: one point smaller at a time until it fits (8 points tried on the
// way down), never below 6 points; a text that does not fit even then is cut with "…" and
// shows whole as its tooltip.
#include "runtime/Controls.h"

#include <QRectF>
#include <QSizeF>

#include <functional>

namespace textfit {

// The smallest size a fitted text takes.
inline constexpr double kFloor = rt::kSmallestFitted;

// The one shrinking rule every fitted text follows: the first size from `start` down, one
// point at a time and 8 points on the way (rt::nextSmallerSize), at which `fits` holds; 6
// points when it holds at none above. `fits` is
// asked at each size in turn, 6 points included, so that what it lays out while asking stands
// at the size returned.
double largestFitting(double start, const std::function<bool(double size)>& fits);

// Width in twips of a text on one line in Arial at a size, bold or regular.
using Measure = std::function<double(const QString& text, double size, bool bold)>;
// The measuring form's width.
double formWidth(const QString& text, double size, bool bold);

// A fit in two stages. Stage one lowers the size from `start` one point at a time while the
// text on one line is `oneLine` wide or wider but narrower than `nearLimit` (or is a single
// word), measured bold below `boldBelowOne` points. A text of two or more words that reaches
// `nearLimit` goes to stage two: the first size from `restart` down at which no word is wider
// than `wordLimit` and `wholeFits` (size, one-line width) holds, measured bold below
// `boldBelowTwo` points. Never below 6 points; words are the runs between blanks. The text's
// one-line width is measured only when `wholeFits` asks for it.
using LineWidth = std::function<double()>;
struct Stages {
    double start = 20;
    double oneLine = 0;
    double nearLimit = 0;
    double boldBelowOne = 1000;
    double restart = 18;
    double wordLimit = 0;
    double boldBelowTwo = 1000;
    std::function<bool(double size, const LineWidth& width)> wholeFits = {};
};
double fitInStages(const QString& text, const Stages& stages, const Measure& width = formWidth);

// Where the shrinking starts (0: the label's present size) and whether the text turns bold
// once it is below 15 points.
struct Shrink {
    double start = 0;
    bool boldBelow15 = false;
};

// By the label's own automatic size: the label shows `text` on one line, sized to it, and its
// font shrinks one point at a time while the label is wider than `limit` twips, down to 6
// points; a text still too wide is cut with "…" to fit `limit`. The label stays sized to its
// text at its left and top. Returns the size reached.
double shrinkLabel(rt::Label& label, const QString& text, double limit, Shrink how = {});

// By the measuring form: the size from `start` down, one point at a time, at which `text`
// measures no wider than `limit` twips in Arial, bold as given or once below 15 points;
// 6 points when it fits at no larger size.
double measuredSize(const QString& text, double start, double limit, bool bold = false, bool boldBelow15 = false);
// The measured size given to a label (bold as measured) with `text` shown on one line within
// `limit`, cut with "…" when it does not fit even at 6 points. Returns the size.
double fitMeasured(rt::Label& label, const QString& text, double start, double limit, bool bold = false,
                   bool boldBelow15 = false);

// `text` as it shows within `limit` twips in `font` on one line: whole when it fits, else cut
// at the end with "…".
QString elided(const rt::Font& font, const QString& text, double limit);
// Shows `text` in a label on one line within `limit` twips at the label's font: whole when it
// fits, else cut with "…" and whole as the label's tooltip.
void showOnOneLine(rt::Label& label, const QString& text, double limit);

// Shows `text` whole in the label's own box (its size, alignment and wrapping at blanks kept;
// inside a border, a pixel clear of it): the largest size from `start` points (0: the label's
// present size) down, one point at a time, at which it fits, never below 6 points; a bold text
// that does not fit even then takes regular letters at the largest size that shows it whole; a
// text that does not fit at all shows its longest start that fits with "…" and whole as the
// label's tooltip. For string-table texts, which differ in length from one output language to
// the next, and for every answer, card and caption a screen gives a box of its own. Returns the
// size reached.
double fitInBox(rt::Label& label, const QString& text, double start = 0);
// The same, bold below 15 points when `how` says so.
double fitInBox(rt::Label& label, const QString& text, Shrink how);

// Shows `text` whole in the label, broken at blanks, in the room from `top` down to `bottom` (in
// its container's twips; its left and width kept): at the label's present size where its lines
// stand there, the label rising towards `highest` as far as they need where they do not, and
// smaller (as fitInBox) only where even that room does not hold them. Where that is under 8
// points, the label first reaches down past `bottom` into the free room below it (freeBelow) as
// far as its lines at 8 points need. For a teacher's instructions above an activity. Returns the
// size reached.
double fitRising(rt::Label& label, const QString& text, double top, double bottom, double highest);
// How far below `bottom` the label's lines may reach in its container: two pixels above the
// first control (shown or not) in its column below `bottom`, above the bottom of a panel it
// stands on, or above its container's bottom edge; `bottom` itself where a control in its column
// reaches up past `bottom`.
double freeBelow(const rt::Label& label, double bottom);

// After a fit on one line has shrunk a label's text below `start` (or cut it), the label, now in
// its own box, shows it at the largest size from `start` down at which it shows whole there
// broken at blanks, when that is larger (bold below 15 points when `boldBelow15`).
void growInBox(rt::Label& label, const QString& text, double start, bool boldBelow15 = false);
// The same for a label sized to its one line by `shrinkLabel`, whose place is `box` (in its
// container's twips, a row of a list, say): when the box holds the text larger broken at
// blanks, or whole where the one line cut it, the label takes the box and shows it so; else it
// keeps its one-line box. Returns whether it took the box.
bool growInto(rt::Label& label, const QString& text, const QRectF& box, double start, bool boldBelow15 = false);

// Whether `text` in `font` lies whole within a box of `width` x `height` twips as a label draws
// it, broken at blanks: every line with its ascent and descent.
bool fitsBox(const rt::Font& font, const QString& text, double width, double height);
// The size in twips of `text` in `font` broken at blanks within `width` twips (its widest
// line, and its height down to the last line's descent) when it lies within `limit`; else the
// size of a start of it that already passes `limit`, as the whole does, which spares laying out
// the rest of a long text.
QSizeF wrappedWithin(const rt::Font& font, const QString& text, double width, const QSizeF& limit);
// The height in twips of `text` in `font` broken at blanks within `width` twips, down to the
// last line's descent.
double wrappedHeight(const rt::Font& font, const QString& text, double width);
// How many characters the box fits above have laid out on this thread so far: what fitting a
// long text costs, counted alike on every machine.
qsizetype laidOutCharacters();

// The limits of a fit in two stages, in twips. Stage one lowers the size one point at a time
// while the text on one line is `oneLine` wide or wider but narrower than `nearLimit`. A text
// of two or more words that reaches `nearLimit` goes to stage two: from `restart` down, one
// point at a time, until no word is wider than `wordLimit` and the estimated height, 30 twips
// per point for each line (one line per `wrapWidth` of one-line width, plus one), is at most
// `heightLimit`. Stage two measures bold; stage one bold only below `boldBelow` points.
struct TwoStage {
    double oneLine;
    double nearLimit;
    double wordLimit;
    double wrapWidth;
    double heightLimit;
    double boldBelow = 1000;
    double start = 20;
    double restart = 18;
    // Stage two by the one-line width instead of the line estimate (when lineLimit > 0): the
    // size goes down while a word is wider than `wordLimit`, the one-line width is above
    // `lineLimit`, or above `midLine` while the size is above `midSize`; measured bold only
    // below `boldBelow` points.
    double lineLimit = 0;
    double midLine = 0;
    double midSize = 0;
    // Stage two by the box the text shows in instead (when boxWidth > 0): the largest size
    // from `restart` down at which no word is wider than `wordLimit` and the text, broken at
    // blanks, fits `boxWidth` x `boxHeight`; measured bold below `boldBelow` points.
    double boxWidth = 0;
    double boxHeight = 0;
};
// The size the two stages reach for `text` in Arial (widths rounded to whole twips), never
// below 6 points. Words are the runs between blanks.
double twoStageSize(const QString& text, const TwoStage& limits);

// Where the text a label shows ends, broken at blanks within its width: its top (inside a
// border) and the height of its lines down to the last line's descent, in its container's twips.
// What follows a teacher's instructions starts below it.
double textBottom(const rt::Label& label);

// Shows `text` whole in a read-only text box of several lines, within the room from `highest`
// down to `lowest` (in its container's twips; its left and width kept): at its present size and
// place where they hold it; else the box grows down towards `lowest`, then up towards `highest`,
// as far as its lines need; its letters get smaller (as fitInBox, from `start` points) only where
// even all that room does not hold them, and a text that does not fit at 6 points takes a
// vertical scroll bar. The box's own `start` and height are where each fit begins, so that a
// shorter text, or a wider box, takes its design look again. Returns the size reached.
double fitTextBox(rt::TextBox& box, const QString& text, double start, double designTop, double designHeight,
                  double highest, double lowest);

// fitRising for a teacher's instructions, 7 points tried on the way down as well: a long
// instruction that the room holds whole at 7 points is not drawn smaller, whatever size the
// label starts from. Returns the size reached.
double fitInstructions(rt::Label& label, const QString& text, double top, double bottom, double highest);

// fitInstructions where the screen has room below the band: when the band down to `bottom`
// shows the text only under 8 points, the label reaches down towards `lowest` as far as its
// lines at 8 points need (all the way when even that is too little), and what stands below it
// is to move down by as much. Returns the size reached.
double fitInstructionsWithRoomBelow(rt::Label& label, const QString& text, double top, double bottom,
                                    double highest, double lowest);

// Every push button of `in` (its frames and picture boxes too) whose caption its box shows only
// below the button's own size, broken at blanks, grows sideways into the free room beside it,
// as far as the caption needs at that size: about its centre, a little clear of every other
// control in its container (shown or not, as one shown later would otherwise lie under it), of
// its container's edges and of a panel it stands on. A caption still too wide for all that room
// then shrinks as every caption does.
void widenButtons(rt::Container& in);

} // namespace textfit
