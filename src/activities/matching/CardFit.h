#pragma once
// Fitting a pelmanism card's text to its face: one line from the start size, or two lines from
// 15 points down, never below 6 points, cut with "…" (whole as the tooltip) when it still does
// not fit.
#include "runtime/Controls.h"

#include <QString>

namespace cardfit {

// The constants of one kind of card face. Widths are in twips.
struct CardFitting {
    double start;           // size the fitting starts at
    double oneLine;         // the text fits on one line under this width
    double step;            // under this width it loses a point on one line
    double wordLimit;       // on two lines every word is at most this wide
    double twoLines;        // on two lines the whole text is at most this wide
    double thirteenRule;    // when not 0: above 13 points the whole text must stay under this
    double faceWidth, faceHeight;
};

// The text pelmanism cards, both grids of one and two players.
inline constexpr CardFitting kText{24, 2300, 2600, 2200, 3899, 2300, 2415, 840};
// The answer faces of the picture and sound screens.
inline constexpr CardFitting kPicture1{20, 2300, 2600, 2200, 3900, 0, 2415, 840};
inline constexpr CardFitting kPicture2{24, 2300, 2600, 2300, 4000, 0, 2535, 840};
inline constexpr CardFitting kSound1{20, 2500, 2700, 2400, 4000, 0, 2655, 840};
inline constexpr CardFitting kSound2{24, 2300, 2600, 2300, 4000, 0, 2535, 960};
// The squares of three in a row.
inline constexpr CardFitting kSquare{18, 1950, 2100, 1950, 3999, 0, 2055, 1155};

// What the fitting reached: the size, whether the face is bold (below 15 points) and whether
// the text fits at that size.
struct CardSize {
    double size;
    bool bold;
    bool fits;
};

// The size `text` takes on a card face, measured on the text-measuring form.
CardSize fitSize(const QString& text, const CardFitting& c);

// Gives the face `text` at its fitted size in Arial, wrapping, at its present place and the
// face size, one point smaller at a time while its wrapped lines would run past the face; a
// text that does not show whole even at 6 points is cut with "…" and shows whole as the face's
// tooltip.
CardSize fitFace(rt::Label& face, const QString& text, const CardFitting& c);

} // namespace cardfit
