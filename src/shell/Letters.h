#pragma once
// The letters and digits a pupil types: the plain Latin letters, the digits, the accented
// letters of the Windows-1252 code page that have a lower and an upper case, and the Welsh
// ŵ and ŷ with their capitals.
#include <QChar>

namespace letters {

// True for a to z, A to Z, 0 to 9, the capitals of codes 192 to 221 apart from Æ, Ð and ×, the
// small letters of codes 223 to 255 apart from æ, ð, ÷ and þ, and ŵ ŷ Ŵ Ŷ (the Welsh letters
// with the circumflex of â ê î ô û, which the code page lacks). Everything else (blanks,
// punctuation, Þ þ Æ æ Ð ð, œ and the other characters outside the code page) is shown and
// never typed.
bool isTypeable(QChar c);

// The Welsh letters typed as the code page's accented ones are: ŵ and ŷ, each with its capital
// one code below it (Ŵ U+0174, Ŷ U+0176).
inline constexpr char16_t kWelshSmall[] = {u'\u0175', u'\u0177'};

} // namespace letters
