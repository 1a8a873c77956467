/*
 * Takes the stamp of a file through a single open descriptor, turns it into one line of text and
 * reads such a line back. text() and parse() have to agree on the order of the fields and on their
 * separators, or stored stamps stop being readable.
 */
#include "platform/db/DatabaseStamp.h"

#include <QFile>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velm {

namespace {

// The file change counter: 4 bytes, big-endian, at offset 24 of the database header.
constexpr off_t kCounterOffset = 24;

}  // namespace

std::optional<DatabaseStamp> DatabaseStamp::of(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    unsigned char header[4] = {};
    // Only a regular file gets a stamp. fstat() and pread() use the same descriptor, so size,
    // inode and counter describe one file even if the path is replaced meanwhile.
    const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // A file too short for a header (empty, torn) has the counter 0: its size tells it apart.
    const ssize_t n = ok ? ::pread(fd, header, sizeof header, kCounterOffset) : -1;
    ::close(fd);
    if (!ok || n < 0)
        return std::nullopt;
    DatabaseStamp s;
    if (n == sizeof header)
        s.counter = quint32(header[0]) << 24 | quint32(header[1]) << 16 | quint32(header[2]) << 8 | quint32(header[3]);
    s.size = qint64(st.st_size);
    s.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.device = quint64(st.st_dev);
    s.inode = quint64(st.st_ino);
    return s;
}

QString DatabaseStamp::text() const
{
    return QStringLiteral("%1 %2 %3 %4:%5").arg(counter).arg(size).arg(modifiedNs).arg(device).arg(inode);
}

std::optional<DatabaseStamp> DatabaseStamp::parse(const QString& text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char(' '));
    // "7 4096 2000000005 20:131" gives four parts, the last of which splits into device and inode.
    // A doubled blank adds an empty part and is refused.
    if (parts.size() != 4)
        return std::nullopt;
    const QStringList id = parts[3].split(QLatin1Char(':'));
    if (id.size() != 2)
        return std::nullopt;
    bool ok[5] = {};
    DatabaseStamp s;
    s.counter = parts[0].toUInt(&ok[0]);
    s.size = parts[1].toLongLong(&ok[1]);
    s.modifiedNs = parts[2].toLongLong(&ok[2]);
    s.device = id[0].toULongLong(&ok[3]);
    s.inode = id[1].toULongLong(&ok[4]);
    for (const bool b : ok)
        if (!b)
            return std::nullopt;
    return s;
}

}  // namespace velm
