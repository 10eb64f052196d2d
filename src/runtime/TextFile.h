#pragma once
// Files: the text files of the exercises (Windows-1252, or UTF-8 behind a byte-order mark) and
// the file-system helpers, which raise the numbered run-time errors of runtime/Errors.h.
#include "runtime/Errors.h"
#include "runtime/FileAccess.h"
#include "runtime/Numbers.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <functional>
#include <optional>
#include <vector>

namespace rt {

// ---- Windows-1252 -------------------------------------------------------------------

// Characters outside the code page become "?". The five unassigned bytes (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to U+0081 ... so that any byte sequence reads back unchanged.
QByteArray toCp1252(const QString& text);
QString fromCp1252(const QByteArray& bytes);
// True when every character of `text` has its own byte in Windows-1252.
bool fitsCp1252(QStringView text);

// ---- The two forms of a text file ---------------------------------------------------

// A text file is in UTF-8 when it begins with the UTF-8 byte-order mark (its text follows the
// mark), or when, without the mark, its bytes are valid UTF-8 holding at least one character
// beyond ASCII (what most Linux text editors save; text in Windows-1252 of real letters is
// practically never valid UTF-8). Any other file is in Windows-1252.
// A writer takes Windows-1252 whenever every character fits (older files stay byte for byte as
// they were) and the bytes read back as Windows-1252; else UTF-8 behind the mark: for a text
// that holds characters Windows-1252 lacks (Welsh ŵ and ŷ), and for one whose Windows-1252
// bytes would read as UTF-8 ("ï»¿" at the start, "Ã©").
inline constexpr QByteArrayView kUtf8Bom("\xEF\xBB\xBF");
enum class TextForm { Cp1252, Utf8 };
// The form of a file's bytes.
TextForm textFormOf(QByteArrayView bytes);
// Where a file's text begins: after the mark when it has one, else at its first byte.
qsizetype textStart(QByteArrayView bytes);
// The characters of `bytes` (no mark) in `form`; a byte sequence that is no UTF-8 reads as
// U+FFFD.
QString decodeText(QByteArrayView bytes, TextForm form);
// The text of a whole file's bytes, in its form, the mark left out.
QString fileText(const QByteArray& bytes);

// ---- Text files ---------------------------------------------------------------------

// Splits like line input: a line ends only at CR or CR LF; a lone LF stays in the line.
// A final line end adds no empty line; an empty text gives no lines.
QStringList splitTextLines(const QString& text);

// The most a text file of the programs may hold; far above any real exercise.
constexpr qint64 kMaxTextFileBytes = 16 * 1024 * 1024;

// Reads a whole regular file of at most `maxBytes` bytes (RegularFile, readCapped); a pipe or a
// device is never waited on. Throws RefusedFile, or RuntimeError (53, 76, ...) for a file that
// cannot be read.
QByteArray readFileBytes(const QString& path, qint64 maxBytes = kMaxTextFileBytes);

// What a write does when its target is a symbolic link.
enum class AtLink {
    Follow,   // the file the link leads to is written, made when it is not there yet (a file
              // the user chose); the link stays
    Replace,  // the link itself is replaced by the new file (a media folder)
};

// A file that several accounts share (a class folder, the teachers' password file) could not be
// replaced: the new file would not have the group of the file it replaces, which this account
// may not give a file. The old file is left as it was. Numbered 75, as a file this account may
// not change.
class GroupNotKept : public RuntimeError {
public:
    GroupNotKept(QString path, QString group);
    // The file that would have been replaced, and its group's name (its number when it has none).
    const QString& path() const { return path_; }
    const QString& group() const { return group_; }

private:
    QString path_;
    QString group_;
};

// Replaces `path` only when the new content is complete: writes a temporary file in the
// same folder, flushes it and renames it over the target. On failure the old file stays,
// the temporary is removed and RuntimeError is thrown. Stale temporaries in the folder, left
// by a save that was killed, are removed first (removeStaleTemporaries). A target that
// cannot be written (read-only file, folder) gives 75; a missing folder 76; a full disk 61.
// The new file takes the group, the access control list and then the mode of the file it
// replaces, so that the other accounts it was shared with keep their access; GroupNotKept
// when this account may not give it that group.
void writeFileAtomically(const QString& path, const QByteArray& data, AtLink atLink = AtLink::Follow);

// Removes the temporaries that saves of this program left in `folder` when they were killed.
// A save writes its file first as "." + the file's name + ".corvandel-tmp" + 8 lower-case
// hexadecimal digits, a name no other program makes, marked and locked while the save goes on
// (a ".corvandel-put" file of the same digits carries the mark for it while it takes its
// place). Only regular files named so that carry the mark (with the temporary of such a placing
// file) and that no running save holds locked are removed; where the lock tells nothing (a file
// system without locks, an earlier version's temporary), once they have not changed for two
// minutes. Links, folders, anything else of such a name, and every other name are left alone.
void removeStaleTemporaries(const QString& folder);
// A folder that holds temporaries of killed saves and nothing else (the media folder a killed
// Save As made): they are removed as removeStaleTemporaries removes them, then the folder once
// nothing is left in it. A link, an empty folder and a folder holding anything else stay. True
// when the folder went.
bool removeFolderLeftBySave(const QString& folder);
// The folders in `folder` (folders of their own, never a link to one) that `left` picks, given
// their name and the names of everything in `folder`: each loses the temporaries killed saves
// left in it, and goes when it held those and nothing else (removeFolderLeftBySave). One
// listing of `folder`; nothing outside it is looked at but the folders picked.
void removeFoldersLeftBySaves(const QString& folder,
                              const std::function<bool(const QString& name, const QSet<QString>& names)>& left);

// Finds out whether `bytes` bytes can be written in `folder` now: writes a temporary file of
// that size there, flushes it to the disk and removes it again. Throws as a save there would
// (75 for a folder that cannot be written, 61 for a full disk, 76 for a missing folder ...).
void checkFolderWritable(const QString& folder, qint64 bytes);

// Undoes what a save that fails has made. While one is open on this thread, every file that
// a write of this file (writeFileAtomically, writeTextFile, copyFile) puts where nothing stood,
// and every folder makeDir makes, is noted. Unless keep() is called, they are removed again when
// it closes, the newest first: a file only while it is still the regular file that was written,
// a folder only while it is empty. Nothing that was there before, and no link, is touched.
class SaveUndo {
public:
    SaveUndo();
    ~SaveUndo();
    SaveUndo(const SaveUndo&) = delete;
    SaveUndo& operator=(const SaveUndo&) = delete;
    // The save went through: what it made stays (an outer SaveUndo takes it over).
    void keep();

    struct Made {
        QByteArray path;
        bool folder;
        quint64 device, inode;
    };
    // Notes what a write made at `path`, the entry `name` of the open folder `dirFd`; nothing
    // when no SaveUndo is open.
    static void note(const QByteArray& path, int dirFd, const QByteArray& name, bool folder);
    // What this one noted, handed over to be noted on another thread (noteMade); it then
    // removes nothing itself.
    std::vector<Made> takeMade();
    // Notes on this thread's SaveUndo what one on another thread made (takeMade).
    static void noteMade(const std::vector<Made>& made);

private:
    std::vector<Made> made_;
    SaveUndo* outer_ = nullptr;
    bool kept_ = false;
};

// The bytes of a text file of `lines`, each line followed by CR LF: in Windows-1252 when every
// character fits and those bytes read back in that form (textFormOf), else the mark and UTF-8.
QByteArray textFileBytes(const QStringList& lines);
// Writes textFileBytes(lines), replacing the file atomically.
void writeTextFile(const QString& path, const QStringList& lines);

// Test seam: every following write fails with `error` once `afterBytes` bytes of the
// file have been written (0 = at the first byte), until clearWriteFailure(); the first
// `afterFiles` files begun are written whole (a disk that fills during a save).
void setWriteFailure(qint64 afterBytes, int error = ENOSPC, int afterFiles = 0);
void clearWriteFailure();
// For the runtime's other writers of files: a file begun now, under that seam, fails with
// `error` once `afterBytes` of it are written; nothing when it is written whole.
struct SeamedWrite {
    qint64 afterBytes;
    int error;
};
std::optional<SeamedWrite> beginSeamedWrite();
// Test seam: while on, a replacement that must give its file another group is refused that
// group, as an account that is no member of it is (GroupNotKept).
void setGroupChangeRefused(bool refused);

// ---- File system --------------------------------------------------------------------

// Same file on disk (device and inode); false when either does not exist.
bool sameFile(const QString& a, const QString& b);

// Both are regular files holding the same bytes. Neither is read past the size it had when
// opened, nor past the first difference; false when either cannot be read (a pipe, a folder).
bool sameContent(const QString& a, const QString& b);

// Copies src to dst, replacing dst atomically as writeFileAtomically does (GroupNotKept among
// its errors). Throws 70 when both name the same file (the file is left untouched), 53 for a
// missing source, 76 for a missing folder, RefusedFile when the source is no regular file.
// No one may read the copy who could not read its source: the copy loses every permission
// to read that the source's mode lacks.
void copyFile(const QString& src, const QString& dst, AtLink atLink = AtLink::Follow);
// copyFile on the job layer (runOnFiles, FileAccess.h), for a source or a folder that may lie
// on a share that stalls: the calling thread waits with the windows drawing, and what the copy
// makes is noted on its SaveUndo. True once the copy is in place (what it threw is thrown
// here); false when the safety net ended the wait first: the copy then goes on alone, stops at
// its next read, and is dropped with its temporary before it would take dst's name, so that
// nothing ever appears there.
bool copyFileOnFiles(const QString& src, const QString& dst, AtLink atLink = AtLink::Follow);
// Test seam: `watch` is called on the thread that copies before each read of a copy's source,
// where it may wait as a share that stalls does (`ended` false), and once the copy has ended,
// placed, dropped or failed, its temporary gone (`ended` true). None: nothing.
void setCopyWatch(std::function<void(const QString& source, bool ended)> watch);

// True when the file at `path` lies, as a regular file, in its own folder: its name is a
// bare file name, its folder (which may be reached through a link) is a folder, and the file
// is no link or a link to a file of that same folder. For files the programs wrote
// themselves (test results), where a link means someone else put it there.
bool isRegularFileInItsFolder(const QString& path);

// True when something of that name exists, a dangling link included.
bool entryExists(const QString& path);
// True only when surely nothing of that name exists: no entry, not even a link that leads
// nowhere, and no folder on the way that may not be searched (which could hold one).
bool entryAbsent(const QString& path);
// Where a symbolic link at `path` leads, as the links' own texts say it (each link's text taken
// while it names another link), whether or not anything is there (where its first link leads
// when they go round in a loop); empty when `path` is no link. For messages: a file is reached
// through the walk of the file module.
QString whereLinkLeads(const QString& path);

// Removes an empty folder; false when it is not empty or cannot be removed.
bool removeEmptyDir(const QString& path);

// Creates one folder. Throws 58 when something of that name exists, 76 when the parent
// folder is missing.
void makeDir(const QString& path);

bool fileExists(const QString& path);  // exists and is not a folder
// True when the path, a link followed, is a regular file (no folder, FIFO, device or socket).
bool isRegularFile(const QString& path);
bool dirExists(const QString& path);

// Last-change date and time (local time). Throws 53 when the file does not exist.
QDateTime fileDate(const QString& path);

// True only for a plain file name: not empty, not "." or "..", no "/", no drive ("C:"), no
// control character. A "\" is a letter of a name, as the file system takes it.
bool isBareFileName(const QString& name);

// ---- Paths --------------------------------------------------------------------------

// Folders are kept with a trailing separator (QDir::separator()).
QString withTrailingSeparator(const QString& folder);
// folder + separator (when the folder lacks one) + name; an empty folder gives name.
QString joinPath(const QString& folder, const QString& name);

}  // namespace rt
