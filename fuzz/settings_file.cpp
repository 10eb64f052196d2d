// Feeds any bytes to the settings file reader and writer: a key set in any file reads back as
// set, no other key changes, any text survives its writing and reading, and a byte-order mark
// before a file changes nothing that is read.
#include "runtime/SettingsFile.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray file(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QString> code = rt::SettingsFile::find(file, QStringLiteral("Test"), QStringLiteral("AccessCode"));
    const QString value = QString::fromUtf8(file.left(200));
    const QByteArray changed = rt::SettingsFile::withValue(file, QStringLiteral("Run"), QStringLiteral("Third"), value);
    if (rt::SettingsFile::find(changed, QStringLiteral("Run"), QStringLiteral("Third")) != value)
        std::abort();
    if (rt::SettingsFile::find(changed, QStringLiteral("Test"), QStringLiteral("AccessCode")) != code)
        std::abort();
    if (rt::SettingsFile::unescaped(rt::SettingsFile::escaped(value)) != value)
        std::abort();
    // A byte-order mark before the file changes nothing that is read.
    const QByteArray mark = QByteArrayLiteral("\xEF\xBB\xBF");
    if (!file.startsWith(mark) && rt::SettingsFile::find(mark + file, QStringLiteral("Test"), QStringLiteral("AccessCode")) != code)
        std::abort();
    const std::optional<QByteArray> raw = rt::SettingsFile::findRaw(file, QStringLiteral("Test"), QStringLiteral("AccessCode"));
    if (raw.has_value() != code.has_value())
        std::abort();
    if (raw)
        (void)rt::SettingsFile::asWritten(*raw);
    return 0;
}
