/*
 * Runs SQL text through a cache of compiled SQLite statements and turns the engine's result codes
 * into VbError. A use goes prepare(), then a Scope around the statement, then bind(), then
 * stepping; the Scope resets the statement at its end, so the cached copy can be bound again.
 * Dropping statements or closing moves `generation`, by which a holder of a statement pointer sees
 * that it may be dead. columns() takes the same path and keeps what it read until forgetColumns()
 * or close().
 */
#include "platform/db/ConnectionCore.h"

#include "platform/db/SqliteMessages.h"

#include <sqlite3.h>

#include <algorithm>

namespace velm {

namespace {
constexpr int kMaxCachedStatements = 256;

// Decides whether the text left after the first statement is empty. "DELETE FROM t; " passes,
// "SELECT 1; SELECT 2" does not, nor does a comment after the semicolon.
bool onlyBlanks(const char* p)
{
    for (; *p; ++p) {
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && *p != ';')
            return false;
    }
    return true;
}
}  // namespace

ConnectionCore::~ConnectionCore() { close(); }

ConnectionCore::Scope::Scope(ConnectionCore& core, sqlite3_stmt* s) : core_(core), s_(s)
{
    core_.inUse_.push_back(s);
}

ConnectionCore::Scope::~Scope()
{
    sqlite3_reset(s_);
    // Removes the last entry without looking for s_, so scopes must end in reverse order of their
    // creation, as nested local objects do.
    core_.inUse_.pop_back();
}

void ConnectionCore::close()
{
    // Statements go before the handle: sqlite3_close_v2 keeps a connection alive internally while
    // any statement on it is unfinalized. A second close() finds nothing left to free.
    for (sqlite3_stmt* s : std::as_const(statements_))
        sqlite3_finalize(s);
    statements_.clear();
    ++generation;
    columns_.clear();
    queries.clear();
    if (db) {
        sqlite3_close_v2(db);
        db = nullptr;
    }
    depth = 0;
}

sqlite3* ConnectionCore::require() const
{
    if (!db)
        throw VbError(vberr::DatabaseError, QStringLiteral("Die Verbindung zur Datenbank ist geschlossen."));
    return db;
}

VbError ConnectionCore::error(int rc) const
{
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    // The low byte is the primary code, the rest an extended detail: SQLITE_CONSTRAINT_UNIQUE,
    // 2067, masks to 19, SQLITE_CONSTRAINT.
    switch (rc & 0xff) {
    case SQLITE_CONSTRAINT:
        return VbError(vberr::DatabaseConstraint, msg);
    case SQLITE_ERROR:
    case SQLITE_RANGE:
        // SQLite reports a missing table and a syntax error with the same SQLITE_ERROR, so only
        // the start of the message tells them apart.
        if (msg.startsWith(QLatin1String("no such table")) || msg.startsWith(QLatin1String("no such column")))
            return VbError(vberr::DatabaseNoItem, msg);
        return VbError(vberr::DatabaseSyntax, msg);
    case SQLITE_BUSY: case SQLITE_LOCKED: case SQLITE_IOERR: case SQLITE_CORRUPT: case SQLITE_NOTADB:
    case SQLITE_READONLY: case SQLITE_FULL: case SQLITE_CANTOPEN: case SQLITE_PERM:
        return VbError(vberr::DatabaseError, QStringLiteral("%1 (%2)").arg(SqliteMessages::text(rc, msg), path));
    default:
        return VbError(vberr::DatabaseError, msg);
    }
}

sqlite3_stmt* ConnectionCore::prepare(const QString& sql)
{
    // The key is the exact text; a differing blank or letter case makes a second entry.
    if (auto it = statements_.constFind(sql); it != statements_.constEnd())
        return it.value();
    sqlite3* h = require();
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* s = nullptr;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v3(h, text.constData(), int(text.size()) + 1, SQLITE_PREPARE_PERSISTENT, &s, &tail);
    if (rc != SQLITE_OK)
        fail(rc);
    // The engine accepts text holding only blanks or comments but yields no statement.
    if (!s)
        throw VbError(vberr::DatabaseSyntax, QStringLiteral("Leere SQL-Anweisung."));
    if (tail && !onlyBlanks(tail)) {
        sqlite3_finalize(s);
        throw VbError(vberr::DatabaseSyntax, QStringLiteral("Nur eine SQL-Anweisung je Aufruf ist zulässig."));
    }
    // The new statement is inserted only after the drop, so it survives it. With 256 entries held,
    // the next new text clears all but the running ones.
    if (statements_.size() >= kMaxCachedStatements)
        dropStatements();  // start the cache afresh
    statements_.insert(sql, s);
    return s;
}

void ConnectionCore::dropStatements()
{
    ++generation;
    for (auto it = statements_.begin(); it != statements_.end();) {
        // A statement inside a Scope is still being stepped; finalizing it here would leave its
        // user with a dangling pointer.
        if (std::find(inUse_.begin(), inUse_.end(), it.value()) != inUse_.end()) {
            ++it;
        } else {
            sqlite3_finalize(it.value());
            it = statements_.erase(it);
        }
    }
}

void ConnectionCore::forgetColumns()
{
    columns_.clear();
    queries.clear();
    dropStatements();
}

void ConnectionCore::bind(sqlite3_stmt* stmt, const std::vector<Variant>& params)
{
    const int n = sqlite3_bind_parameter_count(stmt);
    // An exact match is required because SQLite keeps old bindings across a reset: a missing value
    // would silently reuse the one from the last call.
    if (n != int(params.size()))
        throw VbError(vberr::DatabaseSyntax,
                      QStringLiteral("Die Anweisung erwartet %1 Parameter, übergeben wurden %2.").arg(n).arg(params.size()));
    for (int i = 0; i < n; ++i)
        bindValue(stmt, i + 1, params[std::size_t(i)]);
}

void ConnectionCore::bindValue(sqlite3_stmt* stmt, int index, const Variant& v)
{
    int rc = SQLITE_OK;
    switch (v.type()) {
    case VarType::Empty: case VarType::Null:
        rc = sqlite3_bind_null(stmt, index);
        break;
    case VarType::Boolean:
        rc = sqlite3_bind_int(stmt, index, v.toBoolean() ? 1 : 0);
        break;
    case VarType::Integer: case VarType::Long:
        rc = sqlite3_bind_int64(stmt, index, sqlite3_int64(v.rawNumber()));
        break;
    case VarType::Single: case VarType::Double: case VarType::Date:
        rc = sqlite3_bind_double(stmt, index, v.rawNumber());
        break;
    case VarType::String: {
        const QByteArray u = v.toString().toUtf8();
        // SQLITE_TRANSIENT makes the engine copy the bytes, since `u` is gone before the statement
        // is stepped.
        rc = sqlite3_bind_text(stmt, index, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        break;
    }
    case VarType::Error: case VarType::Array:
        throw VbError(vberr::TypeMismatch);
    }
    if (rc != SQLITE_OK)
        fail(rc);
}

void ConnectionCore::run(sqlite3_stmt* stmt)
{
    for (;;) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE)
            return;
        if (rc != SQLITE_ROW)
            fail(rc);
    }
}

void ConnectionCore::exec(const char* sql)
{
    const int rc = sqlite3_exec(require(), sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
}

// Returns nullptr for an unknown table. The pointer stays valid until forgetColumns() or close(),
// as map nodes don't move when other tables are added.
const std::vector<ColumnInfo>* ConnectionCore::columns(const QString& table)
{
    const QString key = table.toUpper();
    if (auto it = columns_.find(key); it != columns_.end())
        return &it->second;
    sqlite3_stmt* s = prepare(QStringLiteral("SELECT name, type, \"notnull\" FROM pragma_table_info(?)"));
    Scope scope(*this, s);
    bind(s, {Variant::string(table)});
    std::vector<ColumnInfo> cols;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        ColumnInfo c;
        c.table = table;
        c.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        c.declaredType = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
        c.kind = ColumnInfo::kindOf(c.declaredType);
        c.notNull = sqlite3_column_int(s, 2) != 0;
        cols.push_back(std::move(c));
    }
    if (rc != SQLITE_DONE)
        fail(rc);
    // An unknown table gives no rows rather than an error. The miss isn't cached, so a table
    // created later is found.
    if (cols.empty())
        return nullptr;
    return &columns_.insert_or_assign(key, std::move(cols)).first->second;
}

}  // namespace velm
