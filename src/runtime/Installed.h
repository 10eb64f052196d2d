#pragma once
// Where a program finds the files that come with it: in the build folder they stand beside the
// program; installed, they lie in folders of their own, relative to the program's folder
// ("<prefix>/bin" -> "<prefix>/lib/corvandel", "<prefix>/share").
#include <QByteArray>
#include <QString>

namespace rt {

// The folder of the media module of a program installed in `programFolder`.
QString installedModuleFolder(const QString& programFolder);
// The data folder ("<prefix>/share") of a program installed in `programFolder`.
QString installedDataFolder(const QString& programFolder);
// `programFolder` when `name` stands in it (a program in the build folder), else `installed`.
QString folderHolding(const QString& name, const QString& programFolder, const QString& installed);

// One Exec argument of a desktop entry: in double quotes, '"', '`', '$' and '\' escaped inside,
// then written as a string value ('\' doubled, a line break, tab or carriage return as "\n",
// "\t", "\r") and '%' as "%%".
QString quoteExecArgument(const QString& arg);
// The start of an Exec line that starts `program`, before its field codes: the program as it
// stands where no letter of its name needs quotes, else as one argument (quoteExecArgument),
// through "env" when its name holds a '%'. GIO looks for an
// entry's program by the name as written, "%%" and all, and takes no entry whose program it
// does not find, while it does undo "%%" in the arguments of the program it starts. (A name
// that also holds an '=', or starts with '-', stays the first word: env would take it for a
// setting or an option.)
QString execStart(const QString& program);
// The program that the Exec line of a desktop entry's [Desktop Entry] group starts, as the
// desktop reads it (the string escapes, the quotes and "%%" undone), also when "env" starts
// it; empty when the entry names none that can be read plainly (no such line, a bad escape, a
// field code or a shell's letter in the program's name, a setting or an option to env).
QString desktopEntryProgram(const QByteArray& entry);
// True when the desktop entry file at `entryPath` starts `program`: its Exec line names the
// same file, by a full path or by a name the desktop finds on PATH, links resolved on both
// sides, in a way GIO takes (no '%' in a first word's name; env on PATH). False for a file
// that cannot be read whole as a small regular file.
bool desktopEntryStarts(const QString& entryPath, const QString& program);

// The MIME type that a binary MIME cache ("mime.cache", made by update-mime-database in a data
// folder's mime folder) gives a file name ending in `suffix` (".qxl", in small letters) by a
// glob of that ending that ignores letter case ("*.qxl"): the type of the heaviest such glob;
// empty when there is none, when two types weigh alike, or when the cache is not one the
// desktop reads (another version, damaged).
QString mimeCacheSuffixType(const QByteArray& cache, const QString& suffix);
// True when an index of the entries that open each MIME type ("mimeinfo.cache", made by
// update-desktop-database in an applications folder) lists the entry `desktopFile` for `type`.
bool mimeInfoCacheLists(const QByteArray& index, const QString& type, const QString& desktopFile);
// True when the desktop's indexes in the data folder `dataFolder` open the file name endings
// `suffixes` (".qxl") as the MIME types `types` (one each) in its entry `desktopFile`: its MIME
// cache knows each ending's type and its index of entries lists the entry for each type. False
// when either index is missing (a staged installation copied into place), or cannot be read
// whole as a regular file of a reasonable size.
bool indexesOpenIn(const QString& dataFolder, const QStringList& suffixes, const QStringList& types,
                   const QString& desktopFile);

} // namespace rt
