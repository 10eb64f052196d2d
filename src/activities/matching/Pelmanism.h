#pragma once
// The rules of the pairs game behind the pelmanism screens: cards turned up one from each
// grid, the pair tested, a wrong pair turned down by the next attempt's first card, matched
// cards locked, and the attempts and pairs of one player or the turns and scores of two.
#include <QStringList>

#include <array>

class Pelmanism {
public:
    enum Grid { Top = 0, Bottom = 1 };
    // Which grid an attempt may start from.
    enum class Opening { EitherGrid, TopFirst };
    // A chosen card is held as its index; 100 means none.
    static constexpr int kNone = 100;

    // What a click did, for the screen to show.
    struct Move {
        bool changed = false;        // false: the click is ignored and counts nothing
        int downTop = kNone;         // a wrong pair turned face down before the card turns up
        int downBottom = kNone;
        Grid grid = Top;             // the card turned up
        int card = kNone;
        bool completed = false;      // the card completed an attempt: the pair was tested
        bool matched = false;
        int top = kNone;             // the tested pair
        int bottom = kNone;
        int player = 0;              // who made the attempt (0 "X", 1 "O"; always 0 alone)
    };

    // Top card t and bottom card b are a pair when topKeys[t] equals bottomKeys[b] exactly;
    // the game has as many pairs as top keys (at most 16).
    Pelmanism(const QStringList& topKeys, const QStringList& bottomKeys, Opening opening, int players);

    Move click(Grid grid, int card);

    int pairs() const { return pairs_; }
    int attempts() const { return attempts_; }
    int matched() const { return matched_; }
    int remaining() const { return pairs_ - matched_; }
    int players() const { return players_; }
    int playerToMove() const { return player_; }
    int score(int player) const { return scores_[player & 1]; }
    bool locked(Grid grid, int card) const;
    // The card of each grid turned up in the open attempt (kNone when none).
    int chosen(Grid grid) const { return chosen_[grid]; }
    // The last wrong pair while it still shows face up (kNone when none).
    int wrongTop() const { return wrongTop_; }
    int wrongBottom() const { return wrongBottom_; }

private:
    bool valid(int card) const { return card >= 0 && card < pairs_; }

    QStringList topKeys_, bottomKeys_;
    Opening opening_;
    int players_;
    int pairs_;
    std::array<int, 2> chosen_{kNone, kNone};
    int wrongTop_ = kNone, wrongBottom_ = kNone;
    std::array<std::array<bool, 16>, 2> locked_{};
    int attempts_ = 0, matched_ = 0, player_ = 0;
    std::array<int, 2> scores_{0, 0};
};
