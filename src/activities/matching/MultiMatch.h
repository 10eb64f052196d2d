#pragma once
// The rules of multi-match: a question per item with three different options, its own answer
// at a drawn place; options tried once, Previous and Next, and the share of right clicks.
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class MultiMatch {
public:
    enum class Mark { Blank, Green, Red };

    // An empty answer counts and shows as one blank.
    static QString shown(const QString& answer) { return answer.isEmpty() ? QStringLiteral(" ") : answer; }
    // The game needs at least 3 items and 3 different answers (after the blanks).
    static bool playable(const QStringList& answers);

    // Draws every question's options from the random generator: each option is an answer of
    // another item, different from the right answer and from the options before it.
    explicit MultiMatch(const QStringList& answers);

    int count() const { return int(answers_.size()); }
    int question() const { return current_ + 1; }           // 1..count
    const std::array<QString, 3>& options(int question) const { return options_[question - 1]; }
    const QString& answer(int question) const { return answers_[question - 1]; }
    Mark mark(int question, int option) const { return marks_[question - 1][option]; }
    bool tried(int question, int option) const { return mark(question, option) != Mark::Blank; }
    bool solved(int question) const { return solved_[question - 1]; }
    // An option button takes clicks while the question is unsolved and the option untried.
    bool canTry(int option) const { return !solved(question()) && !tried(question(), option); }

    // Option s of the question on show; false when it takes no click.
    bool tryOption(int option);
    bool previous();
    bool next();

    int attempts() const { return attempts_; }
    int solvedCount() const { return solvedCount_; }
    bool allSolved() const { return solvedCount_ == count(); }
    // Right clicks among all clicks as a whole percentage, rounded down; 0 before any click.
    int percent() const;
    // "Your score so far is 60%", or "Your final score is 100%" once all are solved.
    QString scoreText() const;

private:
    QStringList answers_;
    std::vector<std::array<QString, 3>> options_;
    std::vector<std::array<Mark, 3>> marks_;
    std::vector<bool> solved_;
    int current_ = 0;
    int attempts_ = 0;
    int solvedCount_ = 0;
};
