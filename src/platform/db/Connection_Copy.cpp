// Connection::copyTo: the fast consistent copy of an open database file.
#include "platform/db/Connection.h"

#include "platform/db/ConnectionCore.h"
#include "platform/core/FileOps.h"

#include <sqlite3.h>

namespace velm {

namespace {

// Ends the read transaction however the copy ends.
class ReadTransaction {
public:
    explicit ReadTransaction(ConnectionCore& core) : core_(core)
    {
        core_.exec("BEGIN");
        open_ = true;
        try {
            // The first read takes the shared lock that keeps writers off until the end.
            core_.exec("SELECT COUNT(*) FROM sqlite_master");
        } catch (...) {
            end();
            throw;
        }
    }
    ~ReadTransaction() { end(); }
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

private:
    void end()
    {
        if (open_)
            sqlite3_exec(core_.db, "ROLLBACK", nullptr, nullptr, nullptr);
        open_ = false;
    }

    ConnectionCore& core_;
    bool open_ = false;
};

bool hasRollbackJournal(ConnectionCore& core)
{
    sqlite3_stmt* s = nullptr;
    QString mode;
    if (sqlite3_prepare_v2(core.db, "PRAGMA journal_mode", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        mode = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))).toLower();
    sqlite3_finalize(s);
    return mode == QLatin1String("delete") || mode == QLatin1String("truncate") || mode == QLatin1String("persist");
}

}  // namespace

void Connection::copyTo(const QString& path)
{
    sqlite3* db = core_->require();
    if (core_->depth > 0 || !sqlite3_get_autocommit(db) || !hasRollbackJournal(*core_)) {
        backupTo(path);  // refuses an open transaction itself
        return;
    }
    const ReadTransaction read(*core_);
    FileOps::copyInto(core_->path, path);
}

}  // namespace velm
