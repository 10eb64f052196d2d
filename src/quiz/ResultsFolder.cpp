#include "quiz/ResultsFolder.h"

#include "quiz/TestResultFile.h"
#include "runtime/ApartJobs.h"
#include "runtime/FileWaits.h"
#include "runtime/PathText.h"
#include "runtime/TextFile.h"
#include "shell/RORozoModule.h"
#include "shell/StringTable.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <memory>

#include <unistd.h>

namespace results {

namespace {

constexpr int kMaxNameLength = 60;
// Far above the pupils of one name in any school: past it the name gives no file.
constexpr int kMaxNumberedNames = 100'000;
const QString kResultsFolder = QStringLiteral("Test Results");

using Why = Unkeepable::Why;
using rt::FolderEntry;
using rt::FolderHandle;

QString lastPathPart(const QString& fileName)
{
    const qsizetype cut = std::max(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\'));
    return fileName.mid(cut + 1);
}

QString shownPlace(const QString& folder) { return rt::pathtext::shown(rt::pathtext::clean(folder)); }

Unkeepable notWritten(const rt::RuntimeError& e, const QString& place)
{
    const QString shown = shownPlace(place);
    switch (e.number()) {
    case rt::err::PathFileAccessError:
    case rt::err::PermissionDenied:
        return {shown, Why::ReadOnly, QString()};
    case rt::err::DiskFull:
        return {shown, Why::DiskFull, QString()};
    case rt::err::DeviceUnavailable:
    case rt::err::DeviceIOError:
        return {shown, Why::Unreachable, QString()};
    case rt::err::PathNotFound:
    case rt::err::FileNotFound:
        return {shown, Why::Missing, QString()};
    default:
        return {shown, Why::OtherError, e.description()};
    }
}

// The mode of a results folder made in `parent`: sticky, and listed by no one but its owner,
// for each account's results are its own and no one removes or replaces another's. Whoever
// may write in `parent` may write results in it. A `parent` that passes on its group (set-group
// bit) is a class folder set up for the teachers' group: that group lists and reads the results
// too, and every account may record its tests there.
mode_t resultsFolderMode(const rt::Permissions& parent)
{
    mode_t mode = S_ISVTX | S_IRWXU;
    if (parent.mode & S_ISGID)
        return mode | S_IRWXG | S_IWOTH | S_IXOTH;
    if (parent.mode & S_IWGRP)
        mode |= S_IWGRP | S_IXGRP;
    if (parent.mode & S_IWOTH)
        mode |= S_IWOTH | S_IXOTH;
    return mode;
}

// The account that laid the link `link` in a folder of `in`'s permissions, when it is not
// followed: a link in a sticky folder that other accounts may write, laid by neither the
// folder's owner nor root, could lead another account's result into a folder of its own.
QString linkOfAnother(const rt::Permissions& in, const FolderEntry& link)
{
    const bool othersWrite = (in.mode & S_ISVTX) && (in.mode & (S_IWGRP | S_IWOTH));
    if (!othersWrite || link.owner == 0 || link.owner == in.owner)
        return QString();
    return rt::accountName(link.owner);
}

// The folder `name` in `parent`, made when it is missing and `make`: nothing, or what stands in
// its place, or where it could not be made or opened.
std::optional<Unkeepable> openIn(const FolderHandle& parent, const QString& name, bool make, FolderHandle* out)
{
    const QString path = parent.path() + u'/' + name;
    const QString place = shownPlace(path);
    std::optional<rt::RuntimeError> failed;
    // What another test makes or changes meanwhile is looked at again; these rounds are far
    // more than two tests begun together need.
    for (int round = 0; round < 64; ++round) {
        const FolderEntry e = parent.entry(name);
        switch (e.kind) {
        case FolderEntry::None:
            if (!make)
                return Unkeepable{place, Why::Missing, QString()};
            try {
                // False: another pupil's test made it first, and it is opened and checked as made.
                parent.makeFolder(name, resultsFolderMode(parent.permissions()));
            } catch (const rt::RuntimeError& error) {
                return notWritten(error, parent.path());
            }
            continue;
        case FolderEntry::Link: {
            const QString owner = linkOfAnother(parent.permissions(), e);
            if (!owner.isEmpty())
                return Unkeepable{place, Why::LinkOfAnother, owner};
            if (e.leadsTo == FolderEntry::None)
                return Unkeepable{place, Why::DanglingLink, QString()};
            if (e.leadsTo == FolderEntry::File)
                return Unkeepable{place, Why::LinkToFile, QString()};
            if (e.leadsTo != FolderEntry::Folder)
                return Unkeepable{place, Why::LinkToDevice, QString()};
            [[fallthrough]];
        }
        case FolderEntry::Folder:
            try {
                // A link only where one was judged: anything put in its place since is not followed.
                *out = parent.folder(name, e.kind == FolderEntry::Link);
                return std::nullopt;
            } catch (const rt::RuntimeError& error) {
                failed = error;
            }
            // Changed between the look and the opening: a link another account laid there since
            // is said as such.
            if (const FolderEntry now = parent.entry(name); now.kind == FolderEntry::Link) {
                if (const QString owner = linkOfAnother(parent.permissions(), now); !owner.isEmpty())
                    return Unkeepable{place, Why::LinkOfAnother, owner};
            }
            continue;
        case FolderEntry::File:
            return Unkeepable{place, Why::File, QString()};
        case FolderEntry::Device:
            return Unkeepable{place, Why::Device, QString()};
        }
    }
    return notWritten(failed.value_or(rt::RuntimeError(rt::err::PathFileAccessError)), path);
}

// "Test Results" and the exercise's folder in it, opened by their handles.
struct Chain {
    FolderHandle testResults;
    FolderHandle results;
};

std::optional<Unkeepable> openChain(const QString& exerciseFolder, const QString& exerciseFileName, bool make,
                                    Chain& chain)
{
    const QString name = lastPathPart(exerciseFileName);
    if (exerciseFolder.isEmpty() || !rt::isBareFileName(name))
        return Unkeepable{shownPlace(exerciseFolder), Why::NoFileName, QString()};
    FolderHandle exercise;
    try {
        exercise = FolderHandle::open(exerciseFolder);
    } catch (const rt::RuntimeError& e) {
        return notWritten(e, exerciseFolder);
    }
    if (auto problem = openIn(exercise, kResultsFolder, make, &chain.testResults))
        return problem;
    return openIn(chain.testResults, name, make, &chain.results);
}

// Whether another account could have changed the results folder, looked at on its handle.
std::optional<Unkeepable> unguarded(const Chain& chain)
{
    const rt::Permissions folder = chain.results.permissions();
    const Flaw flaw = folderFlaw(chain.testResults.permissions(), folder);
    if (flaw == Flaw::None)
        return std::nullopt;
    Unkeepable problem{shownPlace(chain.results.path()), Why::Unguarded, rt::accountName(folder.owner)};
    problem.flaw = flaw;
    return problem;
}

// The chain made, opened and checked, and `work` run in the results folder: a rt::RuntimeError
// it throws is told at that folder.
std::optional<Unkeepable> inResultsFolder(const QString& exerciseFolder, const QString& exerciseFileName,
                                          const std::function<std::optional<Unkeepable>(Chain&)>& work)
{
    Chain chain;
    if (auto problem = openChain(exerciseFolder, exerciseFileName, true, chain))
        return problem;
    try {
        if (auto problem = unguarded(chain))
            return problem;
        return work(chain);
    } catch (const rt::RuntimeError& e) {
        return notWritten(e, chain.results.path());
    }
}

bool holdsOwnResult(const FolderHandle& folder, const QString& file)
{
    const FolderEntry e = folder.entry(file);
    return e.kind == FolderEntry::File && e.owner == ::geteuid();
}

// The name the result of `name` takes in `folder` (writeResult); empty when the name gives none.
QString resultNameIn(const FolderHandle& folder, const QString& name, bool replace)
{
    const QString file = name + QStringLiteral(".TRS");
    if (!usablePupilName(name) || !rt::isBareFileName(file))
        return QString();
    const FolderEntry e = folder.entry(file);
    if (e.kind == FolderEntry::None || (replace && holdsOwnResult(folder, file)))
        return file;
    // A name that anything else has taken (a folder, a link, a pipe, another account's result)
    // is passed over unasked.
    for (int i = 1; i <= kMaxNumberedNames; ++i) {
        const QString numbered = name + QString::number(i) + QStringLiteral(".TRS");
        if (!rt::isBareFileName(numbered))
            return QString();
        if (folder.entry(numbered).kind == FolderEntry::None)
            return numbered;
    }
    return QString();
}

// A refusal that ends a write before its result takes its name.
struct Refusal {
    Unkeepable why;
};

bool inGroup(gid_t group)
{
    if (::getegid() == group)
        return true;
    std::vector<gid_t> groups(size_t(std::max(0, ::getgroups(0, nullptr))));
    groups.resize(size_t(std::max(0, ::getgroups(int(groups.size()), groups.data()))));
    return std::find(groups.begin(), groups.end(), group) != groups.end();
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

void makeFolder(const QString& exerciseFolder, const QString& exerciseFileName)
{
    if (folderOf(exerciseFolder, exerciseFileName).isEmpty())
        throw rt::RuntimeError(rt::err::BadFileName);
    Chain chain;
    if (openChain(exerciseFolder, exerciseFileName, true, chain))
        throw rt::RuntimeError(rt::err::PathFileAccessError);
}

void makeForTeachers(const QString& exerciseFolder, const QString& exerciseFileName)
{
    const QString name = lastPathPart(exerciseFileName);
    if (exerciseFolder.isEmpty() || !rt::isBareFileName(name))
        return;
    try {
        const FolderHandle exercise = FolderHandle::open(exerciseFolder);
        Chain chain;
        // "Test Results" as a test reaches it; nothing is made but the exercise's folder.
        if (openIn(exercise, kResultsFolder, false, &chain.testResults))
            return;
        const rt::Permissions testResults = chain.testResults.permissions();
        if (!inGroup(testResults.group) || chain.testResults.entry(name).kind != FolderEntry::None)
            return;
        chain.testResults.makeFolder(name, S_ISGID | S_ISVTX | 0773, testResults.group);
    } catch (const rt::RuntimeError&) {
        // The tests make it then.
    }
}

Flaw folderFlaw(const rt::Permissions& testResults, const rt::Permissions& folder)
{
    const mode_t m = folder.mode;
    if (folder.group != testResults.group)
        return Flaw::Group;
    // What others or the group may write, sticky: no one removes or replaces another's file.
    // Where "Test Results" passes on its group (a class folder's, whose results the teachers
    // read), the folder passes it on too, and others may add names and nothing more (3773).
    if ((m & (S_IWGRP | S_IWOTH)) && !(m & S_ISVTX))
        return Flaw::Mode;
    if ((testResults.mode & S_ISGID) &&
        ((m & 07777 & ~mode_t(03773)) != 0 || (m & (S_ISGID | S_ISVTX)) != (S_ISGID | S_ISVTX)))
        return Flaw::Mode;
    for (const rt::Permissions::Named& n : folder.named) {
        const unsigned allowed = n.isGroup ? (n.id == folder.group ? (m >> 3) & 7 : m & 7)
                                           : (n.id == folder.owner ? (m >> 6) & 7 : m & 7);
        if (n.granted & ~allowed)
            return Flaw::Acl;
    }
    return Flaw::None;
}

Flaw fileFlaw(gid_t group, const rt::Permissions& file)
{
    if (file.group != group)
        return Flaw::Group;
    if (file.mode & (S_IWGRP | S_IWOTH | S_ISUID | S_ISGID))
        return Flaw::Mode;
    for (const rt::Permissions::Named& n : file.named)
        if (n.granted & 2)
            return Flaw::Acl;
    return Flaw::None;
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
    case Why::Unguarded: return 322;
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
    if (why == Why::Unguarded)
        return said.arg(LangString(flaw == Flaw::Group ? 323 : flaw == Flaw::Mode ? 324 : 325), detail);
    return why == Why::LinkOfAnother ? said.arg(detail) : said;
}

QString Unkeepable::message() const { return LangString(text::kCannotBegin).arg(place, reason()); }

QString Unkeepable::title() { return LangString(text::kTitle); }

QString Unkeepable::notSavedMessage() const { return LangString(text::kNotSaved).arg(place, reason()); }

QString Unkeepable::notSavedTitle() { return LangString(text::kNotSavedTitle); }

QString Unkeepable::notKept() { return LangString(text::kNotKept); }

std::optional<Unkeepable> checkKeepable(const QString& exerciseFolder, const QString& exerciseFileName)
{
    return inResultsFolder(exerciseFolder, exerciseFileName, [](Chain& chain) -> std::optional<Unkeepable> {
        chain.results.checkWritable(TestResultFile::kMaxBytes);
        return std::nullopt;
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
    return inResultsFolder(exerciseFolder, exerciseFileName, [&](Chain& chain) -> std::optional<Unkeepable> {
        const QString file = name + QStringLiteral(".TRS");
        *held = usablePupilName(name) && rt::isBareFileName(file) && holdsOwnResult(chain.results, file);
        return std::nullopt;
    });
}

std::optional<Unkeepable> placeResult(const QString& exerciseFolder, const QString& exerciseFileName,
                                      const QString& name, bool replace, const QString& earlier, ResultPlace* place)
{
    return inResultsFolder(exerciseFolder, exerciseFileName, [&](Chain& chain) -> std::optional<Unkeepable> {
        const bool keepEarlier = !earlier.isEmpty() && rt::isBareFileName(earlier) &&
                                 (chain.results.entry(earlier).kind == FolderEntry::None ||
                                  holdsOwnResult(chain.results, earlier));
        place->file = keepEarlier ? earlier : resultNameIn(chain.results, name, replace);
        if (place->file.isEmpty())
            throw rt::RuntimeError(rt::err::BadFileName);
        place->name = name;
        place->folder = rt::withTrailingSeparator(chain.results.path());
        place->testResults = std::make_shared<FolderHandle>(std::move(chain.testResults));
        place->results = std::make_shared<FolderHandle>(std::move(chain.results));
        return std::nullopt;
    });
}

std::optional<Unkeepable> writeResult(const ResultPlace& place, const QByteArray& data, QString* written,
                                      const std::function<bool()>& givenUp)
{
    const FolderHandle& results = *place.results;
    const FolderHandle& testResults = *place.testResults;
    const auto check = [&]() -> std::optional<Unkeepable> {
        const rt::Permissions folder = results.permissions();
        const Flaw flaw = folderFlaw(testResults.permissions(), folder);
        if (flaw == Flaw::None)
            return std::nullopt;
        Unkeepable problem{shownPlace(results.path()), Why::Unguarded, rt::accountName(folder.owner)};
        problem.flaw = flaw;
        return problem;
    };
    try {
        // Looked at again on the handle the file is made through: a folder changed since its
        // place was found keeps the result out.
        if (auto problem = check())
            return problem;
        const rt::Permissions folder = results.permissions();
        const mode_t mode = (folder.mode & S_ISGID) ? 0640 : 0600;
        QString file = place.file;
        // A name another test takes between the look and the write is passed over.
        for (int attempt = 0; attempt < 8; ++attempt) {
            if (file.isEmpty())
                throw rt::RuntimeError(rt::err::BadFileName);
            *written = file;
            try {
                results.writeFile(file, data, mode, holdsOwnResult(results, file), [&](const rt::Permissions& made) {
                    if (givenUp && givenUp())
                        throw rt::RuntimeError(rt::err::PathFileAccessError);
                    // The folder once more, just before the result takes its name; and the
                    // file's group, which a folder changed meanwhile would have given it.
                    if (auto problem = check())
                        throw Refusal{*problem};
                    if (made.group != folder.group) {
                        Unkeepable problem{shownPlace(results.path()), Why::Unguarded,
                                           rt::accountName(results.permissions().owner)};
                        problem.flaw = Flaw::Group;
                        throw Refusal{problem};
                    }
                });
                return std::nullopt;
            } catch (const Refusal& refusal) {
                return refusal.why;
            } catch (const rt::RuntimeError& e) {
                if (e.number() != rt::err::FileAlreadyExists)
                    throw;
            }
            file = resultNameIn(results, place.name, false);
        }
        throw rt::RuntimeError(rt::err::FileAlreadyExists);
    } catch (const rt::RuntimeError& e) {
        return notWritten(e, results.path());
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
    if (rt::pathtext::folder(rt::pathtext::clean(path)) != rt::pathtext::clean(folder))
        return QString();
    return path;
}

Listing listResults(const QString& exerciseFolder, const QString& exerciseFileName)
{
    Listing listing;
    Chain chain;
    if (auto problem = openChain(exerciseFolder, exerciseFileName, false, chain)) {
        // Nothing there, or no folder there: no results. A link not followed, or a folder this
        // account may not open, is said.
        if (problem->why == Why::LinkOfAnother || problem->why == Why::ReadOnly)
            listing.refused = problem;
        return listing;
    }
    listing.folder = shownPlace(chain.results.path());
    try {
        if (auto problem = unguarded(chain)) {
            listing.refused = problem;
            return listing;
        }
        std::vector<QString> names;
        try {
            names = chain.results.names();
        } catch (const rt::RuntimeError&) {
            listing.refused = Unkeepable{listing.folder, Why::ReadOnly, QString()};
            return listing;
        }
        const gid_t group = chain.results.permissions().group;
        QStringList all;
        for (const QString& n : names)
            all << n;
        for (const QString& file : sortedResultFiles(all)) {
            Listing::Row row{file, QString(), QDateTime(), std::nullopt};
            rt::Permissions permissions;
            try {
                // Read through one opening: what is judged is what is read.
                FolderHandle::ReadFile read = chain.results.readFile(file, TestResultFile::kMaxBytes);
                permissions = read.permissions;
                row.date = read.modified;
                row.score = TestResultFile::score(read.bytes);
            } catch (const rt::RefusedFile& e) {
                // A link, a folder, a pipe or a device is no result; a file too large for one
                // is listed unread.
                if (e.why() == rt::RefusedFile::NotRegular ||
                    !chain.results.fileFacts(file, &permissions, &row.date))
                    continue;
            } catch (const rt::RuntimeError&) {
                if (!chain.results.fileFacts(file, &permissions, &row.date))
                    continue;
            }
            row.owner = rt::accountName(permissions.owner);
            if (const Flaw flaw = fileFlaw(group, permissions); flaw != Flaw::None) {
                listing.doubtful.push_back({file, row.owner, flaw});
                continue;
            }
            listing.rows.push_back(row);
        }
    } catch (const rt::RuntimeError& e) {
        listing.refused = notWritten(e, chain.results.path());
    }
    return listing;
}

QStringList sortedResultFiles(const QStringList& names)
{
    QStringList files;
    for (const QString& n : names)
        if (n.size() > 4 && n.endsWith(QStringLiteral(".TRS"), Qt::CaseInsensitive))
            files << n;
    // The "C" locale (no language set) sorts by code point alone, numbers too: the names are
    // then sorted as English sorts them.
    const QLocale user;
    QCollator collator{user.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : user};
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(files.begin(), files.end(), [&](const QString& a, const QString& b) {
        const int byName = collator.compare(a.chopped(4), b.chopped(4));
        return byName != 0 ? byName < 0 : a < b;
    });
    return files;
}

} // namespace results
