#pragma once
// The gap dialogue's rules: the word limit, the split of a line into words and marks, the gaps
// of a level and the level steps.
#include "shell/DialogueLimit.h"

#include <QString>

#include <array>

namespace gapdialogue {

inline constexpr int kMaxWords = dialoguelimit::kMaxWords;
inline constexpr int kLevels = 3;

// One dialogue line cut into words 1..wordCount and the marks around them.
struct Line {
    int wordCount = 0;
    std::array<QString, kMaxWords + 1> words;    // 1..20: a blank and the word
    std::array<QString, kMaxWords + 1> marks;    // 0: before word 1; w: after word w
    std::array<bool, kMaxWords + 1> gaps{};      // 1..20: a typing box at the level

    // Word w without its blank.
    QString word(int w) const { return words[w].mid(1); }
};

// True when the line holds at most 20 words between blanks and carriage returns.
bool withinLimit(const QString& text);

// The line cut at blanks, carriage returns (passing over the character after one) and the 13
// word marks, which are kept as text after the word they follow. An apostrophe or a hyphen
// between two letters is no mark but part of its word ("It's", "Mae'r", "Qu'est-ce",
// "well-known"). Words after the 20th go into the text after word 20, as they would show,
// and never become gaps.
Line split(const QString& text);

// Word w of `length` characters is a gap at `level`: none at 0, words 1, 4, 7 .. at 1, all
// but 3, 6, 9 .. at 2, all at 3; a word of one character never is.
bool isGap(int level, int w, int length);
// Marks the gaps of a split line at `level`.
void chooseGaps(Line& line, int level);

// The level a load shows: 0 turns into 1 unless Previous chose it.
int levelAtLoad(int level, int zeroChosen);
// Next and Previous on the level and its flag; false when the level is at its end and
// nothing changes.
bool next(int& level, int& zeroChosen);
bool previous(int& level, int& zeroChosen);

} // namespace gapdialogue
