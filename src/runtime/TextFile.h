#pragma once
// Files: the Windows-1252 text files of the exercises and the file-system helpers, which
// raise the numbered run-time errors of runtime/Errors.h.
#include "runtime/Errors.h"
#include "runtime/Numbers.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cerrno>

namespace rt {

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
