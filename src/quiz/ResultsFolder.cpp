#include "quiz/ResultsFolder.h"

#include "quiz/TestResultFile.h"
#include "runtime/ApartJobs.h"
#include "runtime/FileWaits.h"
#include "runtime/SharedFiles.h"
#include "runtime/TextFile.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>

#include <acl/libacl.h>
#include <dirent.h>
#include <pwd.h>
#include <sys/acl.h>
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

using Why = Unkeepable::Why;

// What stands at `folder` when it is no folder, judged on what a link there leads to.
Why notAFolder(const QString& folder)
{
    const QFileInfo info(bare(folder));
    if (info.isSymLink() && !info.exists())
        return Why::DanglingLink;
    if (info.isSymLink())
        return info.isFile() ? Why::LinkToFile : Why::LinkToDevice;
    return info.isFile() ? Why::File : Why::Device;
}

Unkeepable notWritten(const rt::RuntimeError& e)
{
    switch (e.number()) {
    case rt::err::PathFileAccessError:
    case rt::err::PermissionDenied:
        return {QString(), Why::ReadOnly, QString()};
    case rt::err::DiskFull:
        return {QString(), Why::DiskFull, QString()};
    case rt::err::DeviceUnavailable:
    case rt::err::DeviceIOError:
        return {QString(), Why::Unreachable, QString()};
    case rt::err::PathNotFound:
    case rt::err::FileNotFound:
        return {QString(), Why::Missing, QString()};
    default:
        return {QString(), Why::OtherError, e.description()};
    }
}

QString nameOfAccount(uid_t uid)
{
    struct passwd entry;
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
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

// Whether `folder` carries a default access list, which the folders and files made in it take
// in place of the mode they ask for.
bool hasDefaultAcl(const QString& folder)
{
    acl_t acl = ::acl_get_file(QFile::encodeName(bare(folder)).constData(), ACL_TYPE_DEFAULT);
    if (!acl)
        return false;
    acl_entry_t entry;
    const bool any = ::acl_get_entry(acl, ACL_FIRST_ENTRY, &entry) == 1;
    ::acl_free(acl);
    return any;
}

// Makes `folder` in `parent` with exactly `mode`, where `parent` carries a default access list
// that would cut it (its other:: entry takes from the mode that mkdir asks for). A chmod afterwards
// would cost the folder its set-group bit when this account is not of its group (a pupil in a
// class folder of the teachers' group), and that bit is what lets the teachers read the results;
// so the folder is made in a folder of this account's own in `parent`, whose default access list
// is the mode's alone, and then takes its name. False when another test made the folder meanwhile.
bool makeWithModeOnly(const QString& folder, const QString& parent, mode_t mode)
{
    const QString name = QFileInfo(bare(folder)).fileName();
    // Named after this account, so that one a program of this account left when it was stopped
    // between its making and its rename (empty: nothing else is ever put there) is this account's
    // to take away at its next test.
    const QString stage = rt::joinPath(parent, QStringLiteral(".%1.making-%2").arg(name).arg(uint(::geteuid())));
    const QByteArray stageName = QFile::encodeName(stage);
    const QString inner = rt::joinPath(stage, name);
    const QByteArray innerName = QFile::encodeName(inner);
    if (::mkdir(stageName.constData(), 0700) != 0) {
        const int made = errno;
        struct stat left;
        const bool ours = made == EEXIST && ::lstat(stageName.constData(), &left) == 0 && S_ISDIR(left.st_mode) &&
                          left.st_uid == ::geteuid();
        if (!ours)
            throw rt::RuntimeError(rt::fileErrorFromErrno(made));
        ::rmdir(innerName.constData());
        ::rmdir(stageName.constData());
        if (::mkdir(stageName.constData(), 0700) != 0)
            throw rt::RuntimeError(rt::fileErrorFromErrno(errno));
    }
    const auto tidy = qScopeGuard([&] {
        ::rmdir(innerName.constData());
        ::rmdir(stageName.constData());
    });
    acl_t own = ::acl_from_mode(mode & 0777);
    const int set = own ? ::acl_set_file(stageName.constData(), ACL_TYPE_DEFAULT, own) : -1;
    const int e = errno;
    if (own)
        ::acl_free(own);
    if (set != 0)
        throw rt::RuntimeError(rt::fileErrorFromErrno(e));
    rt::makeDir(inner, mode);
    // What it passes on to the results in it is its mode alone, too.
    if (::acl_delete_def_file(innerName.constData()) != 0 && errno != ENOTSUP)
        throw rt::RuntimeError(rt::fileErrorFromErrno(errno));
    if (::rename(innerName.constData(), QFile::encodeName(bare(folder)).constData()) != 0) {
        if (errno == EEXIST || errno == ENOTEMPTY)
            return false;
        throw rt::RuntimeError(rt::fileErrorFromErrno(errno));
    }
    return true;
}

// Makes a missing folder in `parent`; true when this call made it. One that another program
// (or another pupil's test) made meanwhile is taken as it is.
bool makeMissing(const QString& folder, const QString& parent)
{
    if (rt::entryExists(bare(folder)))
        return false;
    const mode_t mode = resultsFolderMode(parent);
    if (hasDefaultAcl(parent))
        return makeWithModeOnly(folder, parent, mode);
    try {
        rt::makeDir(bare(folder), mode);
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

QString linkNotFollowed(const QString& path)
{
    const QString entry = bare(path);
    struct stat link;
    if (::lstat(QFile::encodeName(entry).constData(), &link) != 0 || !S_ISLNK(link.st_mode))
        return QString();
    struct stat in;
    if (!statOf(QFileInfo(entry).path(), in))
        return QString();
    const bool othersWrite = (in.st_mode & S_ISVTX) && (in.st_mode & (S_IWGRP | S_IWOTH));
    if (!othersWrite || link.st_uid == 0 || link.st_uid == in.st_uid)
        return QString();
    return nameOfAccount(link.st_uid);
}

QString existingFolder(const QString& exerciseFolder, const QString& exerciseFileName, QString* refused)
{
    const QStringList chain = chainOf(exerciseFolder, exerciseFileName);
    for (const QString& f : chain) {
        if (!linkNotFollowed(f).isEmpty()) {
            if (refused)
                *refused = f;
            return QString();
        }
        if (!rt::dirExists(f))
            return QString();
    }
    return chain.isEmpty() ? QString() : chain.back();
}

void makeFolder(const QString& exerciseFolder, const QString& exerciseFileName)
{
    if (chainOf(exerciseFolder, exerciseFileName).isEmpty())
        throw rt::RuntimeError(rt::err::BadFileName);
    if (inResultsFolder(exerciseFolder, exerciseFileName, true, [](const QString&) {}))
        throw rt::RuntimeError(rt::err::PathFileAccessError);
}

// The texts of the results' messages in the string table (base ids, in the exercise's language).
namespace text {
constexpr int kCannotBegin = 301, kNotSaved = 302, kNotKept = 303, kNotSavedTitle = 304, kTitle = 305;

int reasonOf(Why why)
{
    switch (why) {
    case Why::NoFileName: return 306;
    case Why::DanglingLink: return 307;
    case Why::LinkToFile: return 308;
    case Why::LinkToDevice: return 309;
    case Why::File: return 310;
    case Why::Device: return 311;
    case Why::LinkOfAnother: return 312;
    case Why::ReadOnly: return 313;
    case Why::DiskFull: return 314;
    case Why::Unreachable: return 315;
    case Why::Missing: return 316;
    case Why::NoAnswer: return 317;
    case Why::WaitEnded: return 318;
    case Why::OtherError: break;
    }
    return 0;
}
} // namespace text

QString Unkeepable::reason() const
{
    const int id = text::reasonOf(why);
    if (id == 0)
        return detail;
    const QString said = LangString(id);
    return why == Why::LinkOfAnother ? said.arg(detail) : said;
}

QString Unkeepable::message() const { return LangString(text::kCannotBegin).arg(place, reason()); }

QString Unkeepable::title() { return LangString(text::kTitle); }

QString Unkeepable::notSavedMessage() const { return LangString(text::kNotSaved).arg(place, reason()); }

QString Unkeepable::notSavedTitle() { return LangString(text::kNotSavedTitle); }

QString Unkeepable::notKept() { return LangString(text::kNotKept); }

Unkeepable notWrittenIn(const QString& folder, const rt::RuntimeError& e)
{
    Unkeepable problem = notWritten(e);
    problem.place = shownPlace(folder);
    return problem;
}

std::optional<Unkeepable> inResultsFolder(const QString& exerciseFolder, const QString& exerciseFileName,
                                          bool keepFolders, const std::function<void(const QString&)>& work)
{
    const QStringList chain = chainOf(exerciseFolder, exerciseFileName);
    if (chain.isEmpty())
        return Unkeepable{shownPlace(exerciseFolder), Why::NoFileName, QString()};
    const QStringList folders = QStringList{exerciseFolder} + chain;   // outermost first
    QStringList made;   // innermost first
    std::optional<Unkeepable> problem;
    qsizetype at = 1;   // the folder being made, or the results folder while `work` runs
    try {
        // Whatever stands in a folder's place is neither removed nor written through; a link
        // to a folder is followed, unless another account could have laid it to take the results
        // elsewhere. Looked at again just before `work`, which writes through them.
        const auto stranger = [&](const QString& folder) {
            const QString owner = linkNotFollowed(folder);
            if (!owner.isEmpty())
                problem = Unkeepable{shownPlace(folder), Why::LinkOfAnother, owner};
            return problem.has_value();
        };
        for (; at < folders.size(); ++at) {
            const QString& folder = folders[at];
            if (stranger(folder))
                break;
            if (makeMissing(folder, folders[at - 1]))
                made.prepend(folder);
            if (!rt::dirExists(folder)) {
                problem = Unkeepable{shownPlace(folder), notAFolder(folder), QString()};
                break;
            }
        }
        if (!problem && !std::any_of(chain.begin(), chain.end(), stranger)) {
            at = folders.size() - 1;
            work(chain.back());
        }
    } catch (const rt::RuntimeError& e) {
        problem = notWritten(e);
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

std::optional<Unkeepable> onFiles(const QString& exerciseFolder, std::function<std::optional<Unkeepable>()> job)
{
    if (!rt::onScreensThread())
        return job();
    const auto found = std::make_shared<std::optional<Unkeepable>>();
    const QString waitedFor = rt::withTrailingSeparator(exerciseFolder);
    const rt::FileWait wait = rt::waitOnFiles(waitedFor, [found, job = std::move(job)] { *found = job(); });
    if (wait == rt::FileWait::Done)
        return *found;
    return Unkeepable{shownPlace(rt::NotReached(waitedFor, wait).folder()),
                      wait == rt::FileWait::Cancelled ? Why::WaitEnded : Why::NoAnswer, QString()};
}

std::optional<Unkeepable> lookUpResult(const QString& exerciseFolder, const QString& exerciseFileName,
                                       const QString& name, bool* held)
{
    *held = false;
    return inResultsFolder(exerciseFolder, exerciseFileName, true,
                           [&](const QString& folder) { *held = holdsResultFile(resultFile(folder, name)); });
}

std::optional<Unkeepable> placeResult(const QString& exerciseFolder, const QString& exerciseFileName,
                                      const QString& name, bool replace, const QString& earlier,
                                      ResultPlace* place)
{
    return inResultsFolder(exerciseFolder, exerciseFileName, true, [&](const QString& folder) {
        const bool keepEarlier = !earlier.isEmpty() && QFileInfo(earlier).path() == QDir::cleanPath(folder) &&
                                 (!rt::entryExists(earlier) || holdsResultFile(earlier));
        place->path = keepEarlier ? earlier : resultFileFor(folder, name, replace);
        if (place->path.isEmpty())
            throw rt::RuntimeError(rt::err::BadFileName);
        place->mode = resultFileMode(folder);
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

mode_t resultFileMode(const QString& folder)
{
    struct stat st;
    return statOf(bare(folder), st) && (st.st_mode & S_ISGID) ? 0640 : 0600;
}

void writeResultFile(const QString& path, const QByteArray& data, mode_t mode)
{
    // A link that takes the file's name meanwhile is replaced, never followed out of the folder.
    rt::writeFileAtomically(path, data, rt::AtLink::Replace, mode);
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
