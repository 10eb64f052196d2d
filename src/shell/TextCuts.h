#pragma once
// Cutting the Mix & Gap text into the parts that the tile and 1 in 3 screens and sheets show:
// every part is its words, each after one blank.
#include <QStringList>

#include <functional>

namespace cuts {

// Words dealt in text order into `parts` parts of W / parts words, the first W mod parts parts
// with one word more.
QStringList tiles(const QStringList& words, int parts);

// The width of a text in twips, as the 1 in 3 alternatives show it (Arial 14 bold).
using Measure = std::function<double(const QString&)>;
// The 1 in 3 parts: a pass gathers words into a part while the part's width plus 2000 stays
// below the limit (a word always goes into an empty part). Passes run at 10000 twips, 9000 ...
// 5000, then 200 less each, until there are ten parts or every part holds one word.
QStringList oneInThree(const QStringList& words, const Measure& width);
// The limit of the pass after one at `limit`.
double nextLimit(double limit);

// Whether the character at `i` joins the letters on both sides of it into one word: an
// apostrophe (' or ’) as in "It's", "I'll" or "Mae'r", or a hyphen as in "Qu'est-ce",
// "well-known" or "ar-lein". It follows a letter (`afterLetter`) and a letter follows it, a
// letter being any character that `separates` does not take for the end of a word. Such a
// character is part of the word; any other apostrophe or hyphen (at a word's edge, or a dash
// between blanks) is punctuation.
bool joinsWord(const QString& text, qsizetype i, bool afterLetter,
               const std::function<bool(QChar)>& separates);

} // namespace cuts
