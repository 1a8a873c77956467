#pragma once
// The shared state behind a Connection: the database handle, the cache of prepared
// statements, the cache of table columns and the transaction depth. Recordsets keep it
// alive to write back; closing the connection leaves it without a handle.

#include "platform/db/ColumnInfo.h"
#include "platform/core/Variant.h"
#include "platform/core/VbError.h"

#include <QHash>
#include <QString>

#include <cstdint>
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
    // Reset when returned; its parameters may still hold the values of its last use, so
    // every use binds all of them (bind() insists on that). Throws VbError when the engine
    // refuses the text.
    sqlite3_stmt* prepare(const QString& sql);
    // Binds the parameters in order; their number must match the statement's.
    void bind(sqlite3_stmt* stmt, const std::vector<Variant>& params);
    // Binds one value to parameter `index` (from 1) by the rules of bind().
    void bindValue(sqlite3_stmt* stmt, int index, const Variant& value);
    // Steps a statement that returns no rows (or whose rows are not wanted) to its end.
    void run(sqlite3_stmt* stmt);
    // Runs SQL text without parameters and without caching (transaction control, pragmas).
    void exec(const char* sql);

    // The error of the last failed call, by its result code.
    VbError error(int rc) const;
    [[noreturn]] void fail(int rc) const { throw error(rc); }

    const std::vector<ColumnInfo>* columns(const QString& table);
    // After a change of the schema: the columns, the query texts and the statements (whose
    // result columns may have changed) are learnt afresh.
    void forgetColumns();

    sqlite3* db = nullptr;
    QString path;
    int depth = 0;
    // Counts the times cached statements were finalized (cache renewed, connection closed):
    // a statement pointer kept from prepare() is valid while this has not changed.
    std::uint64_t generation = 0;
    // What openRecordset() learnt of a query text: the text that also selects the row id
    // (empty when the query cannot carry one: joins, aggregates, views, ...; its recordsets
    // are read-only) and the number of rows it gave last time (to size the next snapshot).
    struct QueryText {
        QString withRowId;
        std::size_t rows = 0;
    };
    QHash<QString, QueryText> queries;

    // Marks a cached statement as in use (the cache keeps it while it is) and resets it
    // when the scope ends, so that it can be reused.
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
    // Finalizes the cached statements, except the ones running now.
    void dropStatements();

    QHash<QString, sqlite3_stmt*> statements_;
    std::vector<sqlite3_stmt*> inUse_;
    std::map<QString, std::vector<ColumnInfo>> columns_;  // by upper-case table name (stable addresses)
};

}  // namespace velm
