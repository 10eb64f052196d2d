// Fuzz target: the test result file's score on any bytes; a score read lies in 0..100, and the
// longest file written with it (a test of the most questions) reads back the same score.
#include "quiz/TestResultFile.h"
#include "support/ReadsBack.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto score = TestResultFile::score(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!score)
        return 0;
    if (*score < 0 || *score > 100)
        std::abort();
    fuzzsupport::readsBack(
        *score,
        [](int percent) {
            const std::vector<QString> chosen(TestResultFile::kMaxQuestions, QStringLiteral("False"));
            return rt::textFileBytes(TestResultFile::lines(percent, chosen));
        },
        [](const QByteArray& bytes) {
            const std::optional<int> again = TestResultFile::score(bytes);
            if (!again)
                throw std::runtime_error("no score");
            return *again;
        },
        [](int a, int b) { return a == b; });
    return 0;
}
