#include "shell/frmFonts.h"

frmFonts::frmFonts() : Form(FormName)
{
    setFont(rt::font("Arial", 12));
    setClientSize(1500, 1500);
}

RT_REGISTER_FORM(frmFonts)

double FitFontSize(const QString& text, double start, double limit, bool bold, bool boldBelow15)
{
    frmFonts& f = rt::F<frmFonts>();
    f.Load();
    double size = start;
    for (;;) {
        f.setFontSize(size);
        f.setFontBold(bold || (boldBelow15 && size < 15));
        if (f.TextWidth(text) <= limit || size <= 1)
            return size;
        size -= 1;
    }
}
