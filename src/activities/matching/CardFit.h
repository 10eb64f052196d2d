#pragma once
// Fitting a card's text to its face: the largest size from the face's start size down at which
// the text, broken at blanks, shows whole on the face, bold below 15 points, never below
// 6 points, cut with "…" (whole as the tooltip) when it still does not fit.
#include "runtime/Controls.h"

#include <QString>

namespace cardfit {

// One kind of card face: the size the fitting starts at and the face's size in twips.
struct CardFitting {
    double start;
    double faceWidth, faceHeight;
};

// The text pelmanism cards, both grids of one and two players.
inline constexpr CardFitting kText{24, 2415, 840};
// The answer faces of the picture and sound screens.
inline constexpr CardFitting kPicture1{20, 2415, 840};
inline constexpr CardFitting kPicture2{24, 2535, 840};
inline constexpr CardFitting kSound1{20, 2655, 840};
inline constexpr CardFitting kSound2{24, 2535, 960};
// The squares of three in a row.
inline constexpr CardFitting kSquare{18, 2055, 1155};

// What the fitting reached: the size, whether the face is bold and whether the text shows
// whole.
struct CardSize {
    double size;
    bool bold;
    bool fits;
};

// Gives the face `text` in Arial at its present place and the face's size, wrapping, at the
// largest size at which it shows whole.
CardSize fitFace(rt::Label& face, const QString& text, const CardFitting& c);

} // namespace cardfit
