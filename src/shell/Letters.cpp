#include "shell/Letters.h"

namespace letters {

bool isTypeable(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9'))
        return true;
    // Codes 192 to 255 of the code page are the same characters as U+00C0 to U+00FF.
    if (u >= 192 && u <= 221)
        return u != 198 && u != 208 && u != 215;   // Æ Ð ×
    if (u >= 223 && u <= 255)
        return u != 230 && u != 240 && u != 247 && u != 254;   // æ ð ÷ þ
    return u >= u'\u0174' && u <= u'\u0177';   // Ŵ ŵ Ŷ ŷ
}

} // namespace letters
