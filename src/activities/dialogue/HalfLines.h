#pragma once
// The half lines' rules: every line cut at a drawn word boundary, the second halves dealt over
// the slots, where each second half lies, and the Check that fixes right pairs.
#include "shell/DialogueLimit.h"

#include <QStringList>

#include <vector>

class HalfLines {
public:
    static constexpr int kMaxWords = dialoguelimit::kMaxWords;
    static constexpr int kHome = -1;

    // Cuts the lines (dialogue order) and deals their second halves; false, and nothing kept,
    // when a line holds more than 20 words. A line of one word starts solved.
    bool deal(const QStringList& lines);

    // The words of the first half of a line of `words` words, drawn: 1 for a line of fewer
    // than three, else 1 to words - 1. The Half Lines worksheet cuts its lines the same way.
    static int drawSplit(int words);

    int count() const { return int(first_.size()); }
    // Row k's first half and its own second half: the words each followed by two blanks.
    const QString& firstHalf(int k) const { return first_.at(k); }
    const QString& secondHalf(int k) const { return second_.at(k); }
    // The line whose second half the label of `slot` shows.
    int slotLine(int slot) const { return slotLine_.at(slot); }
    // The row the second half of `slot` lies beside, or kHome.
    int beside(int slot) const { return beside_.at(slot); }
    bool fixed(int slot) const { return fixed_.at(slot); }
    // A row with a second half beside it.
    bool occupied(int row) const;

    // The second half of `slot` laid beside `row`; false when the row is occupied.
    bool dropOnRow(int slot, int row);
    void sendHome(int slot) { beside_.at(slot) = kHome; }
    // Fixes every right pair, sends the other second halves home and returns the number of
    // rows that read right.
    int check();

private:
    QStringList first_, second_;
    std::vector<int> slotLine_, beside_;
    std::vector<bool> fixed_;
};
