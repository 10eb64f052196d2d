#pragma once
// The rules of true or false: every item's wrong partner walked from its own place, the pair
// drawn for each tick (a true pair not yet found, or a wrong one), one answer per shown pair,
// and the counts and score.
#include <QStringList>

#include <optional>
#include <vector>

class TrueOrFalse {
public:
    // The wrong partner of each item: the place j of the first candidate, walking from the
    // item's own place i downwards (from 0 round to n-1), whose key differs from the item's
    // answer. answers[i] is item i's answer, candidates[j] the key at place j (both n long).
    // Empty when some item has none: all answers are the same (one item always refuses).
    static std::optional<std::vector<int>> wrongPartners(const QStringList& answers, const QStringList& candidates);

    // n items; `pairAtStart`: the game opens on item 0 with its wrong partner, to be judged.
    TrueOrFalse(int n, bool pairAtStart);

    // The pair shown by a tick.
    struct Pair {
        int item;
        bool isTrue;
    };
    // A tick: a coin picks a true or a wrong pair. A true pair is an item not yet found and
    // not the one the last tick showed true (when that is the only one left, the coin is
    // tossed again); a wrong pair is any item but the last shown wrong. Opens the pair to one
    // answer. Once every pair is found nothing changes.
    Pair next();

    enum class Answer { Ignored, Correct, Wrong };
    // "TRUE ?": the shown pair counts as found or as a wrong match, once per shown pair.
    Answer answerTrue();

    int size() const { return n_; }
    int correct() const { return correct_; }
    int wrong() const { return wrong_; }
    int score() const { return correct_ - wrong_; }
    bool finished() const { return correct_ >= n_; }
    bool found(int item) const { return item >= 0 && item < n_ && found_[item]; }
    Pair shown() const { return {current_, showingTrue_}; }
    bool open() const { return !answered_; }

private:
    int n_;
    std::vector<bool> found_;
    bool showingTrue_ = false;
    int current_ = 0;
    int lastTrue_ = 0;
    int lastWrong_ = 0;
    bool answered_;
    int correct_ = 0, wrong_ = 0;
};
