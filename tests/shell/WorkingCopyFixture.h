#pragma once
// Project databases for the working-copy tests: filled with records of a chosen size and
// marked by the comment of M1 row 1, read back as a digest of all their rows.

#include "testing/FixtureDb.h"
#include "platform/db/Connection.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <sqlite3.h>

namespace velm::test {

// A project database with `records` E1 rows carrying about `bytesPerRecord` bytes of comment
// each, and M1 row 1 with the comment `mark`.
inline QString makeProject(const QString& path, int records, int bytesPerRecord, const QString& mark)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString rows = QStringLiteral(
                             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                             "INSERT INTO E1 (ID, KEN, KOM, AKT) SELECT i, 'P' || i, hex(randomblob(%2)), 0 FROM n;"
                             "INSERT INTO M1 (IDM, KOM) VALUES (1, '%3');")
                             .arg(records)
                             .arg(bytesPerRecord / 2)
                             .arg(mark);
    return createDatabase(path, QStringLiteral("project"), records > 0 ? rows : QStringLiteral("INSERT INTO M1 (IDM, KOM) VALUES (1, '%1');").arg(mark));
}

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// "ok" when the engine finds the file sound, else its first complaint.
inline QString integrity(Connection& c)
{
    return c.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
}

// The mark and a digest of every row of E1 and M1, in key order.
inline QString content(Connection& c)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const char* sql : {"SELECT ID, KEN, KOM, AKT FROM E1 ORDER BY ID", "SELECT IDM, KOM FROM M1 ORDER BY IDM"}) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(c.handle(), sql, -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW)
            for (int i = 0; i < sqlite3_column_count(s); ++i) {
                const auto* text = sqlite3_column_text(s, i);
                h.addData(QByteArrayView(reinterpret_cast<const char*>(text ? text : reinterpret_cast<const unsigned char*>("")),
                                         sqlite3_column_bytes(s, i)));
                h.addData(QByteArrayView("|"));
            }
        sqlite3_finalize(s);
    }
    return c.scalar(QStringLiteral("SELECT KOM FROM M1 WHERE IDM = 1")).toString() + QLatin1Char(':')
        + QString::fromLatin1(h.result().toHex());
}

inline QString content(const QString& path)
{
    Connection c(path);
    return content(c);
}

// The names in a folder, sorted.
inline QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

}  // namespace velm::test

namespace velm::test {

// What a crash in the middle of a write leaves of the database at `path`: the file, partly
// overwritten, and its journal, copied to `image` and `image`-journal. The database itself
// is then put back as it was.
inline void crashImage(const QString& path, const QString& image)
{
    Connection c(path);
    sqlite3* db = c.handle();
    // A small page cache makes the engine write changed pages into the file before the end.
    sqlite3_exec(db, "PRAGMA cache_size = 4; BEGIN; UPDATE E1 SET KOM = hex(randomblob(400)), KEN = 'X' || ID;",
                 nullptr, nullptr, nullptr);
    QFile::remove(image);
    QFile::remove(image + QStringLiteral("-journal"));
    QFile::copy(path, image);
    QFile::copy(path + QStringLiteral("-journal"), image + QStringLiteral("-journal"));
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace velm::test
