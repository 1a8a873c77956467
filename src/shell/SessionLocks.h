#pragma once
// The locks of a session: one beside the user's working copy, so that one user runs one
// session at a time, and one in the project folder, so that other users who open the project
// learn that this session has it open. Both are lock files (LockFile): stale as soon as the
// process that held them is gone, and removed when the session ends.

#include "platform/core/LockFile.h"

#include <QString>
#include <QStringList>

namespace velm {

class SessionLocks {
public:
    // The session lock beside the working copy: "<working copy>.lock".
    static QString sessionLockPath(const QString& workingCopy);
    // Takes it for `user`; Free when it is this session's now (a stale one is taken over),
    // else what stands in the way (Held: `holder` names the running session).
    LockFile::State takeSession(const QString& workingCopy, const QString& user, LockFile::Holder* holder);

    // What the project folder says about other sessions on the project.
    struct Others {
        QStringList sessions;    // "<user> (<machine>)" of each session holding a lock there
        QStringList unreadable;  // names of lock files that cannot be read
        bool notWritable = false;  // this session could not put its own lock there
    };
    // Puts this session's lock into the project database's folder
    // ("<project database>.<user>@<machine>@<process>.lock"), removes the stale locks of
    // sessions that are gone, and reports the others.
    Others takeProject(const QString& projectDatabase, const QString& user);

    // Removes both locks (the session lock last: the working copy is settled by then).
    void release();

private:
    LockFile session_;
    LockFile project_;
};

}  // namespace velm
