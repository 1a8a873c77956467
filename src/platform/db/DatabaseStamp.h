#pragma once
// What tells whether a database file was written or replaced since it was last looked at: the
// engine's change counter from the file's header (it grows with every write transaction), with
// the file's size, modification time and identity on its file system. A file written in place,
// replaced by another (a save, a copy from a backup, whose counter may go back) or restored
// with the same counter gives another stamp; reading it gives the same.

#include <QString>

#include <optional>

namespace velm {

struct DatabaseStamp {
    quint32 counter = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    quint64 device = 0;
    quint64 inode = 0;

    // The stamp of the file at `path`; nothing when it cannot be read.
    static std::optional<DatabaseStamp> of(const QString& path);
    // One line of text, and back; a text that is not a stamp gives nothing.
    QString text() const;
    static std::optional<DatabaseStamp> parse(const QString& text);

    // The device number is left out: a file system mounted again (a network share after a
    // reconnect or a restart) gets another one, while its files keep their inodes and times.
    bool operator==(const DatabaseStamp& o) const
    {
        return counter == o.counter && size == o.size && modifiedNs == o.modifiedNs && inode == o.inode;
    }
};

}  // namespace velm
