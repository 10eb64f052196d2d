#pragma once
// Files and values: the Windows-1252 text files of the exercises, number fields,
// file-system helpers and the numbered run-time errors they raise.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <exception>
#include <string>

namespace rt {

// ---- Errors -------------------------------------------------------------------------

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

class RuntimeError : public std::exception {
public:
    // An empty description takes the standard one of the number.
    explicit RuntimeError(int number, const QString& description = QString());
    explicit RuntimeError(const FileError& error);

    int number() const { return m_number; }
    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    int m_number;
    QString m_description;
    std::string m_what;
};

// ---- Windows-1252 -------------------------------------------------------------------

// Characters outside the code page become "?". The five unassigned bytes (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to U+0081 ... so that any byte sequence reads back unchanged.
QByteArray toCp1252(const QString& text);
QString fromCp1252(const QByteArray& bytes);

// ---- Text files ---------------------------------------------------------------------

// Splits like line input: a line ends only at CR or CR LF; a lone LF stays in the line.
// A final line end adds no empty line; an empty text gives no lines.
QStringList splitTextLines(const QString& text);

// Cuts at every CR and every LF (the field list of a file with LF-only line ends): each
// CR or LF ends one line, and the rest after the last one is a line when not empty.
QStringList splitAtLineBreaks(const QString& text);

// Reads the whole file in one go. Throws RuntimeError (53, 76, 75, ...).
QByteArray readFileBytes(const QString& path);
QStringList readTextLines(const QString& path);

// Replaces `path` only when the new content is complete: writes a temporary file in the
// same folder, flushes it and renames it over the target. On failure the old file stays,
// the temporary is removed and RuntimeError is thrown. A target that cannot be written
// (read-only file, folder) gives 75; a missing folder 76; a full disk 61.
void writeFileAtomically(const QString& path, const QByteArray& data);

// Writes each line followed by CR LF in Windows-1252, replacing the file atomically.
void writeTextFile(const QString& path, const QStringList& lines);

// Test seam: every following write fails with `error` once `afterBytes` bytes of the
// file have been written (0 = at the first byte), until clearWriteFailure().
void setWriteFailure(qint64 afterBytes, int error = ENOSPC);
void clearWriteFailure();

// ---- Numbers ------------------------------------------------------------------------

// A number as a file line prints it: a blank (or "-") before, a blank after: " 5 ",
// "-3 ", " 2.5 ", " .5 ".
QString printNumber(double number);

// Lenient number reading: blanks, tabs and LFs anywhere are skipped; an optional sign,
// digits with at most one decimal point and an optional exponent (E or D) are read up to
// the first other character. No digits gives 0. " 12 " -> 12, "3abc" -> 3, "x" -> 0.
double val(const QString& text);

// True when the whole text (blanks around it allowed) is one number: "12", " -2.5 ".
bool isNumeric(const QString& text);

// Nearest integer, an exact half to the even neighbour (2.5 -> 2, 3.5 -> 4).
int roundHalfEven(double number);
// Largest integer not above the number (-2.5 -> -3).
int intFloor(double number);

// ---- File system --------------------------------------------------------------------

// Same file on disk (device and inode); false when either does not exist.
bool sameFile(const QString& a, const QString& b);

// Copies src to dst, replacing dst atomically. Throws 70 when both name the same file
// (the file is left untouched), 53 for a missing source, 76 for a missing folder.
void copyFile(const QString& src, const QString& dst);

// Creates one folder. Throws 58 when something of that name exists, 76 when the parent
// folder is missing.
void makeDir(const QString& path);

bool fileExists(const QString& path);  // exists and is not a folder
bool dirExists(const QString& path);

// Deletes a file. Throws 53 when it does not exist.
void removeFile(const QString& path);

// The hidden attribute: Linux keeps no such attribute on a file, so this only checks
// that the file exists (53 otherwise).
void setHidden(const QString& path, bool hidden);

// Last-change date and time (local time). Throws 53 when the file does not exist.
QDateTime fileDate(const QString& path);

// True only for a plain file name: not empty, not "." or "..", no "/" or "\", no drive
// ("C:"), no control character.
bool isBareFileName(const QString& name);

// ---- Paths --------------------------------------------------------------------------

// Folders are kept with a trailing separator (QDir::separator()).
QString withTrailingSeparator(const QString& folder);
// folder + separator (when the folder lacks one) + name; an empty folder gives name.
QString joinPath(const QString& folder, const QString& name);

}  // namespace rt
