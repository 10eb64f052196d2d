#pragma once
// Next Word's rules: ten different words offered per step with exactly one the next word of
// the text, the words done and the score.
#include <QStringList>

#include <array>

class NextWord {
public:
    static constexpr int kChoices = 10;

    // Takes the text's words and offers the first step; false, and nothing to play, when the
    // text holds fewer than ten different words.
    bool start(const QStringList& words);

    int wordCount() const { return int(words_.size()); }
    // The current word, 1..wordCount(); wordCount() + 1 once the text is complete.
    int current() const { return current_; }
    int done() const { return current_ - 1; }
    // Word k, 1..wordCount().
    const QString& word(int k) const { return words_[k - 1]; }
    bool finished() const { return current_ > wordCount(); }
    // The words offered in slots 0..9 (those of the last step once finished).
    const QStringList& offered() const { return offered_; }

    // A click on an offered word: right when it is the current word, which then moves on and
    // offers the next step. A slot already found wrong at this step and any click after the end
    // are ignored.
    enum class Choice { Right, Wrong, Ignored };
    Choice choose(int slot);
    bool wrongAt(int slot) const { return wrong_[slot]; }

    int clicks() const { return clicks_; }
    int rightClicks() const { return right_; }
    // Whole percent of right clicks among all clicks, rounded down; 0 before the first.
    int score() const;

private:
    void offer();

    QStringList words_;
    QStringList offered_;
    std::array<bool, kChoices> wrong_{};
    int current_ = 1;
    int clicks_ = 0;
    int right_ = 0;
};
