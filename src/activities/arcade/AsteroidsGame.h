#pragma once
// The rules of the asteroids game without its window: the ring places of the items, the
// prompt draw, the countdown, the ship's heading, hits, lives and the score.
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class AsteroidsGame {
public:
    static constexpr int kPlaces = 16, kLives = 3;

    // Draws a free ring place for every item (Int(16 x Rnd), drawn again while taken).
    explicit AsteroidsGame(int items);

    int items() const { return n_; }
    int placeOf(int item) const { return place_.at(item); }
    // The item on a ring place, or -1.
    int itemAt(int place) const;

    int heading() const { return heading_; }
    int previousHeading() const { return previous_; }
    // N: one place anticlockwise (0 to 15); M: one clockwise (15 to 0).
    void turnAnticlockwise();
    void turnClockwise();
    // Back to place 0 after a lost life.
    void faceTheTop() { heading_ = previous_ = 0; }

    int prompt() const { return prompt_; }
    // A random item not yet answered (Int(N x Rnd), drawn again while answered) is asked.
    int drawPrompt();
    bool answered(int item) const { return answered_.at(item); }
    int answeredCount() const { return answeredCount_; }

    // The points a right hit earns now; it starts at 3000 + 500 x the items left.
    int countdown() const { return countdown_; }
    void startCountdown() { countdown_ = 3000 + 500 * (n_ - answeredCount_); }
    // Half a second: 500 less; true when it reached 0.
    bool countDown();

    // The score is kept in 32 bits.
    std::int32_t score() const { return score_; }
    // A right hit on the prompt: the countdown is scored and the item answered; true when every
    // item is answered, and then 3000 for each life is added.
    bool hit();

    int lives() const { return lives_; }
    // Takes one life; true while one is left.
    bool loseLife();
    // "1 life left" or "<n> lives left" in the output language (`one` and `many` given).
    QString livesLine(const QString& one, const QString& many) const;

private:
    int n_;
    std::array<int, 16> place_{};
    std::array<bool, 16> answered_{};
    int answeredCount_ = 0;
    int prompt_ = 0;
    int countdown_ = 0;
    std::int32_t score_ = 0;
    int lives_ = kLives;
    int heading_ = 0;
    int previous_ = 0;
};
