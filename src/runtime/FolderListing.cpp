#include "runtime/FolderListing.h"

#include "runtime/FileAccess.h"
#include "runtime/FileExecutor.h"
#include "runtime/ScreenFileGuard.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {

namespace {

void sortNames(QStringList& names)
{
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
}

} // namespace

FolderListing readFolder(const QString& path)
{
    guardFileCall("list", path);
    FolderListing listing;
    listing.path = path;
    const QByteArray native = QFile::encodeName(path);
    // A look's own folder, which its walk reached, is opened where the walk got.
    const int walked = detail::walkedFd(path);
    int fd = walked >= 0 ? ::openat(walked, ".", O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC) : -1;
    if (fd < 0 && (walked < 0 || errno == ENOENT))
        fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A folder this account may not read lists nothing, as it shows nothing in it.
        struct stat st;
        if (errno == EACCES && ::stat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode))
            listing.state = FolderListing::Listed;
        return listing;
    }
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return listing;
    }
    listing.state = FolderListing::Listed;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.')
            continue;   // ".", ".." and hidden entries
        bool folder = entry->d_type == DT_DIR;
        bool file = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat st;
            if (::fstatat(::dirfd(dir), name, &st, 0) == 0) {
                folder = S_ISDIR(st.st_mode);
                file = S_ISREG(st.st_mode);
            }
        }
        if (folder)
            listing.folders << QFile::decodeName(name);
        else if (file)
            listing.files << QFile::decodeName(name);
    }
    ::closedir(dir);
    sortNames(listing.folders);
    sortNames(listing.files);
    return listing;
}

FolderListing listFolder(const QString& path)
{
    // What the job touches is its own: it runs on when the wait is given up.
    const auto listed = std::make_shared<FolderListing>();
    const QString folder = path.endsWith(u'/') ? path : path + u'/';
    if (!runOnFiles(folder, [path, listed] { *listed = readFolder(path); })) {
        FolderListing out;
        out.path = path;
        out.state = FolderListing::OutOfReach;
        return out;
    }
    return *listed;
}

QStringList matchingNames(const QStringList& names, const QString& patterns)
{
    std::vector<QRegularExpression> matchers;
    for (const QString& p : patterns.split(u';', Qt::SkipEmptyParts)) {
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

} // namespace rt
