#include "quiz/ResultsFolder.h"

#include "runtime/TextFile.h"
#include "shell/RORozoModule.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace results {

namespace {

constexpr int kMaxNameLength = 60;
const QString kResultsFolder = QStringLiteral("Test Results");

QString lastPathPart(const QString& fileName)
{
    const qsizetype cut = std::max(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\'));
    return fileName.mid(cut + 1);
}

// A folder that is itself no link.
bool isRealFolder(const QString& path)
{
    QString p = path;
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    const QFileInfo info(p);
    return info.isDir() && !info.isSymLink();
}

// "Test Results" and the exercise's folder in it, outermost first; none when the exercise
// gives no results folder.
QStringList chainOf(const QString& exerciseFolder, const QString& exerciseFileName)
{
    const QString target = folderOf(exerciseFolder, exerciseFileName);
    if (target.isEmpty())
        return {};
    return {rt::joinPath(exerciseFolder, kResultsFolder), target};
}

} // namespace

QString folderOf(const QString& exerciseFolder, const QString& exerciseFileName)
{
    const QString name = lastPathPart(exerciseFileName);
    if (exerciseFolder.isEmpty() || !rt::isBareFileName(name))
        return QString();
    return rt::withTrailingSeparator(rt::joinPath(rt::joinPath(exerciseFolder, kResultsFolder), name));
}

QString folder()
{
    const auto& m = RORozoModule;
    return folderOf(m.ExerciseFolder.toString(), m.ExerciseFileName);
}

QString existingFolder()
{
    const auto& m = RORozoModule;
    const QStringList chain = chainOf(m.ExerciseFolder.toString(), m.ExerciseFileName);
    if (chain.isEmpty() || !std::all_of(chain.begin(), chain.end(), isRealFolder))
        return QString();
    return chain.back();
}

void makeFolder(const QString& exerciseFolder, const QString& exerciseFileName)
{
    const QStringList chain = chainOf(exerciseFolder, exerciseFileName);
    if (chain.isEmpty())
        throw rt::RuntimeError(rt::err::BadFileName);
    for (const QString& folder : chain) {
        if (!rt::entryExists(folder))
            rt::makeDir(folder);
        // A link (or a file) of that name would take the results out of the exercise's folder.
        if (!isRealFolder(folder))
            throw rt::RuntimeError(rt::err::PathFileAccessError);
    }
}

bool usablePupilName(const QString& name)
{
    if (name.isEmpty() || name.size() > kMaxNameLength || name.startsWith(u'.'))
        return false;
    static const QString refused = QStringLiteral("\\/:*?\"<>|");
    return std::none_of(name.begin(), name.end(), [](QChar c) {
        return refused.contains(c) || c.category() == QChar::Other_Control;
    });
}

QString resultFile(const QString& folder, const QString& name, const QString& suffix)
{
    const QString file = name + suffix + QStringLiteral(".TRS");
    if (folder.isEmpty() || !usablePupilName(name) || !rt::isBareFileName(file))
        return QString();
    const QString path = rt::joinPath(folder, file);
    const QString inside = QDir::cleanPath(folder);
    if (QFileInfo(QDir::cleanPath(path)).path() != inside)
        return QString();
    return path;
}

QStringList listResultFiles(const QString& folder)
{
    if (folder.isEmpty() || !rt::dirExists(folder))
        return {};
    QStringList names;
    // Only files of the folder itself: a link may lead anywhere, and a pipe or a device is no
    // result (neither is listed as a file).
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::NoSymLinks);
    for (const QFileInfo& e : entries)
        if (e.fileName().endsWith(QStringLiteral(".TRS"), Qt::CaseInsensitive) && e.isFile() && !e.isSymLink())
            names << e.fileName();
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

} // namespace results
