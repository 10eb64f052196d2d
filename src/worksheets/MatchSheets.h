#pragma once
// What the Text and Picture Match sheets share: the items of the exercise, the Multi-Match
// alternatives and the pairs-card grid.
#include "runtime/Picture.h"
#include "runtime/Printer.h"

#include <QRectF>
#include <QSize>
#include <QStringList>

#include <optional>
#include <vector>

namespace matchsheets {

int itemCount();
QString fixedItem(int i);
QString jumbledItem(int i);
QString shuffledItem(int i);

// Every empty answer becomes one blank, in the exercise state.
void blankEmptyAnswers();
// The answers 0..N-1.
QStringList answers();
// Three different texts per item, its own answer among them in a random slot (the generator
// reseeded first); none when the answers hold fewer than three different texts.
std::optional<std::vector<QStringList>> alternatives();

// A picture of the exercise that cannot be shown (missing, or no picture this program can
// show): the print stops, and the message names the picture (`name`, its file's name).
struct PictureNotShown {
    QString name;
};
// The exercise's picture at `path` for a box of `shownAt` pixels on paper; throws
// PictureNotShown when it cannot be shown.
rt::Picture sheetPicture(const QString& path, QSize shownAt);
// Where a picture of `pixels` prints in `box`: its shape kept, as large as the box allows,
// centred across the box and, with `middle`, down it too (else at its top). A picture of no
// size fills the box.
QRectF fittedBox(QSize pixels, const QRectF& box, bool middle);

// The pairs grid: 8 rows of 4 cards, 2625 x 1850, from (500, 1000) to (11000, 15800).
void drawCardGrid(rt::PrinterCanvas& p);
// A card's text centred line by line in the 2500-wide band from x0, from y0 down, each
// further line 150 below the line end of the one before. A text whose lines would pass the
// band or the card's foot is broken at blanks within the band and shrunk as far as the card
// needs, never below 6 points; one too long even then ends in "…" at the card's foot.
void printCard(rt::PrinterCanvas& p, const QString& text, double x0, double y0);

// A text broken at blanks into lines no wider than `width` twips, at the largest size from
// `start` down at which the lines stand no taller than `height` twips, never below 6 points;
// the printer is left at that size. A text taller than the box even at 6 points is cut when
// `cut` says so: the lines the box holds, the last ending in "…" (`cut` then true); else it
// keeps every line.
struct BoxLines {
    double size = 0;
    QStringList lines;
    bool cut = false;
};
BoxLines fitToBox(rt::PrinterCanvas& p, const QString& text, double width, double height, double start, bool cut);

} // namespace matchsheets
