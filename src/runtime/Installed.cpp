#include "runtime/Installed.h"

#include <QDir>
#include <QFileInfo>

namespace rt {

QString installedModuleFolder(const QString& programFolder)
{
    return QDir::cleanPath(programFolder + u'/' + QLatin1String(CORVANDEL_MODULE_FROM_BIN));
}

QString installedDataFolder(const QString& programFolder)
{
    return QDir::cleanPath(programFolder + u'/' + QLatin1String(CORVANDEL_DATA_FROM_BIN));
}

QString folderHolding(const QString& name, const QString& programFolder, const QString& installed)
{
    return QFileInfo::exists(programFolder + u'/' + name) ? programFolder : installed;
}

} // namespace rt
