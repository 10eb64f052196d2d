#include "formats/OpenFailure.h"

#include "formats/TextFormat.h"
#include "runtime/FileWaits.h"
#include "runtime/TextFile.h"
#include "runtime/PathText.h"


#include <functional>
#include <memory>

namespace openfailure {

namespace {

// What `look` (which owns all it touches) says of `path`, asked on the job layer: the file may
// lie on a share that stalls. `otherwise` when it gives no answer.
template <typename T>
T lookAt(const QString& path, std::function<T()> look, T otherwise)
{
    const auto answer = std::make_shared<T>(otherwise);
    return rt::runOnFiles(path, [answer, look = std::move(look)] { *answer = look(); }) ? *answer : otherwise;
}

// Something of that name is there, but no regular file (the name of a link's target counts).
bool isThereButNoFile(const QString& path)
{
    // fileExists follows a link, so a dangling one counts as nothing there to open.
    return lookAt<bool>(
        path, [path] { return (rt::fileExists(path) || rt::dirExists(path)) && !rt::isRegularFile(path); }, false);
}

} // namespace

QString title() { return QStringLiteral("Cannot open exercise."); }

bool isRefusal(const rt::RuntimeError& e)
{
    switch (e.number()) {
    case rt::err::FileNotFound:
    case rt::err::PathNotFound:
    case rt::err::DeviceUnavailable:
        return false;
    default:
        return true;
    }
}

QString reason(const rt::RuntimeError& e, const QString& path)
{
    // A share that gave no answer is not asked again.
    if (dynamic_cast<const rt::NotReached*>(&e))
        return e.description();
    if (isThereButNoFile(path))
        return QStringLiteral("It is a folder, a pipe or a device, not an exercise file.");
    if (dynamic_cast<const textfmt::DamagedFile*>(&e))
        return e.description();
    if (const auto* refused = dynamic_cast<const rt::RefusedFile*>(&e);
        refused && refused->why() == rt::RefusedFile::TooLarge)
        return QStringLiteral("This file is too large to be an exercise file.");
    switch (e.number()) {
    case rt::err::InputPastEndOfFile:
    case rt::err::TypeMismatch:
    case rt::err::SubscriptOutOfRange:
    case rt::err::Overflow:
        return QStringLiteral("This exercise file is damaged.");
    case rt::err::PathFileAccessError:
        return QStringLiteral("It may not be read from here: its permissions do not allow it.");
    case rt::err::PermissionDenied:
        return QStringLiteral("Another program is using it.");
    default:
        return e.description();
    }
}

QString missingReason(const QString& path)
{
    enum Missing { Link, Folder, File };
    const Missing missing = lookAt<Missing>(
        path,
        [path] {
            if (!rt::whereLinkLeads(path).isEmpty())   // the link itself is there, what it points at is not
                return Link;
            return rt::dirExists(rt::pathtext::folder(path)) ? File : Folder;
        },
        File);
    if (missing == Link)
        return QStringLiteral("It is a link to a file that is not there.");
    if (missing == Folder)
        return QStringLiteral("Its folder is not there.");
    return QStringLiteral("There is no file of that name.");
}

QString prompt(const QString& fileName, const QString& reason)
{
    QString text = fileName + QStringLiteral(" could not be opened.");
    if (!reason.isEmpty())
        text += QStringLiteral("\r\r") + reason;
    return text;
}

} // namespace openfailure
