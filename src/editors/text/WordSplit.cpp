/*
 * Cuts a typed text into words and stores the cut in the exercise state in arrays counted from 1,
 * with index 0 left empty.
 */
#include "editors/text/WordSplit.h"

#include "shell/RORozoModule.h"

QStringList WordSplit::words(const QString& text)
{
    QStringList out;
    QString word;
    for (QChar c : text) {
        if (c == u' ' || c == u'\r' || c == u'\n') {
            if (!word.isEmpty())
                out << word;
            word.clear();
            continue;
        }
        // Quotes are swapped while the word is built, so '"Hi"' is stored as "'Hi'".
        word += c == u'"' ? QChar(u'\'') : c;
    }
    if (!word.isEmpty())
        out << word;
    return out;
}

int WordSplit::intoModule(const QString& text, RORozoModule_t& m)
{
    const QStringList split = words(text);
    const int n = int(split.size());
    m.TextLength = int(text.size());
    m.WordCount = n;
    // Sized n + 1 so that words sit at 1..n: "a b" gives arrays of three with index 0 empty.
    m.TextWords = QVector<QString>(n + 1);
    m.WordLengths = QVector<int>(n + 1);
    for (int i = 1; i <= n; ++i) {
        m.TextWords[i] = split[i - 1];
        m.WordLengths[i] = int(split[i - 1].size());
    }
    return n;
}

int WordSplit::longestWord(const RORozoModule_t& m)
{
    int longest = 0;
    // The array's size bounds the loop as well as WordCount. With no words the result is 0.
    for (int i = 1; i <= m.WordCount && i < m.WordLengths.size(); ++i)
        longest = qMax(longest, m.WordLengths[i]);
    return longest;
}
