#include "activities/matching/CardFit.h"

#include "shell/TextFit.h"
#include "shell/frmFonts.h"

#include <QFontMetricsF>

#include <algorithm>

using namespace rt;

namespace cardfit {

namespace {

const QChar kEllipsis(0x2026);

double smaller(double size) { return std::max(textfit::kFloor, size - 1); }

// The places where a blank follows a non-blank character.
int wordEnds(const QString& text)
{
    int ends = 0;
    for (qsizetype i = 1; i < text.size(); ++i)
        if (text[i] == u' ' && text[i - 1] != u' ')
            ++ends;
    return ends;
}

// The measuring form at a size, bold as asked.
class Measure {
public:
    explicit Measure(double start) : f_(F<frmFonts>())
    {
        f_.Load();
        f_.setFont(font("Arial", start));
    }
    void setSize(double size) { f_.setFontSize(size); }
    void setBold(bool bold) { f_.setFontBold(bold); }
    double size() const { return f_.Font().Size; }
    double width(const QString& text) const { return f_.TextWidth(text); }

private:
    frmFonts& f_;
};

// Two lines hold the text: every word within the word limit and the whole within the two-line
// width (and, with the thirteen-point rule, under its width while above 13 points).
bool fitsTwoLines(const Measure& m, const QStringList& words, const QString& text, const CardFitting& c)
{
    for (const QString& w : words)
        if (m.width(w) > c.wordLimit)
            return false;
    const double whole = m.width(text);
    if (whole > c.twoLines)
        return false;
    return c.thirteenRule <= 0 || m.size() <= 13 || whole < c.thirteenRule;
}

// The face shows `text` whole in its font: wrapped at blanks within its width, no word wider
// than a line, and no more lines than its height holds.
bool showsWhole(const Label& face, const QString& text)
{
    const double border = face.BorderStyle() ? 2 * kTwipsPerPixel : 0;
    const double w = px(face.Width() - border), h = px(face.Height() - border);
    QFontMetricsF fm(face.Font().toQFont(), &measureDevice());
    const QRectF r = fm.boundingRect(QRectF(0, 0, w, 1e6), Qt::TextWordWrap | Qt::AlignHCenter | Qt::AlignTop, text);
    return r.width() <= w + 0.01 && r.height() <= h + 0.01;
}

} // namespace

CardSize fitSize(const QString& text, const CardFitting& c)
{
    Measure m(c.start);
    for (;;) {
        const double width = m.width(text);
        const double size = m.size();
        if (width < c.oneLine)
            return {size, size < 15, true};
        if (size <= textfit::kFloor)
            return {size, size < 15, false};
        if (width < c.step) {
            m.setSize(smaller(size));
            if (m.size() < 15)
                m.setBold(true);
            continue;
        }
        if (wordEnds(text) == 0) {
            // One long word: a point off without turning bold.
            m.setSize(smaller(size));
            continue;
        }
        // Two lines, from 15 points down.
        const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
        m.setSize(15);
        m.setBold(false);
        for (;;) {
            if (fitsTwoLines(m, words, text, c))
                return {m.size(), m.size() < 15, true};
            if (m.size() <= textfit::kFloor)
                return {m.size(), true, false};
            m.setSize(smaller(m.size()));
            if (m.size() < 15)
                m.setBold(true);
        }
    }
}

CardSize fitFace(Label& face, const QString& text, const CardFitting& c)
{
    CardSize fitted = fitSize(text, c);
    face.setAutoSize(false);
    face.setWordWrap(true);
    face.setFontName("Arial");
    face.Move(face.Left(), face.Top(), c.faceWidth, c.faceHeight);
    auto apply = [&] {
        face.setFontSize(fitted.size);
        face.setFontBold(fitted.bold);
    };
    apply();
    // A size the measuring allows may still wrap onto more lines than the face holds (or a bold
    // word may run past it): the face shrinks on until it shows the text whole.
    while (!showsWhole(face, text) && fitted.size > textfit::kFloor) {
        fitted.size = smaller(fitted.size);
        fitted.bold = fitted.size < 15;
        apply();
    }
    // Still too long at the floor: cut at the end until the rest and "…" show whole.
    QString shown = text;
    if (!showsWhole(face, text)) {
        // The longest start that shows whole with "…" after it, found by halving, so that a
        // text of many thousand characters is measured a few dozen times.
        auto startOf = [&text](qsizetype n) {
            QString cut = text.left(n);
            while (cut.endsWith(u' '))
                cut.chop(1);
            return cut;
        };
        qsizetype fitting = 0, tooLong = text.size();
        for (qsizetype n = 16; n < tooLong; n *= 2) {
            if (!showsWhole(face, startOf(n) + kEllipsis)) {
                tooLong = n;
                break;
            }
            fitting = n;
        }
        while (tooLong - fitting > 1) {
            const qsizetype n = fitting + (tooLong - fitting) / 2;
            (showsWhole(face, startOf(n) + kEllipsis) ? fitting : tooLong) = n;
        }
        shown = startOf(fitting) + kEllipsis;
    }
    face.setCaption(shown);
    face.setToolTipText(shown == text ? QString() : text);
    fitted.fits = shown == text;
    return fitted;
}

} // namespace cardfit
