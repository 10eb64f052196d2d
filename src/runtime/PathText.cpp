// Paths as text (runtime/PathText.h): Qt's own string work on paths, none of which looks at a
// file.
#include "runtime/PathText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace rt::pathtext {

QString fileName(const QString& path)
{
    const qsizetype cut = path.lastIndexOf(u'/');
    return cut < 0 ? path : path.mid(cut + 1);
}

QString folder(const QString& path)
{
    const qsizetype cut = path.lastIndexOf(u'/');
    if (cut < 0)
        return QStringLiteral(".");
    return cut == 0 ? QStringLiteral("/") : path.left(cut);
}

QString completeBaseName(const QString& path)
{
    const QString name = fileName(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QString suffix(const QString& path)
{
    const QString name = fileName(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString clean(const QString& path) { return QDir::cleanPath(path); }

bool isAbsolute(const QString& path) { return path.startsWith(u'/'); }

QString absolute(const QString& path)
{
    // QDir's absoluteFilePath joins the text with the working folder's path as Qt keeps it;
    // it asks the file system nothing.
    return QDir::cleanPath(isAbsolute(path) ? path : QDir::currentPath() + u'/' + path);
}

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

QByteArray encode(const QString& path) { return QFile::encodeName(path); }

QString decode(const QByteArray& bytes) { return QFile::decodeName(bytes); }

QString home() { return QDir::homePath(); }

} // namespace rt::pathtext
