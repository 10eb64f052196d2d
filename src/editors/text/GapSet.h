#pragma once
// The gaps of a Mix & Gap text as the gap editor keeps them: at most 60, each on a word
// number, in ascending order, never on a stand-alone punctuation token.
#include "formats/MixGapFile.h"

#include <QString>
#include <QStringList>

#include <vector>

struct RORozoModule_t;

class GapSet {
public:
    static constexpr int kMaxGaps = MixGapFile::kMaxGaps;
    struct Gap {
        QString word;
        int position = 0;   // word number, 1-based
        bool operator==(const Gap&) const = default;
    };

    // The eight tokens that can never be gaps: . , - : ; ? ! /
    static bool isPunctuation(const QString& word);

    // Gaps 1..GapCount of the state, and back (the entries beyond the count emptied).
    static GapSet fromModule(const RORozoModule_t& m);
    void toModule(RORozoModule_t& m) const;

    int count() const { return int(gaps_.size()); }
    // Gap `index`, 1-based.
    const Gap& at(int index) const { return gaps_[size_t(index - 1)]; }
    // The index of the gap on word `position`; 0 when that word is no gap.
    int indexOf(int position) const;

    // Makes word `position` a gap in its place in the order; returns its index. Nothing is
    // added (0 returned) when the set is full or the word is already a gap.
    int add(int position, const QString& word);
    // Removes gap `index`; returns the gap that becomes current: the one that moved into
    // its place, else the one before it, else 0 when no gap is left.
    int remove(int index);
    void clear() { gaps_.clear(); }

    // Against the words of the text as it is now (`words` holds word 1 at index 0): a gap
    // whose word number lies outside the text, or that does not come after the gap before
    // it, is dropped; the others take the word now standing at their number.
    void revalidate(const QStringList& words);
    // Drops every gap on a punctuation token. Returns the gap that becomes current after the
    // last removal (as remove() does), or -1 when nothing was dropped.
    int dropPunctuation();

private:
    std::vector<Gap> gaps_;
};
