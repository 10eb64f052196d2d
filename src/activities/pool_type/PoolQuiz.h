#pragma once
// The pool game's quiz rules without a window: the refusal count, each item's six answers in
// the pocket slots, the question order and the pot score.
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

class PoolQuiz {
public:
    static constexpr int kSlots = 6;

    // A game of the given answers (item i's answer is answers[i]), or none when there are
    // fewer than 6 items or fewer than 6 different answers. Draws each item's slots, then the
    // question order, from the runtime's random generator.
    static std::optional<PoolQuiz> draw(const QStringList& answers);

    int items() const { return int(answers_.size()); }
    // The item asked as question k.
    int itemAt(int k) const { return order_[k]; }
    // The answer shown in pocket slot s while item i is asked.
    const QString& shown(int slot, int item) const { return grid_[item][slot]; }
    const QString& answer(int item) const { return answers_[item]; }
    bool right(int slot, int item) const { return shown(slot, item) == answers_[item]; }
    int rightSlot(int item) const;

    // The score a red pot adds: the right pocket gives 10 a second left, another takes 100.
    static int potScore(bool rightPocket, int secondsLeft) { return rightPocket ? 10 * secondsLeft : -100; }

private:
    QStringList answers_;
    std::vector<std::array<QString, kSlots>> grid_;
    std::vector<int> order_;
};

