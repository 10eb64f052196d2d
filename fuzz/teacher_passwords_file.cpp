// Feeds any bytes to the teacher password file reader: it gives ten slots of at most 1000
// characters, whose hashes are of a bounded cost, or throws its damaged-file error; which
// slots share a salt is told without any key derivation.
#include "shell/TeacherPasswords.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        TeacherPasswords::Slots read =
            TeacherPasswords::parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
        const TeacherPasswords passwords(read, QString());
        for (int i = 0; i < TeacherPasswords::SlotCount; ++i) {
            if (read[i].size() > 1000)
                std::abort();
            (void)passwords.sharesSalt(i);
        }
    } catch (const TeacherPasswords::DamagedFile&) {
    }
    return 0;
}
