#include "runtime/Installed.h"

#include "runtime/Errors.h"
#include "runtime/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <optional>

namespace rt {

namespace {

// Far above a real entry, however many languages its names come in.
constexpr qint64 kMaxDesktopEntryBytes = 1 << 20;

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
    return QDir::cleanPath(programFolder + u'/' + QLatin1String(CORVANDEL_MODULE_FROM_BIN));
}

QString installedDataFolder(const QString& programFolder)
{
    return QDir::cleanPath(programFolder + u'/' + QLatin1String(CORVANDEL_DATA_FROM_BIN));
}

QString folderHolding(const QString& name, const QString& programFolder, const QString& installed)
{
    return QFileInfo::exists(programFolder + u'/' + name) ? programFolder : installed;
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

QString desktopEntryProgram(const QByteArray& entry)
{
    // The Exec line of the [Desktop Entry] group; two of them leave it unclear which serves.
    const QString text = QString::fromUtf8(entry);
    bool inEntryGroup = false;
    std::optional<QStringView> exec;
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        if (trimmed.startsWith(u'[')) {
            inEntryGroup = trimmed == u"[Desktop Entry]";
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inEntryGroup || equals < 0 || line.left(equals).trimmed() != u"Exec")
            continue;
        if (exec)
            return QString();
        exec = line.mid(equals + 1);
    }
    if (!exec)
        return QString();
    const std::optional<QString> value = unescapedValue(*exec);
    if (!value)
        return QString();

    // Its first argument: quoted, with `"`, '`', '$' and '\' escaped inside, or plain, holding
    // none of the letters that would need the quotes.
    const QString& v = *value;
    qsizetype i = 0;
    while (i < v.size() && isExecBlank(v[i]))
        ++i;
    QString program;
    if (i < v.size() && v[i] == u'"') {
        bool closed = false;
        for (++i; i < v.size() && !closed;) {
            const QChar c = v[i++];
            if (c == u'"')
                closed = true;
            else if (c == u'\\' && i < v.size() && QStringView(u"\"`$\\").contains(v[i]))
                program += v[i++];
            else
                program += c;
        }
        if (!closed || (i < v.size() && !isExecBlank(v[i])))
            return QString();
    } else {
        for (; i < v.size() && !isExecBlank(v[i]); ++i) {
            if (QStringView(u"\"'\\><~|&;$*?#()`").contains(v[i]))
                return QString();
            program += v[i];
        }
    }

    // "%%" stands for a '%'; a field code cannot be part of a program's name.
    QString name;
    for (qsizetype j = 0; j < program.size(); ++j) {
        if (program[j] == u'%') {
            if (j + 1 == program.size() || program[j + 1] != u'%')
                return QString();
            ++j;
        }
        name += program[j];
    }
    return name;
}

bool desktopEntryStarts(const QString& entryPath, const QString& program)
{
    QByteArray entry;
    try {
        entry = readFileBytes(entryPath, kMaxDesktopEntryBytes);
    } catch (const RuntimeError&) {
        return false;
    }
    QString named = desktopEntryProgram(entry);
    if (named.isEmpty())
        return false;
    if (!named.contains(u'/'))
        named = QStandardPaths::findExecutable(named);
    else if (!QDir::isAbsolutePath(named))
        return false;
    const QString target = named.isEmpty() ? QString() : QFileInfo(named).canonicalFilePath();
    return !target.isEmpty() && target == QFileInfo(program).canonicalFilePath();
}

} // namespace rt
