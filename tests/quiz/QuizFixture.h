#pragma once
// What the quiz tests share: a saved quiz in the documents folder, the editor standing in, and
// the rows that show a given answer.
#include "testkit/TestKit.h"

#include "quiz/frmMultiOutput.h"
#include "runtime/TextFile.h"
#include "shell/RORozoModule.h"
#include "shell/TeacherPasswords.h"

#include <QDir>

namespace quiztest {

// Three questions of three answers; the right one is the first answer.
inline void animals(const QString& fileName = QStringLiteral("Animals.QXM"))
{
    tk::multiChoice("Animals", {{"Which is a mammal?", {"cat", "trout", "crow"}, 0},
                                {"Which one flies?", {"owl", "mole", "eel"}, 0},
                                {"Which one swims?", {"pike", "hare", "wren"}, 0}});
    auto& m = RORozoModule;
    m.ExerciseFileName = fileName;
    m.ExerciseFolder = tk::system().documentsDir;
}

inline frmMultiOutput& quiz() { return rt::F<frmMultiOutput>(); }

// The title of the last message box ("(none)" when it gave none).
inline QString lastTitle() { return tk::msgBox().history.back().title.value_or(QStringLiteral("(none)")); }

// The row of the current question that shows answer `answer`.
inline int rowOf(int answer)
{
    const frmMultiOutput& q = quiz();
    for (int k = 0; k < QuizRun::kRows; ++k)
        if (q.run().answerAt(q.CurrentQuestion - 1, k) == answer)
            return k;
    ADD_FAILURE() << "no row shows answer " << answer;
    return 0;
}

// Clicks answer `answer` of the current question.
inline void answer(int answer) { tk::click(quiz().Command1(rowOf(answer))); }

inline QString resultsFolder(const QString& exercise = QStringLiteral("Animals.QXM"))
{
    return tk::system().documentsDir + "Test Results/" + exercise + "/";
}

class QuizTest : public tk::ScreenTest {
protected:
    void SetUp() override
    {
        tk::ScreenTest::SetUp();
        TeacherPasswords::setCost(1, 8192);
        editor_ = std::make_unique<tk::StandIn>("frmMultiInput");
    }
    void TearDown() override
    {
        rt::clearWriteFailure();
        TeacherPasswords::resetCost();
        editor_.reset();
        tk::ScreenTest::TearDown();
    }
    tk::StandIn& editor() { return *editor_; }

private:
    std::unique_ptr<tk::StandIn> editor_;
};

} // namespace quiztest
