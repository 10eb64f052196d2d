/*
 * Constructs the hidden measuring form with an Arial 12 font and a 1500 by 1500 client area.
 */
#include "shell/frmFonts.h"

frmFonts::frmFonts() : Form(FormName)
{
    setFont(rt::font("Arial", 12));
    setClientSize(1500, 1500);
}

RT_REGISTER_FORM(frmFonts)
