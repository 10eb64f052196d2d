// Recorded tests in a class folder that pupils share, each pupil a real account: a results folder
// that another account could have changed takes no result and is named with its owner, a link or
// folder swapped into its place never takes one, two first tests at once both record, and View
// Test Scores shows which account wrote each result.
#include "QuizFixture.h"
#include "testkit/Accounts.h"

#include "quiz/ResultsFolder.h"
#include "quiz/frmTestResultReader.h"
#include "runtime/FolderHandle.h"
#include "runtime/Services.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <acl/libacl.h>
#include <fcntl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <thread>

using namespace rt;
using namespace quiztest;

namespace {

constexpr gid_t kPupils = 4100, kTeachers = 4200, kAnnsOwn = 4300;
constexpr uid_t kAnn = 4101, kBea = 4102, kCy = 4103, kTeacher = 4201;
const QByteArray kRightWrongRight = " 3 \r\n 66 \r\n 1 ,True\r\n 2 ,False\r\n 3 ,True\r\n";

QByteArray native(const QString& path) { return QFile::encodeName(path); }

// This thread alone acts as `uid` (the system's calls, not the library's, which change every
// thread): the saved account stays root, which takes it back.
void threadActsAs(uid_t uid, gid_t gid)
{
    ASSERT_EQ(::syscall(SYS_setresuid, -1, 0, -1), 0);
    ASSERT_EQ(::syscall(SYS_setresgid, gid, gid, 0), 0);
    ASSERT_EQ(::syscall(SYS_setresuid, uid, uid, 0), 0);
}

class ResultsAccountsTest : public QuizTest {
protected:
    void SetUp() override
    {
        QuizTest::SetUp();
        ASSERT_TRUE(school.isValid());
        ASSERT_EQ(::chmod(native(school.path()).constData(), 0755), 0);
        classFolder = school.path() + "/class/";
        testResults = classFolder + "Test Results";
        results = testResults + "/Animals.QXM";
        // As the school set-up makes them.
        ASSERT_TRUE(QDir().mkpath(testResults));
        for (const auto& [folder, mode] : {std::pair{classFolder, 02775}, std::pair{testResults, 03773}}) {
            ASSERT_EQ(::chown(native(folder).constData(), 0, kTeachers), 0);
            ASSERT_EQ(::chmod(native(folder).constData(), mode_t(mode)), 0);
        }
    }
    void TearDown() override
    {
        setFolderPlacingWatch({});
        QuizTest::TearDown();
    }
    void classQuiz()
    {
        animals();
        RORozoModule.ExerciseFolder = classFolder;
    }
    // Begin Test as the teacher's program begins it, and the pupil's name.
    static void beginTestAs(const QString& name)
    {
        tk::msgBox().answerInput(name, "Please enter your first name and surname.");
        tk::click(quiz().Command8);
    }
    // A whole test of pupil `name`, recorded as account `uid`.
    void recordAs(uid_t uid, const QString& name)
    {
        classQuiz();
        tk::AsAccount as(uid, kPupils);
        quiz().Show();
        beginTestAs(name);
        ASSERT_EQ(RORozoModule.TestMode, -1) << "the test did not begin";
        answer(0);
        answer(1);
        answer(0);
        tk::click(quiz().Command6);   // Restart, for the next pupil
    }
    // View Test Scores as a teacher: the rows' names and accounts, or nothing when it refused.
    QStringList teacherReads(const QString& refusal = QString())
    {
        classQuiz();
        RORozoModule.ResultFileCount = 0;
        tk::AsAccount teacher(kTeacher, kTeacher, {kTeachers});
        frmTestResultReader& reader = F<frmTestResultReader>();
        if (!refusal.isEmpty()) {
            tk::msgBox().answer(vbOK, "The test results of this exercise cannot be read in\r" + results + "\r\r" +
                                          refusal);
            EXPECT_THROW(reader.Load(), RuntimeError);
            EXPECT_FALSE(tk::isLoaded("frmTestResultReader"));
            return {};
        }
        reader.Load();
        QStringList rows;
        for (int i = 0; i < reader.List1.ListCount(); ++i) {
            const QStringList cells = reader.List1.List(i).split(u'\t');
            rows << cells.value(0).trimmed() + u' ' + cells.value(1) + u' ' + cells.value(3);
        }
        reader.Unload();
        return rows;
    }
    // The result files in the results folder, as root lists them.
    QStringList resultFiles() const
    {
        return QDir(results).entryList({"*.TRS"}, QDir::Files | QDir::Hidden | QDir::System);
    }

    QTemporaryDir school;
    QString classFolder, testResults, results;
};

// The folder's owner (the pupil whose test made it) regroups it or gives another pupil an access
// list entry, or a pupil makes it open before any test: another pupil's result is never written
// there, at Begin Test nor when the folder is changed during his test; he is told what is wrong
// and whose the folder is, and View Test Scores names the folder and its owner.
TEST_F(ResultsAccountsTest, AResultsFolderAnotherAccountCouldChangeTakesNoResultAndIsNamedWithItsOwner)
{
    const auto regroup = [&] {
        tk::AsAccount ann(kAnn, kPupils, {kPupils, kAnnsOwn});
        ASSERT_EQ(::chown(native(results).constData(), uid_t(-1), kAnnsOwn), 0);
        ASSERT_EQ(::chmod(native(results).constData(), 03773), 0);
    };
    const auto openInAdvance = [&] {
        tk::AsAccount ann(kAnn, kPupils);
        ASSERT_EQ(::mkdir(native(results).constData(), 0777), 0);
        ASSERT_EQ(::chmod(native(results).constData(), 0777), 0);
    };
    const auto entryForAPupil = [&] {
        // What her folder passes on: a result there readable by Cy.
        tk::AsAccount ann(kAnn, kPupils);
        acl_t acl = ::acl_from_text("u::rwx,u:4103:r--,g::rwx,m::rwx,o::-wx");
        ASSERT_NE(acl, nullptr);
        EXPECT_EQ(::acl_set_file(native(results).constData(), ACL_TYPE_DEFAULT, acl), 0);
        ::acl_free(acl);
    };
    const struct {
        const char* what;
        bool annRecordsFirst;     // her test makes the folder, hers
        bool duringTest;          // changed while Bea answers, after her Begin Test
        std::function<void()> change;
        QString flaw;
    } cases[] = {
        {"regrouped by its owner", true, false, regroup, "its group is not that of the folder \"Test Results\"."},
        {"regrouped during the test", true, true, regroup, "its group is not that of the folder \"Test Results\"."},
        {"made open in advance", false, false, openInAdvance,
         "its permissions let other accounts do more than add results of their own."},
        {"an entry for a pupil", true, false, entryForAPupil,
         "its access list lets another account or group do more than add results of their own."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tk::reset();
        ASSERT_TRUE(QDir(testResults).removeRecursively() && QDir().mkpath(testResults));
        ASSERT_EQ(::chown(native(testResults).constData(), 0, kTeachers), 0);
        ASSERT_EQ(::chmod(native(testResults).constData(), 03773), 0);
        if (c.annRecordsFirst)
            recordAs(kAnn, "Ann");
        if (!c.duringTest)
            c.change();
        const QString told = "\r" + results + "\r\rAnother account could change this folder, so no result is saved in "
                                              "it: " + c.flaw + " It belongs to the account 4101.";
        classQuiz();
        if (c.duringTest) {
            {
                tk::AsAccount bea(kBea, kPupils);
                quiz().Show();
                beginTestAs("Bea");
                ASSERT_EQ(RORozoModule.TestMode, -1);
                answer(0);
                answer(1);
            }
            c.change();
            tk::AsAccount bea(kBea, kPupils);
            tk::msgBox().answer(vbCancel, "The result of this test could not be saved in" + told);
            tk::msgBox().answer(vbOK, "The result of this test was not kept");
            answer(0);
        } else {
            tk::AsAccount bea(kBea, kPupils);
            quiz().Show();
            tk::msgBox().answer(vbOK, "The results of this test cannot be saved in" + told);
            beginTestAs("Bea");
            EXPECT_EQ(RORozoModule.TestMode, 0) << "the test began";
        }
        EXPECT_TRUE(tk::msgBox().answers.empty());
        EXPECT_EQ(resultFiles(), c.annRecordsFirst ? QStringList{"Ann.TRS"} : QStringList{});
        teacherReads("The account 4101 owns that folder, and another account could have changed the results in it");
    }
}

// A pupil may write a result under a classmate's name, before the classmate does: View Test
// Scores shows beside each result the account that wrote it, and leaves out, naming its owner, a
// result file that other accounts may change.
TEST_F(ResultsAccountsTest, ViewTestScoresShowsWhoWroteEachResultAndLeavesOutOnesOthersMayChange)
{
    classQuiz();
    {
        tk::AsAccount teacher(kTeacher, kTeacher, {kTeachers});
        results::makeForTeachers(classFolder, "Animals.QXM");
    }
    recordAs(kBea, "Ann");   // Bea, under Ann's name
    recordAs(kAnn, "Ann");
    recordAs(kCy, "Cy");
    {
        tk::AsAccount cy(kCy, kPupils);
        ASSERT_EQ(::chmod(native(results + "/Cy.TRS").constData(), 0666), 0);
    }
    EXPECT_TRUE(tk::msgBox().history.empty());
    tk::msgBox().answer(vbOK, "These files in\r" + results + "\rare not listed: another account could have changed "
                                                           "them.\rCy.TRS (the account 4103): its permissions let "
                                                           "other accounts change it");
    EXPECT_EQ(teacherReads(), (QStringList{"Ann 66% 4102", "Ann1 66% 4101"}));
    EXPECT_EQ(lastTitle(), "Test Results Not Listed");
}

// Another pupil's swap of the results folder with her link to a folder of her own, over and over
// while Bea records: no result lands in Ann's folder; each is written in the folder checked, or
// Bea is told it was not.
TEST_F(ResultsAccountsTest, AFolderSwappedForALinkOverAndOverNeverTakesAResult)
{
    const QString hers = school.path() + "/ann";
    ASSERT_TRUE(QDir().mkpath(hers));
    ASSERT_EQ(::chown(native(hers).constData(), kAnn, kPupils), 0);
    ASSERT_EQ(::chmod(native(hers).constData(), 0777), 0);
    recordAs(kAnn, "Ann");
    const QString link = testResults + "/swap";
    ASSERT_TRUE(QFile::link(hers, link));
    ASSERT_EQ(::lchown(native(link).constData(), kAnn, kPupils), 0);
    struct stat real;
    ASSERT_EQ(::stat(native(results).constData(), &real), 0);

    classQuiz();
    const QString exerciseFolder = classFolder;
    constexpr int kResults = 40;
    int kept = 0;
    std::vector<QString> refusals;
    {
        tk::AsAccount bea(kBea, kPupils);
        std::atomic<bool> done{false};
        std::atomic<int> swaps{0};
        std::thread swapper([&] {
            threadActsAs(kAnn, kPupils);
            const QByteArray folder = native(testResults);
            const int fd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            for (int i = 0; i < 5'000'000 && !done; ++i)
                if (::renameat2(fd, "Animals.QXM", fd, "swap", RENAME_EXCHANGE) == 0)
                    ++swaps;
            ::close(fd);
        });
        for (int i = 0; i < kResults; ++i) {
            const QString name = "Bea" + QString::number(i);
            auto place = std::make_shared<results::ResultPlace>();
            auto problem = results::onFiles(exerciseFolder, [=] {
                return results::placeResult(exerciseFolder, "Animals.QXM", name, false, QString(), place.get());
            });
            if (!problem) {
                auto written = std::make_shared<QString>();
                problem = results::onFiles(exerciseFolder, [=] {
                    return results::writeResult(*place, kRightWrongRight, written.get());
                });
            }
            if (problem)
                refusals.push_back(problem->reason());
            else
                ++kept;
        }
        done = true;
        swapper.join();
        EXPECT_GT(swaps.load(), 0);
    }
    EXPECT_TRUE(QDir(hers).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        << QDir(hers).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(' ').toStdString();
    // The real folder, under whichever name the last swap left it.
    QString folder = results;
    struct stat now;
    if (::stat(native(folder).constData(), &now) != 0 || now.st_ino != real.st_ino)
        folder = link;
    ASSERT_EQ(::lstat(native(folder).constData(), &now), 0);
    ASSERT_EQ(now.st_ino, real.st_ino);
    EXPECT_EQ(QDir(folder).entryList({"Bea*.TRS"}, QDir::Files).size(), kept);
    for (const QString& why : refusals)
        EXPECT_TRUE(why.startsWith("It is a link that the account 4101 laid")) << why.toStdString();
}

// Two pupils begin a new quiz's first test at the same moment: Bea's test makes the quiz's
// folder between Ann's making hers and giving it its name. Ann's test takes Bea's folder, checked
// as any, and both record; the teachers read both.
TEST_F(ResultsAccountsTest, TwoFirstTestsAtOnceBothRecord)
{
    const QString exerciseFolder = classFolder;
    bool raced = false;
    setFolderPlacingWatch([&](const QString& name) {
        if (name != "Animals.QXM" || raced)
            return;
        raced = true;
        // The job layer's thread, as Ann: Bea's test, on a thread of its own as Bea.
        std::thread bea([&] {
            threadActsAs(kBea, kPupils);
            results::makeFolder(exerciseFolder, "Animals.QXM");
        });
        bea.join();
    });
    recordAs(kAnn, "Ann");
    setFolderPlacingWatch({});
    EXPECT_TRUE(raced);
    recordAs(kBea, "Bea");
    EXPECT_TRUE(tk::msgBox().history.empty()) << tk::msgBox().history.back().prompt.toStdString();
    struct stat st;
    ASSERT_EQ(::stat(native(results).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, kBea) << "the folder Bea's test made";
    EXPECT_EQ(QDir(testResults).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Animals.QXM"});
    EXPECT_EQ(teacherReads(), (QStringList{"Ann 66% 4101", "Bea 66% 4102"}));
}

} // namespace
