#pragma once
// The gap fill's text: each gap's answer with a final punctuation mark moved onto the word
// after it, the words as shown, the bank in a drawn order and the score.
#include "formats/MixGapFile.h"

#include <QStringList>

#include <vector>

class GapText {
public:
    static constexpr int kMaxGaps = MixGapFile::kMaxGaps;
    static constexpr int kMaxWords = 200;

    // Words 1..n at words[0..n-1]; gaps by their word number (1..n, ascending) and their word
    // as written. False, and nothing kept, when the counts or a gap's place are out of range.
    bool build(const QStringList& words, const std::vector<int>& positions, const QStringList& gapWords);

    int gapCount() const { return int(positions_.size()); }
    int wordCount() const { return int(shown_.size()) - 1; }
    // Gap k (0-based): its word number and its answer.
    int position(int k) const { return positions_[k]; }
    const QString& answer(int k) const { return answers_[k]; }
    // Word position p (1..wordCount + 1): the text shown there, and whether it begins with
    // the mark moved off the gap before it.
    const QString& shown(int p) const { return shown_[p - 1]; }
    bool carriesMark(int p) const { return carries_[p - 1]; }

    // The answers in a drawn order.
    QStringList drawBank() const;

private:
    std::vector<int> positions_;
    QStringList answers_;
    QStringList shown_;
    std::vector<bool> carries_;
};
