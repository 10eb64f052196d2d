#pragma once
// The rules of one opening of the Multi-Choice quiz: the answer order drawn for each question,
// the rows clicked, the questions done, and the counts behind the score, in practice and in
// a recorded test. Questions are counted from 0 here.
#include <QString>

#include <array>
#include <vector>

class QuizRun {
public:
    static constexpr int kRows = 10;

    // Draws each question's order (row k shows answer answerAt(q, k), a permutation of the
    // question's answers) and clears every mark and count. Counts are taken as 0 to 10.
    void start(const std::vector<int>& answerCounts);

    int questionCount() const { return int(questions_.size()); }
    int answerCount(int q) const;
    int answerAt(int q, int row) const;
    bool clicked(int q, int row) const;
    bool done(int q) const;
    // "True" or "False" of the answer chosen for q in a test.
    QString chosen(int q) const;
    std::vector<QString> chosenAll() const;

    // Practice: until the question is answered right every click counts an attempt, the right
    // one a correct answer too, and the question is then done; later clicks count nothing.
    void practise(int q, int row, bool right);
    // Test: the click counts an attempt (and a correct answer when right), the question is
    // done and keeps the chosen answer's correctness.
    void record(int q, int row, const QString& correctness);

    // The response the quiz shows for an answer whose own is empty, in the output language:
    // "Correct !!" for a correct mark of "True", else "Wrong !!".
    static QString defaultResponse(const QString& correctMark);

    int correct() const { return correct_; }
    int attempts() const { return attempts_; }
    // Whole percent of right answers among attempts, 0 before any.
    int percent() const;

private:
    struct Question {
        int count = 0;
        std::array<int, kRows> order{};
        std::array<bool, kRows> clicked{};
        bool done = false;
        QString chosen;
    };
    bool holds(int q, int row) const;
    std::vector<Question> questions_;
    int correct_ = 0;
    int attempts_ = 0;
};
