#pragma once
// What the two mixed-words activities share and their rules: the text's words dealt into a
// shuffled bank, the answer and bank rows of words moved by dropping, and the typed check.
#include <QStringList>

#include <vector>

namespace mixwords {

// Words 1..WordCount of the exercise text, at [0..W-1].
QStringList textWords();
// Deals words 1..W into bank slots 1..W by rejection (a slot is drawn again until free) and
// writes MixedWords, MixedWordIndex and MixedWordUsed, each re-dimensioned 0..W.
void drawMixedWords();
// How many words from the start of `answer` are the words of `text`: exact and
// case-sensitive, stopping at the first difference or the end of the answer.
int rightFromStart(const QStringList& answer, const QStringList& text);

// Two rows of words, the answer and the bank, each holding its words at places 1..count.
class Rows {
public:
    enum Row { Answer = 1, Bank = 2 };

    // The bank holds `bank`; the answer is empty.
    void start(const QStringList& bank);
    const QStringList& words(Row r) const { return r == Answer ? answer_ : bank_; }

    // The word in place s of row `from` dropped on word t of row `to` (t from 1), or on that
    // row's box (t = 0): within a row it moves just before word t or to the end; into the
    // other row it goes before word t or at the end, and its own row closes up. False when
    // nothing changed.
    bool drop(Row from, int s, Row to, int t);

private:
    QStringList& list(Row r) { return r == Answer ? answer_ : bank_; }
    QStringList answer_, bank_;
};

// Text Mix's Check of a typed answer.
struct TypedCheck {
    int right = 0;       // typed words right from the start
    QString answer;      // the right words, each after three blanks, then two blanks
    QString bank;        // the bank slots not yet typed, each after three blanks, then three
                         // blanks; the load bank when nothing is right; only three blanks when
                         // everything is
};
// `typed` split at blanks and line breaks and compared with `text`; the bank is rebuilt from
// slots 1..W of MixedWords and MixedWordIndex (given at [0..W]).
TypedCheck checkTyped(const QString& typed, const QStringList& text, const std::vector<QString>& slotWords,
                      const std::vector<int>& slotIndex, const QString& loadBank);

} // namespace mixwords
