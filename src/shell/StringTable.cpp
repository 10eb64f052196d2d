#include "shell/StringTable.h"

#include "formats/ExerciseFile.h"

#include "runtime/FileAccess.h"
#include "runtime/Jobs.h"

#include <QHash>

// Every *.txt file under :/strings is one part of the table. A line is
//   id<TAB>"text"
// with the text between the first and the last double quote, so blanks at either end
// survive; \r, \n, \t and \\ stand for CR, LF, tab and backslash. Empty lines and lines
// starting with '#' are ignored.

// The resources live in a static library; registering them here keeps them linked in.
static void ensureResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(strings);
        Q_INIT_RESOURCE(images);
        return true;
    }();
    (void)registered;
}

namespace {

QString unescape(QStringView s)
{
    if (!s.contains(u'\\'))
        return s.toString();
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c != u'\\' || i + 1 == s.size()) {
            out += c;
            continue;
        }
        const QChar n = s[++i];
        if (n == u'r')
            out += u'\r';
        else if (n == u'n')
            out += u'\n';
        else if (n == u't')
            out += u'\t';
        else
            out += n;
    }
    return out;
}

void parseInto(QHash<int, QString>& table, const QString& content)
{
    for (QStringView line : QStringView(content).tokenize(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype tab = line.indexOf(u'\t');
        if (tab <= 0)
            continue;
        bool ok = false;
        const int id = line.left(tab).trimmed().toInt(&ok);
        if (!ok)
            continue;
        QStringView rest = line.mid(tab + 1);
        const qsizetype first = rest.indexOf(u'"');
        const qsizetype last = rest.lastIndexOf(u'"');
        if (first >= 0 && last > first)
            rest = rest.mid(first + 1, last - first - 1);
        table.insert(id, unescape(rest));
    }
}

const QHash<int, QString>& table()
{
    static const QHash<int, QString> t = [] {
        ensureResources();
        QHash<int, QString> h;
        h.reserve(1024);
        const QString folder = QStringLiteral(":/strings");
        for (const QString& name : rt::resourceNames(folder, QStringLiteral(".txt")))
            parseInto(h, QString::fromUtf8(rt::resourceBytes(folder + u'/' + name)));
        return h;
    }();
    return t;
}

} // namespace

QString LoadResString(int id)
{
    return table().value(id);
}

void ReadStringsInBackground()
{
    rt::startInBackground([] { (void)table(); });
}

QString LangString(int baseId, int languageOffset)
{
    const QHash<int, QString>& t = table();
    // Only the four languages move an id: any other offset would land on another text.
    languageOffset = ExerciseFile::outputLanguage(languageOffset);
    if (languageOffset != 0) {
        const auto it = t.constFind(baseId + languageOffset);
        if (it != t.cend())
            return *it;
    }
    return t.value(baseId);
}

QPixmap LoadResPicture(int id)
{
    ensureResources();
    if (id >= 101 && id <= 107)
        return QPixmap(QStringLiteral(":/images/type%1.png").arg(id));
    if (id == 108)
        return QPixmap(QStringLiteral(":/images/bitmap108.png"));
    return QPixmap();
}

QCursor LoadResPointer()
{
    ensureResources();
    const QPixmap face(QStringLiteral(":/images/pointer.png"));
    return QCursor(face, face.width() / 2, face.height() / 2);
}

QIcon ProgramIcon()
{
    ensureResources();
    // Read as the PNG it is: an icon told its kind from the file would load every picture
    // format's plugin first to ask each.
    QIcon icon;
    icon.addPixmap(QPixmap(QStringLiteral(":/images/program.png"), "PNG"));
    return icon;
}

#include "shell/RORozoModule.h"

QString LangString(int baseId)
{
    return LangString(baseId, ExerciseFile::outputLanguage(RORozoModule.LanguageOffset));
}
