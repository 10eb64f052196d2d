#pragma once
// The test result file of one pupil's test: what the test writes and what the results reader
// reads back of it.
//
// Lines in Windows-1252, each ended by CR LF; a number stands with a blank before and after it:
//   " 3 "        the number of questions
//   " 66 "       the score in whole percent
//   " 1 ,True"   for each question in order, whether the answer chosen was right
#include "formats/MultiChoiceFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class TestResultFile {
public:
    static constexpr int kMaxQuestions = MultiChoiceFile::kMaxQuestions;
    // More than any file of 100 questions holds; a larger file is not a result file.
    static constexpr qint64 kMaxBytes = 4096;

    // The lines of a test of chosen.size() questions, chosen[k] "True" or "False".
    static QStringList lines(int percent, const std::vector<QString>& chosen);

    // The score of a result file: its second value, read as text input reads numbers (leading
    // blanks skipped, a value ends at a blank, a comma or the line end). Nothing when the file
    // does not hold a question count of 1 to 100 and then a score of 0 to 100.
    static std::optional<int> score(const QByteArray& bytes);
};
