/*
 * Takes the login name from the override or the system's user database, rejects names that cannot
 * serve as a folder, and upper-cases the rest for userName(). An override passes through the same
 * usable() check as a system name.
 */
#include "platform/core/UserInfo.h"

#include "platform/core/LocaleInfo.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace velm {

namespace {

std::optional<QString>& overrideName()
{
    static std::optional<QString> name;
    return name;
}

QString systemLoginName()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf() gives -1 when the system states no limit; 16384 bytes are used then.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd pw{};
    passwd* found = nullptr;
    // A return of 0 with found still null means that the user has no entry. The name points into
    // buffer, so it is converted before the buffer goes.
    if (getpwuid_r(geteuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QString();
}

// The name becomes a folder name: it must be one plain path component.
bool usable(const QString& name)
{
    // Trimming serves the blank test only; an accepted name keeps its outer spaces.
    return !name.trimmed().isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

}  // namespace

QString UserInfo::loginName()
{
    const QString name = overrideName() ? *overrideName() : systemLoginName();
    return usable(name) ? name : QString();
}

QString UserInfo::userName()
{
    const QString name = loginName();
    if (name.isEmpty())
        return QStringLiteral("UNBEK.");
    return LocaleInfo::current().locale().toUpper(name);
}

void UserInfo::setLoginNameOverride(std::optional<QString> name) { overrideName() = std::move(name); }

}  // namespace velm
