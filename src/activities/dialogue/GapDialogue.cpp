/*
 * Implements the gap dialogue's rules as free functions over a Line. split walks the text once,
 * counting a word at the start of each run of non-separators and filing every mark in the slot of
 * the word it follows; chooseGaps then runs isGap over the counted words. next and previous move
 * the level between 0 and kLevels, and previous records in zeroChosen that it chose 0, which
 * levelAtLoad reads to keep level 0 instead of turning it into 1.
 */
#include "activities/dialogue/GapDialogue.h"

#include "activities/ActivityScreen.h"
#include "shell/TextCuts.h"

#include <algorithm>

namespace gapdialogue {

namespace {

bool isMark(QChar c)
{
    static const QString kMarks = QStringLiteral("\"'.,:;!?\u00BF()-/");
    return kMarks.contains(c);
}

bool separates(QChar c) { return c == u' ' || c == u'\r' || isMark(c); }

} // namespace

bool withinLimit(const QString& text) { return activitykit::splitWords(text).size() <= kMaxWords; }

Line split(const QString& text)
{
    Line line;
    bool afterBlank = true, afterMark = false;
    int count = 0;
    QString word;
    // Word w's text, and the slot its marks go to: words past the 20th add to slot 20.
    auto endWord = [&] {
        if (count <= kMaxWords)
            line.words[count] = QLatin1Char(' ') + word;
        else
            line.marks[kMaxWords] += QLatin1Char(' ') + word;
        word.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool cr = c == u'\r';
        // An apostrophe or hyphen inside a word is a letter of it: "It's" and "Qu'est-ce" stay
        // one word each.
        const bool mark = isMark(c) && !cuts::joinsWord(text, i, !afterBlank, separates);
        const bool separator = c == u' ' || cr || mark;
        if (!separator) {
            if (afterBlank)
                ++count;
            word += c;
            if (i == text.size() - 1)
                endWord();
        } else if (!afterBlank) {
            endWord();
        }
        if (cr)
            ++i;
        if (mark) {
            // Marks before any word go to slot 0. A mark after a blank gets one blank before it,
            // unless the character before was a mark too: for "A (b", word 1 is " A", marks[1] is
            // " (" and word 2 is " b".
            QString& slot = line.marks[std::min(count, kMaxWords)];
            if (afterBlank && !afterMark)
                slot += QLatin1Char(' ');
            slot += c;
        }
        afterMark = mark;
        afterBlank = separator;
    }
    line.wordCount = std::min(count, kMaxWords);
    return line;
}

bool isGap(int level, int w, int length)
{
    if (length < 2)
        return false;
    switch (level) {
    case 1:
        return w % 3 == 1;
    case 2:
        return w % 3 != 0;
    case 3:
        return true;
    default:
        return false;
    }
}

void chooseGaps(Line& line, int level)
{
    for (int w = 1; w <= kMaxWords; ++w)
        line.gaps[w] = w <= line.wordCount && isGap(level, w, int(line.words[w].size()) - 1);
}

int levelAtLoad(int level, int zeroChosen) { return level == 0 && zeroChosen != -1 ? 1 : level; }

bool next(int& level, int& zeroChosen)
{
    if (level >= kLevels)
        return false;
    // Every forward step clears the flag; only previous from level 1 sets it to -1.
    zeroChosen = 0;
    ++level;
    return true;
}

bool previous(int& level, int& zeroChosen)
{
    if (level <= 0)
        return false;
    if (level == 1)
        zeroChosen = -1;
    --level;
    return true;
}

} // namespace gapdialogue
