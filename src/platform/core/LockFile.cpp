#include "platform/core/LockFile.h"

#include "platform/core/ProcessInfo.h"

#include <QDateTime>
#include <QFile>
#include <QList>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velm {

namespace {

QByteArray native(const QString& path) { return QFile::encodeName(path); }

// At most the first 4 KB: a lock file is a few lines; a bigger one is garbage.
QByteArray readAll(int fd)
{
    QByteArray out(4096, Qt::Uninitialized);
    const ssize_t n = ::pread(fd, out.data(), std::size_t(out.size()), 0);
    out.truncate(n > 0 ? qsizetype(n) : 0);
    return out;
}

// The descriptor still names the file at `path` (a holder that ended may have removed it
// between our open and our lock).
bool stillThere(int fd, const QString& path)
{
    struct stat a {}, b {};
    return ::fstat(fd, &a) == 0 && ::stat(native(path).constData(), &b) == 0 && a.st_dev == b.st_dev
        && a.st_ino == b.st_ino;
}

// A file system that keeps no locks (some network file systems): the holder's text decides.
// A process of this machine holds while it runs; one of another machine cannot be asked and
// is taken to hold; a text that names no one holds nothing.
bool noLocksHere(int err) { return err == ENOLCK || err == EOPNOTSUPP || err == ENOTSUP || err == EINVAL; }

bool holdsByText(const LockFile::Holder& h)
{
    if (h.host.isEmpty() || h.process <= 0)
        return false;
    if (h.host != ProcessInfo::hostName())
        return true;
    return h.process != ProcessInfo::currentId() && ProcessInfo::isAlive(h.process);
}

}  // namespace

QByteArray LockFile::Holder::text() const
{
    auto clean = [](QString s) { return s.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' ')).toUtf8(); };
    return "user=" + clean(user) + "\nhost=" + clean(host) + "\nprocess=" + QByteArray::number(process) + "\nsince="
        + clean(since) + "\n";
}

LockFile::Holder LockFile::Holder::parse(const QByteArray& text)
{
    Holder h;
    for (const QByteArray& line : text.split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        const QByteArray key = line.left(eq);
        const QString value = QString::fromUtf8(line.mid(eq + 1)).trimmed();
        if (key == "user")
            h.user = value;
        else if (key == "host")
            h.host = value;
        else if (key == "process")
            h.process = value.toLongLong();
        else if (key == "since")
            h.since = value;
    }
    return h;
}

LockFile::Holder LockFile::Holder::current(const QString& user)
{
    return {user, ProcessInfo::hostName(), ProcessInfo::currentId(),
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))};
}

LockFile::State LockFile::inspect(const QString& path, Holder* holder)
{
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return errno == ENOENT ? State::Free : State::Unreadable;
    const Holder h = Holder::parse(readAll(fd));
    if (holder)
        *holder = h;
    const bool locked = ::flock(fd, LOCK_SH | LOCK_NB) == 0;
    const int err = errno;
    ::close(fd);
    if (!locked && noLocksHere(err))
        return holdsByText(h) ? State::Held : State::Free;
    return locked ? State::Free : State::Held;
}

bool LockFile::removeIfStale(const QString& path)
{
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    // Removed while this holds it, so that no one takes it in between; whoever opened it
    // meanwhile finds it gone and starts over.
    const bool removed = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && stillThere(fd, path)
        && ::unlink(native(path).constData()) == 0;
    ::close(fd);
    return removed;
}

LockFile::State LockFile::take(const QString& path, const Holder& me, Holder* holder)
{
    release();
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const int fd = ::open(native(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) {
            if (errno == EACCES || errno == EPERM || errno == ELOOP) {
                struct stat st {};
                return ::lstat(native(path).constData(), &st) == 0 ? State::Unreadable : State::NotWritable;
            }
            return State::NotWritable;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            const Holder h = Holder::parse(readAll(fd));
            if (holder)
                *holder = h;
            if (!noLocksHere(err) || holdsByText(h)) {
                ::close(fd);
                // Another process looking at the file (or removing it as stale) holds it only
                // for a moment: tried again shortly before it counts as held.
                if (err == EWOULDBLOCK && attempt + 1 < kAttempts) {
                    ::usleep(1000);
                    continue;
                }
                return err == EWOULDBLOCK || noLocksHere(err) ? State::Held : State::Unreadable;
            }
            // No locks here and the holder is gone: taken over by its text alone.
        }
        if (!stillThere(fd, path)) {
            ::close(fd);
            continue;
        }
        // Readable by everyone who may look into the folder: it names its holder, nothing more.
        // A lock whose text cannot be written still holds; others read its holder as unknown.
        // A new file is not truncated: ext4 writes a truncated file through to the disk when
        // it is closed, which would cost every start and end of a session a wait for the disk.
        const QByteArray text = me.text();
        struct stat st {};
        ::fchmod(fd, 0644);
        if (::fstat(fd, &st) == 0 && (st.st_size == 0 || ::ftruncate(fd, 0) == 0))
            (void)!::pwrite(fd, text.constData(), std::size_t(text.size()), 0);
        fd_ = fd;
        path_ = path;
        return State::Free;
    }
    return State::Held;
}

void LockFile::release()
{
    if (fd_ < 0)
        return;
    // Removed while it is still held: whoever opens it after this finds it gone and starts over.
    if (stillThere(fd_, path_))
        ::unlink(native(path_).constData());
    ::close(fd_);
    fd_ = -1;
    path_.clear();
}

}  // namespace velm
