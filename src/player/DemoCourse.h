#pragma once
// The demo course as the string table describes it: its units, each unit's exercises with
// their paths, titles and descriptions, the pages a unit page shows them on, and where an
// exercise file lies under the course folder.
#include <QHash>
#include <QString>

namespace demo {

// Ids of the course's texts, which take no language offset.
constexpr int kUnitCountId = 9990;
inline int exerciseCountId(int unit) { return 1000 * unit + 8999; }
inline int unitTitleId(int unit) { return 1000 * unit + 9000; }
inline int pathId(int unit, int k) { return 1000 * unit + 9000 + k; }
inline int titleId(int unit, int k) { return 1000 * unit + 9100 + k; }
inline int descriptionId(int unit, int k) { return 1000 * unit + 9200 + k; }

// A course text: the string table's entry, or the entry of the table a test put in its place.
QString text(int id);
// The number a course text holds; 0 when it holds none.
int numberIn(int id);

// Puts a table of course texts in the string table's place (a test's course) for its scope.
class CourseTexts {
public:
    explicit CourseTexts(QHash<int, QString> texts);
    ~CourseTexts();
    CourseTexts(const CourseTexts&) = delete;
    CourseTexts& operator=(const CourseTexts&) = delete;

private:
    QHash<int, QString> texts_;
    const QHash<int, QString>* previous_;
};

// The type picture (101..107) the last three characters of an exercise path pick; 0 for
// any other ending.
int typePicture(const QString& path);

// The folder the course's paths start from, with a trailing separator: the running program's
// own folder when the course's Exercises folder stands in it (the build folder), else the
// installed program's share/corvandel. Looked up on the job layer, the windows drawing (the
// program may run from a share): rt::NotReached, naming the program's folder, when that wait
// ends without an answer.
QString courseFolder();

// A course path ("\Exercises\Unit1\fruit.QXP") as a native path under `folder`; empty when
// a part of it is empty, "." or "..", so that no path leads out of the folder.
QString fileUnder(const QString& folder, const QString& coursePath);

// The pages of a unit page: five exercises a page.
class UnitPages {
public:
    static constexpr int kRows = 5;
    explicit UnitPages(int exercises) : count_(exercises < 0 ? 0 : exercises) {}
    int count() const { return count_; }
    // Pages, rounded up.
    int pages() const { return (count_ + kRows - 1) / kRows; }
    // The index of the last row on the last page (4 when the count is a multiple of five).
    int lastRow() const { return count_ - kRows * (pages() - 1) - 1; }
    // Exercise k (from 1) in row r of page p (from 1); above count() the row is empty.
    static int exerciseAt(int page, int row) { return kRows * (page - 1) + row + 1; }

private:
    int count_;
};

} // namespace demo
