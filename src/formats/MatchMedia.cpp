#include "formats/MatchMedia.h"

#include "formats/ExerciseFile.h"
#include "runtime/TextFile.h"

#include <QFileInfo>

#include <map>

QString MatchMedia::baseName(const QString& fileName) { return ExerciseFile::baseName(fileName); }

QString MatchMedia::folderOf(const QString& exerciseFolder, const QString& fileName, const QString& suffix)
{
    return rt::withTrailingSeparator(exerciseFolder + baseName(fileName) + suffix);
}

namespace {

bool sameSource(const QString& a, const QString& b) { return a == b || rt::sameFile(a, b); }

// A name neither this copy nor anything already in the folder holds.
QString freeName(const QString& folder, const QString& name, const std::map<QString, QString>& taken)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    for (int k = 2;; ++k) {
        const QString candidate = QStringLiteral("%1_%2%3").arg(stem).arg(k).arg(ext);
        if (!taken.count(candidate) && !rt::entryExists(rt::joinPath(folder, candidate)))
            return candidate;
    }
}

// The folder without its trailing separator, as a link of that name is seen.
QString bare(const QString& folder)
{
    QString f = folder;
    while (f.size() > 1 && (f.endsWith(u'/') || f.endsWith(u'\\')))
        f.chop(1);
    return f;
}

} // namespace

std::vector<MatchMedia::Result> MatchMedia::copyInto(const QString& folder, const std::vector<Medium>& media)
{
    std::vector<Result> results;
    std::vector<bool> inPlace(media.size(), false);
    std::map<QString, QString> taken;   // name in the folder -> the source it holds

    for (const Medium& m : media) {
        Result r{m.name, m.path, false};
        if (!m.path.isEmpty() && !rt::isBareFileName(r.name))
            r.name = QFileInfo(m.path).fileName();
        results.push_back(r);
    }

    // Media already in the folder keep their names; the others must not take them.
    bool anyToCopy = false;
    for (size_t i = 0; i < media.size(); ++i) {
        Result& r = results[i];
        if (r.path.isEmpty() || !rt::isBareFileName(r.name))
            continue;
        const QString target = rt::regularFileIn(folder, r.name);
        if (!target.isEmpty() && rt::sameFile(r.path, target) && !taken.count(r.name)) {
            inPlace[i] = true;
            taken[r.name] = target;
            r.path = target;
        } else {
            anyToCopy = true;
        }
    }
    bool madeFolder = false;
    if (anyToCopy) {
        // A link in place of the folder is replaced by a real folder, so that no copy lands
        // where it leads.
        if (QFileInfo(bare(folder)).isSymLink())
            rt::removeFile(bare(folder));
        if (!rt::dirExists(folder)) {
            try {
                rt::makeDir(folder);
                madeFolder = true;
            } catch (const rt::RuntimeError& e) {
                if (e.number() != rt::err::FileAlreadyExists)
                    throw;
            }
        }
    }
    try {
        copyMissing(folder, media, inPlace, results, taken);
    } catch (...) {
        if (madeFolder)
            rt::removeEmptyDir(folder);
        throw;
    }
    return results;
}

void MatchMedia::copyMissing(const QString& folder, const std::vector<Medium>& media, const std::vector<bool>& inPlace,
                             std::vector<Result>& results, std::map<QString, QString>& taken)
{
    for (size_t i = 0; i < media.size(); ++i) {
        Result& r = results[i];
        if (inPlace[i] || r.path.isEmpty())
            continue;
        // A source that is no regular file, or a link leading out of its folder, is missing.
        if (!rt::isBareFileName(r.name) || !rt::isRegularFileInItsFolder(r.path)) {
            r.missing = true;
            continue;
        }
        auto held = taken.find(r.name);
        if (held != taken.end() && !sameSource(held->second, r.path))
            r.name = freeName(folder, r.name, taken);
        QString target = rt::joinPath(folder, r.name);
        if (taken.count(r.name)) {   // the same source copied for an earlier medium
            r.path = target;
            continue;
        }
        // Another file of that name already in the folder is never replaced.
        if (rt::entryExists(target)) {
            r.name = freeName(folder, r.name, taken);
            target = rt::joinPath(folder, r.name);
        }
        rt::copyFile(r.path, target, rt::AtLink::Replace);
        taken[r.name] = r.path;
        r.path = target;
    }
}
