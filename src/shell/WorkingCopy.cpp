#include "shell/WorkingCopy.h"

#include "platform/db/Connection.h"
#include "platform/db/DatabaseStamp.h"
#include "platform/core/FileOps.h"
#include "platform/core/LocaleInfo.h"
#include "platform/core/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace velm {

namespace {

QString absolute(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

QString journalOf(const QString& database) { return Connection::journalPath(database); }

QString markerOf(const QString& workingCopy) { return workingCopy + QStringLiteral(".projekt"); }

QString originOf(const QString& workingCopy)
{
    QFile f(markerOf(workingCopy));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString line = QString::fromUtf8(f.readLine(64 * 1024));
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line;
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

// `stamp`: the project database's stamp as a second line (see projectChanged), when known.
void writeMarker(const QString& workingCopy, const QString& projectDatabase, const QString& stamp = {})
{
    const QString marker = markerOf(workingCopy);
    const QString temp = marker + QStringLiteral(".new");
    QFile f(temp);
    const QByteArray line = projectDatabase.toUtf8() + '\n' + (stamp.isEmpty() ? QByteArray() : stamp.toUtf8() + '\n');
    const bool written = f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(line) == line.size() && f.flush();
    f.close();
    if (!written || std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(marker).constData()) != 0) {
        // A marker must never name a project the copy was not made from.
        QFile::remove(temp);
        QFile::remove(marker);
        throw VbError(vberr::PathFileAccess);
    }
}

// A project database that another program keeps in use: what it is and what the user can do.
QString inUseText(const QString& projectDatabase)
{
    const QString file = QDir::toNativeSeparators(projectDatabase);
    return LocaleInfo::current().sprache() == kLanguageEnglish
        ? QStringLiteral("The project database %1 is in use by another program.\n"
                         "Your changes stay in the working copy. Close the other program and save again.")
              .arg(file)
        : QStringLiteral("Die Projektdatenbank %1 wird von einem anderen Programm benutzt.\n"
                         "Ihre Änderungen bleiben in der Arbeitskopie. Schließen Sie das andere Programm und "
                         "speichern Sie erneut.")
              .arg(file);
}

// Removes a working copy's marker; 75 when one stays.
void removeMarker(const QString& workingCopy)
{
    const QString marker = markerOf(workingCopy);
    if (!QFile::remove(marker) && QFileInfo::exists(marker))
        throw VbError(vberr::PathFileAccess);
}

}  // namespace

WorkingCopy::WorkingCopy(QString path) : path_(std::move(path)) {}

QString WorkingCopy::namePart(const QString& name) { return fileNamePart(name); }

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

QString WorkingCopy::markerPath() const { return markerOf(path_); }

QString WorkingCopy::origin() const { return originOf(path_); }

bool WorkingCopy::isIntact() const
{
    try {
        Connection c(Connection::connectionText(path_));
        return c.passesQuickCheck();
    } catch (const VbError&) {
        return false;
    }
}

void WorkingCopy::make(const QString& projectDatabase)
{
    // A project database left in the middle of a write is put right before it is copied.
    Connection::playBackJournal(projectDatabase);
    // The old working copy is given up: a journal of it must not be applied to the new one.
    if (!Connection::playBackJournal(path_) && QFileInfo(projectDatabase).isFile())
        QFile::remove(journalOf(path_));
    // The old marker goes before the copy is written, so that no marker ever names a copy
    // made from another project, should the program end before the new marker is written.
    // A copy left without a marker is put aside at the next start, never offered.
    const QString oldOrigin = QFileInfo(path_).isFile() ? origin() : QString();
    const QStringList oldStamps = oldOrigin.isEmpty() ? QStringList() : markerStamps();
    removeMarker(path_);
    // Taken before the copy: a save of another session while it runs is then seen as a change.
    const std::optional<DatabaseStamp> met = DatabaseStamp::of(projectDatabase);
    try {
        // The copy need not reach the disk before it is used: until the first change is
        // written (and the engine syncs the file) the project database holds the same.
        FileOps::copyFile(projectDatabase, path_, true, false);
    } catch (...) {
        // A failed copy leaves the old copy as it was: it gets its marker back, stamps included,
        // so that its next save does not take the project database for changed.
        if (!oldOrigin.isEmpty() && QFileInfo(path_).isFile()) {
            try {
                writeMarker(path_, oldOrigin, oldStamps.join(QLatin1Char('\n')));
            } catch (...) {
            }
        }
        throw;
    }
    writeMarker(path_, absolute(projectDatabase), met ? met->text() : QString());
}

QString WorkingCopy::setAside() const
{
    if (!FileOps::fileExists(path_))
        throw VbError(vberr::FileNotFound);
    const QString from = origin();
    const QString project = from.isEmpty() ? QString() : FileOps::fileName(FileOps::parentFolder(from));
    const QString folder = FileOps::parentFolder(absolute(path_));
    const QString name = FileOps::fileName(path_);
    const QString base = FileOps::baseName(path_) + QLatin1Char('_') + fileNamePart(project);
    const QString extension = name.mid(FileOps::baseName(path_).size());
    auto taken = [](const QString& p) {
        return QFileInfo::exists(p) || QFileInfo(p).isSymLink() || QFileInfo::exists(markerOf(p))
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
    const bool settled = Connection::playBackJournal(path_);
    FileOps::moveFile(path_, target);
    if (!settled)
        QFile::rename(journalOf(path_), journalOf(target));
    if (QFileInfo::exists(markerPath())) {
        try {
            FileOps::moveFile(markerPath(), markerOf(target));
        } catch (...) {
            QFile::rename(target, path_);
            if (!settled)
                QFile::rename(journalOf(target), journalOf(path_));
            throw;
        }
    }
    return target;
}

std::shared_ptr<Connection> WorkingCopy::open()
{
    cnnX_ = std::make_shared<Connection>(Connection::connectionText(path_));
    return cnnX_;
}

void WorkingCopy::close()
{
    if (cnnX_)
        cnnX_->close();
}

bool WorkingCopy::saveBack(const QString& projectDatabase, const ReplaceQuestion& mayReplace) const
{
    if (!cnnX_ || !cnnX_->isOpen())
        throw VbError(vberr::ObjectNotSet);
    const QString target = absolute(projectDatabase);
    const QFileInfo dst(target);
    if (!QFileInfo(dst.absolutePath()).isDir())
        throw VbError(vberr::PathNotFound);
    if (dst.isDir() || (dst.exists() && !FileOps::mayWrite(target)))
        throw VbError(vberr::PermissionDenied);

    removeStaleTemporaries(target);
    QString temp;
    try {
        temp = FileOps::createTemporary(temporaryPrefix(target));
        cnnX_->copyTo(temp);
        // The new file keeps the project database's permissions.
        FileOps::copyPermissions(target, temp);
        FileOps::checkFault(FileOp::Copy, {cnnX_->path(), target});

        // While the new file takes the name, no one writes the old one: another program in
        // the middle of a write is waited for, and a journal left by a broken write is played
        // back first, so that it can never be applied to the new file.
        Connection lock;
        for (;;) {
            const QFileInfo now(target);
            if (now.exists() && now.size() > 0) {
                switch (lock.holdExclusive(target)) {
                case Connection::Hold::InUse:
                    throw VbError(vberr::PermissionDenied, inUseText(target));
                case Connection::Hold::NoDatabase:  // not a database (any more): its journal belongs to nothing
                    QFile::remove(journalOf(target));
                    break;
                case Connection::Hold::Held:
                case Connection::Hold::NotOpened:
                    break;
                }
            }
            // Checked again while no one else can write it: another save may have come in between.
            if (!mayReplace || !projectChanged(target))
                break;
            // The question waits for the user with the file free: the other program is not
            // kept waiting, and what it writes meanwhile is asked about in turn.
            lock.close();
            if (!mayReplaceProject(target, mayReplace)) {
                removeQuietly(temp);
                return false;
            }
        }
        // The new file's stamp goes into the marker before it takes the name, so that a save
        // killed right after the rename is still known as this copy's own.
        const std::optional<DatabaseStamp> saved = DatabaseStamp::of(temp);
        const QStringList met = markerStamps();
        if (saved)
            recordStamps(met.value(0), saved->text());
        FileOps::renameOver(temp, target);
        accepted_.clear();
        try {
            if (saved)
                recordStamps(saved->text());
        } catch (const VbError&) {
            // The save is done; the marker's pending stamp still knows the new file as ours.
        }
    } catch (...) {
        if (!temp.isEmpty())
            removeQuietly(temp);
        throw;
    }
    return true;
}

QString WorkingCopy::compactTempPath(const QString& workingCopy)
{
    // The first ".mdb" of the file name: one in a folder name would put the file elsewhere.
    const qsizetype nameAt = workingCopy.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype at = workingCopy.indexOf(QLatin1String(".mdb"), nameAt, Qt::CaseInsensitive);
    return (at < 0 ? workingCopy : workingCopy.left(at)) + QStringLiteral("TEMP.mdb");
}

void WorkingCopy::compactInto(const QString& temp) const
{
    if (absolute(path_) == absolute(temp))
        throw VbError(vberr::InvalidProcedureCall);
    // A temporary file left by a broken compaction would make every compaction fail.
    if (FileOps::fileExists(temp))
        FileOps::deleteFile(temp, true);
    QFile::remove(journalOf(temp));
    FileOps::checkFault(FileOp::Copy, {path_, temp});
    if (!FileOps::fileExists(path_))
        throw VbError(vberr::FileNotFound);
    if (!FileOps::folderExists(FileOps::parentFolder(absolute(temp))))
        throw VbError(vberr::PathNotFound);
    try {
        Connection::compactInto(path_, temp);
    } catch (...) {
        removeQuietly(temp);
        throw;
    }
}

void WorkingCopy::replaceWith(const QString& temp) const
{
    FileOps::checkFault(FileOp::Move, {temp, path_});
    if (!FileOps::fileExists(temp))
        throw VbError(vberr::FileNotFound);
    if (!Connection::playBackJournal(path_))
        throw VbError(vberr::PermissionDenied);
    FileOps::renameOver(temp, path_);
}

void WorkingCopy::remove() const
{
    // What would refuse the deletion is found out first: a copy that stays keeps its marker.
    FileOps::checkFault(FileOp::Delete, {path_});
    const QFileInfo fi(path_);
    if (!fi.exists() || fi.isDir())
        throw VbError(vberr::FileNotFound);
    if (!FileOps::mayWrite(path_))
        throw VbError(vberr::PermissionDenied);
    // The marker goes first: a marker left without its copy could name the next one.
    removeMarker(path_);
    if (!QFile::remove(path_))
        throw VbError(vberr::PermissionDenied);
    QFile::remove(journalOf(path_));
}

QString WorkingCopy::projectOf(const QString& origin)
{
    return origin.isEmpty() ? QString() : FileOps::fileName(FileOps::parentFolder(origin));
}

QString WorkingCopy::setAsideCopyOf(const QString& projectDatabase) const
{
    const QFileInfo own(absolute(path_));
    const QString base = FileOps::baseName(path_);
    const QString pattern = base + QStringLiteral("_*") + own.fileName().mid(base.size());
    const QFileInfo project(projectDatabase);
    const QString wanted = project.exists() ? project.canonicalFilePath() : absolute(projectDatabase);
    for (const QFileInfo& fi : QDir(own.absolutePath()).entryInfoList({pattern}, QDir::Files, QDir::Name)) {
        const QString from = originOf(fi.absoluteFilePath());
        if (from.isEmpty())
            continue;
        const QFileInfo origin(from);
        if ((origin.exists() ? origin.canonicalFilePath() : absolute(from)) != wanted)
            continue;
        // A damaged copy was told about when it went aside; it is never offered.
        if (WorkingCopy(fi.absoluteFilePath()).isIntact())
            return fi.absoluteFilePath();
    }
    return {};
}

void WorkingCopy::takeBack(const QString& aside) const
{
    if (QFileInfo::exists(path_) || QFileInfo(path_).isSymLink())
        throw VbError(vberr::FileAlreadyExists);
    if (!Connection::playBackJournal(aside))
        throw VbError(vberr::PermissionDenied);
    removeMarker(path_);
    FileOps::moveFile(aside, path_);
    if (QFileInfo::exists(markerOf(aside))) {
        try {
            FileOps::moveFile(markerOf(aside), markerPath());
        } catch (...) {
            QFile::rename(path_, aside);
            throw;
        }
    }
}

void WorkingCopy::discard(const QString& aside)
{
    removeMarker(aside);
    if (!QFile::remove(aside) && QFileInfo::exists(aside))
        throw VbError(vberr::PermissionDenied);
    QFile::remove(journalOf(aside));
}

}  // namespace velm
