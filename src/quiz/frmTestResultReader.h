#pragma once
// The results reader of the authoring program: one row per test result file of the open quiz
// with the pupil's name, the score, the file's date and time and the account that wrote it, to
// copy or print.
#include "runtime/Form.h"

#include <QDateTime>

#include <optional>
#include <vector>

class frmTestResultReader : public rt::Form {
    RT_FORM(frmTestResultReader)
public:
    frmTestResultReader();
    rt::Label Label1{this, "Label1"};
    rt::Label Label2{this, "Label2"};
    rt::Label Label3{this, "Label3"};
    rt::Label Label4{this, "Label4"};
    rt::ListBox List1{this, "List1"};
    rt::CommandButton Command3{this, "Command3"};   // Copy Entire List To Clipboard
    rt::CommandButton Command4{this, "Command4"};   // Copy Selected Items To Clipboard
    rt::CommandButton Command2{this, "Command2"};   // Print Scores
    rt::CommandButton Command1{this, "Command1"};   // Close and Return

    void Form_Load() override;
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

    // Rows 1..n at index 0..n-1: the pupil's name padded with blanks, the file, its score
    // (none when the file cannot be read), its date and time and the account that wrote it.
    QStringList ResultNames;
    QStringList ResultPaths;
    std::vector<std::optional<int>> ResultScores;
    QStringList ResultDates;
    QStringList ResultOwners;

    // A file's date as the rows show it: the locale's short date and the time with seconds.
    static QString dateText(const QDateTime& when);

private:
    // The score of row `row` as the list shows it.
    QString scoreText(int row) const;
    void printHeader();
    void printScores();
    void copyRows(bool selectedOnly);
    QStringList names_;   // the pupils' names of the rows, unpadded
};
