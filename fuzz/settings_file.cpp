// Feeds any bytes to the settings file reader and writer: a key set in any file reads back as
// set, no other key changes, and any text survives its writing and reading.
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
    return 0;
}
