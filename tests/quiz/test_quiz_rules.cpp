// The quiz's rules without a window: answer orders, practice and test counts, the question's
// font size, the result file's lines and score, and the results folder's names.
#include "QuizFixture.h"

#include "quiz/QuestionFit.h"
#include "quiz/QuizRun.h"
#include "quiz/ResultsFolder.h"
#include "quiz/TestResultFile.h"

#include <algorithm>
#include <numeric>

namespace {

using QuizRulesTest = tk::ScreenTest;

// Each question's rows must show every one of its answers exactly once, leaving the rest empty. A
// row with no answer reads below zero. The 12-answer question is expected to show only answers 0
// to 9, and the 0-answer question to show none.
TEST_F(QuizRulesTest, EveryQuestionShowsAPermutationOfItsAnswers)
{
    QuizRun run;
    // start takes one answer count per question, and the 0 is a question with no answers at all.
    run.start({1, 10, 4, 0, 12});
    const int expected[] = {1, 10, 4, 0, 10};
    for (int q = 0; q < 5; ++q) {
        std::vector<int> shown;
        // Empty rows are skipped. Sorting what is left and comparing it with 0..n-1 catches a
        // repeated answer and a missing one alike.
        for (int k = 0; k < QuizRun::kRows; ++k)
            if (run.answerAt(q, k) >= 0)
                shown.push_back(run.answerAt(q, k));
        std::sort(shown.begin(), shown.end());
        std::vector<int> all(expected[q]);
        std::iota(all.begin(), all.end(), 0);
        EXPECT_EQ(shown, all) << "question " << q;
    }
    // Row k draws answer Int(Rnd * n) again until it is free.
    tk::fakeRandom().script({0.9, 0.9, 0.1, 0.5});
    // Traced with n = 3: row 0 draws Int(0.9*3) = 2 and keeps it. Row 1 draws 2 again, finds it
    // taken and redraws Int(0.1*3) = 0. Row 2 draws Int(0.5*3) = 1, giving 2, 0, 1.
    run.start({3});
    EXPECT_EQ((std::vector<int>{run.answerAt(0, 0), run.answerAt(0, 1), run.answerAt(0, 2)}),
              (std::vector<int>{2, 0, 1}));
}

// In practice only clicks up to the first right one count: false, false, true, true, false gives 3
// attempts, 1 correct and 33 percent. No clicks at all must give 0 percent rather than dividing by
// zero.
TEST_F(QuizRulesTest, PracticeCountsClicksUntilTheRightAnswerAndTestsCountEveryClick)
{
    const struct {
        std::vector<bool> clicks;   // right or wrong, all on question 0
        int attempts, correct, percent;
    } practice[] = {
        {{false, false, true}, 3, 1, 33},
        {{false, false, true, true, false}, 3, 1, 33},
        {{true}, 1, 1, 100},
        {{false}, 1, 0, 0},
        {{}, 0, 0, 0},
    };
    for (const auto& c : practice) {
        QuizRun run;
        run.start({3});
        int row = 0;
        for (const bool right : c.clicks)
            run.practise(0, row++ % 3, right);
        EXPECT_EQ(run.attempts(), c.attempts);
        EXPECT_EQ(run.correct(), c.correct);
        EXPECT_EQ(run.percent(), c.percent);
    }

    // 29 right of 50: the exact whole percent is 58.
    std::vector<int> counts(50, 2);
    // In a test every record call counts. 0.58 as a double is just under 0.58, so 29 of 50 checks
    // that the percent comes out as the whole 58 and not 57.
    QuizRun run;
    run.start(counts);
    for (int q = 0; q < 50; ++q)
        run.record(q, 0, q < 29 ? "True" : "False");
    EXPECT_EQ(run.attempts(), 50);
    EXPECT_EQ(run.percent(), 58);
    // chosen gives back the string recorded for that question, and done is true once it has one.
    EXPECT_EQ(run.chosen(28), "True");
    EXPECT_EQ(run.chosen(29), "False");
    EXPECT_TRUE(run.done(49));
}

TEST_F(QuizRulesTest, TheQuestionTakesTheFirstSizeItsLineAllowsOrTheLargestItsBoxHolds)
{
    // Widths grow with the size: `perPoint` twips for each point, bold a tenth wider.
    struct Text {
        double perPoint;
        double widestWordPerPoint;
        bool oneWord;
    };
    // A multi-word sample measured without a space is taken to be a single word and gets the
    // widest-word rate. The whole text, or a one-word sample, gets perPoint.
    auto measure = [](const Text& t) {
        return [t](const QString& text, double size, bool bold) {
            const bool whole = t.oneWord || text.contains(u' ');
            const double w = (whole ? t.perPoint : t.widestWordPerPoint) * size;
            return bold ? w * 1.1 : w;
        };
    };
    auto sample = [](bool oneWord) { return oneWord ? QStringLiteral("word") : QStringLiteral("some words"); };
    // The box holds the wrapped text up to `largest` points.
    auto boxUpTo = [](double largest) { return [largest](double size, bool) { return size <= largest; }; };
    const struct {
        const char* what;
        Text text;
        double largest;
        int size;
    } cases[] = {
        {"8199 twips bold at 20 points keeps 20", {8199 / 22.0, 0, true}, 0, 20},
        {"8300 twips shrinks until under 8200", {8300 / 22.0, 0, false}, 0, 19},
        {"a single word too wide at every size ends at the floor", {9000 / 6.6, 0, true}, 99, 6},
        {"a long text restarts at 18 when its box holds it there", {1000, 100, false}, 99, 18},
        {"a long text takes the largest size its box holds", {1000, 100, false}, 13, 13},
        {"a word wider than 8000 forces further shrinking", {1000, 600, false}, 99, 12},
        {"a text its box holds at no size ends at the floor", {10000, 100, false}, 0, 6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(questionfit::questionSize(sample(c.text.oneWord), measure(c.text), boxUpTo(c.largest)), c.size)
            << c.what;
}

TEST_F(QuizRulesTest, AResultFileHoldsTheCountTheScoreAndEachQuestionsCorrectness)
{
    // The lines are the question count, the score, then "n ,value" for each question. Each number
    // has a space on both sides, and the lines are joined by CRLF in CP1252.
    const QStringList lines = TestResultFile::lines(66, {"True", "False", "True"});
    EXPECT_EQ(rt::toCp1252(lines.join("\r\n") + "\r\n"), " 3 \r\n 66 \r\n 1 ,True\r\n 2 ,False\r\n 3 ,True\r\n");

    // score reads the second number and accepts LF-only lines, both numbers on one comma-separated
    // line, and trailing blanks. It refuses a missing or non-numeric score, one outside 0 to 100,
    // a count of 0, an empty file and a file longer than kMaxBytes.
    const struct {
        QByteArray bytes;
        std::optional<int> score;
    } reads[] = {
        {" 3 \r\n 66 \r\n 1 ,True\r\n", 66},
        {" 12 \r\n 0 \r\n", 0},
        {"3\n100\n", 100},
        {"  3 , 75 ", 75},
        // As a text editor leaves it: blanks after the values, blank lines after the last.
        {" 3      \r\n 66    \r\n 1 ,True  \r\n\r\n  \r\n", 66},
        {" 3 \r\n", std::nullopt},
        {" 3 \r\n 6x \r\n", std::nullopt},
        {" 3 \r\n -5 \r\n", std::nullopt},
        {" 3 \r\n 101 \r\n", std::nullopt},
        {" 0 \r\n 50 \r\n", std::nullopt},
        {"", std::nullopt},
        {" 3 \r\n 66 \r\n" + QByteArray(TestResultFile::kMaxBytes, ' '), std::nullopt},
    };
    // Only the first 40 bytes go into a failure message, which keeps the oversized case readable.
    for (const auto& r : reads)
        EXPECT_EQ(TestResultFile::score(r.bytes), r.score) << r.bytes.left(40).toStdString();
}

// Names of up to 60 characters with spaces, hyphens, apostrophes and accented letters pass.
// Separators, a leading dot, a colon, wildcards, quotes, angle brackets, a pipe, a tab or an empty
// name are refused, and resultFile gives an empty path for each of them.
TEST_F(QuizRulesTest, APupilNameNamesAFileOnlyInsideTheResultsFolder)
{
    const struct {
        QString name;
        bool usable;
    } names[] = {
        {"Ann", true},
        {"Ann Lloyd-Jones", true},
        {"Siân O'Neill", true},
        {QString(60, u'a'), true},
        {QString(61, u'a'), false},
        {"../x", false},
        {"a/b", false},
        {"a\\b", false},
        {".hidden", false},
        {"C:x", false},
        {"what?", false},
        {"star*", false},
        {"\"q\"", false},
        {"<a>", false},
        {"a|b", false},
        {"tab\there", false},
        {"", false},
    };
    const QString folder = "/r/Test Results/Q.QXM/";
    for (const auto& n : names) {
        EXPECT_EQ(results::usablePupilName(n.name), n.usable) << n.name.toStdString();
        EXPECT_EQ(results::resultFile(folder, n.name).isEmpty(), !n.usable) << n.name.toStdString();
    }
    // The third argument is put between the name and ".TRS", so "Ann" with "2" names Ann2.TRS.
    EXPECT_EQ(results::resultFile(folder, "Ann", "2"), folder + "Ann2.TRS");

    // Only the exercise's last path part names its folder, so "sub/Q.QXM" goes to the same place
    // as "Q.QXM".
    EXPECT_EQ(results::folderOf("/r/", "Q.QXM"), "/r/Test Results/Q.QXM/");
    EXPECT_EQ(results::folderOf("/r/", "sub/Q.QXM"), "/r/Test Results/Q.QXM/");
    // A backslash also splits the path, leaving "..", which names no folder; an empty exercise or
    // root gives an empty string too.
    EXPECT_EQ(results::folderOf("/r/", "sub\\.."), "");
    EXPECT_EQ(results::folderOf("/r/", ""), "");
    EXPECT_EQ(results::folderOf("", "Q.QXM"), "");
}

// As a file manager sorts: letter case aside, the numbers in a name in their order.
TEST_F(QuizRulesTest, ResultFilesAreSortedByNameWithNumbersInTheirOrder)
{
    // Only names ending in a case-blind ".TRS" with something before it are kept, so notes.txt and
    // ".TRS" drop out. Ann.TRS comes before Ann1.TRS, and here B.TRS before b.TRS.
    const struct {
        QStringList names;
        QStringList sorted;
    } cases[] = {
        {{"bob.trs", "Ann1.TRS", "Ann.TRS", "notes.txt", "Cy.Trs", ".TRS"}, {"Ann.TRS", "Ann1.TRS", "bob.trs", "Cy.Trs"}},
        {{"Race 10.TRS", "Race 2.TRS", "Race 1.TRS", "Race 11.TRS"},
         {"Race 1.TRS", "Race 2.TRS", "Race 10.TRS", "Race 11.TRS"}},
        {{"Ann10.TRS", "Ann9.TRS", "ann2.TRS"}, {"ann2.TRS", "Ann9.TRS", "Ann10.TRS"}},
        {{"B.TRS", "b.TRS", "a.TRS"}, {"a.TRS", "B.TRS", "b.TRS"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(results::sortedResultFiles(c.names), c.sorted) << c.names.join(u',').toStdString();
}

// Who besides its owner could change a results folder, or a result in it, judged on what its
// handle tells: its group against that of "Test Results", its mode, its access list.
TEST_F(QuizRulesTest, AResultsFolderOrFileIsTrustedOnlyWhereNoOtherAccountCanChangeIt)
{
    // These are plain ids with no meaning beyond being distinct from root (0) and from each other.
    constexpr gid_t kTeachers = 4200, kPupils = 4100;
    constexpr uid_t kAnn = 4101, kBea = 4102;
    using Named = rt::Permissions::Named;
    // 03773 is set-group and sticky, with the owner and group full and others write and search
    // only. openResults (01733) is sticky alone with an open group.
    const rt::Permissions classResults{0, kTeachers, 03773, {}};
    const rt::Permissions openResults{kAnn, kPupils, 01733, {}};
    const struct {
        const char* what;
        rt::Permissions testResults;
        rt::Permissions folder;
        results::Flaw flaw;
    } folders[] = {
        {"made by a test in a class folder", classResults, {kAnn, kTeachers, 03773, {}}, results::Flaw::None},
        {"stricter", classResults, {0, kTeachers, 03770, {}}, results::Flaw::None},
        {"made in a folder every account writes", openResults, {kAnn, kPupils, 01733, {}}, results::Flaw::None},
        {"a teacher's own", {0, 0, 0700, {}}, {0, 0, 0700, {}}, results::Flaw::None},
        {"a teacher's own that others may read", {0, 0, 0755, {}}, {0, 0, 0755, {}}, results::Flaw::None},
        {"written by others, not sticky", openResults, {kAnn, kPupils, 0733, {}}, results::Flaw::Mode},
        {"regrouped by its owner", classResults, {kAnn, kPupils, 03773, {}}, results::Flaw::Group},
        {"made open in advance", classResults, {kAnn, kTeachers, 0777, {}}, results::Flaw::Mode},
        {"readable by others", classResults, {kAnn, kTeachers, 03777, {}}, results::Flaw::Mode},
        {"without its set-group bit", classResults, {kAnn, kTeachers, 01773, {}}, results::Flaw::Mode},
        {"without its sticky bit", classResults, {kAnn, kTeachers, 02773, {}}, results::Flaw::Mode},
        {"with an entry for a pupil", classResults, {kAnn, kTeachers, 03773, {Named{false, false, kBea, 7}}},
         results::Flaw::Acl},
        {"with a default entry for a pupil", classResults,
         {kAnn, kTeachers, 03773, {Named{false, true, kBea, 4}}}, results::Flaw::Acl},
        {"with an entry the mask cuts to others' share", classResults,
         {kAnn, kTeachers, 03773, {Named{true, false, kPupils, 3}}}, results::Flaw::None},
    };
    // The folder's group must match that of Test Results. The bits it needs follow that folder's
    // own: set-group and sticky under 03773, sticky alone under 01733. Others may never read, and
    // any named entry is a flaw unless, like 3 within 03773's others share, it gives no more than
    // others already have.
    for (const auto& f : folders)
        EXPECT_EQ(results::folderFlaw(f.testResults, f.folder), f.flaw) << f.what;

    const struct {
        const char* what;
        rt::Permissions file;
        results::Flaw flaw;
    } files[] = {
        {"a pupil's result", {kAnn, kTeachers, 0640, {}}, results::Flaw::None},
        {"of another group", {kAnn, kPupils, 0640, {}}, results::Flaw::Group},
        {"written by the group", {kAnn, kTeachers, 0660, {}}, results::Flaw::Mode},
        {"written by others", {kAnn, kTeachers, 0642, {}}, results::Flaw::Mode},
        {"with a write entry", {kAnn, kTeachers, 0640, {Named{false, false, kBea, 6}}}, results::Flaw::Acl},
        {"with a read entry", {kAnn, kTeachers, 0640, {Named{false, false, kBea, 4}}}, results::Flaw::None},
    };
    // A result must carry the teachers' group, with no write for the group or others. A named
    // entry is a flaw only when it gives write (6 but not 4).
    for (const auto& f : files)
        EXPECT_EQ(results::fileFlaw(kTeachers, f.file), f.flaw) << f.what;
}

} // namespace
