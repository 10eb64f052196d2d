// Feeds any bytes to the teacher password file reader: it gives ten slots of at most 1000
// characters, whose hashes are of a bounded cost, or throws its damaged-file error.
#include "shell/TeacherPasswords.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const TeacherPasswords::Slots read =
            TeacherPasswords::parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
        for (int i = 0; i < TeacherPasswords::SlotCount; ++i)
            if (read[i].size() > 1000)
                std::abort();
    } catch (const TeacherPasswords::DamagedFile&) {
    }
    return 0;
}
