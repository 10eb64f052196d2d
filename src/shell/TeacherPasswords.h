#pragma once
// The ten teacher passwords and their file Zrc.dat.
//
// The file keeps its slot layout: for slot 0 to 9 a line with the slot's length, then one
// line per character with the character's code (0 to 255); a line "Check <hex>" follows,
// whose BLAKE2b-256 of the slot lines shows that the file is whole. A slot holds an Argon2id
// string ("$argon2id$v=19$m=...,t=...,p=1$salt$hash") rather than the password, each with its
// own random salt, so that one derivation tests a guess against one slot only and equal
// passwords show different strings.
//
// Several programs may share the file (a school's shared drive), so it is read afresh for
// every check and every change, and a change takes an advisory lock on the file itself, reads
// it under the lock, replaces its one slot and writes the file where it stands: until that
// is done a whole copy of the new slots stands at the end after a line "Copy", and the last
// whole copy is in force. So the file reads as the old slots or the new, every slot, wherever
// the writing is cut off.
//
// A file is read exactly or not at all. Files of older versions have no check line: their
// slots hold the passwords in the clear, or hashes that may share one salt; such a file is
// read only when its ten slots end it (blank lines aside), all in the clear or all hashed, and
// is hashed at the next write (a slot of a shared salt gets a salt of its own when its password
// is next typed, the others' passwords being unknown until then). A slot that begins like a
// hash is one, whole.
#include "runtime/Errors.h"
#include "runtime/FileAccess.h"
#include "shell/RORozoModule.h"

#include <QString>

#include <exception>
#include <functional>
#include <memory>

class TeacherPasswords {
public:
    static constexpr int SlotCount = 10;
    // The most characters a password keeps; a default (the stem and a digit) may have no more.
    static constexpr int MaxPasswordLength = 10;
    using Slots = RORozoModule_t::Fixed<QString, 10>;   // slots 0..9 used

    // The file cannot be read as ten slots (too short, not numbers, a broken hash, a check that
    // does not hold, lines where none belong).
    struct DamagedFile : std::exception {
        explicit DamagedFile(QString p) : path(std::move(p)) {}
        const char* what() const noexcept override { return "damaged password file"; }
        QString path;
    };

    // The default passwords cannot be made: the settings file cannot be read, or the stem
    // is too long. `message` says why and names the setting and its file.
    struct StemRefused : std::exception {
        explicit StemRefused(QString m) : message(std::move(m)) {}
        const char* what() const noexcept override { return "default passwords refused"; }
        QString message;
    };

    // store() finds the slot it changes no longer holding what it held when its password was
    // matched: another program has changed it meanwhile, and the password typed is retired.
    struct SlotChanged : std::exception {
        const char* what() const noexcept override { return "slot changed meanwhile"; }
    };

    // store() failed once the new slots were in force: the file reads as them, and they are
    // held. `error` says what failed; the next change tidies what it left.
    struct ChangedDespite : std::exception {
        explicit ChangedDespite(rt::RuntimeError e) : error(std::move(e)) {}
        const char* what() const noexcept override { return "changed, but the write failed"; }
        rt::RuntimeError error;
    };

    // Another program has held the file's lock far longer than any change takes.
    using FileLocked = rt::FileLocked;

    // store() wrote its change on a file system that keeps no locks, and the file read back
    // afterwards no longer holds it: another program wrote the file at the same moment, over
    // it. The change is not in force, and may be tried again. Numbered 70, as a file in use.
    struct NotKept : rt::RuntimeError {
        NotKept() : rt::RuntimeError(rt::err::PermissionDenied) {}
    };

    // store() found the file on a file system that keeps no locks, and cannot make the lock
    // file beside it that makes other programs wait (its folder takes no new file, ...):
    // nothing is written. `error` is why; `lockFile` the file it would have made.
    struct NoLockFile : rt::RuntimeError {
        NoLockFile(const rt::RuntimeError& error, QString lock)
            : rt::RuntimeError(error.number()), cause(error), lockFile(std::move(lock))
        {
        }
        rt::RuntimeError cause;
        QString lockFile;
    };

    // read() found a file that accounts outside its owner and its group may write: any of them
    // could put a password of their own in it, so nobody is let in. `message` names the file,
    // what lets them write it and the command that closes it.
    struct OpenToOthers : std::exception {
        explicit OpenToOthers(QString m) : message(std::move(m)) {}
        const char* what() const noexcept override { return "password file others may write"; }
        QString message;
    };

    // A wait for the file gave up before its work was done (rt::waitOnFiles): the drive it lies
    // on gave no answer within the safety net, or the teacher ended the wait. Nothing of it is
    // taken as read, so nobody is let in on it. `message` names the file, as it stands in the
    // settings (nothing is looked at), and why. `mayBeChanged`: store() had begun writing, so once
    // the drive answers the file holds the old slots or the new; else nothing was written.
    struct Unreached : std::exception {
        Unreached(QString path, rt::FileWait why, bool mayBeChanged);
        const char* what() const noexcept override { return "password file out of reach"; }
        QString path;
        rt::FileWait why;
        bool mayBeChanged;
        QString message;
    };

    explicit TeacherPasswords(Slots& passwords, QString path = filePath());

    // Reads the file into the slots, as it stands now (never in the middle of another
    // program's change); false, with the slots left alone, when there is no file yet: no
    // entry of that name at all. Throws rt::RuntimeError for file errors (a link that leads
    // nowhere or to what cannot be read among them, 75 for something that is no regular file,
    // a folder or a pipe, and FileLocked), and DamagedFile for a file that is far larger than
    // the format can be or does not hold it exactly. A link is followed. With `waitForLock`
    // false, FileLocked comes at once while another program changes the file.
    // A file that accounts outside its owner and its group may write is OpenToOthers, and so is
    // one whose owner is neither root nor a member of its group. On a file
    // system that keeps no locks, a file that does not read whole (another program may be in
    // the middle of writing it) is read again, a few times with the patience seam's pauses
    // between, before it is called damaged.
    // Every look at the file, its lock and the lock file beside it (here and in createIfMissing,
    // load and store) runs on the job layer (rt::waitOnFiles), the window drawing meanwhile; a
    // wait that gives up or is ended by the teacher throws Unreached, the slots left alone.
    bool read(bool waitForLock = true);
    // The file last read lets accounts outside its owner and its group read it (its mode's o+r,
    // or an entry of its access control list): it admits, and this says so in the exercise's
    // language (the string table), naming the file and the commands that close it; empty when it
    // does not.
    QString readableByAllNotice() const;
    // The slots in force of a file's bytes. A hash must be one this program could have
    // written: its cost at most a little above today's. Throws DamagedFile (naming `path`).
    static Slots parse(const QByteArray& file, const QString& path = QString());
    // Creates a missing file (no entry of that name at all, not even a link) with the default
    // passwords (the stem followed by the slot's digit), which the slots then hold; true when
    // it did. Ten key derivations, so it is left until a password is first checked. When
    // another program makes the file meanwhile, only one set of defaults is put in place and
    // the slots hold what that file holds. Throws rt::RuntimeError, DamagedFile, and
    // StemRefused when stemRefusal() says why the defaults cannot be made.
    bool createIfMissing();
    // read(), or createIfMissing() when there is no file.
    void load();
    // The first slot whose password is `typed`, or -1. An empty text matches nothing.
    // Costs one key derivation per salt, at most ten, run side by side (as are the hashes
    // that createIfMissing and store make): every slot is tried in about the time of one.
    int find(const QString& typed) const;
    // Some slot still holds its password in the clear.
    bool hasPlainSlots() const;
    // The slot's hash has a salt that another slot's hash has too (an older file).
    bool sharesSalt(int slot) const;
    // Sets slot `slot` (-1: none) to `password`, hashed, and hashes every slot still in the
    // clear. The hashes are made first; then, under the file's lock, the file is read as it
    // stands, those slots of it are replaced (a slot's own salt for each hash made) and it is
    // written where it stands. Slot `slot` of the file must still hold what the slots held
    // (what the password was matched against): else SlotChanged, and nothing is written. The
    // slots then hold the file as written. A missing file is made from the slots held. A file
    // that other accounts may use is left to its owner and group. On a file system that keeps no
    // locks a lock file beside it (rt::LockBeside) makes other programs wait, NoLockFile when it
    // cannot be made, and the file is read back: a change written over by another program
    // meanwhile (one that takes no such lock) is NotKept. Throws rt::RuntimeError (FileLocked,
    // NoLockFile and NotKept among them) and DamagedFile with the slots as they were, or
    // ChangedDespite once the new slots are in force.
    void store(int slot, const QString& password);

    // True when `hash` is an Argon2id string of the form kept here and `typed` derives to it,
    // compared in constant time; an empty text, or a hash of another form, matches nothing.
    static bool matchesHash(const QString& hash, const QString& typed);
    // True when `hash` is an Argon2id string of the form and cost kept here.
    static bool isHash(const QString& hash);

    // The file that the machine's settings name for every account (rt::LookUpMachineSetting:
    // "Corvandel", "Access", "PasswordFile", a path from the root), else <per-user data
    // folder>Zrc.dat. Empty, which nothing reads or makes, when the machine's settings file
    // cannot be read or the setting names no file from the root: an account's own file never
    // stands in for the shared one.
    static QString filePath();
    // What a message says of a failed read or write: what is wrong and where (the file, its
    // folder, where a link leads), found by looking at them on the job layer (where they give no
    // answer, the error alone), then what the teacher can do:
    // "The teacher password file <path> cannot be read: <path> is a folder, not a file.\r
    // Please put ...". With no file (filePath()), why the machine's settings give none.
    QString failure(const rt::RuntimeError& e, bool writing) const;
    // A password file's path as a message names it; a link says where it leads:
    // "<path> (a link to <where>)". The link is looked at on the job layer; the path alone
    // where it gives no answer.
    static QString named(const QString& path);
    // The stem of the default passwords: setting ("Corvandel", "Access", "Stem") read as
    // written, commas and all; "rubyfox" when it is not set or empty.
    static QString defaultStem();
    // Why the default passwords cannot be made, or empty: the settings file is there but
    // cannot be read (the stem it may set is never replaced by the published one), or the
    // stem is longer than MaxPasswordLength - 1 characters.
    static QString stemRefusal();

    // Key derivation cost of new hashes (tests lower it); the default is Argon2id with
    // 19 MiB and 2 passes.
    static void setCost(unsigned long long opsLimit, size_t memLimitBytes);
    static void resetCost();
    // Key derivations run so far (tests).
    static int derivations();
    // Tests: runs on the calling thread each time derivations are about to start, with how
    // many run side by side.
    static void setTryWatch(std::function<void(int sideBySide)> watch);
    // Tests: the steps of a write of the file where it stands (each a write of bytes, or a
    // cut) fail with errno `error` (0: none does): the first `afterSteps` go through, then
    // `steps` fail (-1: every one after them).
    static void setInPlaceWriteFailure(int error, int afterSteps = 0, int steps = -1);
    // Tests: a write of the file where it stands goes in pieces of `bytes` bytes (0: whole),
    // `next` asked before each; when it says false the write stops there, as a kill stops it,
    // and throws rt::RuntimeError.
    static void setInPlacePieces(qsizetype bytes, std::function<bool()> next);
    // Tests: a change waiting for the file's lock tries `tries` times in all, running `pause`
    // between tries instead of sleeping; (0, nullptr): as the program does (rt::setLockPatience).
    static void setLockPatience(int tries, std::function<void()> pause);
    // Tests: runs after a change is written on a file system that keeps no locks, before it is
    // read back (another program's writing at that moment).
    static void setWrittenWatch(std::function<void()> watch);

private:
    struct FileJob;
    // What making the file takes from the settings, read on the calling thread before the job.
    struct Making {
        QString refusal;   // stemRefusal()
        QString stem;      // defaultStem()
        int mode = 0600;   // the file the machine's settings name is the teachers' group's too
    };
    Making making() const;
    int fileMode() const;
    // Runs `work` on a TeacherPasswords of the same file on the job layer, holding a copy of the
    // slots that comes back here once it is done; throws what it threw, or Unreached.
    bool onFiles(std::function<bool(TeacherPasswords&)> work);
    // The work itself, on the job's thread.
    bool readHere(bool waitForLock);
    bool createHere(const Making& making);
    void storeHere(int slot, const QString& password, int mode);
    bool create(const Slots& passwords, int mode) const;
    // In a job on the file, before a change of it: throws when the wait for the job was given up
    // (nothing is changed then); `writing`: from here on the new slots may come into force.
    void goOn(bool writing) const;

    Slots& slots_;
    QString path_;
    QString readableByAll_;   // the file last read as a message names it, when others may read it
    QString readClosing_;     // the commands that close it to them
    std::shared_ptr<FileJob> job_;   // inside a job on the file
};
