#pragma once
// The Multi-Choice editor's rules for its questions: which answers belong to a question,
// which leading questions are valid and counted, and why Next Question refuses one.
#include "formats/MultiChoiceFile.h"

#include <QString>

#include <array>

struct RORozoModule_t;

class QuizQuestions {
public:
    static constexpr int kMaxQuestions = MultiChoiceFile::kMaxQuestions, kAnswers = MultiChoiceFile::kMaxAnswers;

    // The question on screen: its text, answers a to j and their marks.
    struct OnScreen {
        QString text;
        std::array<QString, kAnswers> answers;
        std::array<bool, kAnswers> marked{};
    };

    // A question's text as it is stored: each CR, with the character after it, becomes
    // one blank.
    static QString storedText(const QString& box);
    // The number of answers from a onward up to the first empty one (0..10).
    static int answerRun(const std::array<QString, kAnswers>& answers);

    // Question `number` (1..100) into the exercise state: its text and all ten answers,
    // responses and marks ("True" / "False"), empty ones too.
    static void store(RORozoModule_t& m, int number, const OnScreen& q,
                      const std::array<QString, kAnswers>& responses);
    // Recounts the answers of each question from 1 that has a text, up to and including
    // the first one that is not valid, and sets QuestionCount to the number of leading
    // valid questions (a text, at least one answer, one of them "True").
    static int count(RORozoModule_t& m);

    // Why Next Question refuses the question on screen (`number` 1..100): the title of
    // its message, or an empty text when it is accepted.
    static QString nextRefusal(int number, const OnScreen& q);
};
