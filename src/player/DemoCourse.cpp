/*
 * Finds the demo course's texts, the type picture of an exercise path, the course folder, and the
 * file a course path names under that folder. Texts come from the string table unless a
 * `CourseTexts` scope has put its own table in place through `gTexts`.
 */
#include "player/DemoCourse.h"

#include "formats/ExerciseTypes.h"
#include "runtime/FileWaits.h"
#include "runtime/Installed.h"
#include "runtime/Services.h"
#include "shell/StringTable.h"
#include "runtime/PathText.h"


#include <memory>

namespace demo {

namespace {
const QHash<int, QString>* gTexts = nullptr;
} // namespace

QString text(int id) { return gTexts ? gTexts->value(id) : LoadResString(id); }

// The table it replaces is saved and put back by the destructor, so nested scopes must end in
// reverse order.
CourseTexts::CourseTexts(QHash<int, QString> texts) : texts_(std::move(texts)), previous_(gTexts) { gTexts = &texts_; }

CourseTexts::~CourseTexts() { gTexts = previous_; }

int numberIn(int id)
{
    bool ok = false;
    const int n = text(id).trimmed().toInt(&ok);
    // Text that is not a number, and any number of zero or less such as "-2", gives 0.
    return ok && n > 0 ? n : 0;
}

int typePicture(const QString& path)
{
    const ExerciseTypeInfo* type = typeOfPathExactly(path);
    return type ? type->picture : 0;
}

QString courseFolder()
{
    const QString program = rt::pathtext::folder(rt::pathtext::absolute(rt::System().programPath()));
    const QString installed = rt::installedDataFolder(program) + QStringLiteral("/corvandel");
    const QString programFolder = rt::withTrailingSeparator(program);
    // The callback writes its result through a shared pointer, and that result is read only when
    // the wait reports Done.
    const auto holding = std::make_shared<QString>();
    const rt::FileWait wait = rt::waitOnFiles(programFolder, [holding, program, installed] {
        *holding = rt::folderHolding(QStringLiteral("Exercises"), program, installed);
    });
    if (wait != rt::FileWait::Done)
        throw rt::NotReached(programFolder, wait);
    QString folder = *holding;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString fileUnder(const QString& folder, const QString& coursePath)
{
    QString relative = coursePath;
    relative.replace(u'\\', u'/');
    // "\Exercises\Unit1\fruit.QXP" becomes "Exercises/Unit1/fruit.QXP". Paths such as "a//b" or
    // "../x" then give an empty result.
    while (relative.startsWith(u'/'))
        relative.remove(0, 1);
    const QStringList parts = relative.split(u'/');
    if (relative.isEmpty())
        return QString();
    for (const QString& part : parts)
        if (part.isEmpty() || part == u"." || part == u"..")
            return QString();
    QString path = folder;
    if (!path.endsWith(u'/'))
        path += u'/';
    return rt::pathtext::shown(path + parts.join(u'/'));
}

} // namespace demo
