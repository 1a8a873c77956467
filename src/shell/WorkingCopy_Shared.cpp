// The working copy among several sessions: the project database's stamps in the marker, and
// the temporary files of saves, named after who made them.
#include "shell/WorkingCopy.h"

#include "platform/core/FileOps.h"
#include "platform/core/ProcessInfo.h"
#include "platform/core/UserInfo.h"
#include "platform/core/VbError.h"
#include "platform/db/DatabaseStamp.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace velm {

namespace {

// Gives at most the first three lines of a marker: the project path, the stamp last met, and the
// pending stamp of a running save. A marker that cannot be opened gives an empty list.
QStringList readLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (int i = 0; i < 3 && !f.atEnd(); ++i)
        lines << QString::fromUtf8(f.readLine(64 * 1024)).trimmed();
    return lines;
}

}  // namespace

QStringList WorkingCopy::markerStamps() const
{
    const QStringList lines = readLines(markerPath());
    // Drops the project path. A marker without stamps gives an empty list, which projectChanged
    // takes as changed when the database exists.
    return lines.mid(1);
}

// Rewrites the whole marker around the path it already names. While a save runs it holds "met A,
// pending B", so the database is recognised whether the rename has happened (B) or not (A);
// afterwards B alone is kept.
void WorkingCopy::recordStamps(const QString& met, const QString& pending) const
{
    const QString from = origin();
    if (from.isEmpty())
        return;  // no marker: nothing to keep the stamps in
    const QString marker = markerPath();
    const QString temp = marker + QStringLiteral(".new");
    QByteArray text = from.toUtf8() + '\n' + met.toUtf8() + '\n';
    if (!pending.isEmpty())
        text += pending.toUtf8() + '\n';
    QFile f(temp);
    const bool written = f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size() && f.flush();
    f.close();
    // Unlike writeMarker, a failure here leaves the old marker in place, because the project it
    // names is still the right one.
    if (!written || std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(marker).constData()) != 0) {
        QFile::remove(temp);
        throw VbError(vberr::PathFileAccess);
    }
}

bool WorkingCopy::projectChanged(const QString& projectDatabase) const
{
    const std::optional<DatabaseStamp> now = DatabaseStamp::of(projectDatabase);
    if (!now)
        return false;  // nothing there that a save could undo
    // The agreement covers one stamp only: once the file has a different one, the user is asked
    // again.
    if (!accepted_.isEmpty() && DatabaseStamp::parse(accepted_) == now)
        return false;
    for (const QString& line : markerStamps())
        if (DatabaseStamp::parse(line) == now)
            return false;
    return true;
}

bool WorkingCopy::mayReplaceProject(const QString& projectDatabase, const ReplaceQuestion& mayReplace) const
{
    if (!mayReplace || !projectChanged(projectDatabase))
        return true;
    // Taken before the question is put, so that a write made while the user is thinking differs
    // from the accepted stamp and is noticed by the next check.
    const std::optional<DatabaseStamp> now = DatabaseStamp::of(projectDatabase);
    if (!mayReplace())
        return false;
    accepted_ = now ? now->text() : QString();
    return true;
}

QString WorkingCopy::temporaryPrefix(const QString& projectDatabase)
{
    // namePart turns an '@' inside a name into '_', so user "a@b" on "pc1" with process 4711 gives
    // ".a_b@pc1@4711", which removeStaleTemporaries can split again at '@'.
    return projectDatabase + QLatin1Char('.') + namePart(UserInfo::userName()) + QLatin1Char('@')
        + namePart(ProcessInfo::hostName()) + QLatin1Char('@') + QString::number(ProcessInfo::currentId());
}

QStringList WorkingCopy::removeStaleTemporaries(const QString& projectDatabase)
{
    const QString folder = FileOps::parentFolder(projectDatabase);
    const QString lead = FileOps::fileName(projectDatabase) + QLatin1Char('.');
    const QString host = namePart(ProcessInfo::hostName());
    QStringList removed;
    const QStringList names = QDir(folder.isEmpty() ? QStringLiteral(".") : folder)
                                  .entryList({lead + QStringLiteral("*@*@*.tmp"), lead + QStringLiteral("*@*@*.tmp-journal")},
                                             QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        // <lead><user>@<machine>@<process>.<unique>.tmp[-journal]
        const QStringList parts = name.mid(lead.size()).split(QLatin1Char('@'));
        // A process number means something only on its own machine, so files from other hosts
        // stay.
        if (parts.size() != 3 || parts[1] != host)
            continue;
        bool ok = false;
        // The number ends at the first dot: "4711.x1.tmp" gives 4711. A name without a number
        // there is left alone.
        const qint64 process = parts[2].section(QLatin1Char('.'), 0, 0).toLongLong(&ok);
        // A living process, this one included, may still be writing its file.
        if (!ok || ProcessInfo::isAlive(process))
            continue;
        if (QFile::remove(folder + QLatin1Char('/') + name))
            removed << name;
    }
    return removed;
}

}  // namespace velm
