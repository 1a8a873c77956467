/*
 * Takes and releases a session's two lock files and reports who else has the project open.
 * takeProject() puts down its own lock first and then goes through the locks beside the database,
 * so sessions that start together can see each other.
 */
#include "shell/SessionLocks.h"

#include "platform/core/FileOps.h"
#include "platform/core/ProcessInfo.h"
#include "shell/WorkingCopy.h"

#include <QDir>

namespace velm {

namespace {

const QLatin1String kLockSuffix(".lock");

}  // namespace

QString SessionLocks::sessionLockPath(const QString& workingCopy) { return workingCopy + kLockSuffix; }

LockFile::State SessionLocks::takeSession(const QString& workingCopy, const QString& user, LockFile::Holder* holder)
{
    return session_.take(sessionLockPath(workingCopy), LockFile::Holder::current(user), holder);
}

SessionLocks::Others SessionLocks::takeProject(const QString& projectDatabase, const QString& user)
{
    Others others;
    // The name carries who holds it, as the temporary files of saves do.
    const QString own = WorkingCopy::temporaryPrefix(projectDatabase) + kLockSuffix;
    const QString folder = FileOps::parentFolder(projectDatabase);
    // The lock is tried in any case; a failure counts as not writable only when the folder exists.
    others.notWritable =
        project_.take(own, LockFile::Holder::current(user)) != LockFile::State::Free && FileOps::folderExists(folder);

    const QString lead = FileOps::fileName(projectDatabase) + QLatin1Char('.');
    const QStringList names =
        QDir(folder).entryList({lead + QStringLiteral("*") + kLockSuffix}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names) {
        const QString path = folder + QLatin1Char('/') + name;
        // This session's own lock matches the pattern too and must not be reported as another
        // session.
        if (project_.held() && path == project_.path())
            continue;
        LockFile::Holder holder;
        switch (LockFile::inspect(path, &holder)) {
        case LockFile::State::Free:
            LockFile::removeIfStale(path);  // its session is gone
            break;
        case LockFile::State::Held: {
            // A lock whose text is garbage still names its holder in its file name.
            const QStringList parts = name.mid(lead.size()).chopped(kLockSuffix.size()).split(QLatin1Char('@'));
            const QString who = !holder.user.isEmpty() ? holder.user : parts.value(0, QStringLiteral("?"));
            const QString where = !holder.host.isEmpty() ? holder.host : parts.value(1, QStringLiteral("?"));
            others.sessions << who + QStringLiteral(" (") + where + QLatin1Char(')');
            break;
        }
        case LockFile::State::Unreadable:
        case LockFile::State::NotWritable:
            others.unreadable << name;
            break;
        }
    }
    return others;
}

void SessionLocks::release()
{
    project_.release();
    session_.release();
}

}  // namespace velm
