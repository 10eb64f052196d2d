#include "quiz/QuestionFit.h"

#include "shell/TextFit.h"
#include "shell/frmFonts.h"

namespace questionfit {

namespace {

constexpr int kStart = 20;
constexpr int kWordStart = 18;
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
    // One line, measured bold, while it nearly fits or is a single word; else several lines:
    // the first size whose band holds the whole text and whose line holds every word.
    return int(textfit::fitInStages(text,
                                    {.start = kStart,
                                     .oneLine = kOneLine,
                                     .nearLimit = kNearlyOneLine,
                                     .restart = kWordStart,
                                     .wordLimit = kWordWidth,
                                     .boldBelowTwo = 15,
                                     .wholeFits = [](double size, double w) { return w <= band(int(size)); }},
                                    width));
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
