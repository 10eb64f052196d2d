#include "quiz/AccessCode.h"

#include "runtime/PathText.h"
#include "runtime/Services.h"
#include "runtime/SettingsFile.h"
#include "shell/TeacherPasswords.h"

namespace accesscode {

namespace {

// The hash of the code every copy starts with.
const char* const kDefaultHash =
    "$argon2id$v=19$m=19456,t=2,p=1$OZnwkbJOGyu+Bt+iONyjFA$IVduNzqrwZNoQIirIlObZ3e6mGvxpNV1+aICfAEqhHk";

const QString kApp = QStringLiteral("Corvandel");
const QString kSection = QStringLiteral("Test");
const QString kKey = QStringLiteral("AccessCode");

// Where the code is set: the machine's settings, which no account can change, and only where
// they set none (one family computer) the account's own. A machine's settings file that cannot
// be read gives that state: the account's own code never stands in for the school's.
rt::SettingLookup codeSetting()
{
    const rt::SettingLookup machine = rt::LookUpMachineSetting(kApp, kSection, kKey);
    if (machine.state != rt::SettingLookup::NotSet)
        return machine;
    return rt::LookUpSetting(kApp, kSection, kKey);
}

} // namespace

QString storedHash()
{
    const rt::SettingLookup setting = codeSetting();
    switch (setting.state) {
    case rt::SettingLookup::NotSet:
        return QString::fromLatin1(kDefaultHash);
    case rt::SettingLookup::Unreadable:
        return QString();   // the school's code may be in it: never the built-in one
    case rt::SettingLookup::Set:
        break;
    }
    const QString hash = setting.value.trimmed();
    return TeacherPasswords::isHash(hash) ? hash : QString();
}

bool unusable() { return storedHash().isEmpty(); }

bool matches(const QString& typed)
{
    const QString hash = storedHash();
    return !hash.isEmpty() && TeacherPasswords::matchesHash(hash, typed);
}

QString unusableMessage()
{
    const rt::SettingLookup setting = codeSetting();
    QString store;
    const rt::SettingsFile::Lookup machine = rt::machineSetting(kApp, kSection, kKey, &store);
    if (machine.state == rt::SettingsFile::Lookup::Unreadable && !machine.notText.isEmpty())
        return QStringLiteral("The settings file %1 cannot be read as settings (line %2: %3), so the test "
                              "access code ([Test] AccessCode) cannot be used and no test can be started.\rPlease "
                              "tell your teacher.")
            .arg(rt::pathtext::shown(store))
            .arg(machine.line)
            .arg(machine.notText);
    if (machine.state == rt::SettingsFile::Lookup::Unreadable && machine.line > 0)
        return QStringLiteral("Line %1 of the settings file %2 (%3) cannot be read as a setting, so the test access "
                              "code ([Test] AccessCode) cannot be used and no test can be started.\rPlease tell "
                              "your teacher.")
            .arg(machine.line)
            .arg(rt::pathtext::shown(store), machine.lineText);
    if (setting.state == rt::SettingLookup::Unreadable)
        return QStringLiteral("The settings file %1 cannot be read, so the test access code ([Test] AccessCode) "
                              "cannot be used and no test can be started.\rPlease tell your teacher.")
            .arg(rt::pathtext::shown(setting.store));
    return QStringLiteral("The test access code set in this computer's settings ([Test] AccessCode) cannot be used, "
                          "so no test can be started.\rPlease tell your teacher.");
}

QString unusableTitle() { return QStringLiteral("Test Access Denied"); }

} // namespace accesscode
