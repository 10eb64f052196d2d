#pragma once
// The word split of the Mix & Gap editor: a typed text cut into the words that the exercise
// file, the gap editor and the activities use. It differs from the activities' cut of a line
// (activitykit::splitWords, which passes over the character after a CR) because a typed text
// holds line feeds of its own and its double quotes are stored as apostrophes.
#include <QString>
#include <QStringList>

struct RORozoModule_t;

class WordSplit {
public:
    // The words of `text`. Blanks, line breaks (CR LF, a lone CR, a lone LF) and runs of
    // them separate words like one blank; nothing else does, so punctuation and tabs stay
    // in their word. A double quote becomes an apostrophe.
    static QStringList words(const QString& text);
    // The split into the exercise state: TextWords and WordLengths at 1..WordCount (index 0
    // empty), WordCount and TextLength (the text's length). Returns WordCount.
    static int intoModule(const QString& text, RORozoModule_t& m);
    // The length of the longest word of the split held in the state.
    static int longestWord(const RORozoModule_t& m);
};
