#include "formats/MatchMedia.h"

#include "formats/ExerciseFile.h"
#include "runtime/Canvas.h"
#include "runtime/Errors.h"
#include "runtime/FileAccess.h"
#include "runtime/FileWaits.h"
#include "runtime/Picture.h"
#include "runtime/Services.h"
#include "runtime/TextFile.h"
#include "runtime/PathText.h"


#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

QString MatchMedia::baseName(const QString& fileName) { return ExerciseFile::baseName(fileName); }

QString MatchMedia::folderOf(const QString& exerciseFolder, const QString& fileName, const QString& suffix)
{
    return rt::withTrailingSeparator(exerciseFolder + baseName(fileName) + suffix);
}

namespace {

// The same medium: one file, or two regular files holding the same bytes.
bool sameSource(const QString& a, const QString& b) { return a == b || rt::sameFile(a, b) || rt::sameContent(a, b); }

// `stem` + `tail` (what follows the stem: a number, the extension) within the characters an
// exercise file and the 255 bytes a file system give a name: the stem is cut first ("_" when
// nothing of it is left), then the tail; never half of a pair.
QString fittedName(QString stem, QString tail)
{
    constexpr qsizetype kMaxBytes = 255;
    const auto fits = [&] {
        return stem.size() + tail.size() <= ExerciseFile::kMaxNameChars && (stem + tail).toUtf8().size() <= kMaxBytes;
    };
    const auto chop = [](QString& s) { s.chop(s.size() > 1 && s.back().isLowSurrogate() ? 2 : 1); };
    while (!stem.isEmpty() && !fits())
        chop(stem);
    if (stem.isEmpty())
        stem = QStringLiteral("_");
    while (!tail.isEmpty() && !fits())
        chop(tail);
    return stem + tail;
}

// The k-th name a medium may take in the folder: its own, then "name_2.ext", ..., its stem
// shortened when the number would make the name too long. A stem of nothing but "_" (what
// is left of a name with no letter a file keeps) takes the number as it is: "_2.ogg".
QString numberedName(const QString& name, int k)
{
    if (k == 1)
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    const bool placeholder = !stem.isEmpty() && stem.count(u'_') == stem.size();
    return fittedName(stem, QStringLiteral("%1%2%3").arg(placeholder ? QString() : QStringLiteral("_")).arg(k).arg(ext));
}

// The folder without its trailing separators, as an entry of that name is seen.
QString bare(const QString& folder)
{
    QString f = folder;
    while (f.size() > 1 && f.endsWith(u'/'))
        f.chop(1);
    return f;
}

// What `look` (which owns all it touches) says of the media folder `folder`, where the copies
// go, asked on the job layer (rt::waitOnFiles). A folder out of reach ends the copy: nothing is
// copied to a folder that gives no answer, and the message names that folder, not the sources.
template <typename T>
T atFolder(const QString& folder, std::function<T()> look)
{
    const auto answer = std::make_shared<std::optional<T>>();
    const rt::FileWait wait = rt::waitOnFiles(folder, [answer, look = std::move(look)] { *answer = look(); });
    if (wait != rt::FileWait::Done)
        throw rt::NotReached(folder, wait);
    return **answer;
}

// Whether something of the name `name` stands in the media folder, and the regular file it
// leads to when there is one (ExerciseFile::mediaPath).
struct Entry {
    bool exists = false;
    QString regular;
};
Entry entryIn(const QString& folder, const QString& name)
{
    return atFolder<Entry>(folder, [folder, name] {
        Entry e;
        e.exists = rt::entryExists(rt::joinPath(folder, name));
        e.regular = e.exists ? ExerciseFile::mediaPath(folder, name) : QString();
        return e;
    });
}

// Marks `r` with what the file at `path` opens as: the picture this program shows, or a clip
// with a length, that it stands for; or a clip the media library gave no answer on in time.
void noteWhatItOpensAs(MatchMedia::Result& r, const QString& path, MatchMedia::Kind kind)
{
    if (kind == MatchMedia::Kind::Clip) {
        const rt::ClipCheck check = rt::CheckClip(path);
        r.unopened = check == rt::ClipCheck::DoesNotPlay;
        r.unchecked = check == rt::ClipCheck::NotChecked;
        return;
    }
    // The picture is read on the job layer: it may lie on a shared folder that stalls. One that
    // does not come within the safety net is out of reach.
    if (!rt::readPictureAhead(path, QSize(32, 32))) {
        r.unreached = true;
        return;
    }
    try {
        rt::LoadPicture(path, QSize(32, 32));
    } catch (const rt::RuntimeError&) {
        r.unopened = true;
    }
}

} // namespace

namespace {

// Whether an exercise file keeps the character `ch` (one code point) as it is in a media name:
// a character of Windows-1252 other than a control character (a line break would end the line).
bool kept(const QString& ch)
{
    return ExerciseFile::unkeptCharacters({ch}).isEmpty() && !ExerciseFile::holdsControlCharacter(ch);
}

// Calls `each` with every character (code point) of `text`, a surrogate pair as one.
template <typename Each>
void forEachCharacter(const QString& text, Each each)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype width = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        each(text.mid(i, width));
        i += width - 1;
    }
}

// The plain letters a character the file cannot keep is written as in a media name: its
// compatibility decomposition without the marks (accents) on it, of the characters a file
// keeps; nothing that would change what kind of name it is (a separator, a dot, a colon, a
// control character). "_" when nothing is left.
QString plainLetters(const QString& ch)
{
    // Letters drawn with a stroke, which no decomposition takes apart.
    static const struct {
        char16_t letter;
        char plain;
    } kStroked[] = {{u'\u0141', 'L'}, {u'\u0142', 'l'}, {u'\u0110', 'D'}, {u'\u0111', 'd'}, {u'\u0126', 'H'},
                    {u'\u0127', 'h'}, {u'\u0166', 'T'}, {u'\u0167', 't'}, {u'\u0131', 'i'}, {u'\u0180', 'b'},
                    {u'\u0197', 'I'}, {u'\u019A', 'l'}};
    for (const auto& s : kStroked)
        if (ch.size() == 1 && ch[0] == QChar(s.letter))
            return QString(QChar::fromLatin1(s.plain));
    QString plain;
    forEachCharacter(ch.normalized(QString::NormalizationForm_KD), [&plain](const QString& part) {
        switch (QChar::category(part.toUcs4().value(0))) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
        case QChar::Other_Control:
            return;
        default:
            break;
        }
        if (kept(part) && part != u"/" && part != u"\\" && part != u":" && part != u".")
            plain += part;
    });
    return plain.isEmpty() ? QStringLiteral("_") : plain;
}

} // namespace

QString MatchMedia::plainName(const QString& typed)
{
    // Composed first: an accent typed as a mark of its own joins its letter (e + ́ as é).
    const QString name = typed.normalized(QString::NormalizationForm_C);
    if (ExerciseFile::unkeptCharacters({name}).isEmpty() && !ExerciseFile::holdsControlCharacter(name))
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    QString stem, ext;
    const auto plain = [](QString& to) { return [&to](const QString& ch) { to += kept(ch) ? ch : plainLetters(ch); }; };
    forEachCharacter(dot > 0 ? name.left(dot) : name, plain(stem));
    if (dot > 0)
        forEachCharacter(name.mid(dot), plain(ext));
    // A decomposition may be longer than the character it stands for: the stem is cut so that
    // the name stays within what a file and a file system hold.
    return fittedName(stem, ext);
}

QString MatchMedia::chosenName(const Medium& medium)
{
    return rt::isBareFileName(medium.name) ? medium.name : rt::pathtext::fileName(medium.path);
}

QString MatchMedia::storedName(const Medium& medium)
{
    if (medium.path.isEmpty())
        return medium.name;
    return plainName(chosenName(medium));
}

// What one copy learns of its sources, each look on the job layer under the safety net of
// rt::runOnFiles: a source whose share outlasts it, or whose wait the user ended, is out of reach
// for the rest of the copy and is looked at no more, so that a share that stalls costs one wait.
// A source is looked at where its links lead (rt::pathAfterLinks): a clip linked into a share
// waits on, and is named by, the folder that gave no answer, and only the media that lie there
// are left out; the copy goes on with the others.
class MatchMedia::Looks {
public:
    // Where `source` lies once its links are followed, asked once; empty when out of reach.
    QString followed(const QString& source)
    {
        if (unreached(source))
            return QString();
        const auto known = followed_.find(source);
        if (known != followed_.end())
            return known->second;
        bool regular = false;
        const QString path = rt::pathAfterLinks(source, nullptr, &regular);
        if (path.isEmpty())
            unreached_.insert(source);
        followed_[source] = path;
        regular_[source] = regular;
        return path;
    }
    // What `look` (which owns all it touches) says of `source`; nothing when it is out of reach.
    template <typename T>
    std::optional<T> at(const QString& source, std::function<T()> look)
    {
        const QString path = followed(source);
        if (path.isEmpty())
            return std::nullopt;
        const auto answer = std::make_shared<std::optional<T>>();
        if (rt::waitOnFiles(path, [answer, look = std::move(look)] { *answer = look(); }) == rt::FileWait::Done)
            return *answer;
        unreached_.insert(source);
        return std::nullopt;
    }
    // Whether `source` leads to a regular file (false when out of reach), asked once, as its
    // links are followed.
    bool regular(const QString& source)
    {
        followed(source);
        const auto known = regular_.find(source);
        return known != regular_.end() && known->second;
    }
    bool unreached(const QString& source) const { return unreached_.count(source) > 0; }
    void giveUp(const QString& source) { unreached_.insert(source); }

private:
    std::set<QString> unreached_;
    std::map<QString, bool> regular_;
    std::map<QString, QString> followed_;
};

std::vector<QString> MatchMedia::placeNames(const QString& folder, const std::vector<Medium>& media,
                                           std::vector<bool>& inPlace, Looks& looks)
{
    std::vector<QString> names;
    std::vector<bool> renamed;   // stored under other letters than the name chosen
    names.reserve(media.size());
    for (const Medium& m : media) {
        names.push_back(storedName(m));
        renamed.push_back(!m.path.isEmpty() && names.back() != chosenName(m).normalized(QString::NormalizationForm_C));
    }
    inPlace.assign(media.size(), false);
    std::map<QString, QString> taken;   // name in the folder -> the source that holds it

    // Media already in the folder keep their names; the others must not take them.
    for (size_t i = 0; i < media.size(); ++i) {
        if (media[i].path.isEmpty() || !rt::isBareFileName(names[i]))
            continue;
        if (taken.count(names[i]))
            continue;
        const QString target = entryIn(folder, names[i]).regular;
        if (target.isEmpty())
            continue;
        const QString source = media[i].path;
        if (looks.at<bool>(source, [source, target] { return rt::sameFile(source, target); }).value_or(false)) {
            inPlace[i] = true;
            taken[names[i]] = target;
        }
    }
    // The media to copy, in their order, those whose name needs no change first (a plain name
    // the teacher chose is not taken by one written as plain letters): the first of its names
    // that no other medium holds and that is free in the folder or holds the same bytes there
    // already (a regular file, links followed), so that nothing in the folder is replaced and
    // the same medium is not copied twice. Then, likewise, the media whose source is gone or
    // out of reach: each the first of its names that no other medium holds and no entry in the
    // folder holds but its own source (the teacher's link there that leads nowhere now), so
    // that its line never names another medium's file.
    for (const bool copying : {true, false}) {
        for (const bool keepsName : {true, false}) {
            for (size_t i = 0; i < media.size(); ++i) {
                const QString source = media[i].path;
                if (inPlace[i] || source.isEmpty() || renamed[i] == keepsName || !rt::isBareFileName(names[i]) ||
                    looks.regular(source) != copying)
                    continue;
                for (int k = 1;; ++k) {
                    const QString name = numberedName(names[i], k);
                    const QString target = rt::joinPath(folder, name);
                    const auto held = taken.find(name);
                    const Entry entry = held == taken.end() ? entryIn(folder, name) : Entry{};
                    if (held != taken.end()) {
                        const QString holder = held->second;
                        if (holder != source &&
                            !looks.at<bool>(source, [holder, source] { return sameSource(holder, source); })
                                 .value_or(false))
                            continue;
                    } else if (entry.exists) {
                        const QString there = entry.regular;
                        if (copying ? there.isEmpty() || !looks.at<bool>(source, [source, there] {
                                                                   return rt::sameContent(source, there);
                                                               }).value_or(false)
                                    : target != source)
                            continue;
                        taken[name] = copying ? there : source;
                    } else {
                        taken[name] = source;
                    }
                    names[i] = name;
                    break;
                }
            }
        }
    }
    return names;
}

QStringList MatchMedia::namesIn(const QString& folder, const std::vector<Medium>& media)
{
    std::vector<bool> inPlace;
    Looks looks;
    const std::vector<QString> names = placeNames(folder, media, inPlace, looks);
    return QStringList(names.begin(), names.end());
}

std::vector<MatchMedia::Result> MatchMedia::copyInto(const QString& folder, const std::vector<Medium>& media)
{
    std::vector<bool> inPlace;
    Looks looks;
    const std::vector<QString> names = placeNames(folder, media, inPlace, looks);
    std::vector<Result> results;
    bool anyToCopy = false;
    for (size_t i = 0; i < media.size(); ++i) {
        Result r;
        r.name = names[i];
        r.path = inPlace[i] ? entryIn(folder, r.name).regular : media[i].path;
        anyToCopy = anyToCopy || (!inPlace[i] && !r.path.isEmpty() && rt::isBareFileName(r.name));
        results.push_back(r);
    }
    bool madeFolder = false;
    if (anyToCopy) {
        struct Made {
            bool folder = false;
            std::vector<rt::SaveUndo::Made> undo;   // for the save's undo, on the waiting thread
        };
        const Made made = atFolder<Made>(folder, [folder] {
            Made m;
            if (rt::dirExists(folder))
                return m;
            // Whatever stands in place of the folder (a file, a link that leads to no folder) is
            // the teacher's: it is neither removed nor written through.
            if (rt::entryExists(bare(folder)))
                throw rt::RuntimeError(rt::err::PathFileAccessError);
            rt::SaveUndo undo;
            rt::makeDir(folder);
            m.folder = true;
            m.undo = undo.takeMade();
            return m;
        });
        rt::SaveUndo::noteMade(made.undo);
        madeFolder = made.folder;
    }
    try {
        copyMissing(folder, media, inPlace, looks, results);
    } catch (...) {
        if (madeFolder)
            rt::runOnFiles(folder, [folder] { rt::removeEmptyDir(folder); });
        throw;
    }
    return results;
}

void MatchMedia::copyMissing(const QString& folder, const std::vector<Medium>& media, const std::vector<bool>& inPlace,
                             Looks& looks, std::vector<Result>& results)
{
    const rt::FileAction action;   // the save's, when it made one
    for (size_t i = 0; i < media.size(); ++i) {
        Result& r = results[i];
        if (inPlace[i] || r.path.isEmpty())
            continue;
        // A source is read through links: one that leads to no regular file is missing; one
        // out of reach is not looked at again.
        if (!rt::isBareFileName(r.name) || looks.unreached(r.path) || !looks.regular(r.path)) {
            r.unreached = looks.unreached(r.path);
            r.missing = !r.unreached;
            continue;
        }
        const QString from = looks.followed(r.path);
        // What is no picture or clip stays where it is. A wait of its look that ended without
        // an answer (the share's net, or the user's Cancel) leaves it out as out of reach.
        const size_t sharesOut = action.unreached().size();
        noteWhatItOpensAs(r, from, media[i].kind);
        if (action.unreached().size() > sharesOut) {
            r.unreached = true;
            r.unopened = r.unchecked = false;
        }
        if (r.unreached)
            looks.giveUp(r.path);
        if (r.unopened || r.unreached)
            continue;
        // Its name is its own (placeNames): what lies there already holds the same bytes, or
        // was copied there by a medium of this copy from the same source.
        const QString target = rt::joinPath(folder, r.name);
        bool atTarget = false;
        const size_t sharesBefore = action.unreached().size();
        if (!entryIn(folder, r.name).exists && !rt::copyFileOnFiles(from, target, rt::AtLink::Replace, &atTarget)) {
            // The media folder gave no answer, not the source: nothing more goes there.
            if (atTarget) {
                const std::vector<rt::FileAction::Unreached> out = action.unreached();
                throw rt::NotReached(folder, out.size() > sharesBefore ? out.back().why : rt::FileWait::OutOfReach);
            }
            looks.giveUp(r.path);
            r.unreached = true;
            r.unchecked = false;
            continue;
        }
        r.path = target;
    }
}

namespace {

// The names of the media a copy marked so.
QStringList namesMarked(const std::vector<MatchMedia::Result>& results, bool MatchMedia::Result::*mark)
{
    QStringList names;
    for (const MatchMedia::Result& r : results)
        if (r.*mark)
            names << r.name;
    return names;
}

} // namespace

QStringList MatchMedia::unopenedNames(const std::vector<Result>& results)
{
    return namesMarked(results, &Result::unopened);
}

QStringList MatchMedia::uncheckedNames(const std::vector<Result>& results)
{
    return namesMarked(results, &Result::unchecked);
}

QStringList MatchMedia::unreachedNames(const std::vector<Result>& results)
{
    return namesMarked(results, &Result::unreached);
}
