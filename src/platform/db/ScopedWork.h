#pragma once
// Work of a procedure in one transaction nested in the caller's, its begin and its commit run
// as steps of the procedure's error scope, so that their failures show the procedure's box.
// What is not committed is rolled back when the work goes out of scope; the caller's own
// transaction stays open.

#include "platform/db/Transaction.h"

#include <functional>
#include <optional>

namespace velm {

class Connection;
class ErrorScope;

class ScopedWork {
public:
    // Begins the transaction on connection() as a step of `scope`; what connection() throws
    // counts as a failed begin. After OK in its box the scope goes on without a transaction.
    ScopedWork(ErrorScope& scope, const std::function<Connection&()>& connection);
    ScopedWork(const ScopedWork&) = delete;
    ScopedWork& operator=(const ScopedWork&) = delete;

    bool begun() const { return tx_.has_value(); }

    // Commits as a step of the scope, only when no step of the scope has failed, whatever the
    // user answered: true when the work is committed and nothing failed.
    bool commit();
    // Commits as a step of the scope unless the user chose Cancel, also after failed steps
    // that were answered with OK: false after Cancel (before or in the commit's own box) and
    // when the transaction was never begun.
    bool commitUnlessCancelled();

private:
    ErrorScope& scope_;
    std::optional<Transaction> tx_;
};

}  // namespace velm
