#pragma once
// One in three's rules: the text cut into parts of one line at falling width limits, three
// alternatives per part with exactly one right, the steps and the score.
#include <QStringList>

#include <functional>
#include <vector>

class OneInThree {
public:
    static constexpr int kChoices = 3;
    static constexpr int kEnoughParts = 10;

    // The width of a text in twips, as the alternatives show it.
    using Measure = std::function<double(const QString&)>;

    // The parts of the words: a pass gathers words into a part, each word after one blank,
    // while the part's width plus 2000 stays below the limit (a word always goes into an empty
    // part). Passes run at 10000 twips, 9000 ... 5000, then 200 less each, until there are ten
    // parts or every part holds one word.
    static QStringList split(const QStringList& words, const Measure& width);
    // The limit of the pass after one at `limit`.
    static double nextLimit(double limit);

    // Takes the parts and draws every step's alternatives; false, and nothing to play, when
    // the parts hold fewer than three different texts.
    bool start(const QStringList& parts);

    int partCount() const { return int(parts_.size()); }
    // The current step, 1..partCount(); partCount() + 1 once the text is complete.
    int step() const { return step_; }
    bool finished() const { return step_ > partCount(); }
    // Part k, 1..partCount().
    const QString& part(int k) const { return parts_[k - 1]; }
    // The texts of the current step's slots 0..2; empty once finished.
    QStringList choices() const;
    // The slot of the current step that holds its part.
    int rightSlot() const { return rightSlots_[step_ - 1]; }

    // A click on a slot's button: right moves to the next step; wrong counts against the score.
    // A slot already found wrong at this step and any click after the end are ignored.
    enum class Choice { Right, Wrong, Ignored };
    Choice choose(int slot);

    int clicks() const { return clicks_; }
    int rightClicks() const { return right_; }
    // Whole percent of right clicks among all clicks, rounded down; 0 before the first.
    int score() const;

private:
    QStringList parts_;
    std::vector<std::vector<int>> slots_;   // per step: the part index (0-based) in each slot
    std::vector<int> rightSlots_;
    std::vector<bool> wrongTried_;
    int step_ = 1;
    int clicks_ = 0;
    int right_ = 0;
};
