#pragma once
// A transaction on a connection, as a scope: begins in the constructor, commit() makes it
// final, the destructor rolls back what was not committed. Transactions nest: an inner one
// is a savepoint inside the outer one, so an inner commit takes effect only when the outer
// transaction commits, and an outer rollback undoes the inner work too.

#include <memory>

namespace velm {

class Connection;
class ConnectionCore;

class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Throws VbError when the engine refuses the commit; the transaction is then rolled back.
    void commit();
    // Undoes the work of this transaction (and of transactions nested in it).
    void rollback();
    bool active() const { return active_; }

private:
    std::shared_ptr<ConnectionCore> core_;
    int level_;
    bool active_ = true;
};

}  // namespace velm
