/*
 * Holds the helpers every exercise format shares. They derive names from Save dialog filters and
 * paths, find the characters Windows-1252 loses, check media names read from files, word the
 * messages about names with control characters, keep and rewrite the language line, and locate
 * media files. The media helpers build on one another: mediaFile(path) splits a path at nameStart
 * and passes folder and name to mediaPath. The two-argument mediaFile sends paths inside the media
 * folder along that route and checks any other path where it lies. Paths are split only at "/".
 */
#include "formats/ExerciseFile.h"

#include "formats/ExerciseTypes.h"
#include "runtime/Numbers.h"
#include "runtime/TextFile.h"
#include "runtime/PathText.h"


#include <algorithm>

using namespace rt;

// ---- Names ----------------------------------------------------------------------------------

QString ExerciseFile::filterExtension(const QString& filter, int filterIndex)
{
    const QStringList parts = filter.split(u'|');
    // Filter parts alternate between description and pattern, so index 1 reads part 1 and index 2
    // reads part 3; an index of 0 or less counts as 1. With "Match Files (*.QXL)|*.QXL", part 1 is
    // "*.QXL".
    const int at = 2 * (filterIndex >= 1 ? filterIndex - 1 : 0) + 1;
    if (at >= parts.size())
        return QString();
    const QStringList patterns = parts[at].split(u';', Qt::SkipEmptyParts);
    if (patterns.size() != 1)
        return QString();
    const QString pattern = patterns.first().trimmed();
    if (!pattern.startsWith(QLatin1String("*.")))
        return QString();
    // mid(1) keeps the dot, so "*.QXL" gives ".QXL". A lone "." or a second dot, as in "*.tar.gz",
    // returns empty.
    const QString ext = pattern.mid(1);
    if (ext.size() < 2 || ext.contains(u'*') || ext.contains(u'?') || ext.indexOf(u'.', 1) >= 0)
        return QString();
    return ext;
}

QString ExerciseFile::withSaveExtension(const QString& path, const QString& filter, int filterIndex)
{
    const QString ext = filterExtension(filter, filterIndex);
    if (ext.isEmpty() || path.isEmpty())
        return path;
    QString result = path;
    const qsizetype start = nameStart(result);
    // Dots are chopped only within the name part, so "notes." becomes "notes" before the extension
    // is added; the start bound stops at the last slash.
    while (result.size() > start && result.endsWith(u'.'))
        result.chop(1);
    if (result.size() == start)   // nothing but dots: leave the dialog's answer alone
        return path;
    // The comparison ignores case, so "a.qxl" is kept as typed rather than becoming "a.qxl.QXL".
    if (result.endsWith(ext, Qt::CaseInsensitive))
        return result;
    return result + ext;
}

qsizetype ExerciseFile::nameStart(const QString& path)
{
    return path.lastIndexOf(u'/') + 1;   // a backslash is a letter of a name
}

QString ExerciseFile::baseName(const QString& fileName)
{
    const QString name = fileName.mid(nameStart(fileName));
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

// ---- Windows-1252 ---------------------------------------------------------------------------

QString ExerciseFile::unkeptCharacters(const QStringList& texts)
{
    QString unkept;
    for (const QString& text : texts) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A surrogate pair is tested as one character, so characters outside the basic plane
            // are judged whole; a high surrogate at the very end is taken alone.
            const qsizetype width = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QString ch = text.mid(i, width);
            i += width - 1;
            // A character counts as kept when converting it to Windows-1252 and back gives it
            // again; contains makes each lost character appear once, in first-seen order.
            if (fromCp1252(toCp1252(ch)) != ch && !unkept.contains(ch))
                unkept += ch;
        }
    }
    return unkept;
}

// ---- Media names ----------------------------------------------------------------------------

QString ExerciseFile::mediaName(const QString& line, bool* rejected)
{
    // An empty line is accepted and means no medium; any other line must be a bare file name.
    const bool bad = !line.isEmpty() && !isBareFileName(line);
    if (rejected)
        *rejected = bad;
    return bad ? QString() : line;
}

bool ExerciseFile::holdsControlCharacter(const QString& name)
{
    return std::any_of(name.begin(), name.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

QString ExerciseFile::shownName(const QString& name)
{
    QString shown = name;
    for (QChar& c : shown)
        if (c.category() == QChar::Other_Control)
            c = u' ';
    return u'"' + shown + u'"';
}

QString ExerciseFile::unkeptNameMessage(bool picture, const QString& name)
{
    QString text = QString::fromLatin1(picture ? kUnkeptPictureName : kUnkeptSoundName);
    // With no name, " %1 attached" loses its placeholder, so the sentence reads "The sound file
    // attached ...".
    if (name.isEmpty())
        return text.replace(QLatin1String(" %1 attached"), QLatin1String(" attached"));
    return text.arg(shownName(name));
}

// ---- The language line ----------------------------------------------------------------------

rt::Variant ExerciseFile::languageLine(const QString& line) { return Variant(line); }

QString ExerciseFile::languageLineText(const rt::Variant& language)
{
    // A text short enough to be read back as a language line is written unchanged; longer texts
    // and numeric values become printed numbers.
    if (language.isText() && language.toString().size() <= kMaxNumberChars)
        return language.toString();
    return printNumber(language.isText() ? double(outputLanguage(language)) : language.toDouble());
}

int ExerciseFile::outputLanguage(const rt::Variant& language)
{
    const double offset = language.toDouble();   // a text by its leading number, as rt::val reads it
    // Only an exact match counts: 150 or 300.5 both give English (0).
    for (const int known : {0, 300, 600, 900})
        if (offset == known)
            return known;
    return 0;
}

rt::Variant ExerciseFile::editorLanguage(const rt::Variant& language)
{
    // Only Welsh keeps the original value, so its line text survives a save.
    return outputLanguage(language) == 300 ? language : Variant(0);
}

QString ExerciseFile::mediaPath(const QString& mediaFolder, const QString& name)
{
    if (mediaFolder.isEmpty() || !rt::isBareFileName(name))
        return QString();
    // Links are followed: what counts is what the folder and the name lead to.
    const QString path = rt::joinPath(mediaFolder, name);
    // Only a regular file counts; anything else gives the empty string that callers treat as
    // missing.
    return rt::isRegularFile(path) ? path : QString();
}

QString ExerciseFile::mediaFile(const QString& path)
{
    const qsizetype start = nameStart(path);
    // A path without "/" has no folder part, so it counts as missing.
    if (start == 0)
        return QString();
    return mediaPath(path.left(start), path.mid(start));
}

QString ExerciseFile::mediaFile(const QString& mediaFolder, const QString& path)
{
    if (path.isEmpty())
        return QString();
    const qsizetype start = nameStart(path);
    // Both folders are compared after rt::pathtext::clean, so spellings that clean to the same
    // text match.
    if (!mediaFolder.isEmpty() && rt::pathtext::clean(path.left(start)) == rt::pathtext::clean(mediaFolder))
        return mediaFile(path);
    // A path outside the media folder, or any path when mediaFolder is empty, is used where it
    // lies if it is a regular file.
    return rt::isRegularFile(path) ? path : QString();
}

QString ExerciseFile::mediaSuffixOf(const QString& fileName)
{
    const ExerciseTypeInfo* type = typeOfTitle(fileName);
    return type ? QString::fromLatin1(type->mediaSuffix) : QString();
}
