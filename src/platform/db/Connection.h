#pragma once
// A connection to one database file, SQLite in place of the Jet provider.
//
// - open() takes the Jet connection text ("Provider=Microsoft.Jet.OLEDB.4.0; Data Source=<path>;
//   Persist Security Info=False") or a bare path and opens the file that "Data Source=" names.
//   It never creates a file: a missing, unreadable or damaged file throws VbError
//   (DatabaseError) naming the file, and leaves the file system as it was. A busy file is
//   waited for up to 30 seconds.
// - SQL runs with bound parameters only: every '?' takes the next value of `params`
//   (Boolean binds 1/0, Integer/Long as integers, Single/Double/Date as REAL, String as text,
//   Null/Empty as NULL). Table and column names go into the text through quoteName().
//   Parameters are bound as they are: the schema refuses a text in a numeric column. To store
//   a value by a column's rules (a locale number text as a number, a Boolean as 1/0), convert
//   it with findColumn(...)->accept(value), or write through a Recordset, which does so.
// - Text compares and sorts as in Jet: case-insensitive and Unicode-aware (collation JET of
//   the schema, see JetCollation); LIKE is Unicode case-insensitive and supports ESCAPE.
// - Statements are prepared once per connection and reused by their SQL text.
// - Errors are VbError: DatabaseSyntax (statement refused), DatabaseNoItem (no such table or
//   column), DatabaseConstraint (value refused by the table), DatabaseError (anything else);
//   the description is the engine's message.

#include "platform/db/ColumnInfo.h"
#include "platform/core/Variant.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

struct sqlite3;

namespace velm {

class ConnectionCore;
class Recordset;

using Params = std::vector<Variant>;

class Connection {
public:
    Connection();
    // Opens at once (see open()).
    explicit Connection(const QString& connectionText);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // "Provider=Microsoft.Jet.OLEDB.4.0; Data Source=<path>;Persist Security Info=False"
    static QString connectionText(const QString& path);
    // The path after "Data Source=" (up to the next ';'); a text without it is taken as the path.
    static QString dataSource(const QString& connectionText);

    // Opens the named existing file; closes a file opened before. Throws VbError.
    void open(const QString& connectionText);
    // Closes the file; recordsets still open on it can then be read but no longer written.
    void close();
    bool isOpen() const;
    // Full path of the open file (empty when closed).
    QString path() const;

    // Runs one statement; returns the number of rows it changed.
    int execute(const QString& sql, const Params& params = {});
    // Runs a query and returns its rows as a static snapshot (see Recordset).
    Recordset openRecordset(const QString& sql, const Params& params = {});
    // The first column of the first row of a query; Null when there is no row.
    Variant scalar(const QString& sql, const Params& params = {});

    // [name] for the SQL text. Throws VbError DatabaseSyntax for an empty name or one that
    // holds a bracket or a control character (such a name is never a column of ours).
    static QString quoteName(const QString& name);

    bool hasTable(const QString& table);
    // The columns of a table in their order; throws VbError DatabaseNoItem when there is no such table.
    const std::vector<ColumnInfo>& columns(const QString& table);
    // The column of a table (name compared without regard to case), or nullptr when the table
    // has no such column or does not exist.
    const ColumnInfo* findColumn(const QString& table, const QString& column);

    // Number of open Transaction objects on this connection (0 = autocommit).
    int transactionDepth() const;
    // The changes this connection has made and the data version of its main database, which
    // other connections' commits move: two equal stamps, no change of the data in between.
    // A stamp whose data version could not be read equals no other.
    struct ChangeStamp {
        std::int64_t changes = 0;
        int version = 0;
        bool known = false;
        bool operator==(const ChangeStamp& o) const
        {
            return known && o.known && changes == o.changes && version == o.version;
        }
    };
    ChangeStamp changeStamp() const;

    // Writes a complete, consistent copy of the database into the existing file `path` (the
    // engine's backup, whatever the journal mode), replacing what it held, on the disk when it
    // returns. Not while a transaction is open. Throws VbError on failure.
    void backupTo(const QString& path);
    // The same, faster where it can: in a rollback-journal mode the file itself is consistent
    // while a read transaction keeps every writer off, so its bytes are copied (as cp does)
    // under one; in other modes (write-ahead log) the engine's backup.
    void copyTo(const QString& path);
    // True when the engine's quick check finds the open database sound.
    bool passesQuickCheck();

    // What holdExclusive() found.
    enum class Hold {
        Held,        // the file is this connection's alone until close()
        InUse,       // another connection kept it through the wait, or it is read-only
        NoDatabase,  // the engine finds no database in the file
        NotOpened,   // the engine cannot open the file
    };
    // Opens the existing file `path` without reading it and takes it for this connection alone
    // (an exclusive transaction, given up by close()): a writer in the middle of a write is
    // waited for, and a journal a broken write left is played back first. Only Held leaves the
    // connection open; it serves to hold the file, not to work on it.
    Hold holdExclusive(const QString& path);

    // Compacts the closed database file `source` into the new file `target` (VACUUM INTO, on
    // a connection of its own; the text indexes are rebuilt with the Jet collation). `source`
    // is unchanged. Throws VbError when the engine refuses.
    static void compactInto(const QString& source, const QString& target);
    // The rollback journal the engine keeps beside a database file while it writes.
    static QString journalPath(const QString& database);
    // A database file with a rollback journal beside it was left in the middle of a write. The
    // engine puts such a file back as it was before that write when it next opens it, and would
    // just as well apply the journal to another file that takes the name. Opens the file once,
    // so that the journal is played back and goes; true when no journal is left.
    static bool playBackJournal(const QString& database);

    sqlite3* handle() const;
    const std::shared_ptr<ConnectionCore>& core() const { return core_; }

private:
    std::shared_ptr<ConnectionCore> core_;
};

}  // namespace velm
