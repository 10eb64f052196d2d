#include "quiz/ResultsFolder.h"

#include "quiz/TestResultFile.h"
#include "runtime/SharedFiles.h"
#include "runtime/TextFile.h"
#include "shell/RORozoModule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <functional>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace results {

namespace {

constexpr int kMaxNameLength = 60;
const QString kResultsFolder = QStringLiteral("Test Results");

QString lastPathPart(const QString& fileName)
{
    const qsizetype cut = std::max(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\'));
    return fileName.mid(cut + 1);
}

// The path without its trailing separators, so that a link there is looked at itself.
QString bare(const QString& path)
{
    QString p = path;
    while (p.size() > 1 && (p.endsWith(u'/') || p.endsWith(u'\\')))
        p.chop(1);
    return p;
}

QString shownPlace(const QString& folder) { return QDir::toNativeSeparators(bare(folder)); }

// What stands at `folder` when it is no folder, judged on what a link there leads to.
QString notAFolder(const QString& folder)
{
    const QFileInfo info(bare(folder));
    if (info.isSymLink() && !info.exists())
        return QStringLiteral("It is a link to something that no longer exists, not a folder.");
    const QString what = info.isFile() ? QStringLiteral("a file") : QStringLiteral("a pipe or a device");
    return info.isSymLink() ? "It is a link to " + what + ", not to a folder." : "It is " + what + ", not a folder.";
}

QString whyNotWritten(const rt::RuntimeError& e)
{
    switch (e.number()) {
    case rt::err::PathFileAccessError:
    case rt::err::PermissionDenied:
        return QStringLiteral("Files cannot be written there: it is read-only, or its permissions do not allow it.");
    case rt::err::DiskFull:
        return QStringLiteral("The disk is full.");
    case rt::err::DeviceUnavailable:
    case rt::err::DeviceIOError:
        return QStringLiteral("The disk or device that holds it cannot be reached.");
    case rt::err::PathNotFound:
    case rt::err::FileNotFound:
        return QStringLiteral("The exercise's folder cannot be found.");
    default:
        return e.description();
    }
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

bool statOf(const QString& path, struct stat& st) { return ::stat(QFile::encodeName(path).constData(), &st) == 0; }

// The mode of a results folder made in `parent`: sticky, and listed by no one but its owner,
// for each account's results are its own and no one removes or replaces another's. Whoever
// may write in `parent` may write results in it. A `parent` that passes on its group (set-group
// bit) is a class folder set up for the teachers' group: that group lists and reads the results
// too, and every account may record its tests there.
mode_t resultsFolderMode(const QString& parent)
{
    mode_t mode = S_ISVTX | S_IRWXU;
    struct stat st;
    if (!statOf(bare(parent), st))
        return mode;
    if (st.st_mode & S_ISGID)
        return mode | S_IRWXG | S_IWOTH | S_IXOTH;
    if (st.st_mode & S_IWGRP)
        mode |= S_IWGRP | S_IXGRP;
    if (st.st_mode & S_IWOTH)
        mode |= S_IWOTH | S_IXOTH;
    return mode;
}

// Makes a missing folder in `parent`; true when this call made it. One that another program
// (or another pupil's test) made meanwhile is taken as it is.
bool makeMissing(const QString& folder, const QString& parent)
{
    if (rt::entryExists(bare(folder)))
        return false;
    try {
        rt::makeDir(bare(folder), resultsFolderMode(parent));
        return true;
    } catch (const rt::RuntimeError& e) {
        if (e.number() != rt::err::FileAlreadyExists)
            throw;
        return false;
    }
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
    const auto isFolder = [](const QString& f) { return rt::dirExists(f); };
    if (chain.isEmpty() || !std::all_of(chain.begin(), chain.end(), isFolder))
        return QString();
    return chain.back();
}

void makeFolder(const QString& exerciseFolder, const QString& exerciseFileName)
{
    if (chainOf(exerciseFolder, exerciseFileName).isEmpty())
        throw rt::RuntimeError(rt::err::BadFileName);
    if (inResultsFolder(exerciseFolder, exerciseFileName, true, [](const QString&) {}))
        throw rt::RuntimeError(rt::err::PathFileAccessError);
}

QString Unkeepable::message() const
{
    return "The results of this test cannot be saved in\r" + place + "\r\r" + why +
           "\r\rThe test cannot begin until they can be saved there.";
}

QString Unkeepable::notSavedMessage() const
{
    return "The result of this test could not be saved in\r" + place + "\r\r" + why +
           "\r\rIt is kept until it is saved: press Retry to save it again once this is put right, or Cancel to "
           "give it up.";
}

const QString Unkeepable::kNotKept =
    QStringLiteral("The result of this test was not kept: it has not been saved anywhere.");

std::optional<Unkeepable> inResultsFolder(const QString& exerciseFolder, const QString& exerciseFileName,
                                          bool keepFolders, const std::function<void(const QString&)>& work)
{
    const QStringList chain = chainOf(exerciseFolder, exerciseFileName);
    if (chain.isEmpty())
        return Unkeepable{shownPlace(exerciseFolder),
                          QStringLiteral("The exercise has no file name to name its results by.")};
    const QStringList folders = QStringList{exerciseFolder} + chain;   // outermost first
    QStringList made;   // innermost first
    std::optional<Unkeepable> problem;
    qsizetype at = 1;   // the folder being made, or the results folder while `work` runs
    try {
        for (; at < folders.size(); ++at) {
            const QString& folder = folders[at];
            if (makeMissing(folder, folders[at - 1]))
                made.prepend(folder);
            // Whatever stands in a folder's place is neither removed nor written through; a
            // link to a folder is followed.
            if (!rt::dirExists(folder)) {
                problem = Unkeepable{shownPlace(folder), notAFolder(folder)};
                break;
            }
        }
        if (!problem) {
            at = folders.size() - 1;
            work(chain.back());
        }
    } catch (const rt::RuntimeError& e) {
        problem = Unkeepable{QString(), whyNotWritten(e)};
    }
    if (!keepFolders)
        for (const QString& folder : made)
            rt::removeEmptyDir(bare(folder));
    // A write that failed is told at the nearest folder that is there: a folder that could
    // not be made, or was made only for it, is not.
    if (problem && problem->place.isEmpty()) {
        while (at > 0 && !rt::dirExists(folders[at]))
            --at;
        problem->place = shownPlace(folders[at]);
    }
    return problem;
}

std::optional<Unkeepable> checkKeepable(const QString& exerciseFolder, const QString& exerciseFileName)
{
    // The folders come when the result is written; a test that is given up leaves none.
    return inResultsFolder(exerciseFolder, exerciseFileName, false, [](const QString& folder) {
        rt::checkFolderWritable(folder, TestResultFile::kMaxBytes);
    });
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

bool holdsResultFile(const QString& path)
{
    struct stat st;
    return !path.isEmpty() && !QFileInfo(bare(path)).isSymLink() && rt::isRegularFile(path) && statOf(path, st) &&
           st.st_uid == ::geteuid();
}

void writeResultFile(const QString& path, const QByteArray& data)
{
    struct stat folder;
    const bool groupReads = statOf(QFileInfo(path).path(), folder) && (folder.st_mode & S_ISGID);
    // A link that takes the file's name meanwhile is replaced, never followed out of the folder.
    rt::writeFileAtomically(path, data, rt::AtLink::Replace, groupReads ? 0640 : 0600);
}

QString resultFileFor(const QString& folder, const QString& name, bool replace)
{
    QString path = resultFile(folder, name);
    if (path.isEmpty() || !rt::entryExists(path) || (replace && holdsResultFile(path)))
        return path;
    // A name that anything else has taken (a folder, a link, a pipe) is passed over unasked.
    for (int i = 1; !path.isEmpty() && rt::entryExists(path); ++i)
        path = resultFile(folder, name, QString::number(i));
    return path;
}

bool mayList(const QString& folder)
{
    if (folder.isEmpty() || !rt::dirExists(folder))
        return true;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return errno != EACCES && errno != EPERM;
    ::closedir(dir);
    return true;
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
