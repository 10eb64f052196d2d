#pragma once
// The rules of three in a row: a grid square and a list entry picked in turn, the pair tested,
// a hit claimed for the player to move, the turn passed after every attempt and both scores
// recounted over the 24 lines of three of the 4 x 4 grid.
#include <QStringList>

#include <array>

class ThreeInRow {
public:
    // A pick is held as its index; 100 means none.
    static constexpr int kNone = 100;
    // No owner yet.
    static constexpr int kNobody = -1;
    // Which side an attempt may start from: either, or the square first (the sound screens).
    enum class Opening { EitherSide, SquareFirst };

    // The 24 lines of three over squares numbered 0..15 row by row: two per row, two per
    // column and eight diagonals.
    static const std::array<std::array<int, 3>, 24> kLines;

    // What a click did, for the screen to show.
    struct Move {
        bool changed = false;        // false: the click is ignored
        int previous = kNone;        // the earlier pick of the same side, which it replaces
        bool completed = false;      // the click completed an attempt: the pair was tested
        bool hit = false;
        int square = kNone;          // the tested pair
        int item = kNone;
        int player = 0;              // who made the attempt (0 "X", 1 "O")
    };

    // Square s and list entry e are a pair when squareKeys[s] equals itemKeys[e] exactly; the
    // game has as many squares as keys of the shorter list (at most 16).
    ThreeInRow(const QStringList& squareKeys, const QStringList& itemKeys, Opening opening);

    Move clickSquare(int square);
    Move clickItem(int item);

    int size() const { return size_; }
    int squareChoice() const { return square_; }
    int itemChoice() const { return item_; }
    int playerToMove() const { return player_; }
    int score(int player) const { return scores_[player & 1]; }
    // The player who claimed the square, or kNobody.
    int owner(int square) const;
    bool used(int item) const { return valid(item) && used_[item]; }

    // Both players' lines of three over the owners of the 16 squares (kNobody: unclaimed).
    static std::array<int, 2> countLines(const std::array<int, 16>& owners);

private:
    bool valid(int i) const { return i >= 0 && i < size_; }
    Move attempt();

    QStringList squareKeys_, itemKeys_;
    Opening opening_;
    int size_;
    int square_ = kNone, item_ = kNone;
    int player_ = 0;
    std::array<int, 16> owners_{};
    std::array<bool, 16> used_{};
    std::array<int, 2> scores_{0, 0};
};
