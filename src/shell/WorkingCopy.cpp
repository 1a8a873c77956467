#include "shell/WorkingCopy.h"

#include "platform/db/Connection.h"
#include "platform/db/ConnectionCore.h"
#include "platform/core/FileOps.h"
#include "platform/db/JetCollation.h"
#include "platform/core/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace velm {

namespace {

QString absolute(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

QString journalOf(const QString& database) { return database + QStringLiteral("-journal"); }

VbError databaseError(const QString& path, const QString& what, sqlite3* db, int rc)
{
    const QString msg = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    return VbError(vberr::DatabaseError,
                   QStringLiteral("Datenbank \"%1\": %2 (%3).").arg(QDir::toNativeSeparators(path), what, msg));
}

// A database handle of our own, closed when the scope ends.
class Handle {
public:
    Handle() = default;
    ~Handle() { sqlite3_close_v2(db_); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    // Opens an existing file (never creates one); the engine's result code.
    int open(const QString& path)
    {
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db_, 1);
            sqlite3_busy_timeout(db_, 30000);
        }
        return rc;
    }
    int exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
    sqlite3* get() const { return db_; }
    void close()
    {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

// A database file with a rollback journal beside it was left in the middle of a write. The
// engine puts such a file back as it was before that write when it next opens it, and would
// just as well apply the journal to another file that takes the name. Opens the file once, so
// that the journal is played back and goes; true when no journal is left.
bool settle(const QString& database)
{
    if (!QFileInfo::exists(journalOf(database)))
        return true;
    if (QFileInfo(database).size() > 0) {
        Handle h;
        if (h.open(database) == SQLITE_OK)
            h.exec("SELECT count(*) FROM sqlite_master");
    }
    return !QFileInfo::exists(journalOf(database));
}

void removeQuietly(const QString& database)
{
    QFile::remove(database);
    QFile::remove(journalOf(database));
}

// A project name as part of a plain file name: letters, digits, '.', '-' and '_' stay, every
// other character becomes '_'; no leading dot (no hidden file, no "..").
QString fileNamePart(const QString& name)
{
    QString out;
    for (const QChar c : name)
        out += c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('_')
            ? c
            : QLatin1Char('_');
    while (out.startsWith(QLatin1Char('.')))
        out.remove(0, 1);
    out.truncate(64);
    return out.isEmpty() ? QStringLiteral("UNBEKANNT") : out;
}

void writeMarker(const QString& workingCopy, const QString& projectDatabase)
{
    const QString marker = WorkingCopy::markerPath(workingCopy);
    const QString temp = marker + QStringLiteral(".new");
    QFile f(temp);
    const QByteArray line = projectDatabase.toUtf8() + '\n';
    const bool written = f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(line) == line.size() && f.flush();
    f.close();
    if (!written || std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(marker).constData()) != 0) {
        // A marker must never name a project the copy was not made from.
        QFile::remove(temp);
        QFile::remove(marker);
        throw VbError(vberr::PathFileAccess);
    }
}

// Removes a working copy's marker; 75 when one stays.
void removeMarker(const QString& workingCopy)
{
    const QString marker = WorkingCopy::markerPath(workingCopy);
    if (!QFile::remove(marker) && QFileInfo::exists(marker))
        throw VbError(vberr::PathFileAccess);
}

// Keeps the project database's permissions for the file that replaces it.
void takePermissions(const QString& from, const QString& to)
{
    struct stat st {};
    if (::stat(QFile::encodeName(from).constData(), &st) == 0
        && ::chmod(QFile::encodeName(to).constData(), st.st_mode & 07777) != 0)
        throw VbError(vberr::PermissionDenied);
}

// A complete, consistent copy of the database open on `cnnX`, in a new file beside `besideOf`,
// on the disk; returns its path.
QString snapshot(Connection& cnnX, const QString& besideOf)
{
    sqlite3* db = cnnX.core()->require();
    if (cnnX.transactionDepth() > 0 || !sqlite3_get_autocommit(db))
        throw VbError(vberr::DatabaseError,
                      QStringLiteral("Datenbank \"%1\": Sicherung während einer offenen Transaktion nicht möglich.")
                          .arg(QDir::toNativeSeparators(cnnX.path())));
    // The engine's backup writes a consistent copy whatever the journal mode. The new file
    // needs no journal and no syncs of the engine's: it has no name anyone opens until it is
    // complete and on the disk (one sync of our own). Its pages are handed to the disk in
    // pieces as they are written, so that the final sync waits for little.
    const QString temp = FileOps::createTemporary(besideOf);
    try {
        Handle dest;
        int rc = dest.open(temp);
        if (rc == SQLITE_OK)
            rc = dest.exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA locking_mode=EXCLUSIVE;");
        const int fd = ::open(QFile::encodeName(temp).constData(), O_RDONLY | O_CLOEXEC);
        if (rc == SQLITE_OK) {
            sqlite3_backup* b = sqlite3_backup_init(dest.get(), "main", db, "main");
            if (!b) {
                rc = sqlite3_errcode(dest.get());
            } else {
                constexpr int piece = 2048;  // pages per step: 8 MB of 4 KB pages
                off_t written = 0;
                do {
                    rc = sqlite3_backup_step(b, piece);
                    if (fd >= 0) {
                        struct stat st {};
                        if (::fstat(fd, &st) == 0 && st.st_size > written) {
                            ::sync_file_range(fd, written, st.st_size - written, SYNC_FILE_RANGE_WRITE);
                            written = st.st_size;
                        }
                    }
                } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
                const int finish = sqlite3_backup_finish(b);
                rc = rc == SQLITE_DONE ? finish : rc;
            }
        }
        if (fd >= 0)
            ::close(fd);
        if (rc != SQLITE_OK)
            throw databaseError(cnnX.path(), QStringLiteral("Sicherung fehlgeschlagen"), dest.get(), rc);
        dest.close();
        takePermissions(besideOf, temp);
        FileOps::syncFile(temp);
    } catch (...) {
        removeQuietly(temp);
        throw;
    }
    return temp;
}

}  // namespace

float WorkingCopy::sizeMB(const QString& path)
{
    // In tenths of MB, by integers: the half goes to the even neighbour exactly.
    const qint64 bytes = FileOps::fileSize(path);
    qint64 tenths = bytes / 100000;
    const qint64 rest = bytes % 100000;
    if (rest > 50000 || (rest == 50000 && tenths % 2 != 0))
        ++tenths;
    return float(tenths) / 10.0f;
}

QString WorkingCopy::markerPath(const QString& workingCopy) { return workingCopy + QStringLiteral(".projekt"); }

QString WorkingCopy::origin(const QString& workingCopy)
{
    QFile f(markerPath(workingCopy));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString line = QString::fromUtf8(f.readLine(64 * 1024));
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line;
}

void WorkingCopy::make(const QString& projectDatabase, const QString& workingCopy)
{
    // A project database left in the middle of a write is put right before it is copied.
    settle(projectDatabase);
    // The old working copy is given up: a journal of it must not be applied to the new one.
    if (!settle(workingCopy) && QFileInfo(projectDatabase).isFile())
        QFile::remove(journalOf(workingCopy));
    // The old marker goes before the copy is written, so that no marker ever names a copy
    // made from another project, should the program end before the new marker is written.
    // A copy left without a marker is put aside at the next start, never offered.
    const QString oldOrigin = QFileInfo(workingCopy).isFile() ? origin(workingCopy) : QString();
    removeMarker(workingCopy);
    try {
        // The copy need not reach the disk before it is used: until the first change is
        // written (and the engine syncs the file) the project database holds the same.
        FileOps::copyFile(projectDatabase, workingCopy, true, false);
    } catch (...) {
        // A failed copy leaves the old copy as it was: it gets its marker back.
        if (!oldOrigin.isEmpty() && QFileInfo(workingCopy).isFile()) {
            try {
                writeMarker(workingCopy, oldOrigin);
            } catch (...) {
            }
        }
        throw;
    }
    writeMarker(workingCopy, absolute(projectDatabase));
}

QString WorkingCopy::setAside(const QString& workingCopy)
{
    if (!FileOps::fileExists(workingCopy))
        throw VbError(vberr::FileNotFound);
    const QString from = origin(workingCopy);
    const QString project = from.isEmpty() ? QString() : FileOps::fileName(FileOps::parentFolder(from));
    const QString folder = FileOps::parentFolder(absolute(workingCopy));
    const QString name = FileOps::fileName(workingCopy);
    const QString base = FileOps::baseName(workingCopy) + QLatin1Char('_') + fileNamePart(project);
    const QString extension = name.mid(FileOps::baseName(workingCopy).size());
    auto taken = [](const QString& p) {
        return QFileInfo::exists(p) || QFileInfo(p).isSymLink() || QFileInfo::exists(markerPath(p))
            || QFileInfo::exists(journalOf(p));
    };
    QString target;
    for (int n = 1; n < 10000 && target.isEmpty(); ++n) {
        const QString candidate = folder + QLatin1Char('/') + base
            + (n == 1 ? QString() : QStringLiteral("_%1").arg(n)) + extension;
        if (!taken(candidate))
            target = candidate;
    }
    if (target.isEmpty())
        throw VbError(vberr::FileAlreadyExists);

    // The copy goes aside whole: put right first, or with its journal when that failed.
    const bool settled = settle(workingCopy);
    FileOps::moveFile(workingCopy, target);
    if (!settled)
        QFile::rename(journalOf(workingCopy), journalOf(target));
    if (QFileInfo::exists(markerPath(workingCopy))) {
        try {
            FileOps::moveFile(markerPath(workingCopy), markerPath(target));
        } catch (...) {
            QFile::rename(target, workingCopy);
            if (!settled)
                QFile::rename(journalOf(target), journalOf(workingCopy));
            throw;
        }
    }
    return target;
}

void WorkingCopy::saveBack(Connection& cnnX, const QString& projectDatabase)
{
    const QString target = absolute(projectDatabase);
    const QFileInfo dst(target);
    if (!QFileInfo(dst.absolutePath()).isDir())
        throw VbError(vberr::PathNotFound);
    if (dst.isDir() || (dst.exists() && !FileOps::mayWrite(target)))
        throw VbError(vberr::PermissionDenied);

    QString temp;
    try {
        temp = snapshot(cnnX, target);
        FileOps::checkFault(FileOp::Copy, {cnnX.path(), target});

        // While the new file takes the name, no one writes the old one: another program in
        // the middle of a write is waited for, and a journal left by a broken write is played
        // back first, so that it can never be applied to the new file.
        Handle lock;
        if (dst.exists() && dst.size() > 0 && lock.open(target) == SQLITE_OK) {
            const int rc = lock.exec("BEGIN EXCLUSIVE");
            if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED || (rc & 0xff) == SQLITE_READONLY)
                throw VbError(vberr::PermissionDenied);
            if (rc != SQLITE_OK)  // not a database (any more): its journal belongs to nothing
                QFile::remove(journalOf(target));
        }
        FileOps::renameOver(temp, target);
    } catch (...) {
        if (!temp.isEmpty())
            removeQuietly(temp);
        throw;
    }
}

QString WorkingCopy::compactTempPath(const QString& workingCopy)
{
    // The first ".mdb" of the file name: one in a folder name would put the file elsewhere.
    const qsizetype nameAt = workingCopy.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype at = workingCopy.indexOf(QLatin1String(".mdb"), nameAt, Qt::CaseInsensitive);
    return (at < 0 ? workingCopy : workingCopy.left(at)) + QStringLiteral("TEMP.mdb");
}

void WorkingCopy::compactInto(const QString& source, const QString& temp)
{
    if (absolute(source) == absolute(temp))
        throw VbError(vberr::InvalidProcedureCall);
    // A temporary file left by a broken compaction would make every compaction fail.
    if (FileOps::fileExists(temp))
        FileOps::deleteFile(temp, true);
    QFile::remove(journalOf(temp));
    FileOps::checkFault(FileOp::Copy, {source, temp});
    if (!FileOps::fileExists(source))
        throw VbError(vberr::FileNotFound);
    if (!FileOps::folderExists(FileOps::parentFolder(absolute(temp))))
        throw VbError(vberr::PathNotFound);

    Handle db;
    int rc = db.open(source);
    if (rc == SQLITE_OK) {
        JetCollation::install(db.get());  // the indexes of text columns are rebuilt with it
        sqlite3_stmt* s = nullptr;
        rc = sqlite3_prepare_v2(db.get(), "VACUUM INTO ?", -1, &s, nullptr);
        if (rc == SQLITE_OK) {
            const QByteArray into = QFile::encodeName(absolute(temp));
            sqlite3_bind_text(s, 1, into.constData(), int(into.size()), SQLITE_TRANSIENT);
            rc = sqlite3_step(s);
            if (rc == SQLITE_DONE)
                rc = SQLITE_OK;
        }
        sqlite3_finalize(s);
    }
    if (rc != SQLITE_OK) {
        const VbError e = databaseError(source, QStringLiteral("Komprimieren fehlgeschlagen"), db.get(), rc);
        removeQuietly(temp);
        throw e;
    }
}

void WorkingCopy::replaceWith(const QString& temp, const QString& target)
{
    FileOps::checkFault(FileOp::Move, {temp, target});
    if (!FileOps::fileExists(temp))
        throw VbError(vberr::FileNotFound);
    if (!settle(target))
        throw VbError(vberr::PermissionDenied);
    FileOps::renameOver(temp, target);
}

void WorkingCopy::remove(const QString& workingCopy)
{
    // What would refuse the deletion is found out first: a copy that stays keeps its marker.
    FileOps::checkFault(FileOp::Delete, {workingCopy});
    const QFileInfo fi(workingCopy);
    if (!fi.exists() || fi.isDir())
        throw VbError(vberr::FileNotFound);
    if (!FileOps::mayWrite(workingCopy))
        throw VbError(vberr::PermissionDenied);
    // The marker goes first: a marker left without its copy could name the next one.
    removeMarker(workingCopy);
    if (!QFile::remove(workingCopy))
        throw VbError(vberr::PermissionDenied);
    QFile::remove(journalOf(workingCopy));
}

bool WorkingCopy::isIntact(const QString& workingCopy)
{
    try {
        Connection c(Connection::connectionText(workingCopy));
        return c.scalar(QStringLiteral("PRAGMA quick_check")).toString() == QLatin1String("ok");
    } catch (const VbError&) {
        return false;
    }
}

}  // namespace velm
