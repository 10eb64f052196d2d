/*
 * Fits text to a card face by fixing the label at the card's size, wrapping Arial text and
 * shrinking it from c.start, bold under 15 points. It returns the size, the boldness and whether
 * all the text is shown.
 */
#include "activities/matching/CardFit.h"

#include "shell/TextFit.h"

namespace cardfit {

CardSize fitFace(rt::Label& face, const QString& text, const CardFitting& c)
{
    face.setAutoSize(false);
    face.setWordWrap(true);
    face.setFontName("Arial");
    face.Move(face.Left(), face.Top(), c.faceWidth, c.faceHeight);
    const double size = textfit::fitInBox(face, text, textfit::Shrink{.start = c.start, .boldBelow15 = true});
    return {size, face.FontBold(), face.Caption() == text};
}

} // namespace cardfit
