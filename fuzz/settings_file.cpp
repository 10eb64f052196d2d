// Feeds any bytes to the settings file reader and writer: each value read, written back into
// its key, reads back as it was, and any text set in a key reads back as set, with no other
// key changed (read, write, read again); a byte-order mark before a file changes nothing that
// is read; read in any letter case, every key that is set is found; read as the settings library
// reads an INI file, only a key whose name the file holds is set or refused, unless the file is
// no UTF-8 text (then every key is refused).
#include "runtime/SettingsFile.h"
#include "support/ReadsBack.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

struct Key {
    const char* section;
    const char* name;
};
// The keys the programs read (the quiz's access code, the stem of the default passwords) and
// one they never write but a user may.
constexpr std::array<Key, 3> kKeys{{{"Test", "AccessCode"}, {"Access", "Stem"}, {"Run", "Third"}}};
using Values = std::array<std::optional<QString>, kKeys.size()>;

Values valuesOf(const QByteArray& file)
{
    Values values;
    for (size_t k = 0; k < kKeys.size(); ++k)
        values[k] = rt::SettingsFile::find(file, QString::fromLatin1(kKeys[k].section),
                                           QString::fromLatin1(kKeys[k].name));
    return values;
}

QByteArray withValue(const QByteArray& file, size_t k, const QString& value)
{
    return rt::SettingsFile::withValue(file, QString::fromLatin1(kKeys[k].section), QString::fromLatin1(kKeys[k].name),
                                       value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray file = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const Values first = valuesOf(file);
    const auto same = [](const Values& a, const Values& b) { return a == b; };
    for (size_t k = 0; k < kKeys.size(); ++k)
        if (first[k])
            fuzzsupport::readsBack(
                first, [&](const Values&) { return withValue(file, k, *first[k]); }, &valuesOf, same);

    // Any text, set in a key of any file.
    const QString value = QString::fromUtf8(file.left(200));
    Values expected = first;
    expected.back() = value;
    fuzzsupport::readsBack(
        first, [&](const Values&) { return withValue(file, kKeys.size() - 1, value); }, &valuesOf,
        [&](const Values&, const Values& second) { return second == expected; });
    if (rt::SettingsFile::unescaped(rt::SettingsFile::escaped(value)) != value)
        std::abort();

    // A byte-order mark before the file changes nothing that is read.
    const QByteArray mark = QByteArrayLiteral("\xEF\xBB\xBF");
    if (!file.startsWith(mark) && valuesOf(mark + file) != first)
        std::abort();
    for (size_t k = 0; k < kKeys.size(); ++k) {
        const std::optional<QByteArray> raw =
            rt::SettingsFile::findRaw(file, QString::fromLatin1(kKeys[k].section), QString::fromLatin1(kKeys[k].name));
        if (raw.has_value() != first[k].has_value())
            std::abort();
        if (raw)
            (void)rt::SettingsFile::asWritten(*raw);
        // Read in any letter case (the machine's settings), a key that is set is found, and
        // one written in capitals throughout is the same key.
        const QString section = QString::fromLatin1(kKeys[k].section), name = QString::fromLatin1(kKeys[k].name);
        const std::optional<QByteArray> anyCase = rt::SettingsFile::findRaw(file, section, name, Qt::CaseInsensitive);
        if (raw && !anyCase)
            std::abort();
        if (rt::SettingsFile::findRaw(file, section.toUpper(), name.toUpper(), Qt::CaseInsensitive) != anyCase)
            std::abort();
        // Read as the settings library reads an INI file (the machine's settings): a key set, or
        // a line refused, is one that holds the key's name.
        const rt::SettingsFile::Lookup ini = rt::SettingsFile::readIni(file, section, name);
        if (ini.state != rt::SettingsFile::Lookup::NotSet && ini.notText.isEmpty() &&
            !QString::fromUtf8(file).contains(name, Qt::CaseInsensitive))
            std::abort();
        if ((ini.line > 0 && ini.state != rt::SettingsFile::Lookup::Unreadable) || ini.parts < 1)
            std::abort();
    }
    return 0;
}
