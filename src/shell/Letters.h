#pragma once
// The letters and digits a pupil types: the plain Latin letters, the digits and the accented
// letters of the Windows-1252 code page that have a lower and an upper case.
#include <QChar>

namespace letters {

// True for a to z, A to Z, 0 to 9, the capitals of codes 192 to 221 apart from Æ, Ð and ×, and
// the small letters of codes 223 to 255 apart from æ, ð, ÷ and þ. Everything else (blanks,
// punctuation, Þ þ Æ æ Ð ð, characters outside the code page) is shown and never typed.
bool isTypeable(QChar c);

} // namespace letters
