/*
 * Names the media folder that sits beside an exercise file and copies an exercise's media into it.
 * copyInto makes three passes over the media, with results kept parallel to them. First, attached
 * names are cut to bare file names. Next, media already lying in the folder claim their names.
 * Last, the rest are copied, renamed on a clash. The map taken links each name in the folder to
 * the source it holds, so one source attached twice is copied once.
 */
#include "editors/match/MatchMedia.h"

#include "editors/ExerciseFile.h"
#include "runtime/TextFile.h"

#include <QFileInfo>

#include <map>

QString MatchMedia::baseName(const QString& fileName) { return ExerciseFile::baseName(fileName); }

QString MatchMedia::folderOf(const QString& exerciseFolder, const QString& fileName, const QString& suffix)
{
    // For folder "C:/ex/", file "quiz.txt" and suffix "_pics", the result is "C:/ex/quiz_pics/"
    // plus the trailing separator.
    return rt::withTrailingSeparator(exerciseFolder + baseName(fileName) + suffix);
}

namespace {

bool sameSource(const QString& a, const QString& b) { return a == b || rt::sameFile(a, b); }

QString freeName(const QString& name, const std::map<QString, QString>& taken)
{
    // A dot at position 0 is not taken as an extension, so ".wav" becomes ".wav_2". For
    // "bell.wav", with bell_2.wav taken, the result is bell_3.wav.
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    for (int k = 2;; ++k) {
        const QString candidate = QStringLiteral("%1_%2%3").arg(stem).arg(k).arg(ext);
        if (!taken.count(candidate))
            return candidate;
    }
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
        const QString target = rt::joinPath(folder, r.name);
        // Only the first medium claims a name. A later medium with the same name and the same file
        // falls to the copy pass, where sameSource keeps its name and the taken check skips the
        // copy.
        if (rt::sameFile(r.path, target) && !taken.count(r.name)) {
            inPlace[i] = true;
            taken[r.name] = target;
            r.path = target;
        } else {
            anyToCopy = true;
        }
    }
    // The folder is made only when something needs copying. A folder that appears between the
    // check and makeDir is tolerated.
    if (anyToCopy && !rt::dirExists(folder)) {
        try {
            rt::makeDir(folder);
        } catch (const rt::RuntimeError& e) {
            if (e.number() != rt::err::FileAlreadyExists)
                throw;
        }
    }

    for (size_t i = 0; i < media.size(); ++i) {
        Result& r = results[i];
        if (inPlace[i] || r.path.isEmpty())
            continue;
        // The result keeps its source path; nothing is copied for it.
        if (!rt::isBareFileName(r.name) || !rt::fileExists(r.path)) {
            r.missing = true;
            continue;
        }
        auto held = taken.find(r.name);
        // The name is held by a different source, so the medium moves to the next free name_k.
        if (held != taken.end() && !sameSource(held->second, r.path))
            r.name = freeName(r.name, taken);
        const QString target = rt::joinPath(folder, r.name);
        if (taken.count(r.name)) {   // the same source copied for an earlier medium
            r.path = target;
            continue;
        }
        rt::copyFile(r.path, target);
        taken[r.name] = r.path;
        r.path = target;
    }
    return results;
}
