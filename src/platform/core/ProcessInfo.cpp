#include "platform/core/ProcessInfo.h"

#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace velm {

qint64 ProcessInfo::currentId() { return qint64(::getpid()); }

QString ProcessInfo::hostName()
{
    const QString name = QSysInfo::machineHostName();
    return name.isEmpty() ? QStringLiteral("localhost") : name;
}

bool ProcessInfo::isAlive(qint64 id)
{
    if (id <= 0 || id != qint64(pid_t(id)))
        return false;
    // Signal 0 only asks: a process of another user answers EPERM, and is running.
    return ::kill(pid_t(id), 0) == 0 || errno == EPERM;
}

}  // namespace velm
