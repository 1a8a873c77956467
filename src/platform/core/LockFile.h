#pragma once
// A lock file: a small file whose holder keeps it open under an advisory lock of the system
// (flock). The system gives the lock up when the holder's process ends in any way, so a file
// that no process holds is stale, whatever it says and however old it looks (no clock is
// consulted). The file names its holder: user, machine, process, the time it was taken. On a
// file system that keeps no such locks the text decides: a process of this machine holds while
// it runs, one of another machine is taken to hold.

#include <QString>

namespace velm {

class LockFile {
public:
    struct Holder {
        QString user;
        QString host;
        qint64 process = 0;
        QString since;  // local time as the holder wrote it, for people only
        // "user=..\nhost=..\nprocess=..\nsince=..\n"; unknown lines and garbage are skipped.
        QByteArray text() const;
        static Holder parse(const QByteArray& text);
        // This process for `user`, now.
        static Holder current(const QString& user);
    };

    enum class State {
        Free,        // no file, or one no process holds (stale)
        Held,        // another holder keeps it (holder() tells who, as far as the file says)
        Unreadable,  // the file is there but cannot be opened: no one can tell
        NotWritable, // (take only) no file can be made there: a missing or read-only folder
    };

    LockFile() = default;
    ~LockFile() { release(); }
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // What is at `path`; the holder's text where it could be read. It takes nothing.
    static State inspect(const QString& path, Holder* holder = nullptr);

    // Removes the file at `path` when no process holds it (a stale lock), never one that a
    // holder is taking at that moment; true when it was removed.
    static bool removeIfStale(const QString& path);

    // Takes the lock at `path` for `me`: a stale file is taken over. Free when it is now held
    // by this object (until release()); otherwise what stands in the way, with the holder.
    State take(const QString& path, const Holder& me, Holder* holder = nullptr);
    bool held() const { return fd_ >= 0; }
    const QString& path() const { return path_; }
    // Removes the file and gives up the lock; nothing when nothing is held.
    void release();

private:
    int fd_ = -1;
    QString path_;
};

}  // namespace velm
