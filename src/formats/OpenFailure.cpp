#include "formats/OpenFailure.h"

#include "formats/TextFormat.h"
#include "runtime/TextFile.h"

#include <QFileInfo>

namespace openfailure {

namespace {

// Something of that name is there, but no regular file (the name of a link's target counts).
bool isThereButNoFile(const QString& path)
{
    // fileExists follows a link, so a dangling one counts as nothing there to open.
    return (rt::fileExists(path) || rt::dirExists(path)) && !rt::isRegularFile(path);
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
    const QFileInfo info(path);
    if (info.isSymLink())   // the link itself is there, what it points at is not
        return QStringLiteral("It is a link to a file that is not there.");
    if (!rt::dirExists(info.path()))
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
