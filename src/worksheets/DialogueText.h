#pragma once
// The gap cut of the dialogue sheets: a line's words with the punctuation that follows each,
// a punctuation mark being a separator of its own.
#include <QString>
#include <QStringList>

namespace dialoguetext {

struct GapLine {
    QStringList words;        // each without blanks or punctuation
    QStringList punctuation;  // [0] before the first word, [k] after word k (0..words.size())
};

// The state of the cut that carries from one line to the next and from one print to the next:
// whether the last character read was a punctuation mark.
struct GapCutState {
    bool previousPunctuation = false;
};

// Cuts at blanks, carriage returns (skipping the line feed after one) and the marks
// " ' . , : ; ! ? ¿ ¡ ( ) - /. A mark after a separator that was not a mark is written as a
// blank and the mark; any other mark alone. An apostrophe or a hyphen between two letters is no
// mark but part of its word ("It's", "Mae'r", "Qu'est-ce", "ar-lein").
GapLine gapCut(const QString& line, GapCutState& state);

// Whether word k (from 1) of a line is gapped at a level 0..3: never, every third from the
// first, two of every three, always; a word shorter than two characters never is.
bool gapped(int level, int k, const QString& word);

// A word as a gap: its first character, an underscore per character, its punctuation, a blank.
QString gapItem(const QString& word, const QString& punctuation);

} // namespace dialoguetext
