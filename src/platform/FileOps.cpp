/*
 * Wraps Qt's file functions so that failures surface as numbered run-time errors. Each operation
 * that touches the disk first asks checkFaults() whether a failure was planted for it, then tests
 * its preconditions in a fixed order, which decides the error reported when several apply, and
 * only then acts. Planted failures live in two shared stores, one counted per operation and one
 * per path, and stay until they are used up or cleared. The path text functions at the end use
 * neither the disk nor these stores.
 */
#include "platform/FileOps.h"

#include "platform/LocaleInfo.h"
#include "platform/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <initializer_list>
#include <map>
#include <vector>

namespace velm {

namespace {

constexpr int FileAlreadyExists = 58;
constexpr int PathFileAccess = 75;

// Without an op the entry matches every operation. The path is stored in the form clean() gives,
// and lookups compare against that form.
struct PathFault {
    QString path;
    std::optional<FileOp> op;
    int error;
};

// A local static is built on first use, so it does not depend on the order in which globals are
// initialised.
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

// Makes different spellings of a path comparable: with /a as working directory, "b/../c.mdb"
// becomes "/a/c.mdb". Symbolic links are not resolved.
QString clean(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

VbError error(int number)
{
    const bool en = LocaleInfo::current().sprache() == 1;
    switch (number) {
    case FileAlreadyExists: return VbError(number, en ? "File already exists" : "Datei existiert bereits");
    case PathFileAccess: return VbError(number, en ? "Path/File access error" : "Fehler beim Zugriff auf Pfad/Datei");
    default: return VbError(number);
    }
}

// Throws the injected fault for this operation, if any.
void checkFaults(FileOp op, std::initializer_list<QString> paths)
{
    auto& next = nextFaults();
    auto it = next.find(op);
    // The count drops before the throw. With a count of 2 the first call leaves 1, the second
    // removes the entry and the third gets through.
    if (it != next.end() && it->second.first > 0) {
        const int number = it->second.second;
        if (--it->second.first == 0)
            next.erase(it);
        throw error(number);
    }
    // These entries are not used up, and for a copy or move a match on either source or target is
    // enough.
    for (const auto& f : pathFaults()) {
        if (f.op && *f.op != op)
            continue;
        for (const auto& p : paths)
            if (clean(p) == f.path)
                throw error(f.error);
    }
}

// Tests the owner's write bit, not whether the current user could really write.
bool writable(const QFileInfo& fi) { return fi.permissions() & QFileDevice::WriteOwner; }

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
        throw error(vberr::PathNotFound);
    // A plain file of the same name raises error 58 as well.
    if (fi.exists())
        throw error(FileAlreadyExists);
    if (!QFileInfo(fi.absolutePath()).isDir())
        throw error(vberr::PathNotFound);
    // The permissions are given to mkdir itself, so the folder is never open to others.
    const bool made = ownerOnly
        ? QDir().mkdir(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)
        : QDir().mkdir(path);
    if (!made)
        throw error(vberr::PermissionDenied);
}

void FileOps::copyFile(const QString& source, const QString& target, bool overwrite)
{
    checkFaults(FileOp::Copy, {source, target});
    const QFileInfo src(source), dst(target);
    if (!src.exists() || src.isDir())
        throw error(vberr::FileNotFound);
    if (!QFileInfo(dst.absolutePath()).isDir())
        throw error(vberr::PathNotFound);
    if (dst.isDir())
        throw error(vberr::PermissionDenied);
    if (dst.exists()) {
        if (!overwrite)
            throw error(FileAlreadyExists);
        if (!writable(dst))
            throw error(vberr::PermissionDenied);
    }
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw error(vberr::PermissionDenied);
    // Written beside the target and renamed over it at the end: a failed copy leaves the
    // target as it was.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        throw error(vberr::PermissionDenied);
    char buffer[1 << 16];
    // Copies in pieces of 64 KiB: 150000 bytes take reads of 65536, 65536 and 18928, and the next
    // read returns 0 and ends the loop.
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0)
            throw error(PathFileAccess);
        if (n == 0)
            break;
        if (out.write(buffer, n) != n)
            throw error(PathFileAccess);
    }
    // Only commit() puts the new content in place. A throw in the loop destroys `out` uncommitted,
    // and QSaveFile then discards its temporary file.
    if (!out.commit())
        throw error(PathFileAccess);
}

void FileOps::moveFile(const QString& source, const QString& target)
{
    checkFaults(FileOp::Move, {source, target});
    const QFileInfo src(source), dst(target);
    if (!src.exists() || src.isDir())
        throw error(vberr::FileNotFound);
    // exists() follows links and is false for a dangling one, so the link itself is tested too.
    if (dst.exists() || dst.isSymLink())
        throw error(FileAlreadyExists);
    if (!QFileInfo(dst.absolutePath()).isDir())
        throw error(vberr::PathNotFound);
    if (!QFile::rename(source, target))
        throw error(vberr::PermissionDenied);
}

void FileOps::deleteFile(const QString& path, bool force)
{
    checkFaults(FileOp::Delete, {path});
    const QFileInfo fi(path);
    if (!fi.exists() || fi.isDir())
        throw error(vberr::FileNotFound);
    // On Unix, removing a file depends on the rights of its folder, so a read-only file has to be
    // refused explicitly.
    if (!force && !writable(fi))
        throw error(vberr::PermissionDenied);
    if (!QFile::remove(path))
        throw error(vberr::PermissionDenied);
}

qint64 FileOps::fileSize(const QString& path)
{
    checkFaults(FileOp::Size, {path});
    const QFileInfo fi(path);
    if (!fi.exists() || fi.isDir())
        throw error(vberr::FileNotFound);
    return fi.size();
}

QString FileOps::parentFolder(const QString& path)
{
    QString p = path;
    // Trailing slashes are dropped first, so "/a/b/" gives "/a". The size test keeps a lone "/"
    // intact.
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
    // Without a slash lastIndexOf() gives -1, and mid(0) returns the whole text.
    return p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
}

QString FileOps::baseName(const QString& path)
{
    const QString name = fileName(path);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // A missing dot (-1) or a leading one (0) leaves the name whole: ".profile" stays as it is,
    // while "a.tar.gz" becomes "a.tar".
    return dot <= 0 ? name : name.left(dot);
}

void FileOps::failNext(FileOp op, int count, int errorNumber)
{
    // A new call replaces the count still pending for this operation and does not add to it.
    if (count > 0)
        nextFaults()[op] = {count, errorNumber};
    else
        nextFaults().erase(op);
}

void FileOps::failForPath(const QString& path, std::optional<FileOp> op, int errorNumber)
{
    // Entries pile up, and the first one that matches decides the error number.
    pathFaults().push_back({clean(path), op, errorNumber});
}

void FileOps::clearFaults()
{
    nextFaults().clear();
    pathFaults().clear();
}

}  // namespace velm
