#include "quiz/AccessCode.h"

#include "runtime/Services.h"
#include "shell/TeacherPasswords.h"

namespace accesscode {

namespace {

// The hash of the code every copy starts with.
const char* const kDefaultHash =
    "$argon2id$v=19$m=19456,t=2,p=1$OZnwkbJOGyu+Bt+iONyjFA$IVduNzqrwZNoQIirIlObZ3e6mGvxpNV1+aICfAEqhHk";

const QString kApp = QStringLiteral("Corvandel");
const QString kSection = QStringLiteral("Test");
const QString kKey = QStringLiteral("AccessCode");

} // namespace

QString storedHash()
{
    if (!rt::HasSetting(kApp, kSection, kKey))
        return QString::fromLatin1(kDefaultHash);
    const QString setting = rt::GetSetting(kApp, kSection, kKey).trimmed();
    return TeacherPasswords::isHash(setting) ? setting : QString();
}

bool unusable() { return storedHash().isEmpty(); }

bool matches(const QString& typed)
{
    const QString hash = storedHash();
    return !hash.isEmpty() && TeacherPasswords::matchesHash(hash, typed);
}

QString unusableMessage()
{
    return QStringLiteral("The test access code set in this computer's settings ([Test] AccessCode) cannot be used, "
                          "so no test can be started.\rPlease tell your teacher.");
}

QString unusableTitle() { return QStringLiteral("Test Access Denied"); }

} // namespace accesscode
