// The demo course: its unit index and unit pages, paging by mouse and keyboard, opening an
// exercise by reading its file, the way back from its front page, and the course itself.
#include "testkit/TestKit.h"

#include "formats/ExerciseFile.h"
#include "player/DemoCourse.h"
#include "formats/ExerciseTypes.h"
#include "player/frmENCV1Front.h"
#include "player/frmUnitIndex.h"
#include "runtime/Installed.h"
#include "runtime/Seam.h"
#include "shell/FrontPage.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <QWidget>

using namespace rt;

namespace {

// The course as it ships, beside a program standing in resources/demo.
QString shippedCourseFolder()
{
    // CORVANDEL_SOURCE_DIR must be a string literal, since it is joined to the literal that
    // follows.
    return QStringLiteral(CORVANDEL_SOURCE_DIR "/resources/demo/");
}

class DemoCourseTest : public tk::ScreenTest {
protected:
    void SetUp() override
    {
        // Each test runs as the player, with the program placed inside the shipped course folder
        // so that the course beside it is the one read.
        tk::ScreenTest::SetUp();
        App::setProgram(App::Program::Play);
        tk::system().program = shippedCourseFolder() + "CorvandelDemo";
    }

    static frmENCV1Front& unitPage() { return F<frmENCV1Front>(); }

    // Starts the program on the index and opens unit u there.
    static frmENCV1Front& openUnit(int u)
    {
        // Units count from 1 here, while the index buttons count from 0.
        F<frmUnitIndex>().Load();
        tk::click(F<frmUnitIndex>().Command1(u - 1));
        return unitPage();
    }

    static void goToPage(int p)
    {
        // Clicks the next-page button until page p is reached; p must be a page the unit has.
        while (unitPage().page() < p)
            tk::click(unitPage().Command4);
    }

    static QWidget* focused(Form& f)
    {
        // Null when the form has no window, so the comparisons below then fail instead of
        // crashing.
        QWidget* window = Seam::window(f);
        return window ? window->focusWidget() : nullptr;
    }

    // The focus tests call this first so that SetFocus and key presses act on this form's window.
    static void activate(Form& f) { QApplication::setActiveWindow(Seam::window(f)); }
};

// A course of one unit of three exercises, the second naming `path`.
QHash<int, QString> oneUnit(const QString& path = "\\Exercises\\Unit1\\fruit.QXP")
{
    // Keyed by the course text ids: one unit titled Small Course, and three exercises whose second
    // path is the argument.
    return {{demo::kUnitCountId, "1"},
            {demo::exerciseCountId(1), "3"},
            {demo::unitTitleId(1), "Small Course"},
            {demo::pathId(1, 1), "\\Exercises\\Unit1\\hello.QXL"},
            {demo::pathId(1, 2), path},
            {demo::pathId(1, 3), "\\Exercises\\Unit1\\cafe.QXD"},
            {demo::titleId(1, 1), "One"},
            {demo::titleId(1, 2), "Two"},
            {demo::titleId(1, 3), "Three"}};
}

} // namespace

// ---- The course description ------------------------------------------------------------------

TEST(DemoCourseRules, UnitsSplitIntoPagesOfFiveWithTheLastRowOfTheLastPage)
{
    const struct {
        // The cases fit pages = ceil(n/5) and last row = (n-1) mod 5, with rows counting from 0.
        // For example, 22 exercises give 5 pages, and the last page ends at row 1.
        int exercises, pages, lastRow;
    } cases[] = {{19, 4, 3}, {10, 2, 4}, {5, 1, 4}, {1, 1, 0}, {6, 2, 0}, {22, 5, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exercises);
        const demo::UnitPages pages(c.exercises);
        EXPECT_EQ(pages.pages(), c.pages);
        EXPECT_EQ(pages.lastRow(), c.lastRow);
    }
    // exerciseAt(page, row) is (page-1)*5 + row + 1, so page 4, row 3 is exercise 19.
    EXPECT_EQ(demo::UnitPages::exerciseAt(4, 3), 19);
    EXPECT_EQ(demo::UnitPages::exerciseAt(1, 0), 1);
}

TEST(DemoCourseRules, CoursePathsStayUnderTheProgramFolder)
{
    const QString folder = "/opt/corvandel/";
    // Stored paths may use backslashes or slashes, and the result uses native separators. In these
    // cases, a ".." or "." part, an empty part from a doubled separator, or an empty path gives an
    // empty string.
    const struct {
        const char* stored;
        QString expected;
    } cases[] = {
        {"\\Exercises\\Unit1\\fruit.QXP", QDir::toNativeSeparators("/opt/corvandel/Exercises/Unit1/fruit.QXP")},
        {"Exercises/Unit2/months.QXS", QDir::toNativeSeparators("/opt/corvandel/Exercises/Unit2/months.QXS")},
        {"\\Exercises\\..\\..\\etc\\passwd.QXL", QString()},
        {"\\Exercises\\.\\a.QXL", QString()},
        {"\\Exercises\\\\a.QXL", QString()},
        {"", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(demo::fileUnder(folder, QString::fromLatin1(c.stored)), c.expected);
    }
}

TEST(DemoCourseRules, ThePathEndingPicksTheTypePicture)
{
    // Pictures 101 to 107 follow XL, XP, XS, SS, XD, TX, XM. The ending must match in upper case,
    // so a.qxp gets 0, although the command line accepts lower case.
    const struct {
        const char* path;
        int picture;
    } cases[] = {{"a.QXL", 101}, {"a.QXP", 102}, {"a.QXS", 103}, {"a.QSS", 104}, {"a.QXD", 105},
                 {"a.QTX", 106}, {"a.QXM", 107}, {"a.qxp", 0},   {"a.TXT", 0},   {"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(demo::typePicture(QString::fromLatin1(c.path)), c.picture) << c.path;
}

// ---- The unit index ---------------------------------------------------------------------------

TEST_F(DemoCourseTest, TheIndexListsTheTwoUnitsInOneColumnWithTheirTitles)
{
    frmUnitIndex& index = F<frmUnitIndex>();
    index.Load();
    ASSERT_TRUE(index.Visible());
    // The shipped course has two units.
    EXPECT_EQ(RORozoModule.DemoUnitCount, 2);
    // Units stand 1200 apart and are centred in a height of 7955, so the first top is (7955 -
    // 2400) / 2 = 2777.5.
    const double firstTop = (7955 - 1200 * 2) / 2.0;
    EXPECT_DOUBLE_EQ(index.Label1(0).Top(), firstTop);
    EXPECT_DOUBLE_EQ(index.Label1(1).Top(), firstTop + 1200);
    EXPECT_DOUBLE_EQ(index.Label1(0).Left(), index.Label1(0).Width() / 2);
    EXPECT_DOUBLE_EQ(index.Command1(0).Left(), index.Label1(0).Left() + 240);
    EXPECT_DOUBLE_EQ(index.Command1(0).Top(), firstTop + 240);
    EXPECT_DOUBLE_EQ(index.Label5(1).Left(), index.Label1(1).Left() + 1080);
    // Unit titles come from string 10000 for unit 1 and 11000 for unit 2.
    EXPECT_EQ(index.Label5(0).Caption(), LoadResString(10000));
    EXPECT_EQ(index.Label5(1).Caption(), LoadResString(11000));
    EXPECT_EQ(index.Command1(1).Caption(), "2");
    // Every slot past the unit count stays hidden, up to kMaxUnits.
    for (int i = 2; i < frmUnitIndex::kMaxUnits; ++i) {
        EXPECT_FALSE(index.Command1(i).Visible()) << i;
        EXPECT_FALSE(index.Label5(i).Visible()) << i;
    }
    tk::saveCapture(index, "demo_unit_index");
}

TEST_F(DemoCourseTest, MoreThanSixUnitsStandInTwoColumns)
{
    // The cases fit columns of half the units rounded up (6 of 12, 4 of 7), set 6000 apart and
    // each centred: (7955 - 7200) / 2 = 377.5. The six-unit case stands in one column of six at
    // left 500.
    const struct {
        int i, units;
        double left, top;
    } cases[] = {{0, 12, 0, (7955 - 7200) / 2.0},
                 {5, 12, 0, (7955 - 7200) / 2.0 + 6000},
                 {6, 12, 6000, (7955 - 7200) / 2.0},
                 {3, 7, 0, (7955 - 4800) / 2.0 + 3600},
                 {4, 7, 6000, (7955 - 4800) / 2.0},
                 {5, 6, 500, (7955 - 7200) / 2.0 + 6000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.i << " of " << c.units);
        const auto [left, top] = frmUnitIndex::markerPlace(c.i, c.units);
        EXPECT_DOUBLE_EQ(left, c.left);
        EXPECT_DOUBLE_EQ(top, c.top);
    }
}

TEST_F(DemoCourseTest, AUnitButtonShowsItsUnitPageAndBackReturnsToTheIndex)
{
    // Opening unit 2 hides the index and records the unit, with its title as the banner.
    frmENCV1Front& page = openUnit(2);
    EXPECT_FALSE(F<frmUnitIndex>().Visible());
    ASSERT_TRUE(page.Visible());
    EXPECT_EQ(RORozoModule.DemoUnit, 2);
    EXPECT_EQ(RORozoModule.CaptionBanner, LoadResString(11000));
    EXPECT_EQ(page.Label5.Caption(), " Unit 2 - " + LoadResString(11000) + " ");

    // In a course of several units this button goes back: the unit page is unloaded and the index
    // shown, without ending the program.
    tk::click(page.Command1);
    EXPECT_FALSE(tk::isLoaded("frmENCV1Front"));
    EXPECT_TRUE(F<frmUnitIndex>().Visible());
    EXPECT_FALSE(tk::ended());
}

TEST_F(DemoCourseTest, TheIndexQuitsOnlyAfterYes)
{
    F<frmUnitIndex>().Load();
    // Each answer is set before the click that asks the question. No keeps the program running,
    // and only Yes ends it.
    tk::msgBox().answer(vbNo, "Are you sure you want to quit?");
    tk::click(F<frmUnitIndex>().Command2);
    EXPECT_FALSE(tk::ended());
    tk::msgBox().answer(vbYes, "Are you sure you want to quit?");
    tk::click(F<frmUnitIndex>().Command2);
    EXPECT_TRUE(tk::ended());
}

TEST_F(DemoCourseTest, ACourseOfOneUnitNeverShowsTheIndexAndBackQuitsAfterTheQuestion)
{
    // While course is in scope the one-unit table is the course read. The index then stays hidden,
    // the unit page opens at once titled by the unit alone, and its back button is Quit.
    demo::CourseTexts course(oneUnit());
    F<frmUnitIndex>().Load();
    EXPECT_FALSE(F<frmUnitIndex>().Visible());
    frmENCV1Front& page = unitPage();
    ASSERT_TRUE(page.Visible());
    EXPECT_EQ(RORozoModule.DemoUnit, 1);
    EXPECT_EQ(page.Label5.Caption(), " Small Course ");
    EXPECT_EQ(page.Command1.ToolTipText(), "Quit");

    tk::msgBox().answer(vbNo, "Are you sure you want to quit?");
    tk::click(page.Command1);
    EXPECT_TRUE(page.Visible());
    EXPECT_FALSE(tk::ended());
    tk::msgBox().answer(vbYes, "Are you sure you want to quit?");
    tk::click(page.Command1);
    EXPECT_TRUE(tk::ended());
}

// ---- The unit page ----------------------------------------------------------------------------

TEST_F(DemoCourseTest, AUnitOfNineteenHasFourPagesAndItsLastShowsFourRows)
{
    frmENCV1Front& page = openUnit(1);
    // With nineteen exercises the previous button is hidden on page 1 and the next button on page
    // 4.
    EXPECT_EQ(RORozoModule.DemoExerciseCount, 19);
    EXPECT_EQ(page.pages(), 4);
    EXPECT_EQ(page.Label7.Caption(), "Page 1 of 4");
    EXPECT_FALSE(page.Command3.Visible());
    EXPECT_TRUE(page.Command4.Visible());
    tk::saveCapture(page, "demo_unit_page");

    goToPage(4);
    EXPECT_EQ(page.Label7.Caption(), "Page 4 of 4");
    EXPECT_TRUE(page.Command3.Visible());
    EXPECT_FALSE(page.Command4.Visible());
    // On page 4, rows 0 to 3 show exercises 16 to 19, with titles at string 10100 plus the
    // exercise number. Every control of row 4 is hidden.
    for (int r = 0; r <= 3; ++r) {
        EXPECT_TRUE(page.Command5(r).Visible()) << r;
        EXPECT_EQ(page.Label1(r).Caption(), QString::number(16 + r));
        EXPECT_EQ(page.Label2(r).Caption(), LoadResString(10100 + 16 + r));
    }
    for (Control* c : std::initializer_list<Control*>{&page.Label1(4), &page.Label2(4), &page.Label4(4),
                                                      &page.Image1(4), &page.Command5(4)})
        EXPECT_FALSE(c->Visible()) << c->Name().toStdString();
    tk::saveCapture(page, "demo_unit_last_page");

    tk::click(page.Command3);
    EXPECT_EQ(page.Label7.Caption(), "Page 3 of 4");
    EXPECT_TRUE(page.Command4.Visible());
}

TEST_F(DemoCourseTest, AUnitOfTenHasTwoFullPages)
{
    // Ten exercises fill page 2 down to row 4, and there is no next page.
    frmENCV1Front& page = openUnit(2);
    EXPECT_EQ(page.pages(), 2);
    EXPECT_EQ(page.lastRow(), 4);
    goToPage(2);
    EXPECT_EQ(page.page(), 2);
    EXPECT_TRUE(page.Command5(4).Visible());
    EXPECT_EQ(page.Label1(4).Caption(), "10");
    EXPECT_FALSE(page.Command4.Visible());
}

TEST_F(DemoCourseTest, ChoosingARowMarksItAndColoursOnlyItsArrow)
{
    frmENCV1Front& page = openUnit(1);
    // Clicking a row's title marks it with Label3 and colours only its arrow. Numbers keep their
    // colour.
    tk::click(page.Label2(2));
    EXPECT_TRUE(page.Label3(2).Visible());
    for (int r = 0; r < frmENCV1Front::kRows; ++r) {
        EXPECT_EQ(page.Label3(r).Visible(), r == 2) << r;
        EXPECT_EQ(page.Command5(r).BackColor(), r == 2 ? frmENCV1Front::kChosenArrow : frmENCV1Front::kArrow) << r;
        EXPECT_EQ(page.Label1(r).ForeColor(), frmENCV1Front::kNumber) << r;
    }
    // Clicking row 4's picture moves the mark away from row 2.
    tk::click(page.Image1(4));
    EXPECT_FALSE(page.Label3(2).Visible());
    EXPECT_TRUE(page.Label3(4).Visible());
    // A page turned by the mouse starts with no row chosen.
    tk::click(page.Command4);
    for (int r = 0; r < frmENCV1Front::kRows; ++r)
        EXPECT_FALSE(page.Label3(r).Visible()) << r;
}

TEST_F(DemoCourseTest, TheKeyboardPagesOnFromTheLastArrowAndBackFromTheFirst)
{
    frmENCV1Front& page = openUnit(1);
    activate(page);
    // Tab from the last arrow turns to page 2, then focuses and chooses row 0. Shift+Tab from
    // there returns to page 1 with row 4 focused and chosen.
    page.Command5(4).SetFocus();
    ASSERT_EQ(focused(page), Seam::widget(page.Command5(4)));

    tk::pressKey(page, vbKeyTab);
    EXPECT_EQ(page.page(), 2);
    EXPECT_EQ(focused(page), Seam::widget(page.Command5(0)));
    EXPECT_TRUE(page.Label3(0).Visible());
    EXPECT_EQ(page.Command5(0).BackColor(), frmENCV1Front::kChosenArrow);

    tk::pressKey(page, vbKeyTab, vbShiftMask);
    EXPECT_EQ(page.page(), 1);
    EXPECT_EQ(focused(page), Seam::widget(page.Command5(4)));
    EXPECT_TRUE(page.Label3(4).Visible());
}

TEST_F(DemoCourseTest, AMouseClickOnAPageButtonTurnsOnePageEvenWhenItBringsTheFocus)
{
    frmENCV1Front& page = openUnit(1);
    activate(page);
    // The arrow holds the focus, so each page-button click also moves the focus. Each click must
    // still turn exactly one page.
    page.Command5(1).SetFocus();
    tk::click(page.Command4);
    EXPECT_EQ(page.page(), 2);
    tk::click(page.Command4);
    EXPECT_EQ(page.page(), 3);
    tk::click(page.Command3);
    EXPECT_EQ(page.page(), 2);
}

// ---- Opening an exercise ----------------------------------------------------------------------

TEST_F(DemoCourseTest, APictureMatchRowReadsItsFileAndShowsItsFrontPageUnderTheUnitBanner)
{
    frmENCV1Front& page = openUnit(1);
    // Path string 10002 is unit 1, exercise 2.
    const int row = 1;   // exercise 2, the fruit
    ASSERT_TRUE(LoadResString(10002).endsWith("QXP"));
    EXPECT_EQ(page.Image1(row).ToolTipText(), "Picture Match");
    // The row's picture is resource picture 102, the one typePicture gives a QXP ending.
    EXPECT_EQ(page.Image1(row).Picture().toImage(), LoadResPicture(102).toImage());

    // The click reads fruit.QXP into the module and shows frmPicFront in place of the unit page,
    // with the unit's banner.
    tk::click(page.Command5(row));
    auto& m = RORozoModule;
    EXPECT_FALSE(page.Visible());
    Form& front = Forms::get("frmPicFront");
    ASSERT_TRUE(front.Visible());
    auto* banner = front.find<Label>("Label5", 0);
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->Caption(), " Unit 1 - " + LoadResString(10000) + " ");
    EXPECT_EQ(m.ExerciseFileName, "fruit.QXP");
    EXPECT_EQ(m.ItemCount.toInt(), 6);
    EXPECT_EQ(m.JumbledItems[0].toString(), "an apple");
    EXPECT_EQ(m.DemoExerciseNumber, 2);
    EXPECT_EQ(m.DemoExerciseTitle, LoadResString(10102));
    tk::saveCapture(front, "demo_fruit_front");

    // Closing the exercise shows the unit page again and clears DemoExercisePath.
    tk::closeWindow(front);
    EXPECT_TRUE(page.Visible());
    EXPECT_TRUE(m.DemoExercisePath.isEmpty());
    EXPECT_FALSE(tk::ended());
}

// Installed, the demo stands in bin/ and its course in share/corvandel; beside the program (the
// build folder), the course there is the one read.
TEST_F(DemoCourseTest, AnInstalledDemoOpensItsExercisesFromTheInstalledCourse)
{
    // bin lies under the scratch program folder, and its course lies in the installed data folder.
    // The shipped Exercises folder is linked in so that real files are read.
    const QString bin = tk::system().programDir + "prefix/bin";
    const QString course = installedDataFolder(bin) + "/corvandel/";
    ASSERT_TRUE(QDir().mkpath(bin) && QDir().mkpath(course));
    ASSERT_TRUE(QFile::link(shippedCourseFolder() + "Exercises", course + "Exercises"));
    tk::system().program = bin + "/CorvandelDemo";
    // With no Exercises folder beside the program, the installed course is the one used.
    EXPECT_EQ(demo::courseFolder(), course);

    tk::click(openUnit(1).Command5(1));
    ASSERT_TRUE(Forms::get("frmPicFront").Visible());
    EXPECT_EQ(RORozoModule.DemoExercisePath, QDir::toNativeSeparators(course + "Exercises/Unit1/fruit.QXP"));

    // Once bin holds an Exercises folder, the folder beside the program is used instead.
    ASSERT_TRUE(QDir().mkpath(bin + "/Exercises"));
    EXPECT_EQ(demo::courseFolder(), bin + "/");
}

TEST_F(DemoCourseTest, EveryExerciseOfTheCourseOpensWithItsMediaAndComesBackToItsUnit)
{
    for (int u = 1; u <= 2; ++u) {
        const int count = demo::numberIn(demo::exerciseCountId(u));
        for (int k = 1; k <= count; ++k) {
            const QString stored = LoadResString(demo::pathId(u, k));
            SCOPED_TRACE(stored.toStdString());
            // Each exercise starts from a reset, with the player and program set again as SetUp
            // does.
            tk::reset();
            App::setProgram(App::Program::Play);
            tk::system().program = shippedCourseFolder() + "CorvandelDemo";
            frmENCV1Front& page = openUnit(u);
            // Exercise k sits on page (k-1)/5+1, row (k-1)%5, so exercise 7 is on page 2, row 1.
            const int p = (k - 1) / 5 + 1, r = (k - 1) % 5;
            goToPage(p);
            tk::click(page.Command5(r));
            // The stored path uses backslashes, so section keeps only the part after the last one
            // whether or not QFileInfo split on them.
            const ExerciseTypeInfo* type = typeOfTitle(QFileInfo(stored).fileName().section('\\', -1));
            ASSERT_TRUE(type);
            Form& window = Forms::get(QString::fromLatin1(type->window));
            ASSERT_TRUE(window.Visible());
            // An exercise that opens cleanly raises no message box.
            EXPECT_TRUE(tk::msgBox().history.empty());

            // Every medium lies in the exercise's media folder under a bare name.
            const auto& m = RORozoModule;
            // Gathers every path field any type may fill. Empty fields are skipped below.
            QStringList media;
            for (int i = 0; i < 16; ++i) {
                media << m.PicturePaths[qMin(i, 15)].toString() << m.SoundPaths[qMin(i, 15)] << m.PSPicturePaths[i]
                      << m.PSSoundPaths[i] << m.QuestionPicturePaths[i + 1] << m.QuestionSoundPaths[i + 1];
            }
            media << m.DialogueSoundPath << m.MixGapSoundPath << m.TextMatchSoundPath << m.QuizSoundPath;
            // The expected folder is the exercise file's folder, its base name and the type's
            // media suffix; fruit.QXP, for example, gives fruit_pics.
            const QString folder = QFileInfo(m.ExercisePath.toString()).absolutePath() + "/" +
                                   QFileInfo(m.ExerciseFileName).completeBaseName() + ExerciseFile::mediaSuffixOf(type->extension);
            for (const QString& medium : media) {
                if (medium.isEmpty())
                    continue;
                const QFileInfo file(medium);
                EXPECT_TRUE(file.isFile()) << medium.toStdString();
                // Each medium must exist and sit directly in that folder; cleanPath makes both
                // sides comparable.
                EXPECT_EQ(file.absolutePath(), QDir::cleanPath(folder)) << medium.toStdString();
            }

            tk::closeWindow(window);
            EXPECT_TRUE(unitPage().Visible());
            EXPECT_FALSE(tk::ended());
        }
    }
}

TEST_F(DemoCourseTest, EveryPictureOfTheCourseIsSquareAsTheBoxesThatStretchItAre)
{
    // A picture shown stretched to a square box keeps its shapes only when it is square too.
    int pictures = 0;
    // Searches every subfolder; only jpg is listed in both cases.
    QDirIterator it(shippedCourseFolder() + "Exercises", {"*.jpg", "*.JPG", "*.png", "*.bmp"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QSize size = QImageReader(path).size();
        EXPECT_TRUE(size.isValid() && size.width() == size.height())
            << path.toStdString() << " is " << size.width() << " x " << size.height();
        ++pictures;
    }
    // More than 20 pictures must be found, so an empty or moved folder cannot pass with no checks
    // at all.
    EXPECT_GT(pictures, 20);
}

TEST_F(DemoCourseTest, AnEntryThatNamesNoFileGivesFileNotFoundAndThePageStays)
{
    // A file that is not there and a path that climbs out of the program folder both get the File
    // Not Found box.
    const char* const paths[] = {"\\Exercises\\Unit1\\missing.QXP", "\\Exercises\\..\\..\\fruit.QXP"};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        demo::CourseTexts course(oneUnit(QString::fromLatin1(path)));
        F<frmUnitIndex>().Load();
        frmENCV1Front& page = unitPage();
        tk::msgBox().answer(vbOK, "File Not Found");
        tk::click(page.Command5(1));
        EXPECT_TRUE(page.Visible());
        EXPECT_FALSE(Forms::get("frmPicFront").loaded());
        // Resets and sets up again so that the next path starts with no forms loaded.
        tk::reset();
        App::setProgram(App::Program::Play);
        tk::system().program = shippedCourseFolder() + "CorvandelDemo";
    }
}

TEST_F(DemoCourseTest, ADamagedExerciseFileGivesTheReadersMessageAndTheStaleExerciseIsNotShown)
{
    // The program is moved into the scratch folder, so its Exercises folder can hold hand-made
    // files.
    tk::system().program = tk::system().programDir + "CorvandelDemo";
    QDir().mkpath(tk::system().programDir + "Exercises/Unit1");
    // The file declares two pictures but holds one name, so the reader runs out at picture 2.
    tk::putFileBytes(tk::system().programDir + "Exercises/Unit1/fruit.QXP", " 2 \r\nName them.\r\np1.jpg\r\n");
    // Leaves an earlier pair in the module so the test can see that it is not shown.
    tk::matchPairs({"left"}, {"stale"});
    demo::CourseTexts course(oneUnit());
    F<frmUnitIndex>().Load();
    frmENCV1Front& page = unitPage();
    // The message names the file and gives the reader's own reason.
    tk::msgBox().answer(vbOK, "fruit.QXP could not be opened.\r\rThis exercise file is damaged: it ends before picture 2 "
                              "of 2.");
    tk::click(page.Command5(1));
    EXPECT_TRUE(page.Visible());
    EXPECT_FALSE(Forms::get("frmPicFront").loaded());

    // A folder by the name of a quiz.
    tk::reset();
    App::setProgram(App::Program::Play);
    tk::system().program = tk::system().programDir + "CorvandelDemo";
    // A folder named quiz.QXM is refused as not a file, under the title "Cannot open exercise.",
    // and the quiz window never loads.
    ASSERT_TRUE(QDir().mkpath(tk::system().programDir + "Exercises/Unit1/quiz.QXM"));
    demo::CourseTexts quiz(oneUnit("\\Exercises\\Unit1\\quiz.QXM"));
    F<frmUnitIndex>().Load();
    tk::msgBox().answer(vbOK, "quiz.QXM could not be opened.\r\rIt is a folder, a pipe or a device, not an exercise file.");
    tk::click(unitPage().Command5(1));
    EXPECT_EQ(tk::msgBox().history.back().title, QString("Cannot open exercise."));
    EXPECT_TRUE(unitPage().Visible());
    EXPECT_FALSE(Forms::get("frmMultiOutput").loaded());
}

TEST_F(DemoCourseTest, AMediaNameThatLeadsOutOfItsFolderIsRefused)
{
    tk::system().program = tk::system().programDir + "CorvandelDemo";
    const QString exercise = tk::system().programDir + "Exercises/Unit1/fruit.QXP";
    QDir().mkpath(tk::system().programDir + "Exercises/Unit1");
    // The first picture name climbs two folders up, and the second lies in fruit_pics.
    tk::putFileBytes(exercise, " 2 \r\nName them.\r\n../../secret.jpg\r\np2.jpg\r\na\r\nb\r\n\r\n 0 \r\n");
    tk::writePicture(tk::system().programDir + "Exercises/Unit1/fruit_pics/p2.jpg", Qt::red);
    demo::CourseTexts course(oneUnit());
    F<frmUnitIndex>().Load();
    // The front page shows nothing for it, and says so.
    tk::msgBox().answer(vbOK, "secret.jpg cannot be shown: the file is not there.");
    tk::click(unitPage().Command5(1));
    // Every picture path that is set lies directly in fruit_pics. The climbing name was reduced to
    // secret.jpg, which the message names.
    for (const auto& path : RORozoModule.PicturePaths) {
        if (path.toString().isEmpty())
            continue;
        EXPECT_EQ(QFileInfo(path.toString()).absolutePath(),
                  QDir::cleanPath(tk::system().programDir + "Exercises/Unit1/fruit_pics"));
    }
}

TEST_F(DemoCourseTest, ClosingAQuizOpenedFromAUnitPageComesBackToIt)
{
    frmENCV1Front& page = openUnit(2);
    goToPage(2);
    // Path string 11007 is unit 2, exercise 7.
    const int row = 1;   // exercise 7, the travel quiz
    ASSERT_TRUE(LoadResString(11007).endsWith("QXM"));
    tk::click(page.Command5(row));
    Form& quiz = Forms::get("frmMultiOutput");
    ASSERT_TRUE(quiz.Visible());
    tk::closeWindow(quiz);
    EXPECT_TRUE(unitPage().Visible());
    EXPECT_FALSE(tk::ended());
    // After the quiz closes the question count is back to 0.
    EXPECT_EQ(RORozoModule.QuestionCount, 0);
}
