#pragma once
// Where a program finds the files that come with it: in the build folder they stand beside the
// program; installed, they lie in folders of their own, relative to the program's folder
// ("<prefix>/bin" -> "<prefix>/lib/corvandel", "<prefix>/share").
#include <QString>

namespace rt {

// The folder of the media module of a program installed in `programFolder`.
QString installedModuleFolder(const QString& programFolder);
// The data folder ("<prefix>/share") of a program installed in `programFolder`.
QString installedDataFolder(const QString& programFolder);
// `programFolder` when `name` stands in it (a program in the build folder), else `installed`.
QString folderHolding(const QString& name, const QString& programFolder, const QString& installed);

} // namespace rt
