#include "runtime/SettingsFile.h"

#include "runtime/Errors.h"
#include "runtime/FileAccess.h"
#include "runtime/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSettings>
#include <QTemporaryFile>
#include <QStringDecoder>
#include <QStringList>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

namespace rt {

namespace {

bool isSpaceOrTab(QChar c) { return c == u' ' || c == u'\t'; }

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// The surrogate at `i` is one half of a pair that stands whole in `s`.
bool wholePair(const QString& s, qsizetype i)
{
    if (s[i].isHighSurrogate())
        return i + 1 < s.size() && s[i + 1].isLowSurrogate();
    return i > 0 && s[i - 1].isHighSurrogate();
}

// One line of the file, without its line end.
struct FileLine {
    qsizetype start = 0;   // offset of the line in the file
    QByteArray text;       // without "\n" and a "\r" before it
    bool cr = false;       // the line ended in "\r\n"
};

// How editors on Windows often start a UTF-8 file; it is no part of the first line.
const QByteArray kByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

QList<FileLine> splitFileLines(const QByteArray& file)
{
    QList<FileLine> lines;
    qsizetype start = file.startsWith(kByteOrderMark) ? kByteOrderMark.size() : 0;
    while (start < file.size()) {
        qsizetype end = file.indexOf('\n', start);
        const bool last = end < 0;
        if (last)
            end = file.size();
        FileLine line;
        line.start = start;
        line.text = file.mid(start, end - start);
        if (line.text.endsWith('\r')) {
            line.text.chop(1);
            line.cr = true;
        }
        lines << line;
        start = last ? file.size() : end + 1;
    }
    return lines;
}

// What a line is: a section header, a key and its raw value, or neither.
struct Parsed {
    enum Kind { Other, Header, Entry } kind = Other;
    QString name;        // the section or the key
    QByteArray value;    // an entry's text after the "=", blanks at both ends removed
};

Parsed parse(const QByteArray& text)
{
    Parsed p;
    const QByteArray t = text.trimmed();
    if (t.isEmpty() || t.startsWith(';') || t.startsWith('#'))
        return p;
    if (t.startsWith('[')) {
        const qsizetype close = t.lastIndexOf(']');
        p.kind = Parsed::Header;
        p.name = QString::fromUtf8(t.mid(1, (close < 0 ? t.size() : close) - 1)).trimmed();
        return p;
    }
    const qsizetype eq = t.indexOf('=');
    if (eq <= 0)
        return p;
    p.kind = Parsed::Entry;
    p.name = QString::fromUtf8(t.left(eq)).trimmed();
    p.value = t.mid(eq + 1).trimmed();
    return p;
}

const QString kGeneral = QStringLiteral("General");

// A value's UTF-8 text as it stands: a U+FEFF at its start is part of it (QString::fromUtf8
// would drop it as a byte-order mark).
QString utf8Text(const QByteArray& bytes)
{
    QStringDecoder decode(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decode(bytes);
}

} // namespace

SettingsFile::SettingsFile(QString path) : path_(std::move(path)) {}

QString SettingsFile::unescaped(const QByteArray& raw)
{
    const QString s = utf8Text(raw);
    const qsizetype n = s.size();
    QStringList parts;
    QString part;
    qsizetype blanks = 0;   // blanks at the end of `part` written outside quotes
    bool quoted = false;
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < n && isSpaceOrTab(s[i]))
            ++i;
    };
    skipBlanks();
    while (i < n) {
        const QChar c = s[i++];
        if (c == u'\\') {
            blanks = 0;
            if (i >= n)
                break;
            const QChar e = s[i++];
            switch (e.unicode()) {
            case 'a': part += u'\a'; break;
            case 'b': part += u'\b'; break;
            case 'f': part += u'\f'; break;
            case 'n': part += u'\n'; break;
            case 'r': part += u'\r'; break;
            case 't': part += u'\t'; break;
            case 'v': part += u'\v'; break;
            case '"': case '?': case '\'': case '\\': part += e; break;
            case 'x': {
                uint v = 0;
                bool any = false;
                while (i < n && hexValue(s[i]) >= 0) {
                    v = ((v << 4) | uint(hexValue(s[i++]))) & 0xFFFF;
                    any = true;
                }
                if (any)
                    part += QChar(char16_t(v));
                break;
            }
            default:
                if (e >= u'0' && e <= u'7') {
                    uint v = e.unicode() - '0';
                    while (i < n && s[i] >= u'0' && s[i] <= u'7')
                        v = ((v << 3) | uint(s[i++].unicode() - '0')) & 0xFFFF;
                    part += QChar(char16_t(v));
                }
                // Any other escaped character is dropped, as the settings reader does.
                break;
            }
        } else if (c == u'"') {
            quoted = !quoted;
            blanks = 0;
        } else if (!quoted && c == u',') {
            part.chop(blanks);
            parts << part;
            part.clear();
            blanks = 0;
            skipBlanks();
        } else if (!quoted && c == u';') {
            break;   // a comment to the end of the line
        } else {
            part += c;
            blanks = !quoted && isSpaceOrTab(c) ? blanks + 1 : 0;
        }
    }
    part.chop(blanks);
    parts << part;
    QString whole = parts.join(u',');
    if (parts.size() == 1) {
        // How the settings writer marks a text that starts with "@", and an empty value.
        if (whole.startsWith(QLatin1String("@@")))
            whole.remove(0, 1);
        else if (whole == QLatin1String("@Invalid()"))
            whole.clear();
        else if (whole.startsWith(QLatin1String("@String(")) && whole.endsWith(u')'))
            whole = whole.mid(8, whole.size() - 9);
    }
    return whole;
}

QByteArray SettingsFile::escaped(const QString& value)
{
    const QString s = value.startsWith(u'@') ? u'@' + value : value;
    QString out;
    bool quote = false;
    bool hexFollows = false;   // after a \x escape a hex digit is escaped too
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        const char16_t u = c.unicode();
        if (u == ';' || u == ',' || u == '=')
            quote = true;
        if (hexFollows && hexValue(c) >= 0) {
            out += QStringLiteral("\\x") + QString::number(u, 16);
            continue;
        }
        hexFollows = false;
        switch (u) {
        case 0: out += QLatin1String("\\0"); hexFollows = true; break;
        case '\a': out += QLatin1String("\\a"); break;
        case '\b': out += QLatin1String("\\b"); break;
        case '\f': out += QLatin1String("\\f"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '\v': out += QLatin1String("\\v"); break;
        case '"': out += QLatin1String("\\\""); break;
        case '\\': out += QLatin1String("\\\\"); break;
        default:
            // A U+FEFF is escaped as well, since readers take it at a line's start for a
            // byte-order mark; so is half a surrogate pair, which UTF-8 cannot hold.
            if (u <= 0x1F || u == 0xFEFF || (c.isSurrogate() && !wholePair(s, i))) {
                out += QStringLiteral("\\x") + QString::number(u, 16);
                hexFollows = true;
            } else {
                out += c;
            }
        }
    }
    if (quote || out.startsWith(u' ') || out.endsWith(u' '))
        out = u'"' + out + u'"';
    return out.toUtf8();
}

std::optional<QByteArray> SettingsFile::findRaw(const QByteArray& file, const QString& section, const QString& key,
                                                Qt::CaseSensitivity names)
{
    std::optional<QByteArray> found;
    QString current = kGeneral;
    for (const FileLine& line : splitFileLines(file)) {
        const Parsed p = parse(line.text);
        if (p.kind == Parsed::Header)
            current = p.name;
        else if (p.kind == Parsed::Entry && current.compare(section, names) == 0 && p.name.compare(key, names) == 0)
            found = p.value;   // a later line of the same key wins
    }
    return found;
}

std::optional<QString> SettingsFile::find(const QByteArray& file, const QString& section, const QString& key)
{
    const std::optional<QByteArray> raw = findRaw(file, section, key);
    return raw ? std::optional<QString>(unescaped(*raw)) : std::nullopt;
}

QString SettingsFile::asWritten(const QByteArray& raw)
{
    // Only a value quoted whole is read through its quotes and escapes.
    if (raw.size() >= 2 && raw.startsWith('"') && raw.endsWith('"'))
        return unescaped(raw);
    return utf8Text(raw);
}

QByteArray SettingsFile::withValue(const QByteArray& file, const QString& section, const QString& key,
                                   const QString& value)
{
    const QList<FileLine> lines = splitFileLines(file);
    const QByteArray entry = key.toUtf8() + '=' + escaped(value);
    const QByteArray eol = !lines.isEmpty() && lines.first().cr ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
    qsizetype keyLine = -1, lastInSection = -1;
    bool inSection = section == kGeneral;
    bool sectionSeen = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Parsed p = parse(lines[i].text);
        if (p.kind == Parsed::Header) {
            inSection = p.name == section;
            if (inSection) {
                sectionSeen = true;
                lastInSection = i;
            }
            continue;
        }
        if (!inSection)
            continue;
        if (p.kind == Parsed::Entry) {
            lastInSection = i;
            if (p.name == key)
                keyLine = i;
        }
    }
    auto endOf = [&](qsizetype i) {
        return i + 1 < lines.size() ? lines[i + 1].start : file.size();
    };
    if (keyLine >= 0) {
        const FileLine& l = lines[keyLine];
        // The line keeps its indent and its line end.
        qsizetype indent = 0;
        while (indent < l.text.size() && (l.text[indent] == ' ' || l.text[indent] == '\t'))
            ++indent;
        return file.left(l.start) + l.text.left(indent) + entry + (l.cr ? "\r" : "") +
               file.mid(l.start + l.text.size() + (l.cr ? 1 : 0));
    }
    if (lastInSection >= 0) {
        const qsizetype at = endOf(lastInSection);
        QByteArray head = file.left(at);
        if (!head.isEmpty() && !head.endsWith('\n'))
            head += eol;
        return head + entry + eol + file.mid(at);
    }
    QByteArray out = file;
    if (!out.isEmpty() && !out.endsWith('\n'))
        out += eol;
    if (!sectionSeen) {
        if (!out.isEmpty())
            out += eol;
        out += '[' + section.toUtf8() + ']' + eol;
    }
    return out + entry + eol;
}

bool SettingsFile::absent() const
{
    struct stat st;
    if (::lstat(QFile::encodeName(path_).constData(), &st) == 0)
        return false;
    // Only a name that is surely not there is absent; a folder that may not be searched
    // could hold the file.
    return errno == ENOENT || errno == ENOTDIR;
}

SettingsFile::Lookup SettingsFile::lookup(const QString& section, const QString& key, Qt::CaseSensitivity names) const
{
    Lookup l;
    QByteArray file;
    try {
        file = readFileBytes(path_, kMaxBytes);
    } catch (const RuntimeError&) {
        // Refused (no regular file, too large) or failed (permissions, a read error).
        l.state = absent() ? Lookup::NotSet : Lookup::Unreadable;
        return l;
    }
    const std::optional<QByteArray> raw = findRaw(file, section, key, names);
    if (raw) {
        l.state = Lookup::Set;
        l.value = unescaped(*raw);
        l.asWritten = asWritten(*raw);
    }
    return l;
}

namespace {

// One line as QSettings' INI reader takes it: from its first character that is no blank up to
// a line break outside quotes, or a ";" (a comment follows); a quote runs on over line breaks,
// and so does a "\" before one.
struct IniLine {
    qsizetype begin = 0, end = 0;   // its bytes
    qsizetype equals = -1;          // its first "=" outside quotes
    int firstLine = 0, lastLine = 0;   // the lines of the file it lies on, from 1
    bool openQuote = false;         // a quote left open at the file's end
};

// Where each line of the file begins; a line ends at "\n", "\r\n" or a lone "\r".
std::vector<qsizetype> lineStarts(const QByteArray& file, qsizetype from)
{
    std::vector<qsizetype> starts{from};
    for (qsizetype i = from; i < file.size(); ++i) {
        if (file[i] == '\r' && i + 1 < file.size() && file[i + 1] == '\n')
            ++i;
        if (file[i] == '\n' || file[i] == '\r')
            starts.push_back(i + 1);
    }
    return starts;
}

std::vector<IniLine> iniLines(const QByteArray& file)
{
    const qsizetype from = file.startsWith(kByteOrderMark) ? kByteOrderMark.size() : 0;
    const std::vector<qsizetype> starts = lineStarts(file, from);
    const auto lineOf = [&](qsizetype at) {
        return int(std::upper_bound(starts.begin(), starts.end(), at) - starts.begin());
    };
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    const qsizetype n = file.size();
    std::vector<IniLine> lines;
    qsizetype i = from;
    while (i < n) {
        while (i < n && space(file[i]))
            ++i;
        if (i >= n)
            break;
        if (file[i] == ';') {   // a comment line
            while (i < n && file[i] != '\n' && file[i] != '\r')
                ++i;
            continue;
        }
        IniLine line;
        line.begin = i;
        bool quoted = false;
        bool comment = false;
        for (; i < n; ++i) {
            const char c = file[i];
            if (c == '=' && !quoted && line.equals < 0) {
                line.equals = i;
            } else if ((c == '\n' || c == '\r') && !quoted) {
                break;
            } else if (c == '\\') {
                if (i + 1 < n) {
                    ++i;
                    if (i + 1 < n && ((file[i] == '\n' && file[i + 1] == '\r') || (file[i] == '\r' && file[i + 1] == '\n')))
                        ++i;
                }
            } else if (c == '"') {
                quoted = !quoted;
            } else if (c == ';' && !quoted) {
                comment = true;
                break;
            }
        }
        line.end = i;
        line.openQuote = quoted;
        line.firstLine = lineOf(line.begin);
        line.lastLine = lineOf(std::max(line.begin, line.end - 1));
        lines.push_back(line);
        if (comment)
            while (i < n && file[i] != '\n' && file[i] != '\r')
                ++i;
    }
    return lines;
}

// A line of the file by its number, as a message shows it.
QString lineText(const QByteArray& file, int number)
{
    const qsizetype from = file.startsWith(kByteOrderMark) ? kByteOrderMark.size() : 0;
    const std::vector<qsizetype> starts = lineStarts(file, from);
    if (number < 1 || size_t(number) > starts.size())
        return QString();
    const qsizetype begin = starts[size_t(number - 1)];
    qsizetype end = size_t(number) < starts.size() ? starts[size_t(number)] : file.size();
    while (end > begin && (file[end - 1] == '\n' || file[end - 1] == '\r'))
        --end;
    return QString::fromUtf8(file.mid(begin, end - begin)).trimmed();
}

// A section or key name as QSettings makes it a path: "\" is "/".
QString iniPath(const QByteArray& name)
{
    return QString::fromUtf8(name.trimmed()).replace(u'\\', u'/');
}

// Where a file is no UTF-8 text that the settings reader takes as the file written: its first
// line (from 1) that is not, and what that line holds; 0 when every line is text.
struct NotText {
    int line = 0;
    QString what;
};

NotText notTextIn(const QByteArray& file)
{
    // UTF-16, as Windows editors save "Unicode": with its mark, or without it, when every other
    // byte of the first characters is a zero (letters of the Latin alphabet).
    const bool utf16Mark = file.startsWith("\xFF\xFE") || file.startsWith("\xFE\xFF");
    const qsizetype head = std::min<qsizetype>(file.size() & ~qsizetype(1), 64);
    int zerosEven = 0, zerosOdd = 0;
    for (qsizetype i = 0; i < head; ++i)
        if (file[i] == 0)
            ++(i % 2 ? zerosOdd : zerosEven);
    const bool utf16Zeros = head >= 2 && (zerosOdd == head / 2 || zerosEven == head / 2);
    if (utf16Mark || utf16Zeros)
        return {1, QStringLiteral("it is saved as UTF-16 (\"Unicode\"), not as UTF-8 text")};
    const qsizetype from = file.startsWith(kByteOrderMark) ? kByteOrderMark.size() : 0;
    int line = 1;
    for (qsizetype start = from; start < file.size(); ++line) {
        qsizetype end = file.indexOf('\n', start);
        if (end < 0)
            end = file.size();
        const QByteArray text = file.mid(start, end - start);
        for (const char c : text) {
            const uchar u = uchar(c);
            if ((u < 0x20 && u != '\t' && u != '\r' && u != '\v' && u != '\f') || u == 0x7F)
                return {line, QStringLiteral("it holds a control character (byte %1), as a binary file does, not "
                                             "text")
                                  .arg(u, 2, 16, QLatin1Char('0'))};
        }
        QStringDecoder decode(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        (void)QString(decode(text));
        if (decode.hasError())
            return {line, QStringLiteral("it holds bytes that are not UTF-8 text (another encoding, or a binary file)")};
        start = end + 1;
    }
    return {};
}

} // namespace

SettingsFile::Lookup SettingsFile::readIni(const QByteArray& file, const QString& section, const QString& key)
{
    Lookup l;
    // A file saved in another form is read by the library as something else than was written
    // (UTF-16 as no setting at all): it gives no setting, and says where.
    const NotText notText = notTextIn(file);
    if (notText.line > 0) {
        l.state = Lookup::Unreadable;
        l.line = notText.line;
        l.notText = notText.what;
        return l;
    }
    const QString wanted = section.compare(kGeneral, Qt::CaseInsensitive) == 0 ? key : section + u'/' + key;
    // The lines, in the file's order: the last line of each spelling of the key, and any line that
    // holds the key's name but cannot be read as a line of its own.
    QString current;   // the section's path and "/", empty in General
    QString spelling;  // the key as written on the last line that sets it
    for (const IniLine& line : iniLines(file)) {
        const QByteArray text = file.mid(line.begin, line.end - line.begin);
        if (text.startsWith('[')) {
            const qsizetype close = text.indexOf(']');
            const QString name = iniPath(text.mid(1, (close < 0 ? text.size() : close) - 1));
            current = name.compare(kGeneral, Qt::CaseInsensitive) == 0 ? QString() : name + u'/';
            continue;
        }
        const bool holdsKey = QString::fromUtf8(text).contains(key, Qt::CaseInsensitive);
        // The key followed by a blank where its '=' belongs ("AccessCode $argon2id$v=19..."): the
        // library would read another key of the value's first part.
        const QString named = line.equals < 0 ? QString() : iniPath(file.mid(line.begin, line.equals - line.begin));
        const QString last = named.mid(named.lastIndexOf(u'/') + 1);
        const bool keyThenBlank = last.size() > key.size() && last.startsWith(key, Qt::CaseInsensitive) &&
                                  (last[key.size()] == u' ' || last[key.size()] == u'\t');
        if (holdsKey && (line.equals < 0 || line.lastLine > line.firstLine || line.openQuote || keyThenBlank)) {
            l.state = Lookup::Unreadable;
            l.line = line.firstLine;
            l.lineText = lineText(file, line.firstLine);
            return l;
        }
        if (line.equals < 0)
            continue;
        const QString name = current + iniPath(file.mid(line.begin, line.equals - line.begin));
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            spelling = name;
    }
    if (spelling.isEmpty())
        return l;
    // The value as QSettings itself reads it, from a copy of the bytes already read: the
    // reader opens nothing but the regular file it was given.
    QTemporaryFile copy(QDir::tempPath() + QStringLiteral("/corvandel-settings-XXXXXX.ini"));
    if (!copy.open() || copy.write(file) != file.size() || !copy.flush()) {
        l.state = Lookup::Unreadable;
        return l;
    }
    const QSettings ini(copy.fileName(), QSettings::IniFormat);
    // Every section is taken in first: a key read from another section than its own ([General]
    // with Test\AccessCode=) is found by value() only once they all are.
    if (!ini.allKeys().contains(spelling)) {
        l.state = Lookup::Unreadable;   // written so that the library reads it otherwise
        return l;
    }
    const QVariant v = ini.value(spelling);
    l.state = Lookup::Set;
    if (v.typeId() == QMetaType::QStringList) {
        const QStringList parts = v.toStringList();
        l.parts = int(parts.size());
        l.value = parts.join(u',');
    } else if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
        l.value = v.toString();
    }
    l.asWritten = l.value;
    return l;
}

SettingsFile::Lookup SettingsFile::lookupIni(const QString& section, const QString& key) const
{
    QByteArray file;
    try {
        file = readFileBytes(path_, kMaxBytes);
    } catch (const RuntimeError&) {
        Lookup l;
        l.state = absent() ? Lookup::NotSet : Lookup::Unreadable;
        return l;
    }
    return readIni(file, section, key);
}

std::optional<QString> SettingsFile::value(const QString& section, const QString& key) const
{
    const Lookup l = lookup(section, key);
    return l.state == Lookup::Set ? std::optional<QString>(l.value) : std::nullopt;
}

void SettingsFile::setValue(const QString& section, const QString& key, const QString& value, bool waitForLock,
                            const std::function<bool()>& wanted) const
{
    QDir().mkpath(QFileInfo(path_).absolutePath());
    // Another program of the pair may be writing the same file: one change at a time, each
    // waited for on the job layer while the window draws (FileLocked after far too long).
    const QString lockPath = path_ + QStringLiteral(".lock");
    const LockFile lock(lockPath, waitForLock);
    if (wanted && !wanted())
        return;
    QByteArray file;
    if (entryExists(path_)) {
        try {
            file = readFileBytes(path_, kMaxBytes);
        } catch (const RefusedFile&) {
            throw RuntimeError(err::PathFileAccessError);
        }
    }
    if (find(file, section, key) == value)
        return;
    writeFileAtomically(path_, withValue(file, section, key, value));
}

} // namespace rt
