#pragma once
// Helpers that the files of the main window share; not for use elsewhere.

#include "platform/core/VbError.h"
#include "platform/db/Connection.h"

#include <memory>

namespace velm::mainwindow {

// The connection, or 91 when it is not set.
inline Connection& required(const std::shared_ptr<Connection>& c)
{
    if (!c)
        throw VbError(vberr::ObjectNotSet);
    return *c;
}

// Marks a command as running for as long as it is in scope.
class BusyGuard {
public:
    explicit BusyGuard(int& counter) : counter_(counter) { ++counter_; }
    ~BusyGuard() { --counter_; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    int& counter_;
};

}  // namespace velm::mainwindow
