#include "quiz/AccessCode.h"

#include "runtime/Services.h"
#include "shell/TeacherPasswords.h"

namespace accesscode {

namespace {

// The hash of the code every copy starts with.
const char* const kDefaultHash =
    "$argon2id$v=19$m=19456,t=2,p=1$OZnwkbJOGyu+Bt+iONyjFA$IVduNzqrwZNoQIirIlObZ3e6mGvxpNV1+aICfAEqhHk";

} // namespace

QString storedHash()
{
    const QString setting = rt::GetSetting(QStringLiteral("Corvandel"), QStringLiteral("Test"),
                                           QStringLiteral("AccessCode"));
    return setting.isEmpty() ? QString::fromLatin1(kDefaultHash) : setting;
}

bool matches(const QString& typed) { return TeacherPasswords::matchesHash(storedHash(), typed); }

} // namespace accesscode
