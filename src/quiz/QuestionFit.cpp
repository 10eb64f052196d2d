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

} // namespace

int questionSize(const QString& text, const Measure& width, const Fits& fits)
{
    // One line, measured bold, while it nearly fits or is a single word; else several lines:
    // the largest size whose box holds the whole text and whose line holds every word.
    return int(textfit::fitInStages(text,
                                    {.start = kStart,
                                     .oneLine = kOneLine,
                                     .nearLimit = kNearlyOneLine,
                                     .restart = kWordStart,
                                     .wordLimit = kWordWidth,
                                     .boldBelowTwo = 15,
                                     .wholeFits = [&fits](double size, const textfit::LineWidth&) { return fits(size, size < 15); }},
                                    width));
}

int questionSize(const QString& text, double boxHeight)
{
    frmFonts& f = rt::F<frmFonts>();
    f.Load();
    f.setFontItalic(false);
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    const int size = questionSize(text, [&f](const QString& t, double s, bool bold) {
        f.setFontSize(s);
        f.setFontBold(bold);
        return f.TextWidth(t);
    }, [&shown, boxHeight](double s, bool bold) {
        return textfit::fitsBox(rt::font("Arial", s, bold), shown, kBoxWidth, boxHeight);
    });
    f.Unload();
    return size;
}

} // namespace questionfit
