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

// A record: the ten slots in the slot layout, then the line "Check " and the BLAKE2b-256 of the
// slot lines' bytes in hex, which shows that every slot is whole. A change written where the
// file stands puts a whole copy of the new record after all the file holds, on the line after
// "Copy", before it writes over the start: the last copy whose check holds is in force.
const QString kCheck = QStringLiteral("Check ");
const QString kCopy = QStringLiteral("Copy");

using SlotBytes = std::array<QByteArray, TeacherPasswords::SlotCount>;

QStringList slotLines(const SlotBytes& held)
{
    QStringList lines;
    for (const QByteArray& bytes : held) {
        lines << QString::number(bytes.size());
        for (const char c : bytes)
            lines << QString::number(uchar(c));
    }
    return lines;
}

QString checkLine(const QStringList& slotLines)
{
    startSodium();
    const QByteArray bytes = rt::textFileBytes(slotLines);
    QByteArray sum(32, '\0');
    crypto_generichash(reinterpret_cast<unsigned char*>(sum.data()), size_t(sum.size()),
                       reinterpret_cast<const unsigned char*>(bytes.constData()), size_t(bytes.size()), nullptr, 0);
    return kCheck + QString::fromLatin1(sum.toHex());
}

// The bytes of a record of the slots.
QByteArray recordBytes(const SlotBytes& held)
{
    QStringList lines = slotLines(held);
    lines << checkLine(lines);
    return rt::textFileBytes(lines);
}

// A file's lines as splitTextLines splits them, with where each ends (past its line break);
// one character of the text is one byte of the file.
struct Lines {
    QStringList text;
    std::vector<qsizetype> ends;
};

Lines linesOf(const QString& text)
{
    Lines lines{rt::splitTextLines(text), {}};
    qsizetype at = 0;
    for (const QString& line : lines.text) {
        at += line.size();
        if (at < text.size() && text[at] == u'\r')
            at += at + 1 < text.size() && text[at + 1] == u'\n' ? 2 : 1;
        lines.ends.push_back(at);
    }
    return lines;
}

// Ten slots read from line `at`; `next` is the line after them. Nothing when the lines are
// no ten slots: too few, not numbers, too long, or a hash of a form this program never writes.
struct Record {
    SlotBytes bytes;
    TeacherPasswords::Slots held;
    int next = 0;
};

std::optional<Record> readRecord(const QStringList& lines, int at)
{
    Record r;
    bool bad = false;
    auto number = [&](int max) {
        if (at >= lines.size()) {
            bad = true;
            return 0;
        }
        const QString t = lines[at++].trimmed();
        bad = bad || t.isEmpty() || t.size() > 6 ||
              std::any_of(t.begin(), t.end(), [](QChar c) { return c < u'0' || c > u'9'; });
        const int v = bad ? 0 : t.toInt();
        bad = bad || v > max;
        return v;
    };
    for (int i = 0; i < TeacherPasswords::SlotCount && !bad; ++i) {
        const int length = number(kMaxSlotLength);
        for (int k = 0; k < length && !bad; ++k)
            r.bytes[size_t(i)] += char(number(255));
        r.held[i] = rt::fromCp1252(r.bytes[size_t(i)]);
        bad = bad || (r.held[i].startsWith(kPrefix) && !parseHash(r.held[i]));
    }
    if (bad)
        return std::nullopt;
    r.next = at;
    return r;
}

bool checkHolds(const QStringList& lines, const Record& r)
{
    return r.next < lines.size() && lines[r.next].trimmed() == checkLine(slotLines(r.bytes));
}

// The record in force of a file and where it ends in the file: the last whole copy, else the
// record at the start. A record at the start with a check line is whole only when the check
// holds; one without is a file of an older version. Throws DamagedFile.
struct InForce {
    TeacherPasswords::Slots held;
    qsizetype end = 0;
};

InForce inForce(const QByteArray& file, const QString& path)
{
    const Lines lines = linesOf(rt::fromCp1252(file));
    for (int i = int(lines.text.size()) - 1; i >= 0; --i) {
        if (lines.text[i] != kCopy)
            continue;
        const std::optional<Record> r = readRecord(lines.text, i + 1);
        if (r && checkHolds(lines.text, *r))
            return {r->held, lines.ends[size_t(r->next)]};
    }
    const std::optional<Record> r = readRecord(lines.text, 0);
    if (!r)
        throw TeacherPasswords::DamagedFile(path);
    const bool checked = r->next < lines.text.size() && lines.text[r->next].trimmed().startsWith(kCheck.trimmed());
    if (checked && !checkHolds(lines.text, *r))
        throw TeacherPasswords::DamagedFile(path);
    return {r->held, lines.ends[size_t(checked ? r->next : r->next - 1)]};
}

// Tests: writes where the file stands go in pieces, each asked for first.
int g_inPlaceFailure = 0;
qsizetype g_pieceBytes = 0;
std::function<bool()> g_nextPiece;

// Writes `record` over the regular file at `path` (a link followed) where it stands, so that
// the file reads as its old record or the new one whenever the writing stops (a kill, a crash,
// a share that drops): a copy of the new record goes past all the record in force and past
// where the new one will end, then the new record over the start, then the file is cut to it.
// Its mode, owner and links stay. When a write fails, the old bytes are put back as far as
// they can be, and the error is thrown.
void writeInPlace(const QString& path, const QByteArray& record)
{
    if (g_inPlaceFailure)
        throw rt::RuntimeError(rt::fileErrorFromErrno(g_inPlaceFailure));
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw rt::RuntimeError(rt::fileErrorFromErrno(errno));
    const struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    const auto fail = [](int e) { throw rt::RuntimeError(rt::fileErrorFromErrno(e)); };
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
    // What follows the record in force is no whole copy: the copy may go over it.
    qsizetype kept = old.size();
    try {
        kept = inForce(old, path).end;
    } catch (const TeacherPasswords::DamagedFile&) {
    }
    // 0 when `bytes` stand whole in the file from `offset` and are on the disk, else the error.
    const auto put = [fd](const QByteArray& bytes, qsizetype offset) {
        for (qsizetype done = 0; done < bytes.size();) {
            qsizetype piece = bytes.size() - done;
            if (g_pieceBytes > 0) {
                piece = std::min(piece, g_pieceBytes);
                if (g_nextPiece && !g_nextPiece())
                    throw rt::RuntimeError(rt::err::DeviceIOError);   // stopped as a kill stops it
            }
            const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(piece), offset + done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return n < 0 ? errno : ENOSPC;
            done += n;
        }
        return ::fsync(fd) != 0 ? errno : 0;
    };
    const auto cut = [fd](qsizetype size) { return ::ftruncate(fd, size) != 0 || ::fsync(fd) != 0 ? errno : 0; };
    const qsizetype at = std::max(kept, record.size());
    const QByteArray copy = QByteArray(at - kept, ' ') + "\r\n" + kCopy.toLatin1() + "\r\n" + record;
    if (const int e = put(copy, kept)) {
        (void)cut(old.size());
        fail(e);
    }
    int e = put(record, 0);
    if (e == 0)
        e = cut(record.size());
    if (e != 0) {
        // The old bytes back, then the copy cut off; the copy stays while the start is torn.
        if (put(old, 0) == 0)
            (void)cut(old.size());
        fail(e);
    }
}

// New files get owner-only permissions (a file the whole machine shares: its owner's group's
// too); the temporary file of the atomic write too.
class OwnerOnly {
public:
    explicit OwnerOnly(mode_t mask = 077) : old_(::umask(mask)) {}
    ~OwnerOnly() { ::umask(old_); }
    OwnerOnly(const OwnerOnly&) = delete;
    OwnerOnly& operator=(const OwnerOnly&) = delete;

private:
    mode_t old_;
};

} // namespace

TeacherPasswords::TeacherPasswords(Slots& passwords, QString path) : slots_(passwords), path_(std::move(path)) {}

namespace {

rt::SettingLookup machineFileSetting()
{
    return rt::LookUpMachineSetting(QStringLiteral("Corvandel"), QStringLiteral("Access"), QStringLiteral("PasswordFile"));
}

// The file the machine's settings name for every account, as written there.
QString machineFile(const rt::SettingLookup& setting)
{
    return setting.state == rt::SettingLookup::Set && QDir::isAbsolutePath(setting.asWritten) ? setting.asWritten
                                                                                            : QString();
}

// Why the machine's settings give no file, or empty: the settings file cannot be read, or the
// setting names no file from the root.
QString machineRefusal()
{
    const rt::SettingLookup setting = machineFileSetting();
    const QString store = QDir::toNativeSeparators(setting.store);
    if (setting.state == rt::SettingLookup::Unreadable)
        return QStringLiteral("The settings file %1 cannot be read, so the teacher password file that it may name "
                              "for every account of this computer (PasswordFile under [Access]) is not known.\r"
                              "Please ask whoever looks after this computer to let every account read that file.")
            .arg(store);
    if (setting.state == rt::SettingLookup::Set && machineFile(setting).isEmpty())
        return QStringLiteral("The setting PasswordFile under [Access] in %1 is \"%2\", which does not name a file "
                              "from the root folder.\rPlease ask whoever looks after this computer to name the "
                              "teachers' password file in full, for example /srv/school/Zrc.dat.")
            .arg(store, setting.asWritten);
    return QString();
}

} // namespace

QString TeacherPasswords::filePath()
{
    const rt::SettingLookup machine = machineFileSetting();
    if (machine.state == rt::SettingLookup::NotSet)
        return rt::joinPath(rt::System().programFolder(), QStringLiteral("Zrc.dat"));
    // A machine setting that cannot be read or names no file gives no file at all: nothing is
    // read or made, nobody is let in, and failure() says why.
    return machineFile(machine);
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
    if (path_.isEmpty()) {
        const QString refusal = machineRefusal();
        if (!refusal.isEmpty())
            return refusal;
    }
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
    return inForce(file, path).held;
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
    SlotBytes bytes;
    for (int i = 0; i < SlotCount; ++i)
        bytes[size_t(i)] = rt::toCp1252(passwords[i]);
    const QByteArray record = recordBytes(bytes);
    if (path_.isEmpty())   // the machine's settings give no file (failure() says why)
        throw rt::RuntimeError(rt::err::PathFileAccessError);
    const QByteArray native = QFile::encodeName(path_);
    // The file the machine's settings name is shared by the teachers' group: made, it is theirs
    // to read and change too.
    const bool machineWide = path_ == machineFile(machineFileSetting());
    OwnerOnly guard(machineWide ? 007 : 077);
    // The replacement copies the old file's mode. A file of the data folder is kept to its
    // owner; one that a link leads to, or the machine's settings name (a school's shared file),
    // keeps the mode it has, so that the other accounts that share it still read it. The file
    // is written where a link leads.
    struct stat st;
    if (!machineWide && ::lstat(native.constData(), &st) == 0 && S_ISREG(st.st_mode))
        ::chmod(native.constData(), 0600);
    try {
        rt::writeFileAtomically(path_, record);
    } catch (const rt::RuntimeError& e) {
        // A shared file may be one this account may change in a folder where it may make
        // nothing: it is then written where it stands.
        if (e.number() != rt::err::PathFileAccessError || !rt::isRegularFile(path_))
            throw;
        writeInPlace(path_, record);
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

void TeacherPasswords::setInPlacePieces(qsizetype bytes, std::function<bool()> next)
{
    g_pieceBytes = bytes;
    g_nextPiece = std::move(next);
}

void TeacherPasswords::setTryWatch(std::function<void(int)> watch) { g_watch = std::move(watch); }
