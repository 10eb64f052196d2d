#include "runtime/Installed.h"

#include "runtime/Errors.h"
#include "runtime/FileSteps.h"
#include "runtime/PathText.h"
#include "runtime/TextFile.h"


#include <algorithm>
#include <optional>

namespace rt {

namespace {

// Far above a real entry, however many languages its names come in.
constexpr qint64 kMaxDesktopEntryBytes = 1 << 20;
// Far above the desktop's indexes of every file type and program of a whole system.
constexpr qint64 kMaxIndexBytes = 16 * 1024 * 1024;

bool isExecBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; }

// The value of a desktop entry's string key with its escapes undone; nullopt for an escape the
// desktop refuses.
std::optional<QString> unescapedValue(QStringView value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\') {
            out += value[i];
            continue;
        }
        if (++i == value.size())
            return std::nullopt;
        switch (value[i].unicode()) {
        case 's': out += u' '; break;
        case 'n': out += u'\n'; break;
        case 't': out += u'\t'; break;
        case 'r': out += u'\r'; break;
        case '\\': out += u'\\'; break;
        default: return std::nullopt;
        }
    }
    return out;
}

} // namespace

QString installedModuleFolder(const QString& programFolder)
{
    return pathtext::clean(programFolder + u'/' + QLatin1String(CORVANDEL_MODULE_FROM_BIN));
}

QString installedDataFolder(const QString& programFolder)
{
    return pathtext::clean(programFolder + u'/' + QLatin1String(CORVANDEL_DATA_FROM_BIN));
}

QString folderHolding(const QString& name, const QString& programFolder, const QString& installed)
{
    return existsAfterLinks(programFolder + u'/' + name) ? programFolder : installed;
}

QString quoteExecArgument(const QString& arg)
{
    QString quoted;
    for (const QChar c : arg) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    QString value;
    for (const QChar c : quoted) {
        switch (c.unicode()) {
        case '\\': value += QStringLiteral("\\\\"); break;
        case '\n': value += QStringLiteral("\\n"); break;
        case '\t': value += QStringLiteral("\\t"); break;
        case '\r': value += QStringLiteral("\\r"); break;
        case '%': value += QStringLiteral("%%"); break;
        default: value += c;
        }
    }
    return u'"' + value + u'"';
}

namespace {

// The values of `key` in the group `group` ("[Desktop Entry]") of a key file's text, in the
// order of their lines, each as written after the '='.
QList<QStringView> keyValues(const QString& text, QStringView group, QStringView key)
{
    QList<QStringView> values;
    bool inGroup = false;
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        if (trimmed.startsWith(u'[')) {
            inGroup = trimmed == group;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (inGroup && equals >= 0 && line.left(equals).trimmed() == key)
            values << line.mid(equals + 1);
    }
    return values;
}

// One argument of an Exec value whose string escapes are undone, from `i` on: in double quotes,
// with '"', '`', '$' and '\' escaped inside, or plain, holding none of the letters that would
// need the quotes; "%%" left as written. Nullopt for one that cannot be read plainly; `i` ends
// past it.
std::optional<QString> execArgument(const QString& v, qsizetype& i)
{
    QString arg;
    if (i < v.size() && v[i] == u'"') {
        bool closed = false;
        for (++i; i < v.size() && !closed;) {
            const QChar c = v[i++];
            if (c == u'"')
                closed = true;
            else if (c == u'\\' && i < v.size() && QStringView(u"\"`$\\").contains(v[i]))
                arg += v[i++];
            else
                arg += c;
        }
        if (!closed || (i < v.size() && !isExecBlank(v[i])))
            return std::nullopt;
    } else {
        for (; i < v.size() && !isExecBlank(v[i]); ++i) {
            if (QStringView(u"\"'\\><~|&;$*?#()`").contains(v[i]))
                return std::nullopt;
            arg += v[i];
        }
    }
    return arg;
}

// A program's name as the entry starts it: "%%" stands for a '%'; a field code cannot be part
// of it.
QString withoutPercentEscapes(const QString& arg)
{
    QString name;
    for (qsizetype j = 0; j < arg.size(); ++j) {
        if (arg[j] == u'%') {
            if (j + 1 == arg.size() || arg[j + 1] != u'%')
                return QString();
            ++j;
        }
        name += arg[j];
    }
    return name;
}

// The program an Exec line starts, read plainly, and whether it is named through "env".
struct ExecProgram {
    QString name;        // "%%" undone, as the entry starts it
    QString asWritten;   // with "%%" as written
    bool throughEnv = false;
};

ExecProgram execProgram(const QByteArray& entry)
{
    // The Exec line of the [Desktop Entry] group; two of them leave it unclear which serves.
    const QString text = QString::fromUtf8(entry);
    const QList<QStringView> execs = keyValues(text, u"[Desktop Entry]", u"Exec");
    if (execs.size() != 1)
        return {};
    const std::optional<QString> value = unescapedValue(execs.front());
    if (!value)
        return {};

    const QString& v = *value;
    qsizetype i = 0;
    while (i < v.size() && isExecBlank(v[i]))
        ++i;
    // "env" written plainly before the program starts that program; a first argument holding
    // an '=' would be a setting to env, one starting with '-' an option.
    bool throughEnv = false;
    const QStringView head = QStringView(v).mid(i, 4);
    if (head.size() == 4 && head.startsWith(u"env") && isExecBlank(head[3])) {
        for (i += 4; i < v.size() && isExecBlank(v[i]);)
            ++i;
        throughEnv = true;
    }
    const std::optional<QString> program = execArgument(v, i);
    if (!program || (throughEnv && (program->contains(u'=') || program->startsWith(u'-'))))
        return {};
    ExecProgram read;
    read.name = withoutPercentEscapes(*program);
    if (!read.name.isEmpty()) {
        read.asWritten = *program;
        read.throughEnv = throughEnv;
    }
    return read;
}

} // namespace

QString execStart(const QString& program)
{
    if (program.contains(u'%') && !program.contains(u'=') && !program.startsWith(u'-'))
        return QStringLiteral("env ") + quoteExecArgument(program);
    // Plain where it can be: a desktop that takes the first word as it stands (xdg-open's own
    // reading) finds a program only so.
    // ("env" alone stays quoted: written plainly it would be read as the start of another.)
    const bool plain = !program.isEmpty() && program != u"env" &&
                       std::none_of(program.begin(), program.end(), [](QChar c) {
                           return c.unicode() <= u' ' || c == u'%' || QStringView(u"\"'\\><~|&;$*?#()`").contains(c);
                       });
    return plain ? program : quoteExecArgument(program);
}

QString desktopEntryProgram(const QByteArray& entry)
{
    return execProgram(entry).name;
}

bool desktopEntryStarts(const QString& entryPath, const QString& program)
{
    QByteArray entry;
    try {
        entry = readFileBytes(entryPath, kMaxDesktopEntryBytes);
    } catch (const RuntimeError&) {
        return false;
    }
    const ExecProgram read = execProgram(entry);
    // GIO takes an entry only when it finds the first word of its Exec line, the quotes undone
    // but "%%" as written: a program whose name holds a '%' it looks for under another name.
    // Through env it finds env, and undoes "%%" in env's arguments when it starts it.
    if (read.name.isEmpty() || (read.throughEnv && executableOnPath(QStringLiteral("env")).isEmpty()) ||
        (!read.throughEnv && read.asWritten.contains(u'%')))
        return false;
    QString named = read.name;
    if (!named.contains(u'/'))
        named = executableOnPath(named);
    else if (!pathtext::isAbsolute(named))
        return false;
    const QString target = named.isEmpty() ? QString() : canonicalPath(named);
    return !target.isEmpty() && target == canonicalPath(program);
}

namespace {

// The big-endian numbers of a binary MIME cache, read only inside it.
struct CacheBytes {
    const QByteArray& bytes;

    std::optional<quint32> at(qint64 offset, int size) const
    {
        if (offset < 0 || offset + size > bytes.size())
            return std::nullopt;
        quint32 value = 0;
        for (int k = 0; k < size; ++k)
            value = value << 8 | quint8(bytes[offset + k]);
        return value;
    }
    std::optional<quint32> u32(qint64 offset) const { return at(offset, 4); }
    // `count` records of 12 bytes from `offset`, all inside the cache.
    bool holds(qint64 offset, qint64 count) const { return offset >= 0 && offset + 12 * count <= bytes.size(); }
    // The string ending in a NUL at `offset`; empty when there is none within a MIME type's
    // longest name.
    QString string(qint64 offset) const
    {
        constexpr qint64 kLongestType = 255;
        if (offset < 0 || offset >= bytes.size())
            return QString();
        const qint64 end = bytes.indexOf('\0', offset);
        if (end < 0 || end - offset > kLongestType)
            return QString();
        return QString::fromUtf8(bytes.constData() + offset, end - offset);
    }
};

} // namespace

QString mimeCacheSuffixType(const QByteArray& cache, const QString& suffix)
{
    // The header: versions 1.1 and 1.2 are read; the reverse suffix tree's offset at byte 16.
    // A tree's nodes: a letter, the number of children and where they start, sorted by letter,
    // a glob's leaves (letter 0: the type's offset, its weight and flags) first.
    const CacheBytes b{cache};
    const std::optional<quint32> major = b.at(0, 2), minor = b.at(2, 2), tree = b.u32(16);
    if (!major || *major != 1 || !minor || *minor < 1 || *minor > 2 || !tree)
        return QString();
    std::optional<quint32> count = b.u32(*tree), first = b.u32(qint64(*tree) + 4);
    if (!count || !first)
        return QString();
    qint64 n = *count, nodes = *first;
    const QList<uint> letters = suffix.toUcs4();
    if (letters.isEmpty())
        return QString();
    for (qsizetype k = letters.size() - 1; k >= 0; --k) {
        if (!b.holds(nodes, n))
            return QString();
        qint64 lo = 0, hi = n;
        bool found = false;
        while (lo < hi && !found) {
            const qint64 mid = lo + (hi - lo) / 2;
            const quint32 letter = *b.u32(nodes + 12 * mid);
            if (letter < letters[k]) {
                lo = mid + 1;
            } else if (letter > letters[k]) {
                hi = mid;
            } else {
                n = *b.u32(nodes + 12 * mid + 4);
                nodes = *b.u32(nodes + 12 * mid + 8);
                found = true;
            }
        }
        if (!found)
            return QString();
    }
    if (!b.holds(nodes, n))
        return QString();
    constexpr quint32 kCaseSensitive = 0x100;
    QString best;
    quint32 bestWeight = 0;
    bool tie = false;
    for (qint64 j = 0; j < n && *b.u32(nodes + 12 * j) == 0; ++j) {
        const quint32 weight = *b.u32(nodes + 12 * j + 8);
        if (weight & kCaseSensitive)
            continue;
        const QString type = b.string(*b.u32(nodes + 12 * j + 4));
        if (type.isEmpty())
            return QString();
        if (best.isEmpty() || (weight & 0xff) > bestWeight) {
            best = type;
            bestWeight = weight & 0xff;
            tie = false;
        } else if ((weight & 0xff) == bestWeight && type != best) {
            tie = true;
        }
    }
    return tie ? QString() : best;
}

bool mimeInfoCacheLists(const QByteArray& index, const QString& type, const QString& desktopFile)
{
    // The last line of a type is the one read.
    const QString text = QString::fromUtf8(index);
    const QList<QStringView> lines = keyValues(text, u"[MIME Cache]", type);
    if (lines.isEmpty())
        return false;
    for (QStringView entry : lines.back().split(u';'))
        if (entry.trimmed() == desktopFile)
            return true;
    return false;
}

bool indexesOpenIn(const QString& dataFolder, const QStringList& suffixes, const QStringList& types,
                   const QString& desktopFile)
{
    if (suffixes.isEmpty() || suffixes.size() != types.size())
        return false;
    QByteArray cache, index;
    try {
        cache = readFileBytes(dataFolder + QStringLiteral("/mime/mime.cache"), kMaxIndexBytes);
        index = readFileBytes(dataFolder + QStringLiteral("/applications/mimeinfo.cache"), kMaxIndexBytes);
    } catch (const RuntimeError&) {
        return false;
    }
    for (qsizetype i = 0; i < suffixes.size(); ++i)
        if (mimeCacheSuffixType(cache, suffixes[i]) != types[i] || !mimeInfoCacheLists(index, types[i], desktopFile))
            return false;
    return true;
}

} // namespace rt
