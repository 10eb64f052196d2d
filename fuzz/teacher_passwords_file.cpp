// Feeds any bytes to the teacher password file reader: it gives ten slots of at most 1000
// characters, whose hashes are of a bounded cost, or throws its damaged-file error; which
// slots share a salt is told without any key derivation. What it reads, written as the
// program writes a new file (every slot hashed, each hash read kept), reads again as the same
// passwords: each hash as it was, each password kept in the clear now hashed. Changed where it
// stands (the bytes read being the file) and stopped before some piece of its writing, as a
// kill stops it, the file reads as what was read or as those same passwords written.
#include "shell/TeacherPasswords.h"
#include "support/ReadsBack.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using Slots = TeacherPasswords::Slots;

bool samePasswords(const Slots& first, const Slots& second)
{
    for (int i = 0; i < TeacherPasswords::SlotCount; ++i) {
        if (TeacherPasswords::isHash(first[i])) {
            if (second[i] != first[i])
                return false;
        } else if (!TeacherPasswords::isHash(second[i]) ||
                   (!first[i].isEmpty() && !TeacherPasswords::matchesHash(second[i], first[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The cheapest key derivation: the writer hashes every password kept in the clear.
    static const bool cheap = [] {
        TeacherPasswords::setCost(1, 8192);
        return true;
    }();
    static QTemporaryDir dir;
    (void)cheap;
    Slots read;
    try {
        read = TeacherPasswords::parse(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const TeacherPasswords::DamagedFile&) {
        return 0;
    }
    const TeacherPasswords passwords(read, QString());
    for (int i = 0; i < TeacherPasswords::SlotCount; ++i) {
        if (read[i].size() > 1000)
            std::abort();
        (void)passwords.sharesSalt(i);
    }
    const QString path = dir.filePath(QStringLiteral("Zrc.dat"));
    fuzzsupport::readsBack(
        read,
        [&](const Slots& toWrite) {
            Slots written = toWrite;
            QFile::remove(path);   // made new from the slots
            TeacherPasswords(written, path).store(-1, QString());
            return rt::readFileBytes(path);
        },
        [](const QByteArray& bytes) { return TeacherPasswords::parse(bytes); }, &samePasswords);

    const QString shared = dir.filePath(QStringLiteral("shared"));
    rt::writeFileAtomically(shared, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    int pieces = 0;
    const int stopAt = int(size % 160);   // 0: never
    TeacherPasswords::setInPlacePieces(64, [&] { return ++pieces != stopAt; });
    try {
        Slots written = read;
        TeacherPasswords(written, shared).store(-1, QString());
    } catch (const rt::RuntimeError&) {
    }
    TeacherPasswords::setInPlacePieces(0, nullptr);
    fuzzsupport::readsBack(
        read, [&](const Slots&) { return rt::readFileBytes(shared); },
        [](const QByteArray& bytes) { return TeacherPasswords::parse(bytes); },
        [](const Slots& first, const Slots& second) { return second == first || samePasswords(first, second); });
    return 0;
}
