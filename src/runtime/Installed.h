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
// The program that the Exec line of a desktop entry's [Desktop Entry] group starts, as the
// desktop reads it (the string escapes, the quotes and "%%" undone); empty when the entry
// names none that can be read plainly (no such line, a bad escape, a field code or a shell's
// letter in the program's name).
QString desktopEntryProgram(const QByteArray& entry);
// True when the desktop entry file at `entryPath` starts `program`: its Exec line names the
// same file, by a full path or by a name the desktop finds on PATH, links resolved on both
// sides. False for a file that cannot be read whole as a small regular file.
bool desktopEntryStarts(const QString& entryPath, const QString& program);

} // namespace rt
