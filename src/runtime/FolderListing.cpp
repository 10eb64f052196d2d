/*
 * Lists a folder by reading its names in one pass, then looks at entries whose kind the folder
 * does not give. `readFolderNames` opens the folder from the descriptor its walk reached, or by
 * path, and reads it with readdir. `lookAtEntry` stats one path and follows links. `EntryLooks`
 * launches one look per name on a shared walk, and counts their answers in a mutex-guarded `State`
 * that outlives it. `listFolder` runs the read through `runOnFiles`, then waits on looks at links
 * and unknown kinds, and sorts both lists. A test seam, `g_unreadable`, makes one cleaned path
 * read as EACCES.
 */
#include "runtime/FolderListing.h"

#include "runtime/FileAccess.h"
#include "runtime/FileExecutor.h"
#include "runtime/PathText.h"
#include "runtime/ScreenFileGuard.h"

#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <memory>
#include <mutex>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {

namespace {

// Guards `g_unreadable`, which is read by looks on executor threads and written by the test seam.
std::mutex g_seamMutex;
QString g_unreadable;

bool unreadable(const QString& folder)
{
    std::lock_guard lock(g_seamMutex);
    // Both sides are compared after `pathtext::clean`, and an empty seam matches no folder.
    return !g_unreadable.isEmpty() && pathtext::clean(folder) == g_unreadable;
}

QString joined(const QString& folder, const QString& name)
{
    // Avoids a doubled slash: "/home" with "x" gives "/home/x", and "/" with "x" gives "/x".
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// `DT_UNKNOWN` comes from file systems that do not fill `d_type`, so such names are looked at
// apart, like links.
FolderName::Kind kindOfEntry(unsigned char type)
{
    switch (type) {
    case DT_DIR:
        return FolderName::Folder;
    case DT_REG:
        return FolderName::File;
    case DT_LNK:
        return FolderName::Link;
    case DT_UNKNOWN:
        return FolderName::Unknown;
    default:
        return FolderName::Other;
    }
}

EntryLook::Kind kindOfMode(mode_t mode)
{
    // `stat` follows links, so a link never shows here: it is the kind of its target.
    return S_ISDIR(mode) ? EntryLook::Folder : S_ISREG(mode) ? EntryLook::File : EntryLook::Other;
}

void sortNames(QStringList& names)
{
    // Case-insensitive first, with ties broken case-sensitively so the order is fixed: "B", "a",
    // "A" sorts to "A", "a", "B".
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
}

} // namespace

// ---- Names first ---------------------------------------------------------------------------

FolderNames readFolderNames(const QString& path)
{
    guardFileCall("list", path);
    FolderNames read;
    const QByteArray native = pathtext::encode(path);
    // The job's own folder, which its walk reached, is opened where the walk got.
    const int walked = detail::walkedFd(path);
    int fd = -1;
    int error = 0;
    if (unreadable(path)) {
        error = EACCES;
    } else {
        // Reopens the walked folder as a new descriptor, so `closedir` later closes this copy and
        // `walked` stays open.
        fd = walked >= 0 ? ::openat(walked, ".", O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC) : -1;
        // Falls back to the path when there is no walk, or when reopening failed with ENOENT; any
        // other error from the walked descriptor stands.
        if (fd < 0 && (walked < 0 || errno == ENOENT))
            fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
        // Saved at once, because the `stat` below may overwrite errno.
        error = fd < 0 ? errno : 0;
    }
    if (fd < 0) {
        // A folder this account may not read says so: it is no empty one.
        struct stat st;
        // Tells a folder that may not be read (NoAccess) from a missing path or non-folder, which
        // stays NotAFolder.
        const bool folder = walked >= 0 ? ::fstat(walked, &st) == 0 : ::stat(native.constData(), &st) == 0;
        if ((error == EACCES || error == EPERM) && folder && S_ISDIR(st.st_mode))
            read.state = FolderNames::NoAccess;
        return read;
    }
    // On failure `fdopendir` leaves the descriptor with the caller, hence the close; the state
    // stays NotAFolder.
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return read;
    }
    read.state = FolderNames::Listed;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        // Skips "." and "..": name[1] must be NUL, or '.' followed by NUL, so ".x" is kept.
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        read.names.push_back({pathtext::decode(QByteArray(name)), kindOfEntry(entry->d_type)});
    }
    ::closedir(dir);
    return read;
}

// ---- What a name leads to ------------------------------------------------------------------

EntryLook lookAtEntry(const QString& path)
{
    guardFileCall("stat", path);
    EntryLook look;
    // The seam applies to the entry's parent, as a folder that may not be searched blocks stat of
    // what it holds.
    if (unreadable(pathtext::folder(path))) {
        look.kind = EntryLook::NoAccess;
        return look;
    }
    struct stat st;
    const int walked = detail::walkedFd(path);
    const bool found = walked >= 0 ? ::fstat(walked, &st) == 0 : ::stat(pathtext::encode(path).constData(), &st) == 0;
    if (!found) {
        // EACCES gives NoAccess; any other failure, such as ENOENT or a link to nothing, gives
        // Missing.
        look.kind = errno == EACCES ? EntryLook::NoAccess : EntryLook::Missing;
        return look;
    }
    look.kind = kindOfMode(st.st_mode);
    look.size = qint64(st.st_size);
    // Only whole seconds of the modification time are kept.
    look.modified = QDateTime::fromSecsSinceEpoch(qint64(st.st_mtim.tv_sec));
    return look;
}

struct EntryLooks::State {
    std::mutex mutex;
    std::function<void(int, const EntryLook&)> found;   // none once the looks are given up
    std::vector<detail::LaunchedLook> looks;
    std::vector<bool> answered;
    int waiting = 0;

    // The first answer for an index wins and later ones are dropped, so `waiting` drops once per
    // name. `found` runs with the mutex held, so it must not call `waiting()` or `waitingIn()`.
    void answer(int index, const EntryLook* look)
    {
        std::lock_guard lock(mutex);
        if (answered[size_t(index)])
            return;
        answered[size_t(index)] = true;
        --waiting;
        // A null look, from a failed or given-up look, is counted but not reported.
        if (look && found)
            found(index, *look);
    }
};

EntryLooks::EntryLooks(const QString& folder, const QStringList& names,
                       std::function<void(int, const EntryLook&)> found)
    : state_(std::make_shared<State>())
{
    state_->found = std::move(found);
    state_->answered.assign(size_t(names.size()), false);
    // An empty list launches nothing, and `waiting()` reports 0.
    state_->waiting = int(names.size());
    if (names.isEmpty())
        return;
    const std::shared_ptr<detail::SharedWalk> walk = detail::shareWalkOf(folder);
    // Each callback holds a weak pointer, so a look that finishes after this object is gone finds
    // no State and does nothing.
    const std::weak_ptr<State> weak = state_;
    // Launching under the lock makes early answers wait until `looks` is filled.
    std::lock_guard lock(state_->mutex);
    for (int i = 0; i < names.size(); ++i) {
        const QString path = joined(folder, names[i]);
        state_->looks.push_back(detail::launchLook(
            path, {},
            [weak, i, path] {
                const EntryLook look = lookAtEntry(path);
                if (const auto state = weak.lock())
                    state->answer(i, &look);
            },
            [weak, i](std::optional<FileWait>, std::exception_ptr) {
                if (const auto state = weak.lock())
                    state->answer(i, nullptr);
            },
            walk));
    }
    // The walk starts only once every look is attached to it.
    detail::startSharedWalk(walk, {});
}

EntryLooks::~EntryLooks()
{
    // Cleared under the lock, so no answer after this reports anything.
    std::lock_guard lock(state_->mutex);
    state_->found = nullptr;
    for (size_t i = 0; i < state_->looks.size(); ++i)
        if (!state_->answered[i])
            state_->looks[i].giveUp();
}

int EntryLooks::waiting() const
{
    std::lock_guard lock(state_->mutex);
    return state_->waiting;
}

QString EntryLooks::waitingIn() const
{
    std::function<ResolvedPath()> known;
    {
        std::lock_guard lock(state_->mutex);
        // Takes the first unanswered look; `known` is then called outside the lock.
        for (size_t i = 0; i < state_->looks.size() && !known; ++i)
            if (!state_->answered[i])
                known = state_->looks[i].known;
    }
    if (!known)
        return QString();
    // A share's own root that does not answer is named itself, not the folder it is mounted in.
    const ResolvedPath at = known();
    return at.path == at.share ? at.share : at.folder;
}

QStringList userFolders()
{
    QStringList folders;
    for (const auto where : {QStandardPaths::DocumentsLocation, QStandardPaths::DesktopLocation}) {
        const QString folder = QStandardPaths::writableLocation(where);
        // Keeps a location only if it is non-empty, is not the home folder, and is a folder now.
        if (!folder.isEmpty() && folder != pathtext::home() && lookAtEntry(folder).kind == EntryLook::Folder)
            folders << folder;
    }
    return folders;
}

// ---- The lists' read -----------------------------------------------------------------------

FolderListing listFolder(const QString& path)
{
    FolderListing listing;
    listing.path = path;
    // What the job touches is its own: it runs on when the wait is given up.
    const auto read = std::make_shared<FolderNames>();
    const QString folder = path.endsWith(u'/') ? path : path + u'/';
    if (!runOnFiles(folder, [path, read] { *read = readFolderNames(path); })) {
        listing.state = FolderListing::OutOfReach;
        return listing;
    }
    // NoAccess falls through and is Listed with no names.
    if (read->state == FolderNames::NotAFolder)
        return listing;
    listing.state = FolderListing::Listed;
    // The kinds the folder did not give are looked at side by side, each where it leads.
    std::vector<FileLook> looks;
    std::vector<std::shared_ptr<EntryLook>> found;
    std::vector<QString> lookedAt;
    for (const FolderName& n : read->names) {
        // Hidden names are dropped before any look.
        if (n.name.startsWith(u'.'))
            continue;
        if (n.kind == FolderName::Folder)
            listing.folders << n.name;
        else if (n.kind == FolderName::File)
            listing.files << n.name;
        else if (n.kind == FolderName::Link || n.kind == FolderName::Unknown) {
            const QString at = joined(path, n.name);
            found.push_back(std::make_shared<EntryLook>());
            // Each look writes its own `EntryLook`; index i lines up across `looks`, `found` and
            // `lookedAt`.
            looks.push_back({at, [at, look = found.back()] { *look = lookAtEntry(at); }});
            lookedAt.push_back(n.name);
        }
    }
    if (!looks.empty()) {
        // Only looks that ended Done count; a name whose look did not finish is left out.
        const std::vector<FileWait> waits = waitOnEach(std::move(looks));
        for (size_t i = 0; i < waits.size(); ++i) {
            if (waits[i] != FileWait::Done)
                continue;
            if (found[i]->kind == EntryLook::Folder)
                listing.folders << lookedAt[i];
            else if (found[i]->kind == EntryLook::File)
                listing.files << lookedAt[i];
        }
    }
    sortNames(listing.folders);
    sortNames(listing.files);
    return listing;
}

QStringList matchingNames(const QStringList& names, const QString& patterns)
{
    std::vector<QRegularExpression> matchers;
    // Empty parts are skipped, so an empty `patterns` makes no matchers and matches no name.
    for (const QString& p : patterns.split(u';', Qt::SkipEmptyParts)) {
        // "*.*" becomes "*" so that a name without a dot, such as "README", matches it too.
        const QString pattern = p.trimmed() == QLatin1String("*.*") ? QStringLiteral("*") : p.trimmed();
        matchers.emplace_back(QRegularExpression::wildcardToRegularExpression(pattern),
                              QRegularExpression::CaseInsensitiveOption);
    }
    QStringList matching;
    for (const QString& name : names)
        if (std::any_of(matchers.begin(), matchers.end(), [&](const QRegularExpression& m) { return m.match(name).hasMatch(); }))
            matching << name;
    return matching;
}

void setUnreadableFolder(const QString& path)
{
    std::lock_guard lock(g_seamMutex);
    // An empty path clears the seam.
    g_unreadable = path.isEmpty() ? QString() : pathtext::clean(path);
}

} // namespace rt
