#pragma once
// Numbers as exercise files print and read them, and the rounding the screens use.

#include <QString>

namespace rt {

// A number as a file line prints it: a blank (or "-") before, a blank after: " 5 ",
// "-3 ", " 2.5 ", " .5 ".
QString printNumber(double number);

// Lenient number reading: blanks, tabs and LFs anywhere are skipped; an optional sign,
// digits with at most one decimal point and an optional exponent (E or D) are read up to
// the first other character. No digits gives 0. " 12 " -> 12, "3abc" -> 3, "x" -> 0.
double val(const QString& text);

// True when the whole text (blanks around it allowed) is one number: "12", " -2.5 ".
bool isNumeric(const QString& text);

// Nearest integer, an exact half to the even neighbour (2.5 -> 2, 3.5 -> 4).
int roundHalfEven(double number);
// Largest integer not above the number (-2.5 -> -3).
int intFloor(double number);

}  // namespace rt
