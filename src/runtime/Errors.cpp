/*
 * Maps run-time error numbers to their standard descriptions, turns a Linux errno into a FileError
 * that keeps both the number and the errno, and builds the RuntimeError exception. whyNotSaved
 * reads a RuntimeError back into a sentence for the user, checking the kept errno before the
 * number.
 */
#include "runtime/Errors.h"

namespace rt {

// Any number without a case, including 0 or a negative one, gets the default text;
// errorDescription(1000) gives "Application-defined or object-defined error".
QString errorDescription(int number)
{
    switch (number) {
    case 5: return QStringLiteral("Invalid procedure call or argument");
    case 6: return QStringLiteral("Overflow");
    case 7: return QStringLiteral("Out of memory");
    case 9: return QStringLiteral("Subscript out of range");
    case 11: return QStringLiteral("Division by zero");
    case 13: return QStringLiteral("Type mismatch");
    case 51: return QStringLiteral("Internal error");
    case 52: return QStringLiteral("Bad file name or number");
    case 53: return QStringLiteral("File not found");
    case 54: return QStringLiteral("Bad file mode");
    case 55: return QStringLiteral("File already open");
    case 57: return QStringLiteral("Device I/O error");
    case 58: return QStringLiteral("File already exists");
    case 61: return QStringLiteral("Disk full");
    case 62: return QStringLiteral("Input past end of file");
    case 67: return QStringLiteral("Too many files");
    case 68: return QStringLiteral("Device unavailable");
    case 70: return QStringLiteral("Permission denied");
    case 71: return QStringLiteral("Disk not ready");
    case 74: return QStringLiteral("Can't rename with different drive");
    case 75: return QStringLiteral("Path/File access error");
    case 76: return QStringLiteral("Path not found");
    case 481: return QStringLiteral("Invalid picture");
    case 50003: return QStringLiteral("Unexpected error");
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

// Several errno values collapse into one number (75 takes six of them plus every unlisted errno),
// so the number alone cannot say which system error happened.
static int errorNumberFromErrno(int e)
{
    switch (e) {
    case ENOENT: return err::FileNotFound;
    case ENOTDIR: return err::PathNotFound;
    case EEXIST:
    case ENOTEMPTY: return err::FileAlreadyExists;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ENAMETOOLONG:
    case ELOOP: return err::PathFileAccessError;
    case ETXTBSY:
    case EBUSY: return err::PermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return err::DiskFull;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
    case ESTALE: return err::DeviceUnavailable;
    case EIO: return err::DeviceIOError;
    case EMFILE:
    case ENFILE: return err::TooManyFiles;
    case EXDEV: return err::RenameAcrossDrives;
    case ENOMEM: return err::OutOfMemory;
    default: return err::PathFileAccessError;
    }
}

FileError fileErrorFromErrno(int e)
{
    const int number = errorNumberFromErrno(e);
    // The errno rides along with the number: EROFS becomes 75 with osError EROFS, which
    // whyNotSaved can tell apart from an EACCES that is also 75.
    return FileError{number, errorDescription(number), e};
}

QString whyNotSaved(const RuntimeError& e)
{
    // Checked before the switch because EROFS maps to PathFileAccessError, whose case would
    // otherwise blame the folder's permissions.
    if (e.osError() == EROFS)
        return QStringLiteral("It is on a file system that is read-only, where nothing can be changed or made.");
    switch (e.number()) {
    case err::DiskFull:
        return QStringLiteral("The disk is full.");
    case err::PermissionDenied:
        return QStringLiteral("Another program is using it.");
    case err::PathFileAccessError:
        return QStringLiteral("Its folder cannot be written: it is read-only, or its permissions do not allow it.");
    case err::FileNotFound:
    case err::PathNotFound:
        return QStringLiteral("Its folder cannot be found.");
    default:
        return e.description();
    }
}

// what_ is built from description_, not from the argument, so an empty description still shows the
// standard text: RuntimeError(53) gives "Run-time error '53': File not found".
RuntimeError::RuntimeError(int number, const QString& description)
    : number_(number),
      description_(description.isEmpty() ? errorDescription(number) : description),
      what_(QStringLiteral("Run-time error '%1': %2").arg(number).arg(description_).toStdString())
{
}

RuntimeError::RuntimeError(const FileError& error) : RuntimeError(error.number, error.description)
{
    // A delegating constructor cannot also initialize members, so osError_ is set in the body,
    // after the delegated constructor has left it at 0.
    osError_ = error.osError;
}

}  // namespace rt
