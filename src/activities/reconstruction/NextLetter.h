#pragma once
// Next Letter's rules: the text with its hidden letters shown as marks, filled from the start
// one letter at a time, the letters tried wrong at the current place and the score.
#include <QString>
#include <QStringList>

#include <bitset>
#include <utility>

class NextLetter {
public:
    // The mark shown for each hidden letter.
    static const QChar kPlaceholder;

    // hiddenLetters: the upper-case letters A..Z that are hidden, in either case.
    explicit NextLetter(QString hiddenLetters) : hidden_(std::move(hiddenLetters)) {}

    // The words joined by two blanks; every hidden letter shows as the placeholder.
    void start(const QStringList& words);

    const QString& fullText() const { return full_; }
    const QString& shownText() const { return shown_; }
    bool hides(QChar letter) const;
    // The first hidden place (0-based), or -1 once the text is complete. A mark typed in the
    // text itself is never a hidden place.
    int target() const;
    bool complete() const { return target() < 0; }

    // An attempt with the letter (A..Z, either case) at the target: right reveals it and clears
    // the letters tried wrong; wrong marks the letter. Nothing happens once the text is complete
    // or when the letter is already marked wrong.
    enum class Attempt { Right, Wrong, Ignored };
    Attempt attempt(QChar letter);
    // The letter (A..Z) was tried wrong at the present target.
    bool triedWrong(QChar letter) const;

    int tries() const { return tries_; }
    int rightTries() const { return right_; }
    // Whole percent of right attempts among all attempts, rounded down; 0 before the first.
    int score() const;

private:
    static int indexOf(QChar letter);

    QString hidden_;
    QString full_;
    QString shown_;
    std::bitset<26> wrong_;
    int tries_ = 0;
    int right_ = 0;
};
