#pragma once
// The shared state behind a Connection: the database handle, the cache of prepared
// statements, the cache of table columns and the transaction depth. Recordsets keep it
// alive to write back; closing the connection leaves it without a handle.

#include "platform/ColumnInfo.h"
#include "platform/Variant.h"
#include "platform/VbError.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace velm {

class ConnectionCore {
public:
    ConnectionCore() = default;
    ~ConnectionCore();
    ConnectionCore(const ConnectionCore&) = delete;
    ConnectionCore& operator=(const ConnectionCore&) = delete;

    void close();
    // Throws VbError when there is no open database.
    sqlite3* require() const;

    // A prepared statement for the SQL text, from the cache when it was prepared before.
    // Reset and unbound when returned. Throws VbError when the engine refuses the text.
    sqlite3_stmt* prepare(const QString& sql);
    // Binds the parameters in order; their number must match the statement's.
    void bind(sqlite3_stmt* stmt, const std::vector<Variant>& params);
    // Steps a statement that returns no rows (or whose rows are not wanted) to its end.
    void run(sqlite3_stmt* stmt);
    // Runs SQL text without parameters and without caching (transaction control, pragmas).
    void exec(const char* sql);

    // The error of the last failed call, by its result code.
    VbError error(int rc) const;
    [[noreturn]] void fail(int rc) const { throw error(rc); }

    const std::vector<ColumnInfo>* columns(const QString& table);
    void forgetColumns() { columns_.clear(); }

    sqlite3* db = nullptr;
    QString path;
    int depth = 0;
    // Query texts known not to carry a row id (joins, aggregates over views, ...): read-only.
    QSet<QString> readOnlyQueries;

    // Marks a cached statement as in use (the cache keeps it while it is) and resets and
    // unbinds it when the scope ends, so that it can be reused.
    class Scope {
    public:
        Scope(ConnectionCore& core, sqlite3_stmt* s);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ConnectionCore& core_;
        sqlite3_stmt* s_;
    };

private:
    QHash<QString, sqlite3_stmt*> statements_;
    std::vector<sqlite3_stmt*> inUse_;
    std::map<QString, std::vector<ColumnInfo>> columns_;  // by upper-case table name (stable addresses)
};

}  // namespace velm
