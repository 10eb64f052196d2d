// Feeds any text to the number reader: a number is read without undefined behaviour, rounds
// to an int within range, and a finite one reads back from its printed form.
#include "runtime/Numbers.h"
#include "runtime/TextFile.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = rt::fromCp1252(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    const double v = rt::val(text);
    (void)rt::isNumeric(text);
    (void)rt::roundHalfEven(v);
    (void)rt::intFloor(v);
    if (std::isfinite(v) && (v == 0 || std::fabs(v) >= 1e-300)) {
        const double back = rt::val(rt::printNumber(v));
        if (std::fabs(back - v) > std::fabs(v) * 1e-13)
            std::abort();
    }
    return 0;
}
