#include "shell/TeacherPasswords.h"

#include "runtime/Jobs.h"
#include "runtime/Services.h"
#include "runtime/TextFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <sodium.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <array>
#include <atomic>
#include <exception>
#include <optional>
#include <vector>

namespace {

constexpr unsigned long long kOps = 2;
constexpr size_t kMem = 19u * 1024 * 1024;
constexpr int kSaltBytes = crypto_pwhash_SALTBYTES;
constexpr int kHashBytes = 32;
constexpr int kMaxSlotLength = 1000;
// The most a hash of a file may cost: a little above what this program writes, so that an
// edited file cannot freeze the window for minutes at each attempt.
constexpr unsigned long long kMaxOps = 3;
constexpr qulonglong kMaxMemKiB = 32 * 1024;
// Ten slots of at most 1000 characters, one line each of up to six digits: far below this.
constexpr qint64 kMaxFileBytes = 1024 * 1024;

unsigned long long g_ops = kOps;
size_t g_mem = kMem;
std::atomic<int> g_derivations = 0;
std::function<void(int)> g_watch;

const QString kPrefix = QStringLiteral("$argon2id$");

void startSodium()
{
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw rt::RuntimeError(rt::err::OutOfMemory);
}

struct Hash {
    unsigned long long ops = 0;
    size_t mem = 0;   // bytes
    QByteArray salt;
    QByteArray key;

    bool sameSalt(const Hash& o) const
    {
        return ops == o.ops && mem == o.mem && salt == o.salt && key.size() == o.key.size();
    }
};

QByteArray base64(const QByteArray& bytes)
{
    return bytes.toBase64(QByteArray::OmitTrailingEquals);
}

// An Argon2id string as libsodium writes and verifies it; nullopt for anything else.
std::optional<Hash> parseHash(const QString& text)
{
    if (!text.startsWith(kPrefix))
        return std::nullopt;
    static const QRegularExpression re(QStringLiteral(
        R"(^\$argon2id\$v=19\$m=(\d{1,7}),t=(\d{1,2}),p=1\$([A-Za-z0-9+/]+)\$([A-Za-z0-9+/]+)$)"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    Hash h;
    const qulonglong kib = m.captured(1).toULongLong();
    h.ops = m.captured(2).toULongLong();
    const auto salt = QByteArray::fromBase64Encoding(m.captured(3).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto key = QByteArray::fromBase64Encoding(m.captured(4).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !key)
        return std::nullopt;
    h.salt = *salt;
    h.key = *key;
    // Bounds keep an edited file from asking for absurd work.
    if (kib < 8 || kib > std::max<qulonglong>(kMaxMemKiB, g_mem / 1024) || h.ops < 1 ||
        h.ops > std::max(kMaxOps, g_ops) || h.salt.size() != kSaltBytes ||
        h.key.size() < 16 || h.key.size() > 64)
        return std::nullopt;
    h.mem = size_t(kib) * 1024;
    return h;
}

QString encode(const Hash& h)
{
    return QStringLiteral("$argon2id$v=19$m=%1,t=%2,p=1$%3$%4")
        .arg(h.mem / 1024)
        .arg(h.ops)
        .arg(QString::fromLatin1(base64(h.salt)), QString::fromLatin1(base64(h.key)));
}

QByteArray derive(const QString& password, const Hash& params, int length)
{
    startSodium();
    const QByteArray pw = password.toUtf8();
    QByteArray out(length, '\0');
    ++g_derivations;
    if (crypto_pwhash(reinterpret_cast<unsigned char*>(out.data()), out.size(), pw.constData(), pw.size(),
                      reinterpret_cast<const unsigned char*>(params.salt.constData()), params.ops, params.mem,
                      crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw rt::RuntimeError(rt::err::OutOfMemory);
    return out;
}

// Today's cost and a fresh random salt: every hash gets its own salt.
Hash freshParams()
{
    startSodium();
    Hash h;
    h.ops = g_ops;
    h.mem = g_mem;
    h.salt = QByteArray(kSaltBytes, '\0');
    randombytes_buf(h.salt.data(), h.salt.size());
    return h;
}

// One key derivation: a password with the parameters (and key length) of a hash.
struct Derivation {
    QString password;
    Hash params;
    QByteArray key;   // the result
};

// Runs the derivations side by side as jobs of their own: they do not depend on one
// another, and each spends most of its time waiting on memory. A derivation that fails makes
// the whole throw, once all are done.
void deriveAll(std::vector<Derivation>& jobs)
{
    if (g_watch)
        g_watch(int(jobs.size()));
    std::vector<std::exception_ptr> errors(jobs.size());
    const auto run = [&](size_t i) {
        try {
            jobs[i].key = derive(jobs[i].password, jobs[i].params, int(jobs[i].params.key.size()));
        } catch (...) {
            errors[i] = std::current_exception();
        }
    };
    rt::Jobs derivations;
    for (size_t i = 0; i < jobs.size(); ++i)
        derivations.add([&run, i] { run(i); });
    derivations.wait();
    for (const std::exception_ptr& e : errors)
        if (e)
            std::rethrow_exception(e);
}

// Each password hashed with today's cost and a salt of its own, side by side.
std::vector<QString> hashedAll(const std::vector<QString>& passwords)
{
    std::vector<Derivation> jobs;
    for (const QString& p : passwords) {
        Hash params = freshParams();
        params.key = QByteArray(kHashBytes, '\0');   // the length wanted
        jobs.push_back({p, params, {}});
    }
    deriveAll(jobs);
    std::vector<QString> hashes;
    for (Derivation& d : jobs) {
        d.params.key = d.key;
        hashes.push_back(encode(d.params));
    }
    return hashes;
}

// Writes `data` over the regular file at `path` (a link followed) where it stands, and cuts the
// file to its length; its mode, owner and links stay. When that fails part-way, the old bytes
// are put back as far as they can be, and the error is thrown.
int g_inPlaceFailure = 0;

void writeInPlace(const QString& path, const QByteArray& data)
{
    if (g_inPlaceFailure)
        throw rt::RuntimeError(rt::fileErrorFromErrno(g_inPlaceFailure));
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw rt::RuntimeError(rt::fileErrorFromErrno(errno));
    const auto fail = [fd](int e) {
        ::close(fd);
        throw rt::RuntimeError(rt::fileErrorFromErrno(e));
    };
    struct stat st;
    if (::fstat(fd, &st) != 0)
        fail(errno);
    if (!S_ISREG(st.st_mode) || st.st_size > kMaxFileBytes)
        fail(EACCES);
    QByteArray old(qsizetype(st.st_size), '\0');
    for (qsizetype got = 0; got < old.size();) {
        const ssize_t n = ::pread(fd, old.data() + got, size_t(old.size() - got), got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail(errno);
        if (n == 0) {
            old.truncate(got);
            break;
        }
        got += n;
    }
    // 0 when `bytes` stand whole in the file, else the error met.
    const auto put = [fd](const QByteArray& bytes) {
        for (qsizetype done = 0; done < bytes.size();) {
            const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return n < 0 ? errno : ENOSPC;
            done += n;
        }
        if (::ftruncate(fd, bytes.size()) != 0 || ::fsync(fd) != 0)
            return errno;
        return 0;
    };
    if (const int e = put(data)) {
        put(old);
        fail(e);
    }
    ::close(fd);
}

// New files get owner-only permissions; the temporary file of the atomic write too.
class OwnerOnly {
public:
    OwnerOnly() : old_(::umask(077)) {}
    ~OwnerOnly() { ::umask(old_); }
    OwnerOnly(const OwnerOnly&) = delete;
    OwnerOnly& operator=(const OwnerOnly&) = delete;

private:
    mode_t old_;
};

} // namespace

TeacherPasswords::TeacherPasswords(Slots& passwords, QString path) : slots_(passwords), path_(std::move(path)) {}

QString TeacherPasswords::filePath()
{
    return rt::joinPath(rt::System().programFolder(), QStringLiteral("Zrc.dat"));
}

QString TeacherPasswords::named(const QString& path)
{
    const QString leads = rt::whereLinkLeads(path);
    if (leads.isEmpty())
        return QDir::toNativeSeparators(path);
    return QStringLiteral("%1 (a link to %2)").arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(leads));
}

namespace {

QString shownPath(const QString& path) { return QDir::toNativeSeparators(path); }

QString folderOf(const QString& file)
{
    const qsizetype cut = file.lastIndexOf(u'/');
    return cut <= 0 ? QStringLiteral("/") : file.left(cut);
}

bool mayAccess(const QString& path, int mode) { return ::access(QFile::encodeName(path).constData(), mode) == 0; }

// Why the file cannot be read or written, found by looking at it, and what the teacher can do.
struct Diagnosis {
    QString cause;
    QString action;
};

Diagnosis diagnose(const QString& path, const rt::RuntimeError& e, bool writing)
{
    const QString leads = rt::whereLinkLeads(path);
    const QString target = leads.isEmpty() ? path : leads;
    const QString folder = folderOf(target);
    const QString ask = QStringLiteral("Please ask whoever looks after this computer to ");
    const QString putBack = QStringLiteral("Please put the teachers' password file there (or make the link lead to "
                                           "it) and start again.");
    struct stat st;
    const int found = ::stat(QFile::encodeName(path).constData(), &st) == 0 ? 0 : errno;
    if (found == ELOOP)
        return {QStringLiteral("the link leads round in a loop and never reaches a file"), putBack};
    if (found == ENOENT && !leads.isEmpty())
        return {rt::dirExists(folder)
                    ? QStringLiteral("nothing is at %1, where the link leads").arg(shownPath(target))
                    : QStringLiteral("the folder %1, where the link leads, is not there").arg(shownPath(folder)),
                QStringLiteral("If the file is kept on a shared drive, please connect the drive and start again; "
                               "otherwise make the link lead to the file.")};
    if (found == ENOTDIR)
        return {rt::fileExists(folder) ? QStringLiteral("%1, where the link leads, is a file, not a folder").arg(shownPath(folder))
                                       : QStringLiteral("a part of the way to %1 is a file, not a folder").arg(shownPath(folder)),
                putBack};
    if (found == 0 && S_ISDIR(st.st_mode))
        return {QStringLiteral("%1 is a folder, not a file").arg(shownPath(target)), putBack};
    if (found == 0 && !S_ISREG(st.st_mode))
        return {QStringLiteral("%1 is not an ordinary file").arg(shownPath(target)), putBack};
    if (found == EACCES || e.number() == rt::err::PathFileAccessError) {
        if (found == EACCES || !mayAccess(folder, X_OK))
            return {QStringLiteral("this account may not open the folder %1").arg(shownPath(folder)),
                    ask + QStringLiteral("let this account open that folder.")};
        if (!writing)
            return {QStringLiteral("this account may not read it"), ask + QStringLiteral("let this account read the file.")};
        if (found == 0 && !mayAccess(target, W_OK))
            return {QStringLiteral("this account may not change it"),
                    ask + QStringLiteral("let this account change the file.")};
        return {QStringLiteral("the folder %1 does not let this account make files in it").arg(shownPath(folder)),
                ask + QStringLiteral("let this account write in that folder.")};
    }
    if (writing && (e.number() == rt::err::PathNotFound || e.number() == rt::err::FileNotFound))
        return {QStringLiteral("its folder %1 is not there").arg(shownPath(folder)),
                QStringLiteral("Please make the folder (or connect the drive it is on) and try again.")};
    QString cause = e.description();
    if (cause.endsWith(u'.'))
        cause.chop(1);
    return {cause, e.number() == rt::err::DiskFull
                       ? QStringLiteral("Please make room on the disk that holds %1 and try again.").arg(shownPath(folder))
                       : QString()};
}

} // namespace

QString TeacherPasswords::failure(const rt::RuntimeError& e, bool writing) const
{
    const Diagnosis why = diagnose(path_, e, writing);
    QString text = QStringLiteral("The teacher password file %1 cannot be %2: %3.")
                       .arg(named(path_), writing ? QStringLiteral("written") : QStringLiteral("read"), why.cause);
    if (!why.action.isEmpty())
        text += u'\r' + why.action;
    return text;
}

namespace {

rt::SettingLookup stemSetting()
{
    return rt::LookUpSetting(QStringLiteral("Corvandel"), QStringLiteral("Access"), QStringLiteral("Stem"));
}

} // namespace

QString TeacherPasswords::defaultStem()
{
    // Read as written: a stem may hold commas and the blanks after them.
    const rt::SettingLookup setting = stemSetting();
    const QString stem = setting.state == rt::SettingLookup::Set ? setting.asWritten : QString();
    return stem.isEmpty() ? QStringLiteral("rubyfox") : stem;
}

QString TeacherPasswords::stemRefusal()
{
    const rt::SettingLookup setting = stemSetting();
    const QString file = QDir::toNativeSeparators(setting.store);
    if (setting.state == rt::SettingLookup::Unreadable)
        return QStringLiteral("The settings file %1 cannot be read, so the stem of the default teacher passwords "
                              "(Stem under [Access]) is not known and the default passwords cannot be made.\r"
                              "Please make the file readable, or remove it, and start again.")
            .arg(file);
    const QString stem = defaultStem();
    if (stem.size() + 1 > MaxPasswordLength)
        return QStringLiteral("The setting Stem under [Access] in %1 is \"%2\", %3 characters long: the default "
                              "teacher passwords, the stem followed by one digit, would be longer than the %4 "
                              "characters a password may have.\rPlease set a stem of at most %5 characters and "
                              "start again.")
            .arg(file, stem)
            .arg(stem.size())
            .arg(MaxPasswordLength)
            .arg(MaxPasswordLength - 1);
    return QString();
}

bool TeacherPasswords::createIfMissing()
{
    // Only a name with no entry at all is missing: a link that leads nowhere, or to what
    // cannot be read, never brings the defaults back.
    if (!rt::entryAbsent(path_))
        return false;
    const QString refusal = stemRefusal();
    if (!refusal.isEmpty())
        throw StemRefused(refusal);
    const QString stem = defaultStem();
    std::vector<QString> defaults;
    for (int i = 0; i < SlotCount; ++i)
        defaults.push_back(stem + QString::number(i));
    const std::vector<QString> hashes = hashedAll(defaults);
    Slots fresh{};
    for (int i = 0; i < SlotCount; ++i)
        fresh[i] = hashes[size_t(i)];
    write(fresh);
    slots_ = fresh;
    return true;
}

void TeacherPasswords::load()
{
    if (!read())
        createIfMissing();
}

bool TeacherPasswords::read()
{
    if (rt::entryAbsent(path_))
        return false;   // no file yet
    // Something is there: a link followed to nothing, or a folder that may not be searched,
    // is a file that cannot be read.
    struct stat st;
    if (::stat(QFile::encodeName(path_).constData(), &st) != 0)
        throw rt::RuntimeError(rt::fileErrorFromErrno(errno));
    if (!S_ISREG(st.st_mode))   // a folder, a pipe or a device: never waited on
        throw rt::RuntimeError(rt::err::PathFileAccessError);
    QByteArray bytes;
    try {
        bytes = rt::readFileBytes(path_, kMaxFileBytes);
    } catch (const rt::RefusedFile&) {
        throw DamagedFile(path_);
    }
    slots_ = parse(bytes, path_);
    return true;
}

TeacherPasswords::Slots TeacherPasswords::parse(const QByteArray& file, const QString& path)
{
    const QStringList lines = rt::splitTextLines(rt::fromCp1252(file));
    int at = 0;
    auto number = [&](int max) {
        if (at >= lines.size())
            throw DamagedFile(path);
        const QString t = lines[at++].trimmed();
        if (t.isEmpty() || t.size() > 6)
            throw DamagedFile(path);
        for (const QChar c : t)
            if (c < u'0' || c > u'9')
                throw DamagedFile(path);
        const int v = t.toInt();
        if (v > max)
            throw DamagedFile(path);
        return v;
    };
    Slots read{};
    for (int i = 0; i < SlotCount; ++i) {
        const int length = number(kMaxSlotLength);
        QByteArray bytes;
        for (int k = 0; k < length; ++k)
            bytes += char(number(255));
        read[i] = rt::fromCp1252(bytes);
        if (read[i].startsWith(kPrefix) && !parseHash(read[i]))
            throw DamagedFile(path);
    }
    return read;
}

int TeacherPasswords::find(const QString& typed) const
{
    if (typed.isEmpty())
        return -1;
    // One derivation per salt (each slot has its own, but an older file shares one), all of
    // them side by side: a sign-in takes as long whichever slot it matches.
    std::array<std::optional<Hash>, SlotCount> hashes;
    std::array<size_t, SlotCount> jobOf{};
    std::vector<Derivation> jobs;
    for (int i = 0; i < SlotCount; ++i) {
        hashes[size_t(i)] = parseHash(slots_[i]);
        const std::optional<Hash>& h = hashes[size_t(i)];
        if (!h)
            continue;
        size_t k = 0;
        while (k < jobs.size() && !jobs[k].params.sameSalt(*h))
            ++k;
        if (k == jobs.size())
            jobs.push_back({typed, *h, {}});
        jobOf[size_t(i)] = k;
    }
    deriveAll(jobs);
    for (int i = 0; i < SlotCount; ++i) {
        const std::optional<Hash>& h = hashes[size_t(i)];
        if (!h) {
            if (slots_[i] == typed)
                return i;
            continue;
        }
        const QByteArray& key = jobs[jobOf[size_t(i)]].key;
        if (sodium_memcmp(key.constData(), h->key.constData(), size_t(h->key.size())) == 0)
            return i;
    }
    return -1;
}

bool TeacherPasswords::matchesHash(const QString& hash, const QString& typed)
{
    const auto h = parseHash(hash);
    if (!h || typed.isEmpty())
        return false;
    const QByteArray key = derive(typed, *h, h->key.size());
    return sodium_memcmp(key.constData(), h->key.constData(), size_t(h->key.size())) == 0;
}

bool TeacherPasswords::isHash(const QString& hash) { return parseHash(hash).has_value(); }

bool TeacherPasswords::hasPlainSlots() const
{
    for (int i = 0; i < SlotCount; ++i)
        if (!parseHash(slots_[i]))
            return true;
    return false;
}

bool TeacherPasswords::sharesSalt(int slot) const
{
    const auto h = slot >= 0 && slot < SlotCount ? parseHash(slots_[slot]) : std::nullopt;
    if (!h)
        return false;
    for (int i = 0; i < SlotCount; ++i) {
        if (i == slot)
            continue;
        const auto other = parseHash(slots_[i]);
        if (other && other->salt == h->salt)
            return true;
    }
    return false;
}

void TeacherPasswords::store(int slot, const QString& password)
{
    Slots next = slots_;
    std::vector<int> fresh;
    std::vector<QString> passwords;
    for (int i = 0; i < SlotCount; ++i) {
        if (i == slot || !parseHash(next[i])) {
            fresh.push_back(i);
            passwords.push_back(i == slot ? password : next[i]);
        }
    }
    const std::vector<QString> hashes = hashedAll(passwords);
    for (size_t k = 0; k < fresh.size(); ++k)
        next[fresh[k]] = hashes[k];
    write(next);
    slots_ = next;
}

void TeacherPasswords::write(const Slots& passwords) const
{
    QStringList lines;
    for (int i = 0; i < SlotCount; ++i) {
        const QByteArray bytes = rt::toCp1252(passwords[i]);
        lines << QString::number(bytes.size());
        for (const char c : bytes)
            lines << QString::number(uchar(c));
    }
    const QByteArray native = QFile::encodeName(path_);
    OwnerOnly guard;
    // The replacement copies the old file's mode. A file of the data folder is kept to its
    // owner; one that a link leads to (a school's shared file) keeps the mode it has, so that
    // the other accounts that share it still read it. The file is written where a link leads.
    struct stat st;
    if (::lstat(native.constData(), &st) == 0 && S_ISREG(st.st_mode))
        ::chmod(native.constData(), 0600);
    try {
        rt::writeTextFile(path_, lines);
    } catch (const rt::RuntimeError& e) {
        // A shared file may be one this account may change in a folder where it may make
        // nothing: it is then written where it stands.
        if (e.number() != rt::err::PathFileAccessError || !rt::isRegularFile(path_))
            throw;
        writeInPlace(path_, rt::textFileBytes(lines));
    }
}

void TeacherPasswords::setCost(unsigned long long opsLimit, size_t memLimitBytes)
{
    g_ops = opsLimit;
    g_mem = memLimitBytes;
}

void TeacherPasswords::resetCost()
{
    g_ops = kOps;
    g_mem = kMem;
}

int TeacherPasswords::derivations() { return g_derivations; }

void TeacherPasswords::setInPlaceWriteFailure(int error) { g_inPlaceFailure = error; }

void TeacherPasswords::setTryWatch(std::function<void(int)> watch) { g_watch = std::move(watch); }
