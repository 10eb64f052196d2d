#include "player/DemoCourse.h"

#include "runtime/Services.h"
#include "shell/StringTable.h"

#include <QDir>
#include <QFileInfo>

namespace demo {

namespace {
const QHash<int, QString>* gTexts = nullptr;
} // namespace

QString text(int id) { return gTexts ? gTexts->value(id) : LoadResString(id); }

CourseTexts::CourseTexts(QHash<int, QString> texts) : texts_(std::move(texts)), previous_(gTexts) { gTexts = &texts_; }

CourseTexts::~CourseTexts() { gTexts = previous_; }

int numberIn(int id)
{
    bool ok = false;
    const int n = text(id).trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

int typePicture(const QString& path)
{
    static const struct {
        const char* ending;
        int picture;
    } kPictures[] = {{"QXL", 101}, {"QXP", 102}, {"QXS", 103}, {"QSS", 104},
                     {"QXD", 105}, {"QTX", 106}, {"QXM", 107}};
    const QString ending = path.right(3);
    for (const auto& p : kPictures)
        if (ending == QLatin1String(p.ending))
            return p.picture;
    return 0;
}

QString courseFolder()
{
    const QString program = rt::System().programPath();
    QString folder = QFileInfo(program).absolutePath();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString fileUnder(const QString& folder, const QString& coursePath)
{
    QString relative = coursePath;
    relative.replace(u'\\', u'/');
    while (relative.startsWith(u'/'))
        relative.remove(0, 1);
    const QStringList parts = relative.split(u'/');
    if (relative.isEmpty())
        return QString();
    for (const QString& part : parts)
        if (part.isEmpty() || part == u"." || part == u"..")
            return QString();
    QString path = folder;
    if (!path.endsWith(u'/') && !path.endsWith(QDir::separator()))
        path += u'/';
    return QDir::toNativeSeparators(path + parts.join(u'/'));
}

} // namespace demo
