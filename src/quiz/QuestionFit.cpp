#include "quiz/QuestionFit.h"

#include "shell/TextFit.h"
#include "shell/frmFonts.h"

#include <QRegularExpression>

#include <algorithm>

namespace questionfit {

namespace {

constexpr int kStart = 20;
constexpr int kWordStart = 18;
constexpr int kFloor = int(textfit::kFloor);
constexpr double kOneLine = 8200;      // fits its line as it stands
constexpr double kNearlyOneLine = 8500;
constexpr double kWordWidth = 8000;   // the widest word a line takes

// The widest the whole text may measure at a size and still wrap into the box.
double band(int size)
{
    if (size >= 16)
        return 8000;
    if (size >= 12)
        return 22999;
    if (size >= 10)
        return 29999;
    if (size >= 8)
        return 37999;
    return 45999;
}

} // namespace

int questionSize(const QString& text, const Measure& width)
{
    int size = kStart;
    // One line, measured bold: shrink while it nearly fits, or while it is a single word.
    const QStringList words = text.split(QRegularExpression(QStringLiteral(" +")), Qt::SkipEmptyParts);
    for (;;) {
        const double w = width(text, size, true);
        if (w < kOneLine)
            return size;
        if (w >= kNearlyOneLine && words.size() > 1)
            break;
        if (size <= kFloor)
            return kFloor;
        --size;
    }
    // Several lines: the first size whose band holds the whole text and whose line holds
    // every word.
    for (size = kWordStart; size > kFloor; --size) {
        const bool bold = size < 15;
        if (width(text, size, bold) > band(size))
            continue;
        if (std::all_of(words.begin(), words.end(),
                        [&](const QString& word) { return width(word, size, bold) <= kWordWidth; }))
            return size;
    }
    return kFloor;
}

int questionSize(const QString& text)
{
    frmFonts& f = rt::F<frmFonts>();
    f.Load();
    f.setFontItalic(false);
    const int size = questionSize(text, [&f](const QString& t, double s, bool bold) {
        f.setFontSize(s);
        f.setFontBold(bold);
        return f.TextWidth(t);
    });
    f.Unload();
    return size;
}

} // namespace questionfit
