#pragma once
// The rules of against the clock: one element of each side picked, the pair judged at once,
// a right pair taken off the board, and the countdown that ends the game at 0.
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class ClockGame {
public:
    // A pick is held as its index; 100 means none.
    static constexpr int kNone = 100;
    // Which side a pair may start from: either, or the item side first (the sound squares).
    enum class Opening { EitherSide, ItemFirst };

    // What a click did, for the screen to show.
    struct Move {
        bool changed = false;        // false: the click is ignored
        int previous = kNone;        // the earlier pick of the same side, which it replaces
        bool completed = false;      // the click completed a pair: it was judged
        bool hit = false;
        int item = kNone;            // the judged pair
        int answer = kNone;
        bool finished = false;       // the hit took the last pair off the board
    };
    // What a tick of the countdown did.
    struct Tick {
        int shown;                   // the seconds the time box shows now
        bool timeUp;                 // the time ran out with this tick
    };

    // Item i and answer j are a pair when answerKeys[j] equals itemKeys[i] exactly; the board
    // has as many pairs as keys of the shorter list (at most 16). `seconds` is the time allowed.
    ClockGame(const QStringList& itemKeys, const QStringList& answerKeys, Opening opening, int seconds);

    Move clickItem(int item);
    Move clickAnswer(int answer);
    // One second less. The time is up on the tick that leaves 0 or less, and the count never
    // shows less than 0; a game already over does not count down.
    Tick tick();

    int size() const { return size_; }
    int secondsLeft() const { return seconds_; }
    int matched() const { return matched_; }
    int selectedItem() const { return item_; }
    int selectedAnswer() const { return answer_; }
    bool finished() const { return matched_ == size_; }
    bool timedOut() const { return timedOut_; }
    bool over() const { return finished() || timedOut_; }
    bool itemGone(int item) const { return valid(item) && itemGone_[item]; }
    bool answerGone(int answer) const { return valid(answer) && answerGone_[answer]; }

    // The time allowed for n pairs: 4 seconds a pair after the first, or for the sound games 3
    // seconds a pair after the first and the clips' total length; never below 0.
    static int allowedSeconds(int n, bool sound, int soundSeconds = 0);
    // "Finished! And with 5 seconds to spare!" (the singular for 1) in the output language;
    // empty when no second is left.
    static QString finishMessage(int secondsLeft);

    // Letters "A", "B", ... over the indexes in `order` (reading order of a layout), skipping
    // indexes not below n; entry i is the letter of index i, empty for i >= n.
    static std::array<QString, 16> letters(const std::array<int, 16>& order, int n);
    // Numbers 1, 2, ... in the same way; 0 for i >= n.
    static std::array<int, 16> numbers(const std::array<int, 16>& order, int n);
    // A grid whose squares 12-15 form the top row, the index growing to the right.
    static constexpr std::array<int, 16> kRowsDown{12, 13, 14, 15, 8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3};
    // A grid whose squares 12-15 form the left column, the index growing downwards.
    static constexpr std::array<int, 16> kColumnsRight{12, 8, 4, 0, 13, 9, 5, 1, 14, 10, 6, 2, 15, 11, 7, 3};
    // A list of two columns, even indexes on the left: down the left column first.
    static constexpr std::array<int, 16> kLeftColumnFirst{0, 2, 4, 6, 8, 10, 12, 14, 1, 3, 5, 7, 9, 11, 13, 15};

private:
    bool valid(int i) const { return i >= 0 && i < size_; }
    Move judge();

    QStringList itemKeys_, answerKeys_;
    Opening opening_;
    int size_;
    int seconds_;
    int item_ = kNone, answer_ = kNone;
    int matched_ = 0;
    bool timedOut_ = false;
    std::vector<bool> itemGone_, answerGone_;
};
