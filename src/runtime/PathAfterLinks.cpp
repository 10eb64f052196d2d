// Where a path leads once its links are followed: the one walk of the file module
// (runtime/FileExecutor.h), on the executor, one share at a time.
#include "runtime/FileExecutor.h"
#include "runtime/FileWaits.h"
#include "runtime/TextFile.h"

#include <atomic>
#include <memory>

#include <sys/stat.h>

namespace rt {

QString pathAfterLinks(const QString& path, FileWait* why, bool* regular)
{
    const bool folder = path.endsWith(u'/');
    const auto isRegular = std::make_shared<std::atomic<bool>>(false);
    FileWait wait = FileWait::Done;
    // The walk reaches the file itself (O_PATH): what it is, is asked of that, not of the path.
    const ResolvedPath at = detail::walkOnFiles(path, [isRegular, path] {
        struct stat st;
        const int fd = detail::walkedFd(path);
        if (fd >= 0 && ::fstat(fd, &st) == 0)
            *isRegular = S_ISREG(st.st_mode);
    }, &wait);
    if (why)
        *why = wait;
    if (wait != FileWait::Done)
        return QString();
    if (regular)
        *regular = *isRegular && !folder;
    return folder ? withTrailingSeparator(at.path) : at.path;
}

QString folderNamedByWait(const QString& path)
{
    FileWait wait = FileWait::Done;
    const ResolvedPath at = detail::walkOnFiles(path, [] {}, &wait);
    return withTrailingSeparator(at.path == at.share ? at.share : at.folder);
}

} // namespace rt
