#pragma once
// The rules of the invaders game without its window: difficulty, fall speed, shots, score
// and lives.
#include <cstdint>
#include <vector>

class InvadersGame {
public:
    static constexpr int kLives = 3;

    explicit InvadersGame(int items);

    int items() const { return n_; }
    int difficulty() const { return d_; }
    int remaining() const { return remaining_; }
    int lives() const { return lives_; }
    bool over() const { return over_; }
    // The score may fall below zero; it is kept in 32 bits.
    std::int32_t score() const { return score_; }
    int current() const { return current_; }
    bool answered(int item) const { return shot_.at(item); }

    // "<" and ">": one step down to 1 or up to 5; false when nothing changed.
    bool lower();
    bool raise();
    // N right shots at 10 x d each, plus 30 for each life.
    int totalPossible() const { return n_ * d_ * 10 + 30 * kLives; }

    // The fall of one tick in twips, with the variant's factor k.
    double fallStep(int k) const;

    // A random item not yet shot (Int(N x Rnd), drawn again while shot) becomes the current one.
    int drawItem();
    // A wrong shot costs 5 x d.
    void wrongShot();
    // A right shot on the current item: 10 x d, and when it was the last, 30 x lives more.
    // True when the game is won.
    bool rightShot();
    // The prompt reached the line: one life less; true while lives are left (else game over).
    bool loseLife();

private:
    int n_;
    int d_ = 3;
    int remaining_;
    int lives_ = kLives;
    bool over_ = false;
    std::int32_t score_ = 0;
    int current_ = 0;
    std::vector<bool> shot_;
};
