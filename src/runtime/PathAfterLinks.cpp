#include "runtime/FileWaits.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace rt {

namespace {

// As many links as the system follows in one path before it gives up (ELOOP).
constexpr int kMostLinks = 40;

// A path being followed: the folders known to be no link, and what is still to walk.
struct Walk {
    QStringList done;
    QStringList rest;
    int links = 0;
    bool ended = false;
    bool regular = false;   // what it leads to is a regular file

    QString path() const { return u'/' + (done + rest).join(u'/'); }   // never empty

    // Walks on, on the job layer, up to the next link (whose text then takes its place: the
    // path may lead onto another share from there) or to the end.
    void step()
    {
        while (!rest.isEmpty()) {
            const QString name = rest.takeFirst();
            if (name.isEmpty() || name == u".")
                continue;
            if (name == u"..") {
                if (!done.isEmpty())
                    done.removeLast();
                continue;
            }
            const QByteArray at = QFile::encodeName(u'/' + (done + QStringList{name}).join(u'/'));
            struct stat st;
            const bool there = ::lstat(at.constData(), &st) == 0;
            if (!there || !S_ISLNK(st.st_mode)) {
                done << name;
                regular = there && rest.isEmpty() && S_ISREG(st.st_mode);
                // What is not there (or is no folder) is left for its reader to find so.
                if (!rest.isEmpty() && (!there || !S_ISDIR(st.st_mode))) {
                    done += rest;
                    rest.clear();
                }
                continue;
            }
            QByteArray target(qsizetype(st.st_size > 0 && st.st_size < 65536 ? st.st_size + 1 : 4096), '\0');
            const ssize_t n = ::readlink(at.constData(), target.data(), size_t(target.size()));
            if (n <= 0 || n >= target.size() || ++links > kMostLinks) {
                done << name;
                done += rest;
                rest.clear();
                regular = false;
                break;
            }
            target.truncate(n);
            const QString text = QFile::decodeName(target);
            if (text.startsWith(u'/'))
                done.clear();
            rest = text.split(u'/', Qt::SkipEmptyParts) + rest;
            return;
        }
        ended = true;
    }
};

} // namespace

QString pathAfterLinks(const QString& path, FileWait* why, bool* regular)
{
    const QString absolute = QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path);
    const bool folder = path.endsWith(u'/');
    Walk walk;
    walk.rest = absolute.split(u'/', Qt::SkipEmptyParts);
    while (!walk.ended) {
        const auto step = std::make_shared<Walk>(walk);
        const QString now = walk.path();
        const FileWait wait = waitOnFiles(folder ? withTrailingSeparator(now) : now, [step] { step->step(); });
        if (wait != FileWait::Done) {
            if (why)
                *why = wait;
            return QString();
        }
        walk = *step;
    }
    if (why)
        *why = FileWait::Done;
    if (regular)
        *regular = walk.regular && !folder;
    const QString followed = walk.path();
    return folder ? withTrailingSeparator(followed) : followed;
}

} // namespace rt
