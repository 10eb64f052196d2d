#pragma once
// The numbered run-time errors: their numbers, standard descriptions, the mapping from a
// Linux errno, and the exception that carries one to the handler that traps it.

#include <QString>

#include <cerrno>
#include <exception>
#include <string>

namespace rt {

// Run-time error numbers that callers switch on.
namespace err {
constexpr int InvalidCall = 5;
constexpr int Overflow = 6;
constexpr int OutOfMemory = 7;
constexpr int SubscriptOutOfRange = 9;
constexpr int TypeMismatch = 13;
constexpr int BadFileName = 52;
constexpr int FileNotFound = 53;
constexpr int DeviceIOError = 57;
constexpr int FileAlreadyExists = 58;
constexpr int DiskFull = 61;
constexpr int InputPastEndOfFile = 62;
constexpr int TooManyFiles = 67;
constexpr int DeviceUnavailable = 68;
constexpr int InternalError = 51;
constexpr int PermissionDenied = 70;
constexpr int RenameAcrossDrives = 74;
constexpr int PathFileAccessError = 75;
constexpr int PathNotFound = 76;
constexpr int InvalidPicture = 481;
constexpr int UnexpectedError = 50003;  // a picture file that cannot be loaded
}  // namespace err

struct FileError {
    int number;
    QString description;
    int osError = 0;   // the errno it was mapped from; 0 when none
};

// Standard description of an error number ("File not found" for 53, ...).
QString errorDescription(int number);

// Maps a Linux errno to the error number and description:
//   ENOENT                                   -> 53 File not found
//   ENOTDIR                                  -> 76 Path not found
//   EEXIST, ENOTEMPTY                        -> 58 File already exists
//   EACCES, EPERM, EROFS, EISDIR,
//   ENAMETOOLONG, ELOOP                      -> 75 Path/File access error
//   ETXTBSY, EBUSY                           -> 70 Permission denied (file in use)
//   ENOSPC, EDQUOT, EFBIG                    -> 61 Disk full
//   ENXIO, ENODEV, ENOMEDIUM, ESTALE         -> 68 Device unavailable
//   EIO                                      -> 57 Device I/O error
//   EMFILE, ENFILE                           -> 67 Too many files
//   EXDEV                                    -> 74 Can't rename with different drive
//   ENOMEM                                   -> 7  Out of memory
//   anything else                            -> 75 Path/File access error
// The file helpers below refine ENOENT to 76 Path not found when the folder itself is
// missing.
FileError fileErrorFromErrno(int e);

class RuntimeError;
// Why a file could not be written, in words for the user, to follow "<file> could not be
// saved.": "The disk is full.", "Another program is using it.", "It is on a file system that
// is read-only ...", ... else the error's own description.
QString whyNotSaved(const RuntimeError& e);

class RuntimeError : public std::exception {
public:
    // An empty description takes the standard one of the number.
    explicit RuntimeError(int number, const QString& description = QString());
    explicit RuntimeError(const FileError& error);

    int number() const { return number_; }
    const QString& description() const { return description_; }
    // The errno of the system call that failed, when the error was mapped from one (EROFS
    // tells a file system mounted read-only from a file this account may not change); else 0.
    int osError() const { return osError_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    int number_;
    QString description_;
    std::string what_;
    int osError_ = 0;
};

// Runs a step whose failure is ignored on purpose: a run-time error ends the step, nothing else.
template <class Step> inline void ignoreFailure(Step&& step) { try { step(); } catch (const RuntimeError&) {} }

}  // namespace rt
