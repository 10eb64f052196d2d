/*
 * Cuts a dialogue line into words and the punctuation after each, decides which words become gaps,
 * and builds the printed form of a gap. gapCut is called line after line with one GapCutState, so
 * whether a mark gets a leading blank depends on the character read last, even when that was on
 * the previous line.
 */
#include "worksheets/DialogueText.h"

#include "shell/TextCuts.h"

namespace dialoguetext {

namespace {

bool isMark(QChar c)
{
    static const QString marks = QString::fromUtf8("\"'.,:;!?\u00BF\u00A1()-/");
    return marks.contains(c);
}

bool separates(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\r') || isMark(c); }

} // namespace

GapLine gapCut(const QString& line, GapCutState& state)
{
    GapLine out;
    // Entry 0 holds the marks before the first word, and each new word pushes its own entry: "Hi,
    // you." gives the words Hi and you and the punctuation "", ",", ".".
    out.punctuation << QString();
    bool previousSeparator = true;
    QString word;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        // An apostrophe or hyphen inside a word is a letter of it: "It's" and "Qu'est-ce" stay
        // one word each.
        const bool mark = isMark(c) && !cuts::joinsWord(line, i, !previousSeparator, separates);
        const bool separator = mark || c == QLatin1Char(' ') || c == QLatin1Char('\r');
        if (!separator) {
            if (previousSeparator) {
                word.clear();
                out.punctuation << QString();
            }
            word += c;
            // A word that ends the line has no separator after it to push it.
            if (i == line.size() - 1)
                out.words << word;
        } else {
            if (!previousSeparator)
                out.words << word;
            if (mark) {
                QString& p = out.punctuation.last();
                if (previousSeparator && !state.previousPunctuation)
                    p += QLatin1Char(' ');
                p += c;
            }
        }
        previousSeparator = separator;
        state.previousPunctuation = mark;
        if (c == QLatin1Char('\r'))
            ++i;
    }
    return out;
}

bool gapped(int level, int k, const QString& word)
{
    if (word.size() < 2)
        return false;
    switch (level) {
    case 1: return (k - 1) % 3 == 0;
    case 2: return (k - 1) % 3 == 0 || (k - 2) % 3 == 0;
    case 3: return true;
    default: return false;
    }
}

QString gapItem(const QString& word, const QString& punctuation)
{
    // For "Hello" and "," this gives "H_____, ": five underscores, one for each character,
    // including the first one shown.
    return word.left(1) + QString(word.size(), QLatin1Char('_')) + punctuation + QLatin1Char(' ');
}

} // namespace dialoguetext
