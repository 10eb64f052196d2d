#include "shell/TeacherPasswords.h"

#include "runtime/FileAccess.h"
#include "runtime/FileLocks.h"
#include "runtime/FileSteps.h"
#include "runtime/Jobs.h"
#include "runtime/PathText.h"
#include "runtime/Services.h"
#include "runtime/SettingsFile.h"
#include "runtime/TextFile.h"
#include "shell/StringTable.h"

#include <QRegularExpression>
#include <QStringList>

#include <sodium.h>

#include <algorithm>
#include <cerrno>
#include <array>
#include <atomic>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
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
// The tests' functions below, set on the screen's thread and called on the job layer's: each
// is set and taken under this lock, and called from a copy.
std::mutex g_hooksMutex;
std::function<void(int)> g_watch;

template <class F>
F hook(const F& f)
{
    const std::lock_guard<std::mutex> hold(g_hooksMutex);
    return f;
}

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
    if (const auto watch = hook(g_watch))
        watch(int(jobs.size()));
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
// file stands first cuts off whatever follows the record in force (no part of it), then puts a
// line of blanks (room for the new record at the start), a line "Copy" and a whole copy of the
// new record after it, then the new record over the start, and cuts the file to it. Readers so
// meet one record; or a record, then a copy cut off as it was written; or whatever a start torn
// while it was written over holds, then whole copies, the last of them perhaps cut off. The last
// whole copy is in force.
const QString kCheck = QStringLiteral("Check ");
const QString kCopy = QStringLiteral("Copy");
const QByteArray kCopyHeader = QByteArrayLiteral("\r\nCopy\r\n");
// How every hash this program or an earlier version wrote begins.
const QString kHashStart = QStringLiteral("$argon2");

using SlotBytes = std::array<QByteArray, TeacherPasswords::SlotCount>;

// The slot lines' bytes: each slot's length, then its codes, a line each, ending CR LF.
QByteArray slotText(const SlotBytes& held)
{
    QByteArray text;
    text.reserve(6 * 1024);
    const auto line = [&text](int number) {
        char digits[8];
        int n = 0;
        do {
            digits[n++] = char('0' + number % 10);
            number /= 10;
        } while (number > 0);
        while (n > 0)
            text += digits[--n];
        text += "\r\n";
    };
    for (const QByteArray& bytes : held) {
        line(int(bytes.size()));
        for (const char c : bytes)
            line(uchar(c));
    }
    return text;
}

QString checkLine(const QByteArray& slotText)
{
    startSodium();
    QByteArray sum(32, '\0');
    crypto_generichash(reinterpret_cast<unsigned char*>(sum.data()), size_t(sum.size()),
                       reinterpret_cast<const unsigned char*>(slotText.constData()), size_t(slotText.size()), nullptr,
                       0);
    return kCheck + QString::fromLatin1(sum.toHex());
}

// The bytes of a record of the slots.
QByteArray recordBytes(const SlotBytes& held)
{
    const QByteArray text = slotText(held);
    return text + checkLine(text).toLatin1() + "\r\n";
}

// A file's lines as splitTextLines splits them, with where each ends (past its line break);
// one character of the text is one byte of the file.
struct Lines {
    QStringList text;
    std::vector<qsizetype> ends;
    bool lastEnded = false;   // the last line has its line break
};

Lines linesOf(const QString& text)
{
    Lines lines{rt::splitTextLines(text), {}, text.endsWith(u'\r') || text.endsWith(QLatin1String("\r\n"))};
    qsizetype at = 0;
    for (const QString& line : lines.text) {
        at += line.size();
        if (at < text.size() && text[at] == u'\r')
            at += at + 1 < text.size() && text[at + 1] == u'\n' ? 2 : 1;
        lines.ends.push_back(at);
    }
    return lines;
}

bool blankLine(const QString& line) { return QStringView(line).trimmed().isEmpty(); }

struct Record {
    SlotBytes bytes;
    TeacherPasswords::Slots held;
    int next = 0;     // the line after the slots
    int hashed = 0;   // how many slots hold a hash
};

enum class Scan {
    Whole,    // ten slots
    CutOff,   // the lines end before ten slots, each line so far fitting: a write cut off
    Bad,
};

// Ten slots read from line `at`, before line `to`. Bad: a line that is no number, or one out of
// range, or a slot that begins like a hash but is no whole one of a form this program writes.
Scan readRecord(const QStringList& lines, int at, int to, Record& r)
{
    const auto number = [&](int max, int& value) {
        if (at >= to)
            return Scan::CutOff;
        const QStringView t = QStringView(lines[at++]).trimmed();
        if (t.isEmpty() || t.size() > 6 || std::any_of(t.begin(), t.end(), [](QChar c) { return c < u'0' || c > u'9'; }))
            return Scan::Bad;
        value = t.toInt();
        return value > max ? Scan::Bad : Scan::Whole;
    };
    for (int i = 0; i < TeacherPasswords::SlotCount; ++i) {
        int length = 0;
        if (const Scan s = number(kMaxSlotLength, length); s != Scan::Whole)
            return s;
        QByteArray& bytes = r.bytes[size_t(i)];
        for (int k = 0; k < length; ++k) {
            int code = 0;
            if (const Scan s = number(255, code); s != Scan::Whole)
                return s;
            bytes += char(code);
        }
        r.held[i] = rt::fromCp1252(bytes);
        if (r.held[i].startsWith(kHashStart)) {
            if (!parseHash(r.held[i]))
                return Scan::Bad;
            ++r.hashed;
        }
    }
    r.next = at;
    return Scan::Whole;
}

// The record in force of a file: where it begins and ends in the file (past its last line
// break), and where the line "Copy" before it begins (-1: the record at the start).
struct InForce {
    Record record;
    qsizetype begin = 0, end = 0, header = -1;
};

InForce inForce(const QByteArray& file, const QString& path)
{
    const Lines lines = linesOf(rt::fromCp1252(file));
    const QStringList& text = lines.text;
    const int count = int(text.size());
    const auto offset = [&](int line) { return line == 0 ? qsizetype(0) : lines.ends[size_t(line - 1)]; };

    // The record from line `from` that ends, blank lines aside, before line `to`: with its check
    // line holding and every slot hashed; or, when it may be `older`, without a check line, its
    // slots all in the clear or all hashed.
    const auto recordUpTo = [&](int from, int to, bool older) -> std::optional<InForce> {
        InForce f;
        Record& r = f.record;
        if (readRecord(text, from, to, r) != Scan::Whole)
            return std::nullopt;
        int rest = r.next;
        const QStringView check = r.next < to ? QStringView(text[r.next]).trimmed() : QStringView();
        if (check.startsWith(kCheck) && check == checkLine(slotText(r.bytes))) {
            if (r.hashed != TeacherPasswords::SlotCount)
                return std::nullopt;
            ++rest;
        } else if (!older || (r.hashed != 0 && r.hashed != TeacherPasswords::SlotCount)) {
            return std::nullopt;
        }
        for (int i = rest; i < to; ++i)
            if (!blankLine(text[i]))
                return std::nullopt;
        f.begin = offset(from);
        f.end = lines.ends[size_t(rest - 1)];
        return f;
    };
    // From line `from` to the end, a record as its writing leaves it when cut off.
    const auto cutOff = [&](int from) {
        // A last line without its line break is a piece of a line: a code cut short there may
        // end a slot early, so only the lines before it are read as numbers, and it is a piece
        // of a number or of the check line.
        const int whole = lines.lastEnded || count == 0 ? count : count - 1;
        const bool digits = whole == count || whole < from || std::all_of(text.back().begin(), text.back().end(), [](QChar c) {
                                return c >= u'0' && c <= u'9';
                            });
        Record r;
        switch (readRecord(text, from, whole, r)) {
        case Scan::CutOff:
            return digits;
        case Scan::Bad:
            return false;
        case Scan::Whole:
            break;
        }
        // Its check line not begun, or begun and not ended.
        return r.next == count ||
               (r.next == count - 1 && !lines.lastEnded && checkLine(slotText(r.bytes)).startsWith(text[r.next]));
    };

    std::vector<int> copies;
    for (int i = 0; i < count; ++i)
        if (text[i] == kCopy)
            copies.push_back(i);
    // A last line that begins "Copy" without its line break, after the blank line a copy begins
    // with: a copy's first line cut off (after the slots it is a check line cut off).
    const bool headerCut = count > 1 && !lines.lastEnded && !text.back().isEmpty() && text.back() != kCopy &&
                           kCopy.startsWith(text.back()) && blankLine(text[count - 2]);
    if (copies.empty() && !headerCut) {
        // One record: of today, or (no line of the checked layout anywhere) of an older version.
        const bool marked = std::any_of(text.begin(), text.end(), [](const QString& line) {
            const QStringView t = QStringView(line).trimmed();
            return t.startsWith(QStringView(kCheck).trimmed()) || t.startsWith(kCopy);
        });
        if (const auto f = recordUpTo(0, count, !marked))
            return *f;
        throw TeacherPasswords::DamagedFile(path);
    }
    const int last = headerCut ? count - 1 : copies.back();
    if (!headerCut) {
        if (auto f = recordUpTo(last + 1, count, false)) {
            f->header = offset(last);
            return *f;
        }
        if (!cutOff(last + 1))
            throw TeacherPasswords::DamagedFile(path);
    }
    // The last copy was cut off as it was written: the record before it is in force, whole and
    // followed only by the line of blanks before the copy. An older file's record may be
    // followed by a copy so cut off: that is how a change of it is cut off.
    const qsizetype earlier = qsizetype(copies.size()) - (headerCut ? 1 : 2);
    if (earlier >= 0) {
        if (auto f = recordUpTo(copies[size_t(earlier)] + 1, last, false)) {
            f->header = offset(copies[size_t(earlier)]);
            return *f;
        }
    } else if (const auto f = recordUpTo(0, last, true)) {
        return *f;
    }
    throw TeacherPasswords::DamagedFile(path);
}

// Tests: the steps of writes where the file stands, failing or in pieces, each asked for first.
std::atomic<int> g_inPlaceFailure{0};
std::atomic<int> g_failAfter{0};
std::atomic<int> g_failSteps{-1};
std::atomic<qsizetype> g_pieceBytes{0};
std::function<bool()> g_nextPiece;   // under g_hooksMutex

// A write stopped as a kill stops it (tests): nothing more is done.
struct Stopped {};

// The record in force of a file's bytes; nothing when they hold none.
std::optional<TeacherPasswords::Slots> slotsOf(const QByteArray& file)
{
    try {
        return inForce(file, QString()).record.held;
    } catch (const TeacherPasswords::DamagedFile&) {
        return std::nullopt;
    }
}

// The whole of the open file `fd`; DamagedFile past the size a passwords file may have.
QByteArray readAll(int fd, const QString& path)
{
    try {
        return rt::readCapped(fd, kMaxFileBytes);
    } catch (const rt::RefusedFile&) {
        throw TeacherPasswords::DamagedFile(path);
    }
}

// Writes `record`, whose slots are `next`, over the locked regular file `fd` whose bytes are
// `old` and whose record in force is `was`, where it stands, so that the file reads as the old
// slots or the new whenever the writing stops (a kill, a crash, a share that drops); it never
// grows past what the reader takes. Its owner, group, mode and links stay. Throws
// rt::RuntimeError when the old slots are left in force, ChangedDespite when the new ones are.
void writeInPlace(int fd, const QByteArray& old, const InForce& was, const QByteArray& record,
                  const TeacherPasswords::Slots& next)
{
    int steps = 0;
    const auto failing = [&steps] {
        const int step = steps++;
        const int failure = g_inPlaceFailure;
        const int after = g_failAfter;
        const int failSteps = g_failSteps;
        const bool fails = failure != 0 && step >= after && (failSteps < 0 || step < after + failSteps);
        return fails ? failure : 0;
    };
    // 0 when `bytes` stand whole in the file from `offset` and are on the disk, else the error.
    const auto put = [&](const QByteArray& bytes, qsizetype offset) {
        if (const int e = failing())
            return e;
        for (qsizetype done = 0; done < bytes.size();) {
            qsizetype piece = bytes.size() - done;
            if (const qsizetype pieceBytes = g_pieceBytes; pieceBytes > 0) {
                piece = std::min(piece, pieceBytes);
                if (const auto next = hook(g_nextPiece); next && !next())
                    throw Stopped();
            }
            if (const int e = rt::writeAt(fd, bytes.constData() + done, piece, offset + done))
                return e;
            done += piece;
        }
        return rt::syncFile(fd);
    };
    const auto cut = [&](qsizetype size) {
        if (const int e = failing())
            return e;
        return rt::cutFile(fd, size);
    };
    const auto fail = [](int e) { throw rt::RuntimeError(rt::fileErrorFromErrno(e)); };
    // Which slots a failed write leaves in force, read back from the file.
    const auto settle = [&](int e, bool copyWritten) {
        std::optional<TeacherPasswords::Slots> now;
        try {
            now = slotsOf(readAll(fd, QString()));
        } catch (const std::exception&) {
        }
        if (now ? *now == next : copyWritten)
            throw TeacherPasswords::ChangedDespite(rt::RuntimeError(rt::fileErrorFromErrno(e)));
        fail(e);
    };

    // What follows the record in force is no part of it (a copy cut off, what a torn write left).
    qsizetype kept = was.end;
    if (const int e = kept < old.size() ? cut(kept) : failing())
        fail(e);
    const auto reaches = [&](qsizetype from) { return std::max(from, record.size()) + kCopyHeader.size() + record.size(); };
    if (reaches(kept) > kMaxFileBytes) {
        // The copy in force stands far into the file (changes cut off one after another): it is
        // put at the start first and the file cut to it, the copy in force meanwhile.
        const QByteArray first = recordBytes(was.record.bytes);
        if (was.header < first.size() || reaches(first.size()) > kMaxFileBytes)
            throw rt::RuntimeError(rt::err::Overflow, QStringLiteral("it would grow larger than a password file may be"));
        if (int e = put(first, 0); e != 0 || (e = cut(first.size())) != 0)
            fail(e);
        kept = first.size();
    }
    // The copy begins past the new record's end, so that writing the start leaves it whole.
    const qsizetype at = std::max(kept, record.size());
    if (const int e = put(QByteArray(at - kept, ' ') + kCopyHeader + record, kept)) {
        (void)cut(kept);
        settle(e, false);
    }
    if (int e = put(record, 0); e != 0 || (e = cut(record.size())) != 0)
        settle(e, true);
}

// The file opened for reading (a shared lock) or for a change (an exclusive one), locked whole.
// On a file system that keeps no locks a reader uses the file as it is, and a change takes the
// lock file beside it. The locks go with the file's closing.
class LockedFile {
public:
    LockedFile(const QString& path, bool change, bool wait = true)
        : file_(path, change ? rt::RegularFile::ReadWrite : rt::RegularFile::Read),
          locked_(rt::lockWhole(file_.fd(), change ? rt::LockKind::Exclusive : rt::LockKind::Shared, wait))
    {
        if (change && locked_ == rt::Locked::NoLocks) {
            try {
                beside_.emplace(path, wait);
            } catch (const rt::FileLocked&) {
                throw;
            } catch (const rt::RuntimeError& e) {
                throw TeacherPasswords::NoLockFile(e, lockFileOf(path));
            }
        }
    }

    int fd() const { return file_.fd(); }
    // False on a file system that keeps no record locks.
    bool locked() const { return locked_ == rt::Locked::Held; }

private:
    static QString lockFileOf(const QString& path)
    {
        const QString real = rt::canonicalPath(path);
        return (real.isEmpty() ? path : real) + QStringLiteral(".lock");
    }

    rt::RegularFile file_;
    rt::Locked locked_;
    std::optional<rt::LockBeside> beside_;   // let go before the file closes
};

// How many times a read that finds the file not whole tries, where another program may be
// writing it (a file system without locks): a change takes a few writes.
constexpr int kBusyReadTries = 40;

// Tries `read` while it finds the file damaged and another program may be writing it (`busy`):
// a few times, with the patience seam's pauses between, off the screen's thread.
template <typename Read>
auto readWhileWritten(const bool& busy, const Read& read)
{
    try {
        return read();
    } catch (const TeacherPasswords::DamagedFile&) {
        if (!busy)
            throw;
    }
    std::optional<decltype(read())> got;
    // Read again on the executor, never on Qt's shared pool, and waited for to its end.
    rt::runApart([&] {
        const int tries = rt::patienceTries(kBusyReadTries);
        for (int t = 1; !got; ++t) {
            rt::patiencePause();
            try {
                got = read();
            } catch (const TeacherPasswords::DamagedFile&) {
                if (t + 1 >= tries)
                    throw;
            }
        }
    }, [] { return false; });
    return *got;
}

// A file that other accounts may read or write is made theirs no longer, before the new slots
// are written: its owner's and its group's permissions stay (a teachers' group shares the file).
// An account that does not own the file may not change its mode, and writes it as it is.
void keepFromOthers(int fd) { rt::closeToOthers(fd); }

// Tests: runs after a change is written on a file system without locks, before it is read back.
std::function<void()> g_written;   // under g_hooksMutex

} // namespace

TeacherPasswords::TeacherPasswords(Slots& passwords, QString path) : slots_(passwords), path_(std::move(path)) {}

namespace {

// named(), looked at on this thread (a job on the file).
QString namedHere(const QString& path)
{
    const QString leads = rt::whereLinkLeads(path);
    if (leads.isEmpty())
        return rt::pathtext::shown(path);
    return QStringLiteral("%1 (a link to %2)").arg(rt::pathtext::shown(path), rt::pathtext::shown(leads));
}

// A path as a shell command takes it: in single quotes unless it needs none.
QString shellWord(const QString& path)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./+:@%,=-]+$"));
    if (plain.match(path).hasMatch())
        return path;
    return u'\'' + QString(path).replace(u'\'', QLatin1String("'\\''")) + u'\'';
}

QString openToOthers(const QString& path, const rt::OutsideAccess& outside)
{
    const QString file = namedHere(path);
    QStringList who, commands;
    if (outside.modeWrite) {
        who << QStringLiteral("its mode lets every account write it");
        commands << QStringLiteral("chmod o-w %1").arg(shellWord(path));
    }
    for (const QString& entry : outside.aclWriters) {
        who << QStringLiteral("its access control list lets %1 write it").arg(entry);
        commands << QStringLiteral("setfacl -x %1 %2").arg(entry, shellWord(path));
    }
    return QStringLiteral("The teacher password file %1 may be written by accounts outside its owner and its group "
                          "(%2), so any of them could put a password of their own in it. Nobody is let in while it "
                          "is so.\rPlease ask whoever looks after this computer to close it: %3")
        .arg(file, who.join(QStringLiteral("; ")), commands.join(QStringLiteral("; ")));
}

// The file's owner, who could write it whatever its mode, is no member of the group it is shared
// with: the owner may be anybody (a pupil who made it in a folder they reach).
QString ownedOutsideGroup(const QString& path, const rt::OutsideAccess& outside)
{
    return QStringLiteral("The teacher password file %1 belongs to the account %2, which is neither root nor a member "
                          "of the file's group %3: that account could put a password of its own in it, whatever "
                          "the file's permissions. Nobody is let in while it is so.\rPlease ask whoever looks after "
                          "this computer to give the file to root: chown root %4")
        .arg(namedHere(path), outside.owner, outside.group, shellWord(path));
}

// What closes the file to accounts outside its owner and its group that may read it: its mode,
// and each entry of its access control list that lets another user or group read it.
QString readClosing(const QString& path, const rt::OutsideAccess& outside)
{
    QStringList commands;
    if (outside.othersRead)
        commands << QStringLiteral("chmod o-r %1").arg(shellWord(path));
    for (const QString& entry : outside.aclReaders)
        commands << QStringLiteral("setfacl -x %1 %2").arg(entry, shellWord(path));
    return commands.join(QStringLiteral("; "));
}

} // namespace

namespace {

// The machine's setting of the file (rt::LookUpMachineSetting), with what a message needs.
struct MachineSetting {
    rt::SettingsFile::Lookup read;
    QString store;
};

MachineSetting machineFileSetting()
{
    MachineSetting m;
    m.read = rt::machineSetting(QStringLiteral("Corvandel"), QStringLiteral("Access"), QStringLiteral("PasswordFile"),
                                &m.store);
    return m;
}

// The file the machine's settings name for every account, as written there.
QString machineFile(const MachineSetting& machine)
{
    const rt::SettingsFile::Lookup& setting = machine.read;
    return setting.state == rt::SettingsFile::Lookup::Set && setting.parts == 1 && rt::pathtext::isAbsolute(setting.asWritten)
               ? setting.asWritten
               : QString();
}

// Why the machine's settings give no file, or empty: the settings file cannot be read, or the
// setting names no file from the root.
QString machineRefusal()
{
    const MachineSetting machine = machineFileSetting();
    const rt::SettingsFile::Lookup& setting = machine.read;
    const QString store = rt::pathtext::shown(machine.store);
    if (setting.state == rt::SettingsFile::Lookup::Unreadable && !setting.notText.isEmpty())
        return QStringLiteral("The settings file %1 cannot be read as settings (line %2: %3), so "
                              "the teacher password file that it may name for every account of this computer "
                              "(PasswordFile under [Access]) is not known.\rPlease ask whoever looks after this "
                              "computer to save that file as UTF-8 text.")
            .arg(store)
            .arg(setting.line)
            .arg(setting.notText);
    if (setting.state == rt::SettingsFile::Lookup::Unreadable && setting.line > 0)
        return QStringLiteral("Line %1 of the settings file %2 (%3) cannot be read as a setting, so the teacher "
                              "password file that it may name for every account of this computer (PasswordFile "
                              "under [Access]) is not known.\rPlease ask whoever looks after this computer to write "
                              "that line as PasswordFile=/the/full/path under [Access].")
            .arg(setting.line)
            .arg(store, setting.lineText);
    if (setting.state == rt::SettingsFile::Lookup::Set && setting.parts > 1)
        return QStringLiteral("The setting PasswordFile under [Access] in %1 is read as a list of %2 parts (its "
                              "commas outside quotes part it), which names no one file.\rPlease ask whoever looks "
                              "after this computer to put the file's full path in double quotes.")
            .arg(store)
            .arg(setting.parts);
    if (setting.state == rt::SettingsFile::Lookup::Unreadable)
        return QStringLiteral("The settings file %1 cannot be read, so the teacher password file that it may name "
                              "for every account of this computer (PasswordFile under [Access]) is not known.\r"
                              "Please ask whoever looks after this computer to let every account read that file.")
            .arg(store);
    if (setting.state == rt::SettingsFile::Lookup::Set && machineFile(machine).isEmpty())
        return QStringLiteral("The setting PasswordFile under [Access] in %1 is \"%2\", which does not name a file "
                              "from the root folder.\rPlease ask whoever looks after this computer to name the "
                              "teachers' password file in full, for example /srv/school/Zrc.dat.")
            .arg(store, setting.asWritten);
    return QString();
}

} // namespace

QString TeacherPasswords::filePath()
{
    const MachineSetting machine = machineFileSetting();
    if (machine.read.state == rt::SettingsFile::Lookup::NotSet)
        return rt::joinPath(rt::System().programFolder(), QStringLiteral("Zrc.dat"));
    // A machine setting that cannot be read or names no file gives no file at all: nothing is
    // read or made, nobody is let in, and failure() says why.
    return machineFile(machine);
}

QString TeacherPasswords::named(const QString& path)
{
    // The file may lie on a share that gives no answer: then it is named as the settings name it.
    const auto found = std::make_shared<QString>();
    if (rt::runOnFiles(path, [path, found] { *found = namedHere(path); }))
        return *found;
    return rt::pathtext::shown(path);
}

namespace {

QString shownPath(const QString& path) { return rt::pathtext::shown(path); }

QString folderOf(const QString& file)
{
    const qsizetype cut = file.lastIndexOf(u'/');
    return cut <= 0 ? QStringLiteral("/") : file.left(cut);
}

// Why the file cannot be read or written, found by looking at it, and what the teacher can do.
struct Diagnosis {
    QString cause;
    QString action;
};

// What the error itself says, where it needs no look at the file; nothing where one tells more.
std::optional<Diagnosis> diagnoseUnlooked(const rt::RuntimeError& e)
{
    if (dynamic_cast<const TeacherPasswords::FileLocked*>(&e))
        return Diagnosis{QStringLiteral("another program has kept it locked for a long time"),
                         QStringLiteral("Please try again in a moment. If this goes on, please ask whoever looks after "
                                        "this computer to close the other programs that use the file.")};
    if (dynamic_cast<const TeacherPasswords::NotKept*>(&e))
        return Diagnosis{QStringLiteral("another program wrote it at the same moment, over this change, and the drive "
                                        "it is on keeps no locks that would have made one wait for the other"),
                         QStringLiteral("Please try again.")};
    if (const auto* lock = dynamic_cast<const TeacherPasswords::NoLockFile*>(&e)) {
        QString cause = lock->cause.description();
        if (cause.endsWith(u'.'))
            cause.chop(1);
        return Diagnosis{QStringLiteral("the drive it is on keeps no locks, and the lock file %1 that makes other "
                                        "programs wait cannot be made beside it (%2)")
                             .arg(shownPath(lock->lockFile), cause),
                         QStringLiteral("Please ask whoever looks after this computer to let the teachers make files "
                                        "in the folder %1, or to mount the drive with locks.")
                             .arg(shownPath(folderOf(lock->lockFile)))};
    }
    return std::nullopt;
}

// The error's own words, with the folder of `target` where the disk is full.
Diagnosis diagnoseByError(const QString& target, const rt::RuntimeError& e)
{
    QString cause = e.description();
    if (cause.endsWith(u'.'))
        cause.chop(1);
    return {cause, e.number() == rt::err::DiskFull
                       ? QStringLiteral("Please make room on the disk that holds %1 and try again.")
                             .arg(shownPath(folderOf(target)))
                       : QString()};
}

// Why the file cannot be read or written, found by looking at the file, its folder and where a
// link leads (a job on the file); `e` is neither FileLocked, NotKept nor NoLockFile.
Diagnosis diagnoseByLooking(const QString& path, const rt::RuntimeError& e, bool writing)
{
    const QString leads = rt::whereLinkLeads(path);
    const QString target = leads.isEmpty() ? path : leads;
    const QString folder = folderOf(target);
    if (e.osError() == EROFS)
        return {writing ? QStringLiteral("the file system it is on is read-only, so nothing there can be changed or made")
                        : QStringLiteral("the file system it is on is read-only"),
                QStringLiteral("Please ask whoever looks after this computer to let that file system be written "
                               "(it is mounted read-only).")};
    const QString ask = QStringLiteral("Please ask whoever looks after this computer to ");
    const QString putBack = QStringLiteral("Please put the teachers' password file there (or make the link lead to "
                                           "it) and start again.");
    const rt::PathLook look = rt::lookAfterLinks(path);
    const int found = look.error;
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
    if (found == 0 && look.kind == rt::PathLook::Folder)
        return {QStringLiteral("%1 is a folder, not a file").arg(shownPath(target)), putBack};
    if (found == 0 && look.kind != rt::PathLook::File)
        return {QStringLiteral("%1 is not an ordinary file").arg(shownPath(target)), putBack};
    if (found == EACCES || e.number() == rt::err::PathFileAccessError) {
        if (found == EACCES || !rt::maySearch(folder))
            return {QStringLiteral("this account may not open the folder %1").arg(shownPath(folder)),
                    ask + QStringLiteral("let this account open that folder.")};
        if (!writing)
            return {QStringLiteral("this account may not read it"), ask + QStringLiteral("let this account read the file.")};
        if (found == 0 && !rt::mayWrite(target))
            return {QStringLiteral("this account may not change it"),
                    ask + QStringLiteral("let this account change the file.")};
        return {QStringLiteral("the folder %1 does not let this account make files in it").arg(shownPath(folder)),
                ask + QStringLiteral("let this account write in that folder.")};
    }
    if (writing && (e.number() == rt::err::PathNotFound || e.number() == rt::err::FileNotFound))
        return {QStringLiteral("its folder %1 is not there").arg(shownPath(folder)),
                QStringLiteral("Please make the folder (or connect the drive it is on) and try again.")};
    return diagnoseByError(target, e);
}

} // namespace

QString TeacherPasswords::failure(const rt::RuntimeError& e, bool writing) const
{
    if (path_.isEmpty()) {
        const QString refusal = machineRefusal();
        if (!refusal.isEmpty())
            return refusal;
    }
    // The file, its folder and where a link leads are looked at on the job layer: they may lie on
    // a share that gives no answer, and then the error's own words say what went wrong.
    struct Found {
        Diagnosis why;
        QString file;
    };
    const auto found = std::make_shared<Found>();
    Diagnosis why;
    QString file = shownPath(path_);
    if (const std::optional<Diagnosis> known = diagnoseUnlooked(e)) {
        why = *known;
        if (rt::runOnFiles(path_, [found, path = path_] { found->file = namedHere(path); }))
            file = found->file;
    } else if (rt::runOnFiles(path_, [found, path = path_, error = rt::RuntimeError(e), writing] {
                   found->why = diagnoseByLooking(path, error, writing);
                   found->file = namedHere(path);
               })) {
        why = found->why;
        file = found->file;
    } else {
        why = diagnoseByError(path_, e);
    }
    QString text = QStringLiteral("The teacher password file %1 cannot be %2: %3.")
                       .arg(file, writing ? QStringLiteral("written") : QStringLiteral("read"), why.cause);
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
    const QString file = rt::pathtext::shown(setting.store);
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

// ---- On the job layer ---------------------------------------------------------------------

// A job on the file: it owns a copy of the slots, which comes back to the screen once the job is
// done; one given up runs on to its end on its own, and writes nothing once it knows.
struct TeacherPasswords::FileJob {
    std::mutex mutex;
    bool givenUp = false;   // the wait for it ended first
    bool writing = false;   // it has begun to write
    Slots held;
    QString notice, closing;
    bool result = false;
    std::exception_ptr failure;
};

namespace {

// A job given up stops here, before its first write; nobody waits for it any more.
struct GivenUp {};

QString unreachedMessage(const QString& path, rt::FileWait why)
{
    return QStringLiteral("The teacher password file %1 could not be reached: %2.")
        .arg(shownPath(path), why == rt::FileWait::Cancelled
                                  ? QStringLiteral("the wait for it was ended")
                                  : QStringLiteral("the drive it is on gave no answer for two minutes"));
}

} // namespace

TeacherPasswords::Unreached::Unreached(QString p, rt::FileWait w, bool changed)
    : path(std::move(p)), why(w), mayBeChanged(changed), message(unreachedMessage(path, w))
{
}

int TeacherPasswords::fileMode() const
{
    // The file the machine's settings name is shared by the teachers' group: made, it is theirs
    // to read and change too. Any other is its owner's alone.
    return !path_.isEmpty() && path_ == machineFile(machineFileSetting()) ? 0660 : 0600;
}

TeacherPasswords::Making TeacherPasswords::making() const
{
    return {stemRefusal(), defaultStem(), fileMode()};
}

bool TeacherPasswords::onFiles(std::function<bool(TeacherPasswords&)> work)
{
    const auto job = std::make_shared<FileJob>();
    job->held = slots_;
    job->notice = readableByAll_;
    job->closing = readClosing_;
    const QString path = path_;
    const rt::FileWait wait = rt::waitOnFiles(path, [job, path, work = std::move(work)] {
        TeacherPasswords here(job->held, path);
        here.readableByAll_ = job->notice;
        here.readClosing_ = job->closing;
        here.job_ = job;
        try {
            job->result = work(here);
        } catch (...) {
            job->failure = std::current_exception();
        }
        job->notice = here.readableByAll_;
        job->closing = here.readClosing_;
    });
    if (wait != rt::FileWait::Done) {
        std::lock_guard lock(job->mutex);
        job->givenUp = true;
        throw Unreached(path_, wait, job->writing);
    }
    slots_ = job->held;
    readableByAll_ = job->notice;
    readClosing_ = job->closing;
    if (job->failure)
        std::rethrow_exception(job->failure);
    return job->result;
}

void TeacherPasswords::goOn(bool writing) const
{
    if (!job_)
        return;
    std::lock_guard lock(job_->mutex);
    if (job_->givenUp)
        throw GivenUp();
    job_->writing = job_->writing || writing;
}

bool TeacherPasswords::createIfMissing()
{
    return onFiles([m = making()](TeacherPasswords& here) { return here.createHere(m); });
}

void TeacherPasswords::load()
{
    onFiles([m = making()](TeacherPasswords& here) { return here.readHere(true) || here.createHere(m); });
}

bool TeacherPasswords::read(bool waitForLock)
{
    return onFiles([waitForLock](TeacherPasswords& here) { return here.readHere(waitForLock); });
}

void TeacherPasswords::store(int slot, const QString& password)
{
    onFiles([slot, password, mode = fileMode()](TeacherPasswords& here) {
        here.storeHere(slot, password, mode);
        return true;
    });
}

// ---- The work on the file -----------------------------------------------------------------

bool TeacherPasswords::createHere(const Making& making)
{
    // Only a name with no entry at all is missing: a link that leads nowhere, or to what
    // cannot be read, never brings the defaults back.
    if (!rt::entryAbsent(path_))
        return false;
    if (!making.refusal.isEmpty())
        throw StemRefused(making.refusal);
    std::vector<QString> defaults;
    for (int i = 0; i < SlotCount; ++i)
        defaults.push_back(making.stem + QString::number(i));
    const std::vector<QString> hashes = hashedAll(defaults);
    Slots fresh{};
    for (int i = 0; i < SlotCount; ++i)
        fresh[i] = hashes[size_t(i)];
    if (create(fresh, making.mode)) {
        slots_ = fresh;
        return true;
    }
    readHere(true);   // another program made the file meanwhile: its defaults are the ones in force
    return false;
}

bool TeacherPasswords::readHere(bool waitForLock)
{
    if (path_.isEmpty())   // the machine's settings give no file (failure() says why)
        throw rt::RuntimeError(rt::err::PathFileAccessError);
    if (rt::entryAbsent(path_))
        return false;   // no file yet
    // Something is there: a link followed to nothing, or a folder that may not be searched,
    // is a file that cannot be read. Read under a shared lock: never in the middle of another
    // program's change; where the file system keeps no locks, read again while it is not whole.
    bool busy = false;
    QString notice, closing;
    slots_ = readWhileWritten(busy, [&] {
        const LockedFile file(path_, false, waitForLock);
        busy = !file.locked();
        const rt::OutsideAccess outside = rt::outsideAccess(file.fd());
        if (outside.othersWrite())
            throw OpenToOthers(openToOthers(path_, outside));
        if (outside.ownerOutsideGroup)
            throw OpenToOthers(ownedOutsideGroup(path_, outside));
        notice = outside.othersRead || !outside.aclReaders.isEmpty() ? namedHere(path_) : QString();
        closing = readClosing(path_, outside);
        return parse(readAll(file.fd(), path_), path_);
    });
    readableByAll_ = notice;
    readClosing_ = closing;
    return true;
}

QString TeacherPasswords::readableByAllNotice() const
{
    if (readableByAll_.isEmpty())
        return QString();
    // "The teacher password file %1 may be read by accounts outside its owner and its group, ... close it: %2"
    return LangString(299).arg(readableByAll_, readClosing_);
}

TeacherPasswords::Slots TeacherPasswords::parse(const QByteArray& file, const QString& path)
{
    return inForce(file, path).record.held;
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

void TeacherPasswords::storeHere(int slot, const QString& password, int mode)
{
    const bool sets = slot >= 0 && slot < SlotCount;
    const QString matched = sets ? slots_[slot] : QString();
    // The hashes are made before the lock is taken: the new password's, and one for each slot
    // in the clear, kept with the password it was made of.
    std::optional<QString> fresh;
    std::array<std::optional<std::pair<QString, QString>>, SlotCount> made;
    const auto hashFor = [&](const Slots& held) {
        std::vector<QString> passwords;
        std::vector<int> of;
        if (sets && !fresh) {
            passwords.push_back(password);
            of.push_back(-1);
        }
        for (int i = 0; i < SlotCount; ++i) {
            const auto& m = made[size_t(i)];
            if (i != slot && !parseHash(held[i]) && !(m && m->first == held[i])) {
                passwords.push_back(held[i]);
                of.push_back(i);
            }
        }
        if (passwords.empty())
            return;
        const std::vector<QString> hashes = hashedAll(passwords);
        for (size_t k = 0; k < hashes.size(); ++k) {
            if (of[k] < 0)
                fresh = hashes[k];
            else
                made[size_t(of[k])] = std::make_pair(passwords[k], hashes[k]);
        }
    };
    // `held` with the slot set and every slot in the clear hashed; nothing when a hash is missing.
    const auto replaced = [&](Slots held) -> std::optional<Slots> {
        for (int i = 0; i < SlotCount; ++i) {
            const auto& m = made[size_t(i)];
            if (i == slot) {
                held[i] = *fresh;
            } else if (!parseHash(held[i])) {
                if (!m || m->first != held[i])
                    return std::nullopt;
                held[i] = m->second;
            }
        }
        return held;
    };

    Slots view = slots_;
    for (int round = 0;; ++round) {
        hashFor(view);
        if (rt::entryAbsent(path_)) {
            const Slots next = *replaced(view);
            if (create(next, mode)) {
                slots_ = next;
                return;
            }
            continue;   // another program made it meanwhile: changed as it stands
        }
        const LockedFile file(path_, true);
        goOn(false);
        keepFromOthers(file.fd());
        const QByteArray old = readAll(file.fd(), path_);
        const InForce was = inForce(old, path_);
        const Slots& held = was.record.held;
        if (sets && held[slot] != matched)
            throw SlotChanged();
        std::optional<Slots> next = replaced(held);
        if (!next && round < 2) {
            view = held;   // slots in the clear that another program wrote: hashed, then again
            continue;
        }
        if (!next) {
            hashFor(held);
            next = replaced(held);
        }
        SlotBytes bytes;
        for (int i = 0; i < SlotCount; ++i)
            bytes[size_t(i)] = rt::toCp1252((*next)[i]);
        goOn(true);
        try {
            writeInPlace(file.fd(), old, was, recordBytes(bytes), *next);
        } catch (const Stopped&) {
            throw rt::RuntimeError(rt::err::DeviceIOError);
        } catch (const ChangedDespite&) {
            slots_ = *next;
            throw;
        }
        if (!file.locked()) {
            // Nothing kept another program from writing the file meanwhile, over this change:
            // it is done only when the file, read afresh, holds it.
            if (const auto written = hook(g_written))
                written();
            std::optional<Slots> now;
            try {
                const bool busy = true;
                now = readWhileWritten(busy, [&] {
                    const rt::RegularFile again(path_);
                    return inForce(readAll(again.fd(), path_), path_).record.held;
                });
            } catch (const std::exception&) {
            }
            if (!now || (sets && (*now)[slot] != (*next)[slot]))
                throw NotKept();
        }
        slots_ = *next;
        return;
    }
}

bool TeacherPasswords::create(const Slots& passwords, int mode) const
{
    SlotBytes bytes;
    for (int i = 0; i < SlotCount; ++i)
        bytes[size_t(i)] = rt::toCp1252(passwords[i]);
    if (path_.isEmpty())   // the machine's settings give no file (failure() says why)
        throw rt::RuntimeError(rt::err::PathFileAccessError);
    goOn(true);
    // Written whole beside it, then linked into place: a link is never made over a file, so of
    // two programs making the file at once one puts its own in place and the other sees it.
    return rt::placeNewFile(path_, recordBytes(bytes), mode_t(mode));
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

void TeacherPasswords::setInPlaceWriteFailure(int error, int afterSteps, int steps)
{
    g_inPlaceFailure = error;
    g_failAfter = afterSteps;
    g_failSteps = steps;
}

void TeacherPasswords::setLockPatience(int tries, std::function<void()> pause)
{
    rt::setLockPatience(tries, std::move(pause));
}

void TeacherPasswords::setWrittenWatch(std::function<void()> watch)
{
    const std::lock_guard<std::mutex> hold(g_hooksMutex);
    g_written = std::move(watch);
}

void TeacherPasswords::setInPlacePieces(qsizetype bytes, std::function<bool()> next)
{
    g_pieceBytes = bytes;
    const std::lock_guard<std::mutex> hold(g_hooksMutex);
    g_nextPiece = std::move(next);
}

void TeacherPasswords::setTryWatch(std::function<void(int)> watch)
{
    const std::lock_guard<std::mutex> hold(g_hooksMutex);
    g_watch = std::move(watch);
}
