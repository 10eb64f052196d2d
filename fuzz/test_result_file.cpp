// Fuzz target: the test result file's score on any bytes; a score read lies in 0..100, and a
// file written with it reads back the same score.
#include "quiz/TestResultFile.h"
#include "runtime/TextFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto score = TestResultFile::score(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!score)
        return 0;
    if (*score < 0 || *score > 100)
        std::abort();
    const QStringList lines = TestResultFile::lines(*score, {QStringLiteral("True"), QStringLiteral("False")});
    if (TestResultFile::score(rt::toCp1252(lines.join("\r\n") + "\r\n")) != score)
        std::abort();
    return 0;
}
