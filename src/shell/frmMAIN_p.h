#pragma once
// Helpers that the files of the main window share; not for use elsewhere.

#include "platform/core/BusyWork.h"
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

}  // namespace velm::mainwindow
