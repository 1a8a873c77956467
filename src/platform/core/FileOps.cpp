#include "platform/core/FileOps.h"

#include "platform/core/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace velm {

namespace {

using vberr::DiskFull;
using vberr::FileAlreadyExists;
using vberr::PathFileAccess;

struct PathFault {
    QString path;
    std::optional<FileOp> op;
    int error;
};

std::map<FileOp, std::pair<int, int>>& nextFaults()  // op -> (count, error)
{
    static std::map<FileOp, std::pair<int, int>> f;
    return f;
}

std::vector<PathFault>& pathFaults()
{
    static std::vector<PathFault> f;
    return f;
}

QString clean(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// Throws the injected fault for this operation, if any.
void checkFaults(FileOp op, std::initializer_list<QString> paths)
{
    auto& next = nextFaults();
    auto it = next.find(op);
    if (it != next.end() && it->second.first > 0) {
        const int number = it->second.second;
        if (--it->second.first == 0)
            next.erase(it);
        throw VbError(number);
    }
    for (const auto& f : pathFaults()) {
        if (f.op && *f.op != op)
            continue;
        for (const auto& p : paths)
            if (clean(p) == f.path)
                throw VbError(f.error);
    }
}

// Neither marked read-only (no write right for its owner) nor closed to this user.
bool writable(const QFileInfo& fi) { return (fi.permissions() & QFileDevice::WriteOwner) && fi.isWritable(); }

QByteArray native(const QString& path) { return QFile::encodeName(path); }

// The run-time error for a failed read, write or sync.
VbError ioError(int err) { return VbError(err == ENOSPC || err == EDQUOT ? DiskFull : PathFileAccess); }

// Closes a descriptor when the scope ends.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now; the errno of a failed close (0 when none): some file systems report a failed
    // write only there.
    int close()
    {
        const int rc = fd_ >= 0 ? ::close(fd_) : 0;
        fd_ = -1;
        return rc == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// Creates a new file beside `target` under a name no one else has (O_EXCL), with the mode a
// new file gets (0666 less the umask). Returns the descriptor, or -1 with errno set. The names
// need not be unguessable (the folder decides who may create files in it), only new: the
// process id, the time and a counter give them, without drawing on the system's entropy.
int createBeside(const QString& target, const QString& suffix, QString& tempPath)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 64; ++attempt) {
        const auto tick = std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
        const std::uint32_t tag = std::uint32_t(::getpid()) * 2654435761u ^ std::uint32_t(tick ^ (tick >> 32))
            ^ (counter.fetch_add(1) * 40503u);
        tempPath = target + QStringLiteral(".%1").arg(tag, 8, 16, QLatin1Char('0')) + suffix;
        const int fd = ::open(native(tempPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Copies the rest of `in` to `out`; 0 or the errno of the failure. The kernel moves the data
// where it can (copy_file_range, no round trip through this process); else read and write.
// `early`: each piece is handed to the disk at once, so that a later sync has less to wait for.
int copyData(int in, int out, bool early)
{
    const std::size_t piece = early ? std::size_t(8) << 20 : std::size_t(1) << 30;
    for (off_t done = 0;;) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, piece, 0);
        if (n > 0) {
            if (early)
                ::sync_file_range(out, done, n, SYNC_FILE_RANGE_WRITE);
            done += n;
            continue;
        }
        if (n == 0 && done > 0)
            return 0;  // the end of the file
        if (n == 0)
            break;  // nothing copied: an empty file, or one the kernel cannot copy; see below
        if (errno == EINTR)
            continue;
        if (errno == ENOSYS || errno == EXDEV || errno == EINVAL || errno == EOPNOTSUPP || errno == EBADF
            || errno == EPERM)
            break;  // not for these files: the plain way from where it stopped
        return errno;
    }
    constexpr std::size_t size = std::size_t(1) << 20;
    const std::unique_ptr<char[]> buffer(new char[size]);
    for (;;) {
        const ssize_t n = ::read(in, buffer.get(), size);
        if (n == 0)
            return 0;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer.get() + done, std::size_t(n - done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            done += w;
        }
    }
}

// Makes a rename or creation in a folder durable. Some file systems cannot sync a folder;
// the rename itself has happened then, so that is not an error.
void syncFolder(const QString& folder)
{
    Fd dir(::open(native(folder.isEmpty() ? QStringLiteral(".") : folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0)
        return;
    if (::fsync(dir.get()) != 0 && errno != EINVAL && errno != EROFS)
        throw ioError(errno);
}

// Copies `source` into a new file beside `finalPath`, with the permissions of the file there
// (when there is one), on the disk when `durable`; returns the new file's path. Nothing is
// left behind when it fails.
QString copyBeside(const QString& source, const QString& finalPath, const QString& suffix, bool durable)
{
    Fd in(::open(native(source).constData(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0)
        throw VbError(errno == ENOENT ? vberr::FileNotFound : vberr::PermissionDenied);
    QString temp;
    Fd out(createBeside(finalPath, suffix, temp));
    if (out.get() < 0)
        throw VbError(errno == ENOSPC || errno == EDQUOT ? DiskFull : vberr::PermissionDenied);
    auto fail = [&](const VbError& e) {
        out.close();
        ::unlink(native(temp).constData());
        throw e;
    };
    if (const int err = copyData(in.get(), out.get(), durable))
        fail(ioError(err));
    struct stat old {};
    if (::stat(native(finalPath).constData(), &old) == 0 && ::fchmod(out.get(), old.st_mode & 07777) != 0)
        fail(VbError(vberr::PermissionDenied));
    if (durable && ::fdatasync(out.get()) != 0)
        fail(ioError(errno));
    if (const int err = out.close())
        fail(ioError(err));
    return temp;
}

}  // namespace

bool FileOps::fileExists(const QString& path)
{
    checkFaults(FileOp::Exists, {path});
    const QFileInfo fi(path);
    return !path.isEmpty() && fi.exists() && !fi.isDir();
}

bool FileOps::folderExists(const QString& path)
{
    checkFaults(FileOp::Exists, {path});
    return !path.isEmpty() && QFileInfo(path).isDir();
}

void FileOps::createFolder(const QString& path, bool ownerOnly)
{
    checkFaults(FileOp::CreateFolder, {path});
    const QFileInfo fi(path);
    if (path.isEmpty())
        throw VbError(vberr::PathNotFound);
    if (fi.exists())
        throw VbError(FileAlreadyExists);
    if (!QFileInfo(fi.absolutePath()).isDir())
        throw VbError(vberr::PathNotFound);
    // The permissions are given to mkdir itself, so the folder is never open to others.
    const bool made = ownerOnly
        ? QDir().mkdir(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)
        : QDir().mkdir(path);
    if (!made)
        throw VbError(vberr::PermissionDenied);
}

void FileOps::copyFile(const QString& source, const QString& target, bool overwrite, bool durable)
{
    checkFaults(FileOp::Copy, {source, target});
    const QFileInfo src(source), dst(target);
    if (!src.exists() || src.isDir())
        throw VbError(vberr::FileNotFound);
    if (!QFileInfo(dst.absolutePath()).isDir())
        throw VbError(vberr::PathNotFound);
    if (dst.isDir())
        throw VbError(vberr::PermissionDenied);
    if (dst.exists()) {
        if (!overwrite)
            throw VbError(FileAlreadyExists);
        if (!writable(dst))
            throw VbError(vberr::PermissionDenied);
    }
    // Written beside the target and renamed over it at the end: a failed copy leaves the
    // target as it was and no file behind.
    const QString finalPath = dst.absoluteFilePath();
    const QString temp = copyBeside(source, finalPath, QString(), durable);
    const int moved = overwrite
        ? std::rename(native(temp).constData(), native(finalPath).constData())
        : ::renameat2(AT_FDCWD, native(temp).constData(), AT_FDCWD, native(finalPath).constData(), RENAME_NOREPLACE);
    if (moved != 0) {
        const int err = errno;
        ::unlink(native(temp).constData());
        throw VbError(err == EEXIST ? FileAlreadyExists : err == EACCES || err == EPERM ? vberr::PermissionDenied : PathFileAccess);
    }
    if (durable)
        syncFolder(dst.absolutePath());
}

QString FileOps::createTemporary(const QString& besideOf)
{
    const QFileInfo dst(besideOf);
    if (!QFileInfo(dst.absolutePath()).isDir())
        throw VbError(vberr::PathNotFound);
    QString temp;
    Fd fd(createBeside(dst.absoluteFilePath(), QStringLiteral(".tmp"), temp));
    if (fd.get() < 0)
        throw VbError(errno == ENOSPC || errno == EDQUOT ? DiskFull : vberr::PermissionDenied);
    if (fd.close() != 0) {
        ::unlink(native(temp).constData());
        throw VbError(PathFileAccess);
    }
    return temp;
}

void FileOps::renameOver(const QString& source, const QString& target)
{
    checkFaults(FileOp::Replace, {source, target});
    const QFileInfo src(source), dst(target);
    if (!src.exists() || src.isDir())
        throw VbError(vberr::FileNotFound);
    if (!QFileInfo(dst.absolutePath()).isDir())
        throw VbError(vberr::PathNotFound);
    if (dst.isDir() || (dst.exists() && !writable(dst)))
        throw VbError(vberr::PermissionDenied);
    syncFile(source);
    if (std::rename(native(source).constData(), native(target).constData()) != 0) {
        const int err = errno;
        throw VbError(err == EACCES || err == EPERM || err == EBUSY ? vberr::PermissionDenied : PathFileAccess);
    }
    syncFolder(dst.absolutePath());
}

void FileOps::copyInto(const QString& source, const QString& target)
{
    Fd in(::open(native(source).constData(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0)
        throw VbError(errno == ENOENT ? vberr::FileNotFound : vberr::PermissionDenied);
    Fd out(::open(native(target).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    if (out.get() < 0)
        throw VbError(errno == ENOENT ? vberr::FileNotFound : vberr::PermissionDenied);
    if (const int err = copyData(in.get(), out.get(), true))
        throw ioError(err);
    if (::fdatasync(out.get()) != 0)
        throw ioError(errno);
    if (const int err = out.close())
        throw ioError(err);
}

void FileOps::syncFile(const QString& path)
{
    Fd fd(::open(native(path).constData(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        throw VbError(errno == ENOENT ? vberr::FileNotFound : vberr::PermissionDenied);
    // The data and what reading it back needs (size, block map); times and mode are not
    // waited for. A file whose data is on the disk already costs nothing here.
    if (::fdatasync(fd.get()) != 0)
        throw ioError(errno);
}

void FileOps::copyPermissions(const QString& source, const QString& target)
{
    struct stat st {};
    if (::stat(native(source).constData(), &st) == 0 && ::chmod(native(target).constData(), st.st_mode & 07777) != 0)
        throw VbError(vberr::PermissionDenied);
}

void FileOps::moveFile(const QString& source, const QString& target)
{
    checkFaults(FileOp::Move, {source, target});
    const QFileInfo src(source), dst(target);
    if (!src.exists() || src.isDir())
        throw VbError(vberr::FileNotFound);
    if (dst.exists() || dst.isSymLink())
        throw VbError(FileAlreadyExists);
    if (!QFileInfo(dst.absolutePath()).isDir())
        throw VbError(vberr::PathNotFound);
    if (!QFile::rename(source, target))
        throw VbError(vberr::PermissionDenied);
}

void FileOps::deleteFile(const QString& path, bool force)
{
    checkFaults(FileOp::Delete, {path});
    const QFileInfo fi(path);
    if (!fi.exists() || fi.isDir())
        throw VbError(vberr::FileNotFound);
    if (!force && !writable(fi))
        throw VbError(vberr::PermissionDenied);
    if (!QFile::remove(path))
        throw VbError(vberr::PermissionDenied);
}

bool FileOps::mayWrite(const QString& path) { return writable(QFileInfo(path)); }

qint64 FileOps::fileSize(const QString& path)
{
    checkFaults(FileOp::Size, {path});
    const QFileInfo fi(path);
    if (!fi.exists() || fi.isDir())
        throw VbError(vberr::FileNotFound);
    return fi.size();
}

QString FileOps::parentFolder(const QString& path)
{
    QString p = path;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    const int i = p.lastIndexOf(QLatin1Char('/'));
    if (i < 0 || p == QLatin1String("/"))
        return QString();
    return i == 0 ? QStringLiteral("/") : p.left(i);
}

QString FileOps::fileName(const QString& path)
{
    QString p = path;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    if (p == QLatin1String("/"))
        return QString();
    return p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
}

QString FileOps::baseName(const QString& path)
{
    const QString name = fileName(path);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot <= 0 ? name : name.left(dot);
}

void FileOps::failNext(FileOp op, int count, int errorNumber)
{
    if (count > 0)
        nextFaults()[op] = {count, errorNumber};
    else
        nextFaults().erase(op);
}

void FileOps::failForPath(const QString& path, std::optional<FileOp> op, int errorNumber)
{
    pathFaults().push_back({clean(path), op, errorNumber});
}

void FileOps::clearFaults()
{
    nextFaults().clear();
    pathFaults().clear();
}


void FileOps::checkFault(FileOp op, std::initializer_list<QString> paths) { checkFaults(op, paths); }

}  // namespace velm
