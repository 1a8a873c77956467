#include "platform/db/Transaction.h"

#include "platform/db/Connection.h"
#include "platform/db/ConnectionCore.h"

#include <sqlite3.h>

namespace velm {

namespace {
QByteArray savepoint(const char* verb, int level)
{
    return QByteArray(verb) + " velm_sp" + QByteArray::number(level);
}
}  // namespace

Transaction::Transaction(Connection& connection) : core_(connection.core()), level_(core_->depth + 1)
{
    core_->require();
    if (level_ == 1)
        core_->exec("BEGIN IMMEDIATE");
    else
        core_->exec(savepoint("SAVEPOINT", level_).constData());
    core_->depth = level_;
}

Transaction::~Transaction()
{
    if (active_) {
        try {
            rollback();
        } catch (...) {
            // The engine has already given the transaction up; nothing is left to undo.
        }
    }
}

void Transaction::commit()
{
    if (!active_)
        return;
    if (core_->depth != level_) {
        if (core_->depth < level_) {  // rolled back by an outer transaction or a closed connection
            active_ = false;
            throw VbError(vberr::DatabaseError, QStringLiteral("Die Transaktion wurde bereits zurückgesetzt."));
        }
        throw VbError(vberr::DatabaseError, QStringLiteral("Eine innere Transaktion ist noch offen."));
    }
    try {
        if (level_ == 1)
            core_->exec("COMMIT");
        else
            core_->exec(savepoint("RELEASE", level_).constData());
    } catch (...) {
        rollback();
        throw;
    }
    active_ = false;
    core_->depth = level_ - 1;
}

void Transaction::rollback()
{
    if (!active_)
        return;
    active_ = false;
    if (core_->depth < level_ || !core_->db)
        return;  // already undone by an outer rollback, or the connection was closed
    core_->depth = level_ - 1;
    if (sqlite3_get_autocommit(core_->db))
        return;  // the engine rolled back on its own after a failure
    if (level_ == 1) {
        core_->exec("ROLLBACK");
    } else {
        core_->exec(savepoint("ROLLBACK TO", level_).constData());
        core_->exec(savepoint("RELEASE", level_).constData());
    }
}

}  // namespace velm
